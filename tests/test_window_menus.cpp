/*
 * Drives a real TForm1 window by key clicks and through its menu actions, and checks what a user
 * would see. initTestCase() sets up a temporary home and the default MIDI output once; init() then
 * builds a fresh window and cleanup() destroys it around each test and each data row. Tests find
 * an action by its shown titles with menuItem(), so the language has to be chosen before the
 * lookup. Those that need an open popup go through withPopup(), which polls for it while the
 * opening key is still being handled.
 */
#include "core/language.h"
#include "io/midi/recordout.h"
#include "ui/importexport/exportmenu.h"
#include "ui/settings/appsettings.h"
#include "ui/settings/languageswitch.h"
#include "ui/window/UMain.h"
#include "ui/menus/helpwindows.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <functional>
#include <memory>

// Every command in sight: the menu bar and the score area's context menu
// show the same actions, each with its text, key and enabled state in
// either language; the keys that open the menus, the key list, the about box.
namespace {

// Works on its own copy, so the action keeps its mnemonic. "ファイル(&F)" gives "ファイル(F)", the
// spelling used in the test paths.
QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

/// The item at `path` (menu titles, then the item's text, without their '&').
QAction *menuItem(const QMenuBar &bar, const QStringList &path)
{
    // The titles to search at the current level: first the bar's, then those of the submenu just
    // entered. For {"再生(P)", "速度", "遅く"} that is the bar, the 再生 menu, then the 速度 submenu.
    QList<QAction *> items = bar.actions();
    QAction *found = nullptr;
    for (const QString &step : path) {
        // Cleared for each step, so a title that is missing gives null and not the menu found one
        // level up.
        found = nullptr;
        for (QAction *item : std::as_const(items)) {
            if (plain(item->text()) == step)
                found = item;
        }
        if (!found)
            return nullptr;
        if (found->menu())
            items = found->menu()->actions();
    }
    return found;
}

/// Every action the menu shows, through its submenus.
QList<QAction *> allActions(const QList<QAction *> &items)
{
    // Depth first: a submenu's own title action comes before the actions inside it, and both are
    // in the result.
    QList<QAction *> all;
    for (QAction *item : items) {
        all.append(item);
        if (item->menu())
            all += allActions(item->menu()->actions());
    }
    return all;
}

} // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the test of
// the same name.
class TestWindowMenus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuBarItems_data();
    void menuBarItems();
    void contextMenuShowsTheMenuBarsActions();
    void enabledStateFollowsTheWindow();
    void recentFilesFollowTheFilesOpened();
    void menuBarStandsAboveTheDesignedArea();
    void f10AndAltLetterOpenTheMenus_data();
    void f10AndAltLetterOpenTheMenus();
    void contextMenuKeysOpenItAtTheCaret_data();
    void contextMenuKeysOpenItAtTheCaret();
    void f1ListsEveryKey();
    void aboutNamesVersionAndSoundFont();

private:
    // Looked up afresh on each call and dereferenced at once: the window must exist, and a
    // reference kept across form.reset() would dangle.
    QMenuBar &bar() const { return *control<QMenuBar>(*form, "menuBar"); }
    QPlainTextEdit &memo() const { return *control<QPlainTextEdit>(*form, "Memo1"); }
    void chooseLanguage(LanguageChoice choice);
    /// Runs `check` on the popup that `open` brings up, then closes it.
    bool withPopup(const std::function<void()> &open, const std::function<void(QWidget &)> &check);

    // Declared before form, so it is destroyed after it: the directory outlives a window that may
    // still write there.
    QTemporaryDir home;
    std::unique_ptr<TForm1> form;
};

void TestWindowMenus::initTestCase()
{
    QVERIFY(home.isValid());
    // Set before init() makes the first window, so that paths taken from these variables lie in
    // the temporary directory.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    setDefaultMidiOutput(RecordOutput::opener(std::make_shared<MidiRecord>()));
}

void TestWindowMenus::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    // The tests send keys and open popups, which need an active window. form is already set when
    // this fails, so cleanup() still has a window to work on.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestWindowMenus::cleanup()
{
    // The choice is made through the window's own LanguageSwitch, so it has to come before the
    // reset. Tests that choose no language look for Japanese titles and rely on Auto giving
    // Japanese.
    chooseLanguage(LanguageChoice::Auto);
    form.reset();
}

