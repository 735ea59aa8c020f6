/*
 * Runs the real main window under set values of LC_ALL and compares what it shows with two tables
 * of expected texts, one per language. Window tests go through openWindow, which builds the form
 * and delivers pending language events, then through expectTexts, which reads the controls and a
 * freshly built context menu. Settings and data live in a temporary home emptied before every test
 * row, so a choice lasts only from one window to the next within a row. The last test works on
 * score editors alone, switching the translations directly and seeding the settings first.
 */
#include "core/language.h"
#include "io/midi/recordout.h"
#include "ui/window/UMain.h"
#include "ui/importexport/exportmenu.h"
#include "ui/editor/fixactions.h"
#include "ui/editor/notecolumn.h"
#include "ui/editor/scoreeditor.h"
#include "ui/entry/stepentry.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSettings>

#include <memory>
#include <set>

// The window in the system's language or the one chosen in its menu, every
// text it keeps following a change at once, and the note names with it
// unless the user chose theirs.
namespace {

// Texts that tell the two languages apart in each part of the window.
struct WindowTexts
{
    QString title;
    QString play;
    QString firstInstrument;
    // Expected at index 66 of the instrument list and also as its current text.
    QString defaultInstrument;
    QString undo; // Qt's own item in the score area's menu
    // Looked up one by one in the menu, so their order and any other items there don't matter. The
    // three lists compared whole, keptActions, noteColumnItems and their actual counterparts, must
    // match in number and order.
    QStringList menuItems; // the window's own items in that menu
    // The two fix actions come first, then those of Panel7 in the order the panel holds them, as
    // keptActionTexts joins them.
    QStringList keptActions; // kept for menus and shortcuts
    QStringList noteColumnItems;
    QString firstPitchReference;
    QString firstLengthReference;
    NoteNaming naming; // as long as the user has not chosen one
};

// Filled by position: a new field in WindowTexts needs its value at the same place in both tables,
// or neighbouring strings shift without a compile error.
const WindowTexts kJapanese{
    QStringLiteral("ヴェルモラ"),
    QStringLiteral("再生"),
    QStringLiteral("アコースティックピアノ"),
    QStringLiteral("テナーサックス"),
    QStringLiteral("元に戻す(&U)\tCtrl+Z"),
    {QStringLiteral("ステップ入力"), QStringLiteral("MIDI入力"), QStringLiteral("ピアノロール"),
     QStringLiteral("言語")},
    {QStringLiteral("この行を直す"), QStringLiteral("すべて直す"), QStringLiteral("クリック音"),
     QStringLiteral("カウントイン"), QStringLiteral("速度"), QStringLiteral("ループ…"), QStringLiteral("合わせて弾く"),
     QStringLiteral("テンポどおり"), QStringLiteral("メロディを小さく鳴らす"), QStringLiteral("判定の幅…"),
     QStringLiteral("段階的に速く…")},
    {QStringLiteral("音名: ドレミ"), QStringLiteral("音名: CDE"), QStringLiteral("中央のド: C4 (60)"),
     QStringLiteral("中央のド: C3 (60)"), QStringLiteral("音名を表示しない")},
    QStringLiteral("ソ　：79"),
    QStringLiteral("二分音符：24"),
    NoteNaming::Solfege,
};

const WindowTexts kEnglish{
    QStringLiteral("Velmora"),
    QStringLiteral("Play"),
    QStringLiteral("Acoustic Grand Piano"),
    QStringLiteral("Tenor Sax"),
    QStringLiteral("&Undo\tCtrl+Z"),
    {QStringLiteral("Step entry"), QStringLiteral("MIDI input"), QStringLiteral("Piano roll"),
     QStringLiteral("Language")},
    {QStringLiteral("Fix this line"), QStringLiteral("Fix all lines"), QStringLiteral("Click"),
     QStringLiteral("Count-in"), QStringLiteral("Speed"), QStringLiteral("Loop bars…"), QStringLiteral("Play along"),
     QStringLiteral("Keep the tempo"), QStringLiteral("Play the melody softly"), QStringLiteral("On-time window…"),
     QStringLiteral("Tempo ladder…")},
    {QStringLiteral("Note names: Do Re Mi"), QStringLiteral("Note names: C D E"),
     QStringLiteral("Middle C: C4 (60)"), QStringLiteral("Middle C: C3 (60)"), QStringLiteral("Hide note names")},
    QStringLiteral("G5: 79"),
    QStringLiteral("half: 24"),
    NoteNaming::Letters,
};

// Separators are left out, so a position in the result can differ from the position in the action
// list.
QStringList textsOf(const QList<QAction *> &actions)
{
    QStringList texts;
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            texts << action->text();
    }
    return texts;
}

} // namespace

