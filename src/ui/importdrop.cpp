/*
 * Watches drag and drop events on the window and on the score area's viewport, and passes a
 * dropped file with a fitting suffix to the importer. The same check decides on the drag and on
 * the drop, so what is accepted while hovering is also opened.
 */
#include "ui/importdrop.h"

#include "ui/scoreimporter.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace {

// The first local file of the drop that the import reads, or none.
QString importableFile(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        // Empty for a URL that is not a local file, which then matches no suffix.
        const QString path = url.toLocalFile();
        for (const char *suffix : {".mid", ".midi", ".mml"}) {
            if (path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
                return path;
        }
    }
    return {};
}

} // namespace

ImportDrop::ImportDrop(QWidget *window, QPlainTextEdit *area, ScoreImporter *importer)
    : QObject(window)
    , importer_(importer)
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // The area takes drops itself (text), on its viewport.
    area->viewport()->installEventFilter(this);
}

bool ImportDrop::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (importableFile(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = importableFile(drop->mimeData());
        if (path.isEmpty())
            break;
        drop->acceptProposedAction();
        importer_->openFile(path);
        return true;
    }
    default:
        break;
    }
    // Leaves the event unfiltered, so dropped text still reaches the area.
    return QObject::eventFilter(watched, event);
}