void TestWindowMenus::chooseLanguage(LanguageChoice choice)
{
    form->findChild<LanguageSwitch *>()->choose(choice);
    // Delivers the language change events still queued, for whatever receiver, so that a caller
    // can look up items by their new texts straight away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// The opening call may run the popup in an event loop of its own and return only once it is
// closed. The timer is therefore started first: it fires inside that loop too, runs the check and
// closes the popup.
bool TestWindowMenus::withPopup(const std::function<void()> &open, const std::function<void(QWidget &)> &check)
{
    // Tells "closed again" from "not open yet"; without it the wait at the end would succeed
    // before a popup had appeared.
    bool seen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            // Stopped before the check, so that a check which lets events run is not entered a
            // second time.
            poll.stop();
            seen = true;
            check(*popup);
            popup->close();
        }
    });
    poll.start(20);
    open();
    // False when no popup has come up and gone again within 5 seconds of open() returning.
    return QTest::qWaitFor([&] { return seen && !QApplication::activePopupWidget(); }, 5000);
}

void TestWindowMenus::menuBarItems_data()
{
    QTest::addColumn<LanguageChoice>("language");
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QKeySequence>("keys");

    const auto ja = LanguageChoice::Japanese;
    const auto en = LanguageChoice::English;
    // An empty sequence is a demand, not a gap: the test compares it with the item's shortcut, so
    // an item listed with it fails if it gains a key.
    const QKeySequence none;
    const QList<std::tuple<LanguageChoice, QStringList, QKeySequence>> rows{
        {ja, {"ファイル(F)", "新規"}, QKeySequence("Ctrl+N")},
        {ja, {"ファイル(F)", "開く…"}, QKeySequence("Ctrl+O")},
        {ja, {"ファイル(F)", "上書き保存"}, QKeySequence("Ctrl+S")},
        {ja, {"ファイル(F)", "名前を付けて保存…"}, QKeySequence("Ctrl+Shift+S")},
        {ja, {"ファイル(F)", "作業用の楽譜を開く"}, none},
        {ja, {"ファイル(F)", "読み込み", "MIDIファイルを読み込む…"}, none},
        {ja, {"ファイル(F)", "読み込み", "MMLを読み込む…"}, none},
        {ja, {"ファイル(F)", "書き出し", "MIDIファイルに書き出す…"}, none},
        {ja, {"ファイル(F)", "書き出し", "WAVファイルに書き出す…"}, none},
        {ja, {"ファイル(F)", "終了"}, QKeySequence("Ctrl+Q")},
        {ja, {"編集(E)", "元に戻す"}, QKeySequence("Ctrl+Z")},
        {ja, {"編集(E)", "貼り付け"}, QKeySequence("Ctrl+V")},
        {ja, {"編集(E)", "この行を直す"}, QKeySequence("Ctrl+.")},
        {ja, {"編集(E)", "すべて直す"}, none},
        {ja, {"再生(P)", "再生/停止"}, QKeySequence("F5")},
        {ja, {"再生(P)", "カーソル位置から再生"}, QKeySequence("Shift+F5")},
        {ja, {"再生(P)", "選択範囲をループ"}, none},
        {ja, {"再生(P)", "クリック音"}, none},
        {ja, {"再生(P)", "カウントイン"}, none},
        {ja, {"再生(P)", "ループ…"}, none},
        {ja, {"再生(P)", "速度", "遅く"}, QKeySequence("F7")},
        {ja, {"再生(P)", "速度", "速く"}, QKeySequence("F8")},
        {ja, {"再生(P)", "速度", "75 %"}, none},
        {ja, {"再生(P)", "合わせて弾く"}, QKeySequence("Ctrl+F5")},
        {ja, {"再生(P)", "テンポどおり"}, none},
        {ja, {"再生(P)", "判定の幅…"}, none},
        {ja, {"再生(P)", "段階的に速く…"}, none},
        {ja, {"表示(V)", "ピアノロール"}, QKeySequence("F6")},
        {ja, {"表示(V)", "ピアノロールを縦に拡大"}, QKeySequence("Ctrl++")},
        {ja, {"表示(V)", "ピアノロールの音域を楽譜に合わせる"}, QKeySequence("Ctrl+0")},
        {ja, {"表示(V)", "音名の列", "音名: CDE"}, none},
        {ja, {"表示(V)", "参考の表"}, none},
        {ja, {"表示(V)", "練習の記録"}, none},
        {ja, {"入力(I)", "ステップ入力"}, QKeySequence("Ctrl+R")},
        {ja, {"入力(I)", "MIDI入力"}, none},
        {ja, {"言語(L)"}, none},
        {ja, {"ヘルプ(H)", "キーボード操作"}, QKeySequence("F1")},
        {ja, {"ヘルプ(H)", "このプログラムについて"}, none},
        {en, {"File", "New"}, QKeySequence("Ctrl+N")},
        {en, {"File", "Open working score"}, none},
        {en, {"File", "Export", "Export WAV file…"}, none},
        {en, {"File", "Quit"}, QKeySequence("Ctrl+Q")},
        {en, {"Edit", "Redo"}, QKeySequence(QKeySequence::Redo)},
        {en, {"Edit", "Fix this line"}, QKeySequence("Ctrl+.")},
        {en, {"Play", "Play/Stop"}, QKeySequence("F5")},
        {en, {"Play", "Loop selection"}, none},
        {en, {"Play", "Loop bars…"}, none},
        {en, {"Play", "Speed", "Slower"}, QKeySequence("F7")},
        {en, {"Play", "Play along"}, QKeySequence("Ctrl+F5")},
        {en, {"Play", "Tempo ladder…"}, none},
        {en, {"View", "Piano roll"}, QKeySequence("F6")},
        {en, {"View", "Reference tables"}, none},
        {en, {"View", "Practice log"}, none},
        {en, {"Input", "Step entry"}, QKeySequence("Ctrl+R")},
        {en, {"Help", "Keyboard shortcuts"}, QKeySequence("F1")},
    };
    // The name shows in the test's output, for example "ja ファイル(F) > 新規".
    for (const auto &[language, path, keys] : rows) {
        QTest::addRow("%s %s", language == ja ? "ja" : "en", qPrintable(path.join(" > "))) << language << path
                                                                                       << keys;
    }
}