// Qt Test runs initTestCase once, init and cleanup around every data row, and takes the rows of a
// test from the slot of the same name ending in _data. The helpers sit outside the private slots,
// or they would be run as tests themselves.
class TestWindowLanguage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsInTheSystemsLanguage_data();
    void startsInTheSystemsLanguage();
    void englishTextsFitTheirPlaces();
    void instrumentNamesByProgram_data();
    void instrumentNamesByProgram();
    void instrumentListFitsItsNames_data();
    void instrumentListFitsItsNames();
    void switchedAtRunTimeAndKept();
    void noteNamesFollowTheLanguageUnlessChosen_data();
    void noteNamesFollowTheLanguageUnlessChosen();

private:
    /// A window built under `locale`, shown, its language applied.
    void openWindow(const QByteArray &locale);
    /// The score area's context menu as a right click builds it.
    std::unique_ptr<QMenu> scoreMenu() const;
    /// The item of the 「言語」 submenu called `name`.
    static QAction *languageItem(const QMenu &menu, const QString &name);
    /// Chooses a language as the user does, in a menu built for it.
    void chooseLanguage(const QString &name);
    bool languageChecked(const QString &name) const;
    // A failing check returns from this helper only; the test is marked as failed but its caller
    // goes on with the next statement.
    void expectTexts(const WindowTexts &expected);
    QPlainTextEdit *memo() const { return control<QPlainTextEdit>(*form, "Memo1"); }
    QStringList keptActionTexts() const;

    // Declared before form, so it is destroyed after it and the directory outlasts any window
    // still open.
    QTemporaryDir home;
    std::unique_ptr<TForm1> form;
};

// The XDG variables must point into the temporary home before the first QSettings or window is
// made, to keep the tests off the user's own settings and data.
void TestWindowLanguage::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    // LANGUAGE can name message languages ahead of the locale variables, so it is set here rather
    // than inherited from the shell; the rows steer by LC_ALL alone.
    qputenv("LANGUAGE", "");
    // The record is handed over without keeping a pointer to it, since no test here reads what was
    // played.
    setDefaultMidiOutput(RecordOutput::opener(std::make_shared<MidiRecord>()));
}

// Without this, a language or note naming kept by one row would decide how the next one starts.
void TestWindowLanguage::init()
{
    QSettings(QStringLiteral("velmora"), QStringLiteral("velmora")).clear();
    // removeRecursively also returns true for a directory that does not exist, so the first row
    // passes.
    QVERIFY(QDir(home.filePath("data/velmora")).removeRecursively());
}

// Runs after a failed row too, so the next one starts with no window and a known locale.
void TestWindowLanguage::cleanup()
{
    form.reset();
    qputenv("LC_ALL", "C.UTF-8");
}

