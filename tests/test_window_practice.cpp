/*
 * Checks the practice controls of the main window: starting and stopping by key wherever the focus
 * is, playing from the caret or looping a selection, and the click and count-in options. The tests
 * press keys or set actions on a real window, and a recorder takes the MIDI output, so the result
 * is read as the exact list of words sent. Runs are timed by the player, so a test waits for the
 * run to end, or for enough words to arrive, before it compares. Settings live in temporary
 * folders that are emptied before every test.
 */
#include "io/midi/recordout.h"
#include "ui/window/UMain.h"
#include "ui/window/floatscrollbar.h"
#include "ui/metronome/shapes.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <memory>

namespace {

using Kind = MidiRecord::Kind;
using Words = QList<std::uint32_t>;

// MIDI messages packed with the status in the lowest byte, then the data bytes. 0x000042C0 is a
// Program Change (C0) to 0x42 = 66 on the first channel.
constexpr std::uint32_t kProgram66 = 0x000042C0;
constexpr std::uint32_t kClickKit = 0x000000C9;
// Note On for key 0x25 = 37 at velocity 0x64 = 100 on channel 10 (status 99), the percussion
// channel. The stop is the same message at velocity 0, which MIDI takes as Note Off.
constexpr std::uint32_t kClick = 0x00642599;
constexpr std::uint32_t kClickStop = 0x00002599;
constexpr int kRunEnds = 5000; // ms

// Notes on lines 1, 3, 5 and 6.
const QString kScore = QStringLiteral("題\n60,1\n\n62,1\nメモ\n64,1\n65,1\n終わり");
// The middle byte is the key, as written in the score: 0x3E = 62, 0x40 = 64, 0x41 = 65. A start
// has velocity 0x7F = 127, an end velocity 0.
constexpr std::uint32_t kOn62 = 0x007F3E90, kOff62 = 0x00003E90;
constexpr std::uint32_t kOn64 = 0x007F4090, kOff64 = 0x00004090;
constexpr std::uint32_t kOn65 = 0x007F4190, kOff65 = 0x00004190;

// A caret position: the text block counted from 0, and the characters into it.
struct Place {
    int line;
    int column;
};

} // namespace

// Lets Place be a column type in the test tables. It has to stand in the global namespace, outside
// the unnamed one above.
Q_DECLARE_METATYPE(Place)

class TestWindowPractice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keysWhateverHasFocus_data();
    void keysWhateverHasFocus();
    void typingUnchanged();
    void fromCaret_data();
    void fromCaret();
    void contextMenu();
    void optionsRemembered();
    void clickAndCountIn();
    void escapeDuringCountIn();
    void plainRunUnchangedWithBothOff();
    void kitReleasedWithBothOff();

private:
    QPlainTextEdit *memo() const { return control<QPlainTextEdit>(*form, "Memo1"); }
    // The panel's actions are found by their order: 0 is the click, 1 the count-in, as contextMenu
    // checks by their texts.
    QAction *option(int index) const { return control<QWidget>(*form, "Panel7")->actions().at(index); }
    void openWindow();
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void select(Place anchor, Place position) const;
    Words words() const;
    int count(Kind kind) const;
    void waitForRunEnd() const;

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
};

void TestWindowPractice::initTestCase()
{
    QVERIFY(dataHome.isValid());
    QVERIFY(configHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
}

void TestWindowPractice::init()
{
    // The click and count-in choices outlive a window, so a test that left them on would change
    // the words of the next one.
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    QVERIFY(QDir(configHome.path() + "/velmora").removeRecursively());
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    openWindow();
}

void TestWindowPractice::cleanup()
{
    form.reset();
}

void TestWindowPractice::openWindow()
{
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // ticks of 16.7 ms
    control<FloatScrollBar>(*form, "sb_tempo")->setValue(300);
}

// The keys go where the focus is, as the user's would.
void TestWindowPractice::key(int key, Qt::KeyboardModifiers modifiers) const
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : form.get(), Qt::Key(key), modifiers);
}