void TestWindowMenus::menuBarItems()
{
    QFETCH(LanguageChoice, language);
    QFETCH(QStringList, path);
    QFETCH(QKeySequence, keys);

    chooseLanguage(language);
    const QAction *item = menuItem(bar(), path);
    QVERIFY2(item, qPrintable("no item " + path.join(" > ")));
    QCOMPARE(item->shortcut(), keys);
}

void TestWindowMenus::contextMenuShowsTheMenuBarsActions()
{
    // Pointers are compared, not texts: a context menu item must be the very same QAction, which
    // is what keeps its text, key and enabled state in step with the bar.
    const QList<QAction *> inBar = allActions(bar().actions());
    const std::unique_ptr<QMenu> context(memo().findChild<ExportMenu *>()->createMenu());
    // Counted so that a menu whose items were all skipped cannot pass. Adding a shared action to
    // the context menu means raising the expected number.
    int shared = 0;
    for (QAction *item : context->actions()) {
        // Qt's own editing items, and the lists built each time a menu opens
        // (recent files, MIDI ports, languages), are the context menu's own.
        if (item->isSeparator() || item->menu() || item->objectName().startsWith(QLatin1String("edit-"))
            || item->objectName() == QLatin1String("select-all"))
            continue;
        QVERIFY2(inBar.contains(item), qPrintable(item->text() + " is not in the menu bar"));
        ++shared;
    }
    // Fixes (2), open and saves (3), exports (2), imports (3), the settings
    // lines, step entry, roll.
    QCOMPARE(shared, 13);
    // The context menu keeps its submenus, under the same titles.
    QStringList submenus;
    for (const QAction *item : context->actions()) {
        if (item->menu())
            submenus << item->text();
    }
    QCOMPARE(submenus, (QStringList{"最近使ったファイル", "MIDI入力", "言語"}));
}