// The old window is destroyed first; assigning the new one directly would build it while the old
// one still existed. LC_ALL has to be set before the constructor runs, as the window starts in the
// language found then.
void TestWindowLanguage::openWindow(const QByteArray &locale)
{
    form.reset();
    qputenv("LC_ALL", locale);
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Delivers the language changes still queued, for all receivers, so the texts can be compared
    // without waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// The caller owns the menu. Each call builds a new one, so its texts and check marks are those of
// the moment.
std::unique_ptr<QMenu> TestWindowLanguage::scoreMenu() const
{
    return std::unique_ptr<QMenu>(memo()->findChild<ExportMenu *>()->createMenu());
}

// Looks through every submenu one level down and returns the first matching item, so the submenu's
// own title, which changes with the language, is not needed. The action belongs to the menu and
// must not be used after it. A name that is not found ends the whole run through qFatal.
QAction *TestWindowLanguage::languageItem(const QMenu &menu, const QString &name)
{
    for (const QAction *item : menu.actions()) {
        if (!item->menu())
            continue;
        for (QAction *choice : item->menu()->actions()) {
            if (choice->text() == name)
                return choice;
        }
    }
    qFatal("no language item %s", qPrintable(name));
}

// The name must be written as the window shows it at that moment: automatic choice is 自動 in a
// Japanese window and Auto in an English one.
void TestWindowLanguage::chooseLanguage(const QString &name)
{
    const std::unique_ptr<QMenu> menu = scoreMenu();
    languageItem(*menu, name)->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

bool TestWindowLanguage::languageChecked(const QString &name) const
{
    const std::unique_ptr<QMenu> menu = scoreMenu();
    return languageItem(*menu, name)->isChecked();
}

QStringList TestWindowLanguage::keptActionTexts() const
{
    const auto *fixes = memo()->findChild<FixActions *>();
    return textsOf({fixes->fixLineAction(), fixes->fixAllAction()})
        + textsOf(control<QWidget>(*form, "Panel7")->actions());
}

// Reads everything afresh from the controls, so it serves both for a window just opened and for
// one switched while running.
void TestWindowLanguage::expectTexts(const WindowTexts &expected)
{
    QCOMPARE(form->windowTitle(), expected.title);
    QCOMPARE(control<QPushButton>(*form, "B_Play")->text(), expected.play);
    const auto *instruments = control<QComboBox>(*form, "cb_sou");
    // One entry per program, the index being the program number from 0 to 127.
    QCOMPARE(instruments->count(), 128);
    QCOMPARE(instruments->itemText(0), expected.firstInstrument);
    QCOMPARE(instruments->itemText(66), expected.defaultInstrument);
    // The closed box must show the new name too, not only the entries in its list.
    QCOMPARE(instruments->currentText(), expected.defaultInstrument);

    const std::unique_ptr<QMenu> menu = scoreMenu();
    const QStringList items = textsOf(menu->actions());
    // The first item comes from Qt, so this fails if only the window's own translation was
    // switched.
    QCOMPARE(items.first(), expected.undo);
    for (const QString &item : expected.menuItems)
        QVERIFY2(items.contains(item), qPrintable(item + " not in " + items.join(" | ")));

    QCOMPARE(keptActionTexts(), expected.keptActions);
    // The cast is unchecked and relies on Memo1 being a ScoreEditor.
    const NoteColumn *column = static_cast<ScoreEditor *>(memo())->noteColumn();
    QCOMPARE(textsOf(column->actions()), expected.noteColumnItems);
    QCOMPARE(column->naming(), expected.naming);
    // Do Re Mi is action 0 and C D E action 1, so with Letters expected the check mark must be on
    // action 1.
    QVERIFY(column->actions().at(expected.naming == NoteNaming::Letters ? 1 : 0)->isChecked());
    QCOMPARE(control<QPlainTextEdit>(*form, "Memo2")->toPlainText().split('\n').first(),
             expected.firstPitchReference);
    QCOMPARE(control<QPlainTextEdit>(*form, "Memo3")->toPlainText().split('\n').first(),
             expected.firstLengthReference);
}

void TestWindowLanguage::startsInTheSystemsLanguage_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<bool>("english");

    QTest::newRow("en_US") << QByteArray("en_US.UTF-8") << true;
    QTest::newRow("ja_JP") << QByteArray("ja_JP.UTF-8") << false;
    // A locale that names no language gives Japanese.
    QTest::newRow("C") << QByteArray("C") << false;
}

void TestWindowLanguage::startsInTheSystemsLanguage()
{
    QFETCH(QByteArray, locale);
    QFETCH(bool, english);

    openWindow(locale);
    expectTexts(english ? kEnglish : kJapanese);
    // A first start's sample score speaks it too.
    QCOMPARE(memo()->toPlainText().section('\n', 0, 0),
             english ? QStringLiteral("Sample data.") : QStringLiteral("サンプルのﾃﾞｰﾀです。"));
}

// The window keeps its designed geometry, so the English must fit where the
// Japanese did.
void TestWindowLanguage::englishTextsFitTheirPlaces()
{
    openWindow("en_US.UTF-8");
    for (const char *name : {"Label1", "Label2", "Label3", "Label4"}) {
        const auto *label = control<QLabel>(*form, name);
        // Compares the width of the text in the label's own font with the label's fixed width; a
        // wider text would be cut without any other sign.
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(QStringLiteral("%1 is cut: %2").arg(name, label->text())));
    }
    const auto *play = control<QPushButton>(*form, "B_Play");
    // The size hint counts the button's frame and margins as well as its text.
    QVERIFY(play->sizeHint().width() <= play->width());
    for (const char *name : {"Memo2", "Memo3"}) {
        auto *reference = control<QPlainTextEdit>(*form, name);
        // A maximum of 0 means no line is wider than the view. The range is only settled once the
        // text is laid out, hence the repeated try.
        QTRY_VERIFY2(reference->horizontalScrollBar()->maximum() == 0, name);
    }
}

