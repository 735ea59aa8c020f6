/*
 * Builds the score area's context menu with two export items and carries out the exports. Choosing
 * an item asks for a path and then calls that item's export method. MIDI is written directly,
 * while WAV is rendered on a thread of its own that posts its progress back and looks at cancel_
 * as it goes. Both end in report(), which shows a failure and emits exportFinished.
 */
#include "ui/importexport/exportmenu.h"

#include "core/files/filename.h"
#include "ui/settings/languageswitch.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QThread>

#include <memory>
#include <utility>

namespace {

// A short score finishes before the dialog would show; a long one shows it.
constexpr int progressDelayMs = 300;

} // namespace

ExportMenu::ExportMenu(QPlainTextEdit *area, RunSource request)
    : QObject(area)
    , area_(area)
    , request_(std::move(request))
    , folder_(QStandardPaths::writableLocation(QStandardPaths::MusicLocation))
{
    exportMidi_ = exportItem(QT_TR_NOOP("MIDIファイル (*.mid *.midi)"), QStringLiteral("mid"), &ExportMenu::exportMidiTo);
    exportWav_ = exportItem(QT_TR_NOOP("WAVファイル (*.wav)"), QStringLiteral("wav"), &ExportMenu::exportWavTo);
    nameItems();
    whenLanguageChanges(this, [this] { nameItems(); });
    area_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(area_, &QWidget::customContextMenuRequested, this, &ExportMenu::showMenu);
}

ExportMenu::~ExportMenu()
{
    if (!render_)
        return;
    // The render never waits for this thread, so waiting for it is safe.
    cancel_ = true;
    // The thread uses this object's cancel_ and wavResult_, so it must have ended before they are
    // destroyed.
    render_->wait();
    delete render_;
}

// The caller owns the menu. The export actions belong to this object and outlive it, so each new
// menu can take them again. Listeners to aboutToAddExports place their items above the exports,
// those to menuCreated below them.
QMenu *ExportMenu::createMenu()
{
    QMenu *menu = area_->createStandardContextMenu();
    // The area's own actions, such as its fixes.
    if (!area_->actions().isEmpty()) {
        menu->addSeparator();
        menu->addActions(area_->actions());
    }
    emit aboutToAddExports(menu);
    menu->addSeparator();
    menu->addAction(exportMidi_);
    menu->addAction(exportWav_);
    emit menuCreated(menu);
    return menu;
}

void ExportMenu::nameItems()
{
    exportMidi_->setText(tr("MIDIファイルに書き出す…"));
    exportWav_->setText(tr("WAVファイルに書き出す…"));
}

QAction *ExportMenu::exportItem(const char *filter, const QString &suffix,
                                void (ExportMenu::*exportTo)(const QString &))
{
    auto *action = new QAction(this);
    // Translated when chosen, so that the dialog is in the language of the moment.
    connect(action, &QAction::triggered, this, [this, action, filter, suffix, exportTo] {
        // The item's text without its ellipsis serves as the dialog's title.
        const QString path = askPath(action->text().remove(QChar(0x2026)), tr(filter), suffix);
        if (!path.isEmpty())
            (this->*exportTo)(path);
    });
    return action;
}

void ExportMenu::showMenu(const QPoint &pos)
{
    // The area maps its context menu to its viewport.
    const std::unique_ptr<QMenu> menu(createMenu());
    menu->exec(area_->viewport()->mapToGlobal(pos));
}

QString ExportMenu::askPath(const QString &title, const QString &filter, const QString &suffix)
{
    const QFileInfo document(documentPath_);
    const QString folder = documentPath_.isEmpty() ? existingFolder({folder_}) : document.absolutePath();
    QFileDialog dialog(area_->window(), title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(suffix);
    // Only the last suffix of the document's name is replaced: song.v2.txt suggests song.v2.mid.
    dialog.selectFile((documentPath_.isEmpty() ? QStringLiteral("Velmora") : document.completeBaseName())
                      + QLatin1Char('.') + suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Used for the next export while there is no document path; with one, the document's folder
    // comes first.
    folder_ = QFileInfo(path).absolutePath();
    return path;
}

void ExportMenu::exportMidiTo(const QString &path)
{
    report(path, exportMidiFile(path, request_()), tr("MIDIファイルを書き出せませんでした。"));
}

void ExportMenu::exportWavTo(const QString &path)
{
    // One render at a time: render_, cancel_, progress_ and wavResult_ serve a single one.
    if (render_)
        return;
    // Reset before the thread starts, or an earlier cancel would end this render too.
    cancel_ = false;
    exportWav_->setEnabled(false);
    progress_ = new QProgressDialog(tr("WAVファイルに書き出しています…"), tr("キャンセル"),
                                    0, 100, area_->window());
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(progressDelayMs);
    // Reaching 100 must not close or reset the dialog; wavRendered() hides it once the thread is
    // done.
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setValue(0);
    connect(progress_, &QProgressDialog::canceled, this, [this] { cancel_ = true; });

    // request_() is called here, on the calling thread, and its result is moved into the thread's
    // closure, so the render does not read the score area itself.
    render_ = QThread::create([this, path, request = request_()] {
        int shown = -1;
        wavResult_ = exportWavFile(path, request, [this, &shown](double done) {
            const int percent = int(done * 100);
            // Posts a step only when the whole percent changes: 0.421 and 0.428 both give 42, and
            // the second is dropped. The call is queued because widgets may be touched only on the
            // GUI thread.
            if (percent != std::exchange(shown, percent)) {
                QMetaObject::invokeMethod(this, [this, percent] {
                    if (progress_)
                        progress_->setValue(percent);
                }, Qt::QueuedConnection);
            }
            return !cancel_;
        });
    });
    // With this object as context, the handler runs on its thread and not on the render's.
    connect(render_, &QThread::finished, this, [this, path] { wavRendered(path); });
    render_->start();
}

void ExportMenu::wavRendered(const QString &path)
{
    // finished is emitted just before the thread really ends, and deleting a QThread that still
    // runs is fatal.
    render_->wait();
    delete std::exchange(render_, nullptr);
    exportWav_->setEnabled(true);
    // A modal dialog's setValue() serves events, this one among them: not
    // deleted under its own call.
    if (progress_) {
        progress_->hide();
        progress_->deleteLater();
    }
    // Comes last, when render_ is null and the item enabled again, so a listener to exportFinished
    // finds the export ready for another run.
    report(path, wavResult_, tr("WAVファイルを書き出せませんでした。"));
}

void ExportMenu::report(const QString &path, const ExportResult &result, const QString &failure)
{
    // Any other status, success or not, shows no box and is told through the signal alone.
    if (result.status == ExportResult::Status::Failed) {
        auto *box = new QMessageBox(QMessageBox::Critical, area_->window()->windowTitle(),
                                    failure, QMessageBox::Ok, area_->window());
        box->setInformativeText(result.error);
        box->setAttribute(Qt::WA_DeleteOnClose);
        // Does not block: the signal below goes out while the box is still open, and the box
        // deletes itself on closing.
        box->open();
    }
    emit exportFinished(path, result.status);
}
