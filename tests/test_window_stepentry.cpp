/*
 * Types into the main window's score area with step entry on or off, and checks the resulting
 * lines, caret, status text and recorded MIDI words. QtTest runs init before each test function or
 * data row and cleanup after it, so a row cannot inherit the octave or length that another one
 * chose. The window gets a recording output, and record is the log that the sound tests read and
 * clear. A function ending in _data fills the rows for the test of the same name.
 */
#include "core/play/UMidi.h"
#include "io/midi/recordout.h"
#include "ui/window/UMain.h"
#include "ui/importexport/exportmenu.h"
#include "ui/entry/stepentry.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <memory>

namespace {

using Keys = QList<int>;

QStringList linesOf(const QPlainTextEdit *memo)
{
    return memo->toPlainText().split(QLatin1Char('\n'));
}

// A note line is a pitch and a length in ticks, 12 being a quarter. The first line is a title, so
// entries are also tried below a line that is no note.
const QStringList kThreeLines{QStringLiteral("題"), QStringLiteral("48,12"), QStringLiteral("50,12")};

} // namespace

class TestWindowStepEntry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void keyMap_data();
    void keyMap();
    void eachEntryUndoesAlone();
    void statusShowsLengthAndOctave();
    void switchedByCtrlRAndTheMenu();
    void escapeLeavesOnlyWhenNothingPlays();
    void offLeavesKeysToTheText();
    void shiftedKeysTypeNothing();
    void keysSoundUnlessARunPlays();
    void keysPlayWrittenNotes_data();
    void keysPlayWrittenNotes();

private:
    QPlainTextEdit *memo() const { return control<QPlainTextEdit>(*form, "Memo1"); }
    void type(const Keys &keys) const
    {
        for (const int key : keys)
            QTest::keyClick(memo(), Qt::Key(key));
    }
    QAction *stepAction() const;

    QTemporaryDir dataHome;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
};