void TestWindowLanguage::instrumentNamesByProgram_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<QString>("name");

    // Where the Japanese list says something else than the program is.
    QTest::newRow("0") << 0 << "Acoustic Grand Piano";
    QTest::newRow("3") << 3 << "Honky-tonk Piano";
    QTest::newRow("52") << 52 << "Choir Aahs";
    QTest::newRow("85") << 85 << "Lead 6 (voice)";
    QTest::newRow("88") << 88 << "Pad 1 (new age)";
    QTest::newRow("127") << 127 << "Gunshot";
}

void TestWindowLanguage::instrumentNamesByProgram()
{
    QFETCH(int, program);
    QFETCH(QString, name);

    openWindow("en_US.UTF-8");
    const auto *instruments = control<QComboBox>(*form, "cb_sou");
    QCOMPARE(instruments->itemText(program), name);
    // No program left in Japanese, none named twice.
    std::set<QString> names;
    // Japanese characters lie above 0x80, so one left in any name fails the row and is printed.
    for (int i = 0; i < instruments->count(); ++i) {
        const QString each = instruments->itemText(i);
        QVERIFY2(std::all_of(each.begin(), each.end(), [](QChar c) { return c.unicode() < 0x80; }),
                 qPrintable(each));
        names.insert(each);
    }
    // The set drops repeated names, so 128 entries are left only if all differ.
    QCOMPARE(int(names.size()), 128);
}

// The open list is as wide as its longest name needs, and its highlighted
// entry is in the menus' colours, readable in a light and a dark desktop.
void TestWindowLanguage::instrumentListFitsItsNames_data()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<bool>("dark");
    QTest::newRow("Japanese, light") << QByteArray("ja_JP.UTF-8") << false;
    QTest::newRow("English, light") << QByteArray("en_US.UTF-8") << false;
    QTest::newRow("English, dark") << QByteArray("en_US.UTF-8") << true;
}

void TestWindowLanguage::instrumentListFitsItsNames()
{
    QFETCH(QByteArray, locale);
    QFETCH(bool, dark);
    // A copy taken before the change; the guard below puts it back even when a check returns
    // early, so later tests don't run in dark colours.
    const QPalette light = QApplication::palette();
    QPalette desktop = light;
    if (dark) {
        for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            desktop.setColor(role, QColor(0x2b, 0x2b, 0x2b));
        for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            desktop.setColor(role, QColor(0xee, 0xee, 0xee));
        desktop.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        desktop.setColor(QPalette::HighlightedText, Qt::white);
    }
    // Set before the window is built, so that it is created under these colours.
    QApplication::setPalette(desktop);
    const auto restore = qScopeGuard([&light] { QApplication::setPalette(light); });
    openWindow(locale);
    auto *box = control<QComboBox>(*form, "cb_sou");
    // Chosen before the list opens, so that this is the entry it highlights.
    box->setCurrentIndex(26);
    box->showPopup();
    QAbstractItemView *list = box->view();
    QTRY_VERIFY(list->isVisible());

    // Takes font and style state from the list, so the delegate measures as it would when drawing
    // there.
    QStyleOptionViewItem option;
    option.initFrom(list);
    for (int i = 0; i < box->count(); ++i) {
        const QModelIndex entry = list->model()->index(i, 0);
        QVERIFY2(list->itemDelegateForIndex(entry)->sizeHint(option, entry).width() <= list->viewport()->width(),
                 qPrintable(box->itemText(i)));
    }

    const QModelIndex chosen = list->model()->index(26, 0);
    list->scrollTo(chosen);
    const QImage image = list->viewport()->grab().toImage();
    // Clipped to the image so that every pixel read below exists.
    const QRect item = list->visualRect(chosen).intersected(image.rect());
    QMap<QRgb, int> counts;
    for (int x = item.left(); x <= item.right(); ++x) {
        for (int y = item.top(); y <= item.bottom(); ++y)
            ++counts[image.pixel(x, y)];
    }
    // The most frequent colour in the row is taken as its background, since letters cover fewer
    // pixels than the area around them.
    const QColor background(std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                                return a.second < b.second;
                            })->first);
    const QColor highlight = QApplication::palette("QMenu").color(QPalette::Highlight);
    // The differences of the three channels are summed to allow slight shading by the style.
    // Against a highlight of (42, 130, 218), a background of (52, 140, 228) gives 30 and passes,
    // while (62, 150, 238) gives 60 and fails.
    QVERIFY2(qAbs(background.red() - highlight.red()) + qAbs(background.green() - highlight.green())
                     + qAbs(background.blue() - highlight.blue())
                 < 40,
             qPrintable(background.name() + " for " + highlight.name()));
    // Finds the largest lightness difference from the background, on a scale to 255. White text on
    // (42, 130, 218) gives 255 - 130 = 125, which passes. Blended pixels at the edges of letters
    // don't lower it, as only the maximum counts.
    int contrast = 0;
    for (auto it = counts.keyBegin(); it != counts.keyEnd(); ++it)
        contrast = std::max(contrast, qAbs(QColor(*it).lightness() - background.lightness()));
    QVERIFY2(contrast > 100, qPrintable(QString::number(contrast)));
    box->hidePopup();
}