// The anchor is set first and the caret is then moved with the anchor kept, so a selection made
// upwards stays upwards. Equal places give a bare caret. Both lines must exist in the text.
void TestWindowPractice::select(Place anchor, Place position) const
{
    const QTextDocument *document = memo()->document();
    QTextCursor cursor(memo()->document());
    cursor.setPosition(document->findBlockByNumber(anchor.line).position() + anchor.column);
    cursor.setPosition(document->findBlockByNumber(position.line).position() + position.column,
                       QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

Words TestWindowPractice::words() const
{
    const std::vector<std::uint32_t> sent = record->words();
    return Words(sent.begin(), sent.end());
}

int TestWindowPractice::count(Kind kind) const
{
    const auto events = record->events();
    return int(std::count_if(events.begin(), events.end(),
                             [kind](const MidiRecord::Event &e) { return e.kind == kind; }));
}

// Waits for the player to go, then for as many Close as Open events, so that the recorded words
// are complete when they are compared.
void TestWindowPractice::waitForRunEnd() const
{
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    QTRY_COMPARE(count(Kind::Close), count(Kind::Open));
}

void TestWindowPractice::keysWhateverHasFocus_data()
{
    QTest::addColumn<QString>("focus");
    for (const char *name : {"Memo1", "cb_sou", "sb_tempo", "B_Play", "Memo2"})
        QTest::newRow(name) << name;
}

void TestWindowPractice::keysWhateverHasFocus()
{
    QFETCH(QString, focus);

    auto *widget = control<QWidget>(*form, qPrintable(focus));
    widget->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), widget);
    // Kept to show at the end that none of the keys edited the score.
    const QString text = memo()->toPlainText();
    // Three ways to stop a run: Escape, and either of the start keys pressed again.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } stops[] = {{Qt::Key_Escape, {}}, {Qt::Key_F5, {}}, {Qt::Key_F5, Qt::ShiftModifier}};
    for (const auto &stop : stops) {
        key(Qt::Key_F5);
        QVERIFY(form->player());
        // Both starts play the sample score from its first note.
        QTRY_VERIFY_WITH_TIMEOUT(words().size() >= 2, kRunEnds);
        // The first note of the sample score is key 0x30 = 48, right after the Program Change.
        QCOMPARE(words().mid(words().size() - 2, 2), (Words{kProgram66, 0x007F3090}));
        key(stop.key, stop.modifiers);
        waitForRunEnd();
        // Emptied only after the run has ended, so that the next round counts its own words from
        // zero.
        record->clear();
    }
    // The runs above were all started with F5; this one starts with Shift+F5.
    key(Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(form->player());
    key(Qt::Key_Escape);
    waitForRunEnd();
    QCOMPARE(QApplication::focusWidget(), widget);
    QCOMPARE(memo()->toPlainText(), text);
}

void TestWindowPractice::typingUnchanged()
{
    memo()->setPlainText(QString());
    memo()->setFocus();
    QTest::keyClicks(memo(), QStringLiteral("60,12"));
    QTest::keyClick(memo(), Qt::Key_Return);
    QTest::keyClicks(memo(), QStringLiteral("62,12"));
    key(Qt::Key_Escape); // nothing plays: nothing to stop
    QCOMPARE(memo()->toPlainText(), QStringLiteral("60,12\n62,12"));
    // Not even an Open event: neither typing nor an idle Escape reaches the MIDI output.
    QVERIFY(record->events().empty());
}

void TestWindowPractice::fromCaret_data()
{
    QTest::addColumn<Place>("anchor");
    QTest::addColumn<Place>("position");
    QTest::addColumn<Words>("expected"); // after the Program Change
    QTest::addColumn<bool>("loops");     // then: its first words, and Escape stops it

    QTest::newRow("caret on a note line") << Place{3, 2} << Place{3, 2}
                                          << Words{kOn62, kOff62, kOn64, kOff64, kOn65} << false;
    QTest::newRow("caret on a comment") << Place{4, 1} << Place{4, 1} << Words{kOn64, kOff64, kOn65} << false;
    QTest::newRow("caret after the last note") << Place{7, 0} << Place{7, 0} << Words{} << false;
    QTest::newRow("caret at the very top") << Place{0, 0} << Place{0, 0}
                                           << Words{0x007F3C90, 0x00003C90, kOn62, kOff62, kOn64, kOff64, kOn65}
                                           << false;
    QTest::newRow("selection over two notes")
        << Place{3, 0} << Place{5, 4} << Words{kOn62, kOff62, kOn64, kOff64, kOn62, kOff62, kOn64, kOff64, kOn62}
        << true;
    QTest::newRow("lines selected with Shift+Down")
        << Place{3, 0} << Place{5, 0} << Words{kOn62, kOff62, kOn62, kOff62, kOn62, kOff62, kOn62} << true;
    QTest::newRow("selection made upwards")
        << Place{6, 2} << Place{5, 1} << Words{kOn64, kOff64, kOn65, kOff65, kOn64, kOff64, kOn65, kOff65, kOn64}
        << true;
    QTest::newRow("selection inside one note line")
        << Place{6, 1} << Place{6, 3} << Words{kOn65, kOff65, kOn65, kOff65, kOn65} << true;
    QTest::newRow("selection of a comment: from the caret")
        << Place{4, 0} << Place{4, 2} << Words{kOn64, kOff64, kOn65} << false;
}

void TestWindowPractice::fromCaret()
{
    QFETCH(Place, anchor);
    QFETCH(Place, position);
    QFETCH(Words, expected);
    QFETCH(bool, loops);

    memo()->setPlainText(kScore);
    memo()->setFocus();
    select(anchor, position);
    key(Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(form->player());
    // The score is read once, at the start.
    select({0, 0}, {0, 0});
    expected.prepend(kProgram66);
    if (loops) {
        // A loop does not end by itself, so it is stopped once enough words have come. The player
        // must still be there at that point.
        QTRY_VERIFY_WITH_TIMEOUT(words().size() >= expected.size(), kRunEnds);
        QVERIFY(form->player());
        key(Qt::Key_Escape);
    }
    waitForRunEnd();
    // A looped run may send more words before Escape takes hold, so only its beginning is
    // compared. For the others mid(0, -1) takes the whole list, and one word too many fails.
    QCOMPARE(words().mid(0, loops ? expected.size() : -1), expected);
    QCOMPARE(memo()->toPlainText(), kScore);
}

// Right-clicking the pendulum opens the metronome panel's menu.
void TestWindowPractice::contextMenu()
{
    auto *panel = control<QWidget>(*form, "Panel7");
    QWidget *target = panel->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(target);
    const QPoint at = target->rect().center();

    QStringList items;
    QList<bool> checkable;
    // Queued first, since the open menu holds up sendEvent: the lambda has to read and click the
    // menu while it is up.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            items << action->text();
            checkable << (action->isCheckable() && !action->isChecked());
        }
        // Choosing the first item ticks it and closes the menu.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().first()).center());
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);

    // Only the first two items are fixed here; others may follow them.
    QCOMPARE(items.mid(0, 2), (QStringList{"クリック音", "カウントイン"}));
    QCOMPARE(checkable.mid(0, 2), (QList<bool>{true, true}));
    QVERIFY(option(0)->isChecked());
    QVERIFY(!option(1)->isChecked());
}

