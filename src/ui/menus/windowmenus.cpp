/*
 * Lays out the commands of the window's parts in the menu bar and adds to the score area's context
 * menu. The actions mostly belong to the parts passed in, and the same QAction stands in both
 * places, so its text, key and enabled state agree. The constructor makes its own actions, fills
 * the bar, hooks into the context menu and only then sets the titles, which are set again on each
 * language change. The lists of recent files, MIDI inputs and languages are refilled as menus
 * open.
 */
#include "ui/menus/windowmenus.h"

#include "ui/audio/audiotools.h"
#include "ui/document/scoredocument.h"
#include "ui/document/writtenpitch.h"
#include "ui/editor/editactions.h"
#include "ui/editor/fixactions.h"
#include "ui/editor/notecolumn.h"
#include "ui/entry/midikeyboard.h"
#include "ui/entry/stepentry.h"
#include "ui/importexport/exportmenu.h"
#include "ui/importexport/scoreimporter.h"
#include "ui/practice/practicelogkeeper.h"
#include "ui/roll/pianorollpanel.h"
#include "ui/run/playkeys.h"
#include "ui/run/practicemenu.h"
#include "ui/settings/languageswitch.h"
#include "ui/menus/helpwindows.h"
#include "ui/window/practiceview.h"
#include "ui/window/referencefit.h"
#include "ui/window/scoresettingslink.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>

// The parts must exist before this runs, since their actions are fetched here, and must live as
// long as the menus do, since the lambdas use them later. The own actions are made in the
// initializer list through addAction(), which uses window_, so window_ has to stay declared ahead
// of them.
WindowMenus::WindowMenus(QWidget *window, QPlainTextEdit *area, const WindowParts &parts)
    : QObject(window)
    , window_(window)
    , area_(area)
    , parts_(parts)
    , bar_(new QMenuBar(window))
    , quit_(addAction(QKeySequence(Qt::CTRL | Qt::Key_Q), nullptr))
    , keyList_(addAction(QKeySequence(Qt::Key_F1), &WindowMenus::showKeyList))
    , about_(addAction(QKeySequence(), &WindowMenus::showAbout))
{
    bar_->setObjectName(QStringLiteral("menuBar"));
    // Closing asks what closing the window asks, and ends the program the same way.
    connect(quit_, &QAction::triggered, window, &QWidget::close);
    // The order matters: nameMenus() writes to menus that fillMenuBar() creates.
    fillMenuBar();
    addToContextMenu();
    nameMenus();
    whenLanguageChanges(this, [this] { nameMenus(); });

    // F10 is a shortcut of the window, not of an action, so it has no menu item. constFirst()
    // needs a bar that is not empty, which fillMenuBar() has ensured by now.
    connect(new QShortcut(QKeySequence(Qt::Key_F10), window), &QShortcut::activated, this, [this] {
        bar_->setActiveAction(bar_->actions().constFirst());
    });
    for (const QKeySequence &keys : {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)})
        connect(new QShortcut(keys, window), &QShortcut::activated, this, &WindowMenus::showContextMenuAtCaret);
}

// Adding the action to the window makes its key work there without a menu being open. An empty key
// sequence gives an action without a shortcut, and a null handler leaves the connecting to the
// caller, as for quit_.
QAction *WindowMenus::addAction(const QKeySequence &keys, void (WindowMenus::*handler)())
{
    auto *action = new QAction(this);
    action->setShortcut(keys);
    window_->addAction(action);
    if (handler)
        connect(action, &QAction::triggered, this, handler);
    return action;
}

// The title stays empty until nameMenus() sets it, so a new menu needs a line there too.
QMenu *WindowMenus::addMenu()
{
    return bar_->addMenu(QString());
}

