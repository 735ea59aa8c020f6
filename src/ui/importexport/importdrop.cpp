/*
 * Filters the events of the window and of the area's viewport so that a dragged local file is
 * accepted and, once dropped, its path goes to open_, while anything else passes on to the watched
 * widget.
 */
#include "ui/importexport/importdrop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUrl>

namespace {

// The first local file of the drop, or none.
QString droppedFile(const QMimeData *data)
{
    // An empty path also tells the filter to leave the event alone.
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl &url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace

ImportDrop::ImportDrop(QWidget *window, QPlainTextEdit *area, Opener open)
    : QObject(window)
    , open_(std::move(open))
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
        // A drag enter event derives from the move event, so the one cast serves both cases.
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (droppedFile(drag->mimeData()).isEmpty())
            break;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString path = droppedFile(drop->mimeData());
        if (path.isEmpty())
            break;
        drop->acceptProposedAction();
        open_(path);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
