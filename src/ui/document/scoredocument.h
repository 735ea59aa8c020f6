#pragma once

#include "core/files/scorefile.h"
#include "ui/document/recentfiles.h"

class FileWatch;
class NoticeLine;

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QWidget;

/// The area's lines as a score file holds them: one per text block, so
/// only CR, LF and CR LF split the text (and U+2029, which the area always
/// takes as a break). A NUL typed or pasted counts as not there.
QStringList linesOf(const QPlainTextEdit &area);
/// The area's score as one text, lines joined by LF.
QString textOf(const QPlainTextEdit &area);

/// The score the window works on: the working score, kept between runs
/// without a name, or a file the user named. Holds its file, with the
/// encoding and line ends it was read with, tells whether the area has
/// unsaved edits, and shows both in the window's title. Its items (new,
/// open, recent files, save, save as, the working score) go into the menu
/// bar and the area's menu, their keys work from any control of the window. It watches its file: a change made by
/// another program is read at once when the area has no unsaved edits, and
/// otherwise weighed before the next save.
class ScoreDocument : public QObject
{
    Q_OBJECT
public:
    /// Saves the working score as the close does; false when it was not saved.
    using WorkingScoreSave = std::function<bool()>;

    ScoreDocument(QWidget *window, QPlainTextEdit *area, WorkingScoreSave saveWorkingScore);

    bool isNamed() const { return named_; }
    ScoreFile &file() { return file_; }
    /// The line of news along the bottom of the area, for others to say things in too.
    NoticeLine *notice() const { return notice_; }

    /// The area's text is now the document's as on disk.
    void markSaved();

    /// Reads `path` and makes it the document, once the current one may be
    /// left. A missing file gives an empty document that the first save
    /// creates; an unreadable one is refused with a message; a MIDI or MML
    /// file goes to the import instead. The file already open, without
    /// unsaved edits, only brings the window to the front. False when the
    /// window keeps what it had.
    bool open(const QString &path);
    /// Opens a file another start handed over: as open(), but a refusal is
    /// said in the notice line, as the news it is, not in a dialog.
    bool openHandedOver(const QString &path);
    /// Asks for a file, then opens it.
    void openAsked();
    /// An empty document with no file yet, once the current one may be left;
    /// its first save asks for a name.
    bool openUntitled();
    /// `lines` imported from the file at `source` as a new untitled document
    /// named after it ("tune" for tune.mid), once the current one may be
    /// left; unsaved, its first save asks for a name.
    bool openImported(const QString &source, const QStringList &lines);
    /// Back to the working score, once the current document may be left.
    bool openWorkingScore();
    bool isUntitled() const { return named_ && file_.path().isEmpty(); }
    /// Writes the document where it belongs; a working score as at close.
    bool save();
    /// Asks for a name, then writes the text there as a new named document.
    bool saveAs();
    /// Whether the current document may be left: the working score is saved,
    /// a named one with unsaved edits asks whether to save them first.
    /// Announced first by `leaving`.
    bool mayLeave();

    /// What becomes of a save when the file on disk is no longer what the
    /// area's text came from.
    enum class DiskCheck {
        Write,     ///< unchanged, gone (the save makes it again), or to be overwritten
        Reloaded,  ///< the area now holds the file as it is on disk: nothing to save
        Cancelled, ///< the user keeps both as they are
    };
    /// Before a save: a file another program changed is read again when the
    /// area has no unsaved edits, and otherwise the user chooses.
    DiskCheck checkDisk();