// The variables have to be set before the first window is built, so that its data and state go to
// the temporary directory and not to the home of whoever runs the tests.
void TestWindowStepEntry::initTestCase()
{
    QVERIFY(dataHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", dataHome.path().toUtf8());
}

// The order matters: saved files are cleared and the recording output is made the default before
// the window is built. removeRecursively also succeeds when the directory does not exist yet. The
// window has to be active for shortcuts such as Ctrl+R to reach it.
void TestWindowStepEntry::init()
{
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    memo()->setPlainText(kThreeLines.join(QLatin1Char('\n')));
}

void TestWindowStepEntry::cleanup()
{
    form.reset();
}

// Found by its visible text, so renaming the action means changing the text here. A missing action
// ends the program through qFatal, and callers therefore need no null check.
QAction *TestWindowStepEntry::stepAction() const
{
    for (QAction *action : form->actions()) {
        if (action->text() == QStringLiteral("ステップ入力"))
            return action;
    }
    qFatal("no step entry action");
}

// Lengths in ticks: 48 is a whole note, 24 a half, 12 a quarter, 6 an eighth, 3 a sixteenth, and 8
// and 4 are the quarter and eighth triplets. A new window starts with an eighth and with the A key
// on 60.
void TestWindowStepEntry::keyMap_data()
{
    QTest::addColumn<int>("caretLine"); // in kThreeLines, caret at its end
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("caretAfter"); // the caret's line, at its end

    using Q = QStringList;
    const Q t = kThreeLines;
    // Inserts the entries below line number after, in order: with(1, {"60,6"}) gives the title,
    // 48,12, then 60,6, then 50,12.
    const auto with = [&t](int after, const Q &entered) {
        Q lines = t;
        for (int i = 0; i < entered.size(); ++i)
            lines.insert(after + 1 + i, entered[i]);
        return lines;
    };
    QTest::newRow("A enters middle C, an eighth, below the caret") << 1 << Keys{Qt::Key_A} << with(1, {"60,6"}) << 2;
    QTest::newRow("a line is never overwritten, the last either") << 2 << Keys{Qt::Key_A} << with(2, {"60,6"}) << 3;
    QTest::newRow("the piano from C to C")
        << 0
        << Keys{Qt::Key_A, Qt::Key_W, Qt::Key_S, Qt::Key_E, Qt::Key_D, Qt::Key_F, Qt::Key_T,
                Qt::Key_G, Qt::Key_Y, Qt::Key_H, Qt::Key_U, Qt::Key_J, Qt::Key_K}
        << with(0, {"60,6", "61,6", "62,6", "63,6", "64,6", "65,6", "66,6", "67,6", "68,6", "69,6", "70,6",
                    "71,6", "72,6"})
        << 13;
    QTest::newRow("Z and X move the octave")
        << 0 << Keys{Qt::Key_Z, Qt::Key_A, Qt::Key_X, Qt::Key_X, Qt::Key_K} << with(0, {"48,6", "84,6"}) << 2;
    // Four presses go to 48, 36, 24 and 12. The fifth does nothing, since A on 0 would write the
    // number of a rest.
    QTest::newRow("the lowest octave's C is 12, never the rest 0")
        << 0 << Keys{Qt::Key_Z, Qt::Key_Z, Qt::Key_Z, Qt::Key_Z, Qt::Key_Z, Qt::Key_A} << with(0, {"12,6"}) << 1;
    // Four presses go to 72, 84, 96 and 108. One more would put K on 132, beyond MIDI's highest
    // note 127, so K stays at 108 + 12 = 120.
    QTest::newRow("the highest octave's K is 120")
        << 0 << Keys{Qt::Key_X, Qt::Key_X, Qt::Key_X, Qt::Key_X, Qt::Key_X, Qt::Key_K} << with(0, {"120,6"}) << 1;
    QTest::newRow("number keys choose the length")
        << 0
        << Keys{Qt::Key_1, Qt::Key_A, Qt::Key_2, Qt::Key_A, Qt::Key_3, Qt::Key_A, Qt::Key_4, Qt::Key_A,
                Qt::Key_5, Qt::Key_A, Qt::Key_6, Qt::Key_A, Qt::Key_8, Qt::Key_A}
        << with(0, {"60,48", "60,24", "60,12", "60,6", "60,3", "60,8", "60,4"}) << 7;
    // 12 dotted is 18, and the second dot brings back 12. 48 dotted is 72, but the 24 chosen next
    // starts without a dot.
    QTest::newRow("a dot, undotted by a second dot or a new length")
        << 0
        << Keys{Qt::Key_3, Qt::Key_Period, Qt::Key_A, Qt::Key_Period, Qt::Key_A, Qt::Key_1, Qt::Key_Period,
                Qt::Key_A, Qt::Key_2, Qt::Key_A}
        << with(0, {"60,18", "60,12", "60,72", "60,24"}) << 4;
    // 3 with a dot would be 4.5, so the length stays 3.
    QTest::newRow("no dot where it makes half a tick")
        << 0 << Keys{Qt::Key_5, Qt::Key_Period, Qt::Key_A} << with(0, {"60,3"}) << 1;
    QTest::newRow("dotted triplets") << 0 << Keys{Qt::Key_6, Qt::Key_Period, Qt::Key_A, Qt::Key_8,
                                                  Qt::Key_Period, Qt::Key_A}
                                     << with(0, {"60,12", "60,6"}) << 2;
    QTest::newRow("R enters a rest") << 0 << Keys{Qt::Key_3, Qt::Key_R} << with(0, {"0,12"}) << 1;
    // Space adds the length chosen now, not the note's own: 6 + 12 + 12 = 30.
    QTest::newRow("Space lengthens the last by the length")
        << 0 << Keys{Qt::Key_A, Qt::Key_3, Qt::Key_Space, Qt::Key_Space} << with(0, {"60,30"}) << 1;
    QTest::newRow("Space lengthens a rest too") << 0 << Keys{Qt::Key_R, Qt::Key_Space} << with(0, {"0,12"}) << 1;
    // 48 and four more times 48 make 240. The fifth Space would make 288 and is refused whole, not
    // cut to 255.
    QTest::newRow("no length beyond 255")
        << 0
        << Keys{Qt::Key_1, Qt::Key_A, Qt::Key_Space, Qt::Key_Space, Qt::Key_Space, Qt::Key_Space,
                Qt::Key_Space}
        << with(0, {"60,240"}) << 1;
    QTest::newRow("Space with nothing entered changes nothing") << 1 << Keys{Qt::Key_Space} << t << 1;
    QTest::newRow("Backspace removes the last entered, then the one before")
        << 0 << Keys{Qt::Key_A, Qt::Key_S, Qt::Key_D, Qt::Key_Backspace, Qt::Key_Backspace}
        << with(0, {"60,6"}) << 1;
    QTest::newRow("Backspace removes only what was entered")
        << 2 << Keys{Qt::Key_A, Qt::Key_Backspace, Qt::Key_Backspace} << t << 2;
    // Left has put the caret on 60,6, yet 62,6 is the line that goes, being the last entered.
    QTest::newRow("Backspace after moving the caret still takes the last entered")
        << 0 << Keys{Qt::Key_A, Qt::Key_S, Qt::Key_Left, Qt::Key_Backspace} << with(0, {"60,6"}) << 1;
    QTest::newRow("Right moves down a line, the entry goes below it")
        << 0 << Keys{Qt::Key_Right, Qt::Key_A} << with(1, {"60,6"}) << 2;
    QTest::newRow("Left moves up a line") << 2 << Keys{Qt::Key_Left, Qt::Key_Left, Qt::Key_A}
                                          << with(0, {"60,6"}) << 1;
    QTest::newRow("Left and Right stop at the ends")
        << 0 << Keys{Qt::Key_Left, Qt::Key_A, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}
        << with(0, {"60,6"}) << 3;
    QTest::newRow("other keys type nothing")
        << 1 << Keys{Qt::Key_Q, Qt::Key_9, Qt::Key_Comma, Qt::Key_Return, Qt::Key_Delete} << t << 1;
}

void TestWindowStepEntry::keyMap()
{
    QFETCH(int, caretLine);
    QFETCH(Keys, keys);
    QFETCH(QStringList, lines);
    QFETCH(int, caretAfter);

    QTextCursor caret(memo()->document()->findBlockByNumber(caretLine));
    caret.movePosition(QTextCursor::EndOfBlock);
    memo()->setTextCursor(caret);
    stepAction()->setChecked(true);
    type(keys);
    QCOMPARE(linesOf(memo()), lines);
    const QTextCursor after = memo()->textCursor();
    QCOMPARE(after.blockNumber(), caretAfter);
    QVERIFY(after.atBlockEnd());
}

// Six keys make five edits, since 3 only chooses a length and leaves no undo step. The Space that
// grew 64,12 to 64,24 is undone apart from the D that entered the note.
void TestWindowStepEntry::eachEntryUndoesAlone()
{
    memo()->moveCursor(QTextCursor::End);
    stepAction()->setChecked(true);
    type({Qt::Key_A, Qt::Key_S, Qt::Key_3, Qt::Key_D, Qt::Key_Space, Qt::Key_R});
    QStringList lines = kThreeLines + QStringList{"60,6", "62,6", "64,24", "0,12"};
    QCOMPARE(linesOf(memo()), lines);
    const QStringList steps[] = {
        kThreeLines + QStringList{"60,6", "62,6", "64,24"},
        kThreeLines + QStringList{"60,6", "62,6", "64,12"},
        kThreeLines + QStringList{"60,6", "62,6"},
        kThreeLines + QStringList{"60,6"},
        kThreeLines,
    };
    for (const QStringList &step : steps) {
        QTest::keyClick(memo(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(linesOf(memo()), step);
    }
    QVERIFY(stepAction()->isChecked());
}

// X raises the range from 60-72 to 72-84, so W then enters 73. A dot on the sixteenth is refused,
// and the status says so with a message about whole numbers (整数). The picture taken first shows
// that switching off leaves nothing drawn behind.
void TestWindowStepEntry::statusShowsLengthAndOctave()
{
    const QImage off = memo()->grab().toImage();
    stepAction()->setChecked(true);
    // The frame and the status line are drawn over the area.
    QVERIFY(memo()->grab().toImage() != off);
    stepAction()->setChecked(false);
    QCOMPARE(memo()->grab().toImage(), off);
    stepAction()->setChecked(true);
    const auto *step = memo()->findChild<StepEntry *>();
    QVERIFY(step);
    QCOMPARE(step->statusText(), QStringLiteral("ステップ入力: 8分　オクターブ: ド4〜ド5"));
    type({Qt::Key_3, Qt::Key_Period, Qt::Key_X});
    QCOMPARE(step->statusText(), QStringLiteral("ステップ入力: 付点4分　オクターブ: ド5〜ド6"));
    type({Qt::Key_W});
    QVERIFY2(step->statusText().endsWith(QStringLiteral("入力: ド#5 (73)")), qPrintable(step->statusText()));
    type({Qt::Key_5, Qt::Key_Period});
    QVERIFY2(step->statusText().contains(QStringLiteral("整数")), qPrintable(step->statusText()));
}

void TestWindowStepEntry::switchedByCtrlRAndTheMenu()
{
    QAction *action = stepAction();
    QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    QTest::keyClick(memo(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(action->isChecked());
    QTest::keyClick(memo(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(!action->isChecked());
    // The input method gives the letters back only once the mode is off.
    action->setChecked(true);
    // An active input method could take letters for composing text before they arrive as key
    // presses.
    QVERIFY(!memo()->testAttribute(Qt::WA_InputMethodEnabled));
    action->setChecked(false);
    QVERIFY(memo()->testAttribute(Qt::WA_InputMethodEnabled));

    auto *menus = memo()->findChild<ExportMenu *>();
    QVERIFY(menus);
    const std::unique_ptr<QMenu> menu(menus->createMenu());
    // contains compares pointers, so the menu has to hold the window's own action, not a second
    // one with a checked state of its own.
    QVERIFY(menu->actions().contains(action));
    const auto inputs = std::find_if(menu->actions().cbegin(), menu->actions().cend(), [](const QAction *item) {
        return item->menu() && item->text() == QStringLiteral("MIDI入力");
    });
    QVERIFY(inputs != menu->actions().cend());
    const QAction *none = (*inputs)->menu()->actions().value(0);
    QVERIFY(none);
    QCOMPARE(none->text(), QStringLiteral("なし"));
    QVERIFY(none->isChecked());
}

// Two notes of 255 ticks keep the run going long enough for Escape to find it playing. The first
// Escape is spent on stopping the run, and it takes a second one to leave step entry. The player
// goes away some time after the key, hence the wait.
void TestWindowStepEntry::escapeLeavesOnlyWhenNothingPlays()
{
    memo()->setPlainText(QStringLiteral("60,255\n60,255"));
    stepAction()->setChecked(true);
    pressPlay(*form);
    QVERIFY(form->player());
    QTest::keyClick(memo(), Qt::Key_Escape);
    // The run stops; step mode stays.
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), 5000);
    QVERIFY(stepAction()->isChecked());
    QTest::keyClick(memo(), Qt::Key_Escape);
    QVERIFY(!stepAction()->isChecked());
}

void TestWindowStepEntry::offLeavesKeysToTheText()
{
    memo()->moveCursor(QTextCursor::End);
    type({Qt::Key_A, Qt::Key_Space, Qt::Key_1});
    QCOMPARE(linesOf(memo()).constLast(), QStringLiteral("50,12a 1"));
}

void TestWindowStepEntry::shiftedKeysTypeNothing()
{
    memo()->moveCursor(QTextCursor::End);
    stepAction()->setChecked(true);
    for (const int key : {Qt::Key_A, Qt::Key_1, Qt::Key_Return, Qt::Key_Space})
        QTest::keyClick(memo(), Qt::Key(key), Qt::ShiftModifier);
    QCOMPARE(linesOf(memo()), kThreeLines);
}

void TestWindowStepEntry::keysSoundUnlessARunPlays()
{
    const auto has = [this](std::uint32_t word) {
        const auto words = record->words();
        return std::find(words.begin(), words.end(), word) != words.end();
    };
    control<QComboBox>(*form, "cb_sou")->setCurrentIndex(73);
    stepAction()->setChecked(true);
    type({Qt::Key_Z, Qt::Key_D});
    // Z lowers A to 48 and D lies four semitones above it, giving 52. The whole log is compared,
    // so the program change must come first and Z must send nothing.
    QCOMPARE(record->words(), (std::vector<std::uint32_t>{programChangeWord(73), noteStartWord(52)}));
    // Short, whatever the time the key is held.
    QTRY_VERIFY_WITH_TIMEOUT(has(noteStopWord(52)), 1000);

    record->clear();
    memo()->setPlainText(QStringLiteral("60,255"));
    pressPlay(*form);
    QVERIFY(form->player());
    // The caret is on the first line after setPlainText and the octave is still the lowered one,
    // so A writes 48,6 below 60,255.
    type({Qt::Key_A});
    QCOMPARE(linesOf(memo()), (QStringList{"60,255", "48,6"}));
    // Gives a note sent by mistake 300 ms to show up in the log.
    QTest::qWait(300);
    QVERIFY(!has(noteStartWord(48)));
    QTest::keyClick(memo(), Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), 5000);
}

// The pitch entered is the key's pitch less the transposition: with +14, A gives 60 - 14 = 46 and
// K gives 72 - 14 = 58. The alto's name alone stands for +9, so A gives 51 and J 71 - 9 = 62. The
// piccolo's stands for -12, so A gives 72.
void TestWindowStepEntry::keysPlayWrittenNotes_data()
{
    QTest::addColumn<QString>("transposition");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QStringList>("entered");

    // The keys are a piano of written notes; the score gets what sounds.
    QTest::newRow("tenor sax: written C4 and C5") << QStringLiteral("移調 +14 テナーサックス")
        << Keys{Qt::Key_A, Qt::Key_K} << QStringList{"46,6", "58,6"};
    QTest::newRow("tenor sax: written D5, an octave up") << QStringLiteral("移調 +14")
        << Keys{Qt::Key_X, Qt::Key_S} << QStringList{"60,6"};
    QTest::newRow("alto sax: written C4 and B4") << QStringLiteral("transpose alto sax")
        << Keys{Qt::Key_A, Qt::Key_J} << QStringList{"51,6", "62,6"};
    QTest::newRow("piccolo: written C4 sounds C5") << QStringLiteral("移調 ピッコロ")
        << Keys{Qt::Key_A} << QStringList{"72,6"};
    // Four presses of Z put A on 12, and 12 - 24 is below 0, so no line is written.
    QTest::newRow("a written note that would not sound enters nothing") << QStringLiteral("移調 +24")
        << Keys{Qt::Key_Z, Qt::Key_Z, Qt::Key_Z, Qt::Key_Z, Qt::Key_A} << QStringList{};
}

void TestWindowStepEntry::keysPlayWrittenNotes()
{
    QFETCH(QString, transposition);
    QFETCH(Keys, keys);
    QFETCH(QStringList, entered);

    memo()->setPlainText(transposition);
    memo()->moveCursor(QTextCursor::End);
    stepAction()->setChecked(true);
    // Cleared last before typing, so the words found below come from the keys and not from setting
    // up.
    record->clear();
    type(keys);
    QCOMPARE(linesOf(memo()), QStringList{transposition} + entered);
    // What is heard is what the score will play.
    const auto words = record->words();
    for (const QString &line : entered) {
        const auto pitch = std::uint8_t(line.section(u',', 0, 0).toInt());
        QVERIFY2(std::find(words.begin(), words.end(), noteStartWord(pitch)) != words.end(), qPrintable(line));
    }
}

QTEST_MAIN(TestWindowStepEntry)
#include "test_window_stepentry.moc"
