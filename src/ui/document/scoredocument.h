#pragma once

#include "core/files/scorefile.h"
#include "ui/document/recentfiles.h"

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
/// unsaved edits, and shows both in the window's title. Its items (open,
/// save, save as, recent files) go into the area's menu, their keys work
/// from any control of the window.
class ScoreDocument : public QObject
{
    Q_OBJECT
public:
    /// Saves the working score as the close does; false when it was not saved.
    using WorkingScoreSave = std::function<bool()>;

    ScoreDocument(QWidget *window, QPlainTextEdit *area, WorkingScoreSave saveWorkingScore);

    bool isNamed() const { return named_; }
    ScoreFile &file() { return file_; }
    /// Another copy may be running: no file is saved over a change on disk.
    void keepChangesOnDisk();

    /// The area's text is now the document's as on disk.
    void markSaved();

    /// Reads `path` and makes it the document, once the current one may be
    /// left. A missing file gives an empty document that the first save
    /// creates; an unreadable one is refused with a message. False when the
    /// window keeps what it had.
    bool open(const QString &path);
    /// Asks for a file, then opens it.
    void openAsked();
    /// An empty document with no file yet, once the current one may be left;
    /// its first save asks for a name.
    bool openUntitled();
    /// Back to the working score, once the current document may be left.
    bool openWorkingScore();
    bool isUntitled() const { return named_ && file_.path().isEmpty(); }
    /// Writes the document where it belongs; a working score as at close.
    bool save();
    /// Asks for a name, then writes the text there as a new named document.
    bool saveAs();
    /// Whether the current document may be left: the working score is saved,
    /// a named one with unsaved edits asks whether to save them first.
    bool mayLeave();

    /// What the recovery file keeps: the area's text, after a NUL and the
    /// file's path on a line of their own when the document is named. The
    /// text holds no NUL, so the working score's copy is the text alone.
    QString recoveryText() const;
    /// A text the recovery file kept, split into the named file's path
    /// (empty for the working score) and the text.
    struct Kept
    {
        QString path;
        QString text;
    };
    static Kept splitKept(const QString &kept);
    /// The text of the named file `path` as the area would show it; none
    /// when it cannot be read, and empty when it is missing.
    static std::optional<QString> fileText(const QString &path);
    /// Opens the named file `path` with `text` in place of its own, as
    /// unsaved edits; false when the file cannot be read (with a message).
    bool restore(const QString &path, const QString &text);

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
    /// The document is now `path`; empty for the working score.
    void pathChanged(const QString &path);

private:
    /// Makes `file` the document, with `lines` in the area.
    void take(const ScoreFile &file, const QStringList &lines);
    QString fileName() const;
    bool saveNamed();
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
    bool keepChangesOnDisk_ = false;
    RecentFiles recent_;
    QAction *new_;
    QAction *working_;
    QAction *open_;
    QAction *save_;
    QAction *saveAs_;
};
