#pragma once

#include <QObject>
#include <QPointer>

class AudioTools;
class EditActions;
class ExportMenu;
class KeyListWindow;
class FixActions;
class LanguageSwitch;
class MidiKeyboard;
class NoteColumn;
class PianoRollPanel;
class PlayKeys;
class PracticeLogKeeper;
class PracticeMenu;
class PracticeView;
class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QWidget;
class ReferenceFit;
class ScoreDocument;
class ScoreImporter;
class ScoreSettingsLink;
class StepEntry;
class WrittenPitch;

/// The parts of the window that offer commands; each builds its own actions
/// (text, key, enabled state, language) and WindowMenus lays them out.
struct WindowParts {
    ScoreDocument *document;
    ScoreImporter *importer;
    ExportMenu *exports;
    EditActions *edit;
    FixActions *fixes;
    ScoreSettingsLink *settings;
    PlayKeys *play;
    PracticeMenu *practice;
    PianoRollPanel *roll;
    NoteColumn *noteColumn;
    ReferenceFit *references;
    StepEntry *step;
    MidiKeyboard *keyboard;
    LanguageSwitch *language;
    WrittenPitch *writtenPitch;
    AudioTools *audio;
    PracticeLogKeeper *practiceLog;
    PracticeView *practiceView;
};

/// Every command of the window in sight: the menu bar above the window's
/// designed area, and the score area's context menu, both showing the same
/// actions. F10 and Alt with a menu's letter open the menu bar, Shift+F10
/// and the Menu key the context menu at the caret; F1 lists the keys.
class WindowMenus : public QObject
{
    Q_OBJECT
public:
    WindowMenus(QWidget *window, QPlainTextEdit *area, const WindowParts &parts);

    QMenuBar *menuBar() const { return bar_; }
    /// Opens the score area's context menu where its caret is.
    void showContextMenuAtCaret();

private:
    QMenu *addMenu();
    void fillMenuBar();
    void addToContextMenu();
    void nameMenus();
    QAction *addAction(const QKeySequence &keys, void (WindowMenus::*handler)());
    void showKeyList();
    void showAbout();

    QWidget *window_;
    QPlainTextEdit *area_;
    WindowParts parts_;
    QMenuBar *bar_;
    QAction *quit_;
    QAction *keyList_;
    QAction *about_;
    QMenu *file_;
    QMenu *recent_;
    QMenu *imports_;
    QMenu *exportsMenu_;
    QMenu *editMenu_;
    QMenu *playMenu_;
    QMenu *view_;
    QMenu *noteNames_;
    QMenu *input_;
    QMenu *ports_;
    QMenu *languages_;
    QMenu *help_;
    QPointer<KeyListWindow> keyListWindow_;
};
