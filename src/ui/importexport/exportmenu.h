#pragma once

#include "core/importexport/scoreexport.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

Q_DECLARE_METATYPE(ExportResult::Status)

class QAction;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QProgressDialog;
class QThread;

/// The score area's context menu: Qt's editing items, the area's own actions
/// (its fixes), a separator, then the MIDI and WAV exports of what a run
/// would play now. A WAV renders on a
/// thread of its own behind a progress dialog with Cancel, so the window
/// stays responsive. Lives as long as the area.
class ExportMenu : public QObject
{
    Q_OBJECT
public:
    /// Tells what a run would play now: the area's score, the tempo shown and
    /// the instrument chosen.
    using RunSource = std::function<ScoreRun()>;

    ExportMenu(QPlainTextEdit *area, RunSource request);
    /// Cancels a render in progress and waits for it.
    ~ExportMenu() override;

    /// The menu the area shows; the caller owns it.
    QMenu *createMenu();

    /// Write without asking for a file, as the menu does once it has one.
    void exportMidiTo(const QString &path);
    void exportWavTo(const QString &path);
    bool isRendering() const { return render_ != nullptr; }

    /// 「MIDIファイルに書き出す…」 and 「WAVファイルに書き出す…」, the latter
    /// disabled while a WAV renders.
    QAction *exportMidiAction() const { return exportMidi_; }
    QAction *exportWavAction() const { return exportWav_; }

    /// Exports propose the name of the score file at `path`, in its folder;
    /// an empty path proposes "Velmora" in the folder last used.
    void setDocumentPath(const QString &path) { documentPath_ = path; }

signals:
    /// The menu's items before the exports are in: others add theirs there.
    void aboutToAddExports(QMenu *menu);
    /// A menu has been built, before it shows: others add their items.
    void menuCreated(QMenu *menu);
    /// After each export, whatever its outcome.
    void exportFinished(const QString &path, ExportResult::Status status);

private:
    /// An item that asks for a file (the item's text without its dots as
    /// the dialog's title), then exports to it.
    QAction *exportItem(const char *filter, const QString &suffix, void (ExportMenu::*exportTo)(const QString &));
    void nameItems();
    void showMenu(const QPoint &pos);
    QString askPath(const QString &title, const QString &filter, const QString &suffix);
    void wavRendered(const QString &path);
    /// Shows `failure` with the reason when the export failed.
    void report(const QString &path, const ExportResult &result, const QString &failure);

    QPlainTextEdit *area_;
    RunSource request_;
    QString folder_;
    QString documentPath_;
    QThread *render_ = nullptr;
    QAction *exportMidi_;
    QAction *exportWav_;
    QPointer<QProgressDialog> progress_;
    std::atomic<bool> cancel_{false};
    ExportResult wavResult_; // written by the render thread, read once it has finished
};