void TestWindowLanguage::switchedAtRunTimeAndKept()
{
    openWindow("C.UTF-8");
    expectTexts(kJapanese);
    auto *step = memo()->findChild<StepEntry *>();
    // Step entry is on so that its status line has to follow the switch as well.
    step->setOn(true);

    chooseLanguage(QStringLiteral("English"));
    expectTexts(kEnglish);
    // The status line names its octave in the language's names at once.
    QVERIFY2(step->statusText().startsWith("Step entry: "), qPrintable(step->statusText()));
    QVERIFY2(step->statusText().contains("C4"), qPrintable(step->statusText()));

    // The next window starts in the choice, whatever the system's language.
    openWindow("C.UTF-8");
    expectTexts(kEnglish);
    QVERIFY(languageChecked(QStringLiteral("English")));

    chooseLanguage(QStringLiteral("日本語"));
    expectTexts(kJapanese);
    // Looked up again because step belonged to the first window, which openWindow has destroyed.
    QVERIFY(memo()->findChild<StepEntry *>()->statusText().startsWith("ステップ入力: "));

    // Auto follows the system again.
    qputenv("LC_ALL", "en_GB.UTF-8");
    // The locale was changed while the window was open, so English here shows that the system's
    // language is read anew when the automatic choice is made.
    chooseLanguage(QStringLiteral("自動"));
    expectTexts(kEnglish);
    QVERIFY(languageChecked(QStringLiteral("Auto")));
}

// The last two columns are the naming expected under each language: equal where the user chose
// one, different where it follows the language.
void TestWindowLanguage::noteNamesFollowTheLanguageUnlessChosen_data()
{
    QTest::addColumn<QString>("kept"); // empty: never chosen
    QTest::addColumn<NoteNaming>("japanese");
    QTest::addColumn<NoteNaming>("english");

    QTest::newRow("never chosen") << QString() << NoteNaming::Solfege << NoteNaming::Letters;
    QTest::newRow("ドレミ chosen") << "doremi" << NoteNaming::Solfege << NoteNaming::Solfege;
    QTest::newRow("CDE chosen") << "cde" << NoteNaming::Letters << NoteNaming::Letters;
}

void TestWindowLanguage::noteNamesFollowTheLanguageUnlessChosen()
{
    QFETCH(QString, kept);
    QFETCH(NoteNaming, japanese);
    QFETCH(NoteNaming, english);

    QSettings settings(QStringLiteral("velmora"), QStringLiteral("velmora"));
    if (!kept.isEmpty())
        settings.setValue("noteColumn/naming", kept);
    // Middle C chosen leaves the naming as it was.
    settings.setValue("noteColumn/middleC", "C3");
    settings.sync();

    Translations translations(Translations::QtTexts::Leave);
    // Applied before the editor is built, so the first comparison tests the naming it starts with
    // and the later ones how it follows a switch.
    translations.apply(Language::Japanese);
    ScoreEditor editor;
    QCOMPARE(editor.noteColumn()->naming(), japanese);

    translations.apply(Language::English);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCOMPARE(editor.noteColumn()->naming(), english);
    // An editor built after the switch must agree with the one that lived through it.
    QCOMPARE(ScoreEditor().noteColumn()->naming(), english);
    QCOMPARE(editor.noteColumn()->middleC(), MiddleC::C3);

    // Choosing middle C in English keeps only middle C.
    editor.noteColumn()->actions().at(3)->trigger();
    translations.apply(Language::Japanese);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    // In the row never chosen this must return to Solfege; had the middle C action also stored the
    // naming in use, it would stay at Letters.
    QCOMPARE(editor.noteColumn()->naming(), japanese);
}

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestWindowLanguage)
#include "test_window_language.moc"