void TestWindowPractice::optionsRemembered()
{
    const QString file = configHome.path() + "/velmora/velmora.conf";
    // All four combinations, each one option away from the one before. Going from on to off shows
    // that an unticked option is saved too, and not just left at its default.
    const QList<QPair<bool, bool>> states{{true, false}, {true, true}, {false, true}, {false, false}};
    for (const auto &[click, countIn] : states) {
        option(0)->setChecked(click);
        option(1)->setChecked(countIn);
        // The window is destroyed first, so the new one can know the choices only from the
        // settings file.
        form.reset();
        QVERIFY(QFile::exists(file));
        openWindow();
        QCOMPARE(option(0)->isChecked(), click);
        QCOMPARE(option(1)->isChecked(), countIn);
    }
}

void TestWindowPractice::clickAndCountIn()
{
    option(0)->setChecked(true);
    option(1)->setChecked(true);
    memo()->setPlainText(QStringLiteral("60,13"));
    key(Qt::Key_F5);
    waitForRunEnd();
    // Four clicks count in, then the note sounds together with the click of its first beat. A beat
    // is 12 ticks, so a note of 13 ticks reaches one more beat, at tick 12, and the run ends a
    // tick later, before that click has its stop word.
    QCOMPARE(words(), (Words{kProgram66, kClickKit, kClick, kClickStop, kClick, kClickStop, kClick, kClickStop,
                             kClick, kClickStop, 0x007F3C90, kClick, kClickStop, kClick}));
    QCOMPARE(count(Kind::Reset), 1);
}