void WindowMenus::fillMenuBar()
{
    // A short name for building only. The lambdas below capture this and read parts_, because they
    // run long after this function has returned.
    const WindowParts &p = parts_;
    file_ = addMenu();
    file_->addActions({p.document->newAction(), p.document->openAction()});
    recent_ = file_->addMenu(QString());
    // Refilled as ファイル opens, not as the list itself does: Qt never opens
    // a disabled submenu, so a list empty at first would stay shut.
    connect(file_, &QMenu::aboutToShow, this, [this] { parts_.document->fillRecentMenu(recent_); });
    // Built now too, so that the item is disabled when there is nothing to show.
    p.document->fillRecentMenu(recent_);
    file_->addActions({p.document->saveAction(), p.document->saveAsAction()});
    file_->addSeparator();
    file_->addAction(p.document->workingScoreAction());
    file_->addSeparator();
    imports_ = file_->addMenu(QString());
    imports_->addActions(
        {p.importer->importMidiAction(), p.importer->importMmlAction(), p.importer->importNotationAction()});
    exportsMenu_ = file_->addMenu(QString());
    exportsMenu_->addActions({p.exports->exportMidiAction(), p.exports->exportWavAction()});
    file_->addSeparator();
    file_->addAction(quit_);

    editMenu_ = addMenu();
    editMenu_->addActions({p.edit->undo(), p.edit->redo()});
    editMenu_->addSeparator();
    editMenu_->addActions({p.edit->cut(), p.edit->copy(), p.edit->paste()});
    editMenu_->addSeparator();
    editMenu_->addActions({p.fixes->fixLineAction(), p.fixes->fixAllAction()});
    editMenu_->addSeparator();
    editMenu_->addAction(p.settings->writeAction());

    playMenu_ = addMenu();
    playMenu_->addActions({p.play->playAction(), p.play->fromCaretAction(), p.play->loopAction(),
                           p.practice->loopBarsAction()});
    // Adding an existing menu does not pass its ownership to playMenu_.
    playMenu_->addMenu(p.practice->speedMenu());
    playMenu_->addSeparator();
    playMenu_->addActions({p.practice->clickAction(), p.practice->countInAction()});
    playMenu_->addSeparator();
    playMenu_->addActions(p.practice->playAlongActions());

    view_ = addMenu();
    view_->addAction(p.practiceView->toggle());
    view_->addSeparator();
    view_->addAction(p.roll->toggle());
    view_->addActions(p.roll->zoomActions());
    view_->addSeparator();
    noteNames_ = view_->addMenu(QString());
    noteNames_->addActions(p.noteColumn->actions());
    view_->addActions(p.writtenPitch->viewActions());
    view_->addAction(p.references->toggle());
    view_->addAction(p.audio->tunerAction());
    view_->addAction(p.practiceLog->windowAction());

    input_ = addMenu();
    input_->addAction(p.step->toggleAction());
    ports_ = input_->addMenu(QString());
    // Runs at each opening, so the entries are those of that moment and not of the program's
    // start.
    connect(ports_, &QMenu::aboutToShow, this, [this] { parts_.keyboard->fillMenu(ports_); });
    input_->addActions({p.audio->inputAction(), p.audio->latencyAction()});

    languages_ = addMenu();
    connect(languages_, &QMenu::aboutToShow, this, [this] { parts_.language->fillMenu(languages_); });

    help_ = addMenu();
    help_->addActions({keyList_, about_});
}

void WindowMenus::addToContextMenu()
{
    const WindowParts &p = parts_;
    // Slots run in the order they were connected, so on menuCreated the importer's items come
    // first and the lambda's follow. Swapping the connections would reorder the menu.
    connect(p.exports, &ExportMenu::aboutToAddExports, p.document, &ScoreDocument::addMenuItems);
    connect(p.exports, &ExportMenu::menuCreated, p.importer, &ScoreImporter::addMenuItems);
    connect(p.exports, &ExportMenu::menuCreated, this, [this](QMenu *items) {
        items->addSeparator();
        items->addAction(parts_.settings->writeAction());
        items->addSeparator();
        items->addAction(parts_.step->toggleAction());
        parts_.keyboard->addMenu(items);
        items->addSeparator();
        items->addAction(parts_.roll->toggle());
        items->addSeparator();
        parts_.language->addMenu(items);
    });
}

// Covers the menus and actions made in this class. The & marks the letter that opens a menu with
// Alt, and the key list strips it again through itemText().
void WindowMenus::nameMenus()
{
    file_->setTitle(tr("ファイル(&F)"));
    recent_->setTitle(tr("最近使ったファイル"));
    imports_->setTitle(tr("読み込み"));
    exportsMenu_->setTitle(tr("書き出し"));
    quit_->setText(tr("終了"));
    editMenu_->setTitle(tr("編集(&E)"));
    playMenu_->setTitle(tr("再生(&P)"));
    view_->setTitle(tr("表示(&V)"));
    noteNames_->setTitle(tr("音名の列"));
    // This part and the audio tools do not rename their items by themselves here; they are told
    // to, at the start and at each language change.
    parts_.writtenPitch->retranslate();
    input_->setTitle(tr("入力(&I)"));
    ports_->setTitle(tr("MIDI入力"));
    parts_.audio->retranslate();
    languages_->setTitle(tr("言語(&L)"));
    help_->setTitle(tr("ヘルプ(&H)"));
    keyList_->setText(tr("キーボード操作"));
    about_->setText(tr("このプログラムについて"));
}

// Scrolling comes before the caret's place is read, or the menu could open at a spot outside the
// visible text. The area's own signal is emitted by hand, so whatever is connected to it for the
// mouse opens the menu for the keys too.
void WindowMenus::showContextMenuAtCaret()
{
    area_->setFocus();
    area_->ensureCursorVisible();
    emit area_->customContextMenuRequested(area_->cursorRect().bottomLeft());
}

// The window deletes itself on closing, which sets the QPointer to null, so the next F1 builds a
// fresh list in the current language. raise() and activateWindow() matter when it is already open
// behind another window.
void WindowMenus::showKeyList()
{
    // One list at a time: F1 again brings it forward.
    if (!keyListWindow_)
        keyListWindow_ = new KeyListWindow(*bar_, window_);
    keyListWindow_->show();
    keyListWindow_->raise();
    keyListWindow_->activateWindow();
}

// The :: is needed because this member hides the free function of the same name.
void WindowMenus::showAbout()
{
    ::showAbout(window_);
}