void TestWindowMenus::enabledStateFollowsTheWindow()
{
    // Looks the item up on each call, so it reads the state of that moment. QVERIFY returns
    // without a value and cannot stand in a lambda returning bool; qFatal ends the whole run
    // instead.
    const auto enabled = [this](const QStringList &path) {
        const QAction *item = menuItem(bar(), path);
        if (!item)
            qFatal("no item %s", qPrintable(path.join(" > ")));
        return item->isEnabled();
    };
    const QStringList undo{"編集(E)", "元に戻す"};
    const QStringList copy{"編集(E)", "コピー"};
    const QStringList cut{"編集(E)", "切り取り"};
    const QStringList loop{"再生(P)", "選択範囲をループ"};
    const QStringList zoom{"表示(V)", "ピアノロールを縦に拡大"};
    // The starting state: nothing typed, nothing selected, the roll not shown.
    QVERIFY(!enabled(undo));
    QVERIFY(!enabled(copy));
    QVERIFY(!enabled(cut));
    QVERIFY(!enabled(loop));
    QVERIFY(!enabled(zoom));

    memo().setFocus();
    QTest::keyClicks(&memo(), "99,7");
    QVERIFY(enabled(undo));
    memo().selectAll();
    QVERIFY(enabled(copy));
    QVERIFY(enabled(cut));
    QVERIFY(enabled(loop));
    // One undo has to break up the typed "99,7"; the check does not ask how many of the characters
    // it takes back.
    menuItem(bar(), undo)->trigger();
    QVERIFY(!memo().toPlainText().contains("99,7"));

    // F6 switches the roll on and then off, and the zoom item has to follow both ways.
    QTest::keyClick(form.get(), Qt::Key_F6);
    QVERIFY(enabled(zoom));
    QTest::keyClick(form.get(), Qt::Key_F6);
    QVERIFY(!enabled(zoom));
}

// A file opened after the start reaches the bar's list, which was empty and
// shut: the list is refilled as ファイル opens.
void TestWindowMenus::recentFilesFollowTheFilesOpened()
{
    // The old window goes first and the setting is cleared before init() builds the next, which so
    // starts without recent files.
    form.reset();
    appSettings().remove(QStringLiteral("recentFiles"));
    init();
    const QStringList recent{"ファイル(F)", "最近使ったファイル"};
    QVERIFY(!menuItem(bar(), recent)->isEnabled());
    const QString path = home.filePath(QStringLiteral("melody.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("60,12\n");
    // Closed before openScore(), so that the text is on disk when the score is read.
    file.close();
    form->openScore(path);
    // Sends the signal by hand, so the list is refilled without a popup on screen. The items are
    // looked up again afterwards because refilling may replace them.
    emit menuItem(bar(), {"ファイル(F)"})->menu()->aboutToShow();
    QVERIFY(menuItem(bar(), recent)->isEnabled());
    QCOMPARE(menuItem(bar(), recent)->menu()->actions().size(), 1);
    QCOMPARE(menuItem(bar(), recent)->menu()->actions().constFirst()->text(), QStringLiteral("melody.txt"));
}

void TestWindowMenus::menuBarStandsAboveTheDesignedArea()
{
    const auto *client = control<QWidget>(*form, "ClientArea");
    QCOMPARE(client->size(), QSize(998, 592));
    // QRect's bottom() is y + height - 1, hence the + 1. A bar at y 0 and 22 high has its bottom
    // at 21, so the client area must start at 22 and the form be 614 high.
    QCOMPARE(bar().geometry().bottom() + 1, client->y());
    QCOMPARE(form->height(), 592 + bar().height());
}

void TestWindowMenus::f10AndAltLetterOpenTheMenus_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // Compared with the menu's raw title, so the '&' stays in, unlike in the paths for menuItem().
    QTest::addColumn<QString>("menu");

    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << "ファイル(&F)";
    QTest::newRow("Alt+P") << int(Qt::Key_P) << int(Qt::AltModifier) << "再生(&P)";
    QTest::newRow("Alt+H") << int(Qt::Key_H) << int(Qt::AltModifier) << "ヘルプ(&H)";
}

void TestWindowMenus::f10AndAltLetterOpenTheMenus()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);

    QString opened;
    QVERIFY(withPopup([&] { QTest::keyClick(&memo(), Qt::Key(key), Qt::KeyboardModifiers(modifiers)); },
                      [&](QWidget &popup) {
                          const auto *menu = qobject_cast<QMenu *>(&popup);
                          // A popup that is no QMenu leaves the title empty, which fails the
                          // comparison below.
                          opened = menu ? menu->title() : QString();
                      }));
    QCOMPARE(opened, menu);
}

