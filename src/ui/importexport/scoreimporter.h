#pragma once

#include "core/importexport/importsource.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class ImportDialog;
class QAction;
class QMenu;
class QPlainTextEdit;
class QTextCursor;

/// Puts score `lines` in whole at `cursor`: before its line when it stands
/// at the line's start, after its line otherwise. The cursor ends after them.
void insertLines(QTextCursor &cursor, const QString &lines);

/// Brings a melody from a MIDI, MusicXML or ABC file or MML text into the
/// score area: the three items (in the context menu and the menu bar), the dialog, and the lines put in as one undo
/// step. Pasting text that is plainly MML offers the import instead. Lives
/// as long as the area.
class ScoreImporter : public QObject
{
    Q_OBJECT
public:
    /// Told the tempo and instrument an import asks for, when it asks.
    using SettingsSink = std::function<void(std::optional<std::int32_t> tempo, std::optional<std::uint8_t> program)>;

    ScoreImporter(QPlainTextEdit *area, SettingsSink settings);

    /// Appends 「MIDIファイルを読み込む…」, 「MMLを読み込む…」 and
    /// 「MusicXML・ABCを読み込む…」 to the area's menu, and makes its paste
    /// item offer the MML import too.
    void addMenuItems(QMenu *menu);
    QAction *importMidiAction() const { return importMidi_; }
    QAction *importMmlAction() const { return importMml_; }
    QAction *importNotationAction() const { return importNotation_; }

    /// Opens the dialog for a file, shown without blocking; an unreadable
    /// file, or one of no kind the import reads, is told in a message
    /// instead, and null returned.
    ImportDialog *openFile(const QString &path);
    /// Opens the dialog for a file opened as a score of its own (named on
    /// the command line, in 開く…, dropped, handed over): what it takes
    /// goes to `newScore`, not into the area.
    ImportDialog *openAsNewScore(const QString &path);
    ImportDialog *openBytes(const QString &name, const QByteArray &bytes);
    ImportDialog *openMml(const QString &name, const QString &text);

    /// Pastes the clipboard's text, or offers to import it when it is MML.
    void paste();

signals:
    /// A melody is about to go into the area: a run over its text ends first.
    void importing();
    /// A melody has gone into the area.
    void imported();
    /// The score lines of a file opened as a score of its own, at `path`.
    void newScore(const QString &path, const QStringList &lines);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ImportDialog *open(const QString &name, ImportSource source);
    ImportDialog *show(ImportDialog *dialog);
    void take(const ImportDialog &dialog);
    /// The text a replacing import writes: its setting lines (the ones
    /// there kept for the tempo and instrument when they are not to change),
    /// then its notes.
    QStringList replacementLines(const ImportDialog &dialog) const;
    void askAndOpen(const QString &title, const QString &filter, UnknownKind unknown);
    void tell(const QString &what, const QString &why);
    void nameItems();

    QPlainTextEdit *area_;
    SettingsSink settings_;
    QString folder_;
    QAction *importMidi_;
    QAction *importMml_;
    QAction *importNotation_;
};