    /// What the recovery file keeps: the area's text, after the file's path
    /// between two NULs when the document is named, and after two NULs
    /// alone when it is untitled. Neither the text nor a path holds a NUL,
    /// and a path is never empty, so each kind has a form of its own and
    /// the working score's copy is the text alone.
    QString recoveryText() const;
    /// A text the recovery file kept, the document it belongs to and that
    /// document's kind.
    struct Kept
    {
        enum class Kind { WorkingScore, Named, Untitled };
        Kind kind = Kind::WorkingScore;
        QString path; ///< the named file's; empty for the other kinds
        QString text;
    };
    static Kept splitKept(const QString &kept);
    /// The text of the named file `path` as the area would show it; none
    /// when it cannot be read, and empty when it is missing.
    static std::optional<QString> fileText(const QString &path);
    /// Opens the document `kept` belongs to (its named file, a new untitled
    /// one or the working score) with its text in place of the document's
    /// own, as unsaved edits; false when the named file cannot be read
    /// (with a message).
    bool restore(const Kept &kept);

    /// Adds the file items to the area's menu.
    void addMenuItems(QMenu *menu);
    /// Fills `menu` with the recent files, disabled when there are none.
    void fillRecentMenu(QMenu *menu);

    QAction *newAction() const { return new_; }
    QAction *openAction() const { return open_; }
    QAction *saveAction() const { return save_; }
    QAction *saveAsAction() const { return saveAs_; }
    QAction *workingScoreAction() const { return working_; }

    /// The window has just taken its texts in a new language (its title
    /// among them): the items and the title follow.
    void retranslate();

signals:
    /// Another score is about to take the area's place (new, open, a recent
    /// file, the working score, a file handed over or dropped): a run over
    /// the current text ends first.
    void leaving();
    /// The document is now `path`; empty for the working score.
    void pathChanged(const QString &path);
    /// A score has been opened, reopened or restored into the area.
    void opened();
    /// A MIDI or MML file was opened: its melody is for the import, as a
    /// score of its own (openImported()).
    void importRequested(const QString &path);

private:
    /// Reads `file`'s lines, none while it does not exist; false, after
    /// telling `failure` and why, when it cannot be read.
    bool readOrTell(ScoreFile &file, QStringList &lines, const QString &failure);
    /// Makes `file` the document, named or the working score, with `lines` in the area.
    void take(const ScoreFile &file, const QStringList &lines, bool named = true, const QString &untitledName = {});
    /// Makes `file` the document, the area's text left as it is.
    void adopt(const ScoreFile &file, bool named = true, const QString &untitledName = {});
    /// Writes the area's text to `file`; false, after telling why, when it cannot.
    bool write(ScoreFile &file);
    /// Puts `lines` in the area as the document's saved text.
    void showSaved(const QStringList &lines);
    bool saveNamed();
    bool saveWorking();
    /// Reads the file again after a change elsewhere; false, with a notice,
    /// when it cannot be read.
    bool reload();
    /// The watch saw something: says what became of the file, reads it again
    /// when nothing in the area would be lost.
    void diskTouched();
    QString fileName() const;
    void setModified(bool modified);
    void showTitle();
    void nameItems();
    void tell(const QString &what, const QString &why);
    QString folder() const;

    QWidget *window_;
    QPlainTextEdit *area_;
    WorkingScoreSave saveWorkingScore_;
    QString appTitle_;
    ScoreFile file_{ScoreFile::defaultPath()};
    bool named_ = false;
    QString untitledName_; ///< what an untitled document is called; 無題 when empty
    QString importedFolder_; ///< where the file an untitled document was imported from lies
    bool refuseInNotice_ = false; ///< while a file handed over opens
    RecentFiles recent_;
    FileWatch *watch_;
    NoticeLine *notice_;
    /// What the disk showed when the user was last told about it.
    struct Seen
    {
        ScoreFile::DiskState state = ScoreFile::DiskState::AsKnown;
        qint64 size = -1;
        QDateTime modified;
        bool operator==(const Seen &other) const
        {
            return state == other.state && size == other.size && modified == other.modified;
        }
    };
    Seen seen_;
    QAction *new_;
    QAction *working_;
    QAction *open_;
    QAction *save_;
    QAction *saveAs_;
};