void TestWindowMenus::contextMenuKeysOpenItAtTheCaret_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

void TestWindowMenus::contextMenuKeysOpenItAtTheCaret()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    memo().moveCursor(QTextCursor::Start);
    // Takes the caret off the first line where there is a second, so that a menu opened at the top
    // of the score would not match.
    memo().moveCursor(QTextCursor::Down);
    // cursorRect() is in the viewport's coordinates, so the viewport does the mapping, not the
    // memo.
    const QPoint caret = memo().viewport()->mapToGlobal(memo().cursorRect().bottomLeft());
    QPoint at;
    QStringList items;
    // From another control too: it is the score's menu.
    QVERIFY(withPopup([&] { QTest::keyClick(control<QWidget>(*form, "cb_sou"), Qt::Key(key), Qt::KeyboardModifiers(modifiers)); },
                      [&](QWidget &popup) {
                          // Position and texts are copied here because withPopup() closes the
                          // popup before it returns.
                          at = popup.pos();
                          for (const QAction *item : popup.actions())
                              items << item->text();
                      }));
    // An exact match needs room on the screen: QMenu shifts itself when it would run over the
    // edge.
    QCOMPARE(at, caret);
    QVERIFY(items.contains("MIDIファイルに書き出す…"));
}

void TestWindowMenus::f1ListsEveryKey()
{
    QTest::keyClick(&memo(), Qt::Key_F1);
    auto *list = form->findChild<QTreeWidget *>("keyList");
    QVERIFY(list);
    // The tree must exist as soon as the key is handled, but may take a moment to show.
    QTRY_VERIFY(list->isVisible());
    QStringList rows;
    // Flattens the tree to one line per key: the area's title, then the child's two columns, as in
    // "再生: F5 = 再生/停止".
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *area = list->topLevelItem(i);
        for (int j = 0; j < area->childCount(); ++j)
            rows << area->text(0) + ": " + area->child(j)->text(0) + " = " + area->child(j)->text(1);
    }
    for (const QString &row : {QStringLiteral("ファイル: Ctrl+N = 新規"), QStringLiteral("再生: F5 = 再生/停止"),
                               QStringLiteral("再生: Shift+F5 = カーソル位置から再生"),
                               QStringLiteral("表示: F6 = ピアノロール"), QStringLiteral("入力: Ctrl+R = ステップ入力"),
                               QStringLiteral("ヘルプ: F1 = キーボード操作"),
                               QStringLiteral("ウィンドウ: Esc = 再生を止める"),
                               QStringLiteral("ステップ入力: Z, X = オクターブを下げる, 上げる")})
        QVERIFY2(rows.contains(row), qPrintable(row + " not in\n" + rows.join('\n')));
    // F1 again brings the same list forward.
    QTest::keyClick(&memo(), Qt::Key_F1);
    // A second list under the same name would make this 2.
    QCOMPARE(form->findChildren<QTreeWidget *>("keyList").size(), 1);
}

void TestWindowMenus::aboutNamesVersionAndSoundFont()
{
    // trigger() has to return with the box still open; a box run by exec() would hold the test
    // here.
    menuItem(bar(), {"ヘルプ(H)", "このプログラムについて"})->trigger();
    auto *box = form->findChild<QMessageBox *>("about");
    QVERIFY(box);
    QTRY_VERIFY(box->isVisible());
    QVERIFY(box->text().contains(QStringLiteral("ヴェルモラ ") + VELMORA_VERSION_TEXT));
    QVERIFY(box->text().contains("SoundFont: "));
    QVERIFY(box->text().contains("LGPL"));
    box->close();
}

// Supplies main() with a QApplication. The moc file is included after it because the Q_OBJECT
// class is declared in this source and not in a header.
QTEST_MAIN(TestWindowMenus)
#include "test_window_menus.moc"