void TestWindowPractice::escapeDuringCountIn()
{
    option(1)->setChecked(true);
    memo()->setPlainText(QStringLiteral("60,12"));
    key(Qt::Key_F5);
    // The click option is off here: the count-in clicks by itself.
    QTRY_VERIFY_WITH_TIMEOUT(words().contains(kClick), kRunEnds);
    // The first beat request comes at tick 11 of 48: the pendulum swings
    // long before the first note is due.
    const auto *rod = control<Shape>(*form, "SP_Metro");
    QTRY_VERIFY_WITH_TIMEOUT(rod->rotation() != 0.0, kRunEnds);
    key(Qt::Key_Escape);
    waitForRunEnd();
    // Key 0x3C = 60, the only note of the score, was still to come when Escape stopped the run.
    QVERIFY(!words().contains(0x007F3C90));
    QCOMPARE(count(Kind::Reset), 1);
}

void TestWindowPractice::plainRunUnchangedWithBothOff()
{
    // Each option is switched on and off again, so that the run shows nothing remains of them, not
    // just that they start off.
    for (int i : {0, 1}) {
        option(i)->setChecked(true);
        option(i)->setChecked(false);
    }
    memo()->setPlainText(QStringLiteral("60,1\n0,1\n62,1"));
    // The entry 0,1 appears as the single word 0x00000090, key 0 at velocity 0, which makes no
    // sound. There is no drum kit or click word among them.
    const Words plain{kProgram66, 0x007F3C90, 0x00003C90, 0x00000090, 0x007F3E90};
    key(Qt::Key_F5);
    waitForRunEnd();
    QCOMPARE(words(), plain);
    record->clear();
    // With the caret at the top, Shift+F5 plays the whole score and must send the same words as
    // F5.
    select({0, 0}, {0, 0});
    key(Qt::Key_F5, Qt::ShiftModifier);
    waitForRunEnd();
    QCOMPARE(words(), plain);
}

// The click's drum kit may leave memory once neither option wants it.
void TestWindowPractice::kitReleasedWithBothOff()
{
    int releases = 0;
    setDefaultMidiPercussionReleaser([&releases] { ++releases; });
    option(0)->setChecked(true);
    option(1)->setChecked(true);
    // The count-in still needs the kit, so nothing is released until it goes off as well. The
    // second round has the count-in alone on, and switching it off releases once more.
    option(0)->setChecked(false);
    QCOMPARE(releases, 0);
    option(1)->setChecked(false);
    QCOMPARE(releases, 1);
    option(1)->setChecked(true);
    option(1)->setChecked(false);
    QCOMPARE(releases, 2);
    setDefaultMidiPercussionReleaser({});
}

QTEST_MAIN(TestWindowPractice)
#include "test_window_practice.moc"
