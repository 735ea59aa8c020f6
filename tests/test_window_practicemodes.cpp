// Speed, a loop that takes edits, and the play-along, as the window runs them.
#include "core/play/tickgrid.h"
#include "midi/recordout.h"
#include "ui/roll/pianoroll.h"
#include "ui/roll/rollruler.h"
#include "ui/window/UMain.h"
#include "ui/window/floatscrollbar.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

#include <memory>

namespace {

using Kind = MidiRecord::Kind;
using Event = MidiRecord::Event;
using Mark = PianoRoll::PlayMark;

constexpr int kRunEnds = 10000; // ms
constexpr std::uint32_t kOn60 = 0x007F3C90, kOn61 = 0x007F3D90, kOn62 = 0x007F3E90, kOn64 = 0x007F4090;
constexpr std::uint32_t kOn65 = 0x007F4190, kOn67 = 0x007F4390, kOn69 = 0x007F4590;

std::vector<Event> starts(const std::vector<Event> &events, std::uint32_t word)
{
    std::vector<Event> found;
    std::copy_if(events.begin(), events.end(), std::back_inserter(found),
                 [word](const Event &e) { return e.kind == Kind::Word && e.word == word; });
    return found;
}

} // namespace

class TestWindowPracticeModes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void speedKeys();
    void speedPlaysSlower();
    void loopTakesEditsOfItsLines();
    void loopBars_data();
    void loopBars();
    void rulerMovesTheLoop();
    void playAlongWithTheComputerKeyboard();
    void playAlongAtTheTempo();

private:
    QPlainTextEdit *memo() const { return control<QPlainTextEdit>(*form, "Memo1"); }
    QLabel *status() const { return control<QLabel>(*form, "runStatus"); }
    QAction *practiceItem(const QString &text) const;
    PianoRoll *roll() const { return form->findChild<PianoRoll *>(); }
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;
    void selectLines(int first, int last) const;
    void waitForRunEnd() const;
    int count(Kind kind) const;

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    QTemporaryDir stateHome;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
};

void TestWindowPracticeModes::initTestCase()
{
    QVERIFY(dataHome.isValid());
    QVERIFY(configHome.isValid());
    QVERIFY(stateHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
}

void TestWindowPracticeModes::init()
{
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    QVERIFY(QDir(configHome.path() + "/velmora").removeRecursively());
    // The last case's window kept its text for recovery: this one must not be asked.
    QVERIFY(QDir(stateHome.path() + "/velmora").removeRecursively());
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    control<FloatScrollBar>(*form, "sb_tempo")->setValue(300);
}

void TestWindowPracticeModes::cleanup()
{
    form.reset();
}

void TestWindowPracticeModes::key(int key, Qt::KeyboardModifiers modifiers) const
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : form.get(), Qt::Key(key), modifiers);
}

void TestWindowPracticeModes::selectLines(int first, int last) const
{
    const QTextDocument *document = memo()->document();
    QTextCursor cursor(memo()->document());
    cursor.setPosition(document->findBlockByNumber(first).position());
    const QTextBlock end = document->findBlockByNumber(last);
    cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
}

void TestWindowPracticeModes::waitForRunEnd() const
{
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    QTRY_COMPARE(count(Kind::Close), count(Kind::Open));
}

// The practice items are in the menu bar's 再生 menu and in the metronome
// panel's context menu: the same actions.
QAction *TestWindowPracticeModes::practiceItem(const QString &text) const
{
    const QList<QAction *> panel = control<QWidget>(*form, "Panel7")->actions();
    for (QAction *title : control<QMenuBar>(*form, "menuBar")->actions()) {
        if (title->text() != QStringLiteral("再生(&P)"))
            continue;
        for (QAction *action : title->menu()->actions()) {
            if (action->text() != text)
                continue;
            if (!panel.contains(action))
                qFatal("%s is not in the metronome's menu", qPrintable(text));
            return action;
        }
    }
    qFatal("no practice item %s", qPrintable(text));
}

int TestWindowPracticeModes::count(Kind kind) const
{
    const auto events = record->events();
    return int(std::count_if(events.begin(), events.end(), [kind](const Event &e) { return e.kind == kind; }));
}

// F7 and F8 step by 5 % between 50 and 150; the line shows any speed but 100.
void TestWindowPracticeModes::speedKeys()
{
    QVERIFY(!status()->isVisible());
    key(Qt::Key_F7);
    QCOMPARE(status()->text(), QStringLiteral("速度 95 %"));
    QVERIFY(status()->isVisible());
    // Above the horizontal scroll bar, which a long line brings.
    memo()->setPlainText(QStringLiteral("60,12 ").repeated(40));
    QTRY_VERIFY(memo()->horizontalScrollBar()->isVisible());
    QTRY_COMPARE(status()->geometry().bottom() + 1 + 3, memo()->viewport()->geometry().bottom() + 1);
    memo()->clear();
    memo()->document()->setModified(false);
    for (int i = 0; i < 20; ++i)
        key(Qt::Key_F7);
    QCOMPARE(status()->text(), QStringLiteral("速度 50 %"));
    for (int i = 0; i < 30; ++i)
        key(Qt::Key_F8);
    QCOMPARE(status()->text(), QStringLiteral("速度 150 %"));
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_F7);
    QVERIFY(!status()->isVisible());
    // Typing stays typing.
    QCOMPARE(memo()->document()->isModified(), false);
}

// At 50 % a beat lasts twice as long, while the tempo bar, its label and
// the score text stay as they were.
void TestWindowPracticeModes::speedPlaysSlower()
{
    memo()->setPlainText(QStringLiteral("60,12\n62,12"));
    for (int i = 0; i < 10; ++i)
        key(Qt::Key_F7);
    key(Qt::Key_F5);
    waitForRunEnd();

    const auto events = record->events();
    const auto first = starts(events, kOn60);
    const auto second = starts(events, kOn62);
    QCOMPARE(first.size(), std::size_t(1));
    QCOMPARE(second.size(), std::size_t(1));
    const auto beat = second[0].due - first[0].due;
    // A loaded machine may move the grid on, never back.
    QVERIFY(beat >= TickGrid::durationOf(12, 300, 50));
    QVERIFY(beat < TickGrid::durationOf(12, 300, 100) * 2 + std::chrono::milliseconds(100));
    QCOMPARE(control<QLabel>(*form, "lb_tempo")->text(), QStringLiteral("300"));
    QCOMPARE(control<FloatScrollBar>(*form, "sb_tempo")->value(), 300.0);
    QCOMPARE(memo()->toPlainText(), QStringLiteral("60,12\n62,12"));
}

// An edit of a looped line is heard from the next pass on, with no stop;
// an edit outside the loop is not.
void TestWindowPracticeModes::loopTakesEditsOfItsLines()
{
    memo()->setPlainText(QStringLiteral("60,2\n62,2\n64,2"));
    selectLines(0, 1);
    key(Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(form->player());
    QTRY_VERIFY_WITH_TIMEOUT(starts(record->events(), kOn62).size() >= 2, kRunEnds);

    // Outside the loop: nothing changes.
    QTextCursor outside(memo()->document()->findBlockByNumber(2));
    outside.movePosition(QTextCursor::EndOfBlock);
    outside.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor, 4);
    outside.insertText(QStringLiteral("67,2"));
    // Inside: 62 becomes 65.
    QTextCursor inside(memo()->document()->findBlockByNumber(1));
    inside.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    inside.insertText(QStringLiteral("65,2"));
    QTRY_VERIFY_WITH_TIMEOUT(starts(record->events(), kOn65).size() >= 3, kRunEnds);
    QVERIFY(form->player());
    key(Qt::Key_Escape);
    waitForRunEnd();

    const auto events = record->events();
    QVERIFY(starts(events, kOn64).empty());
    QVERIFY(starts(events, kOn67).empty());
    QCOMPARE(count(Kind::Open), 1);
    // After the first 65 only 60 and 65 play, and the pass before ended
    // with 62: the Note stop of 62 and the Note On of 60 share their tick.
    std::vector<std::uint32_t> words;
    for (const Event &e : events)
        if (e.kind == Kind::Word)
            words.push_back(e.word);
    const auto firstNew = std::find(words.begin(), words.end(), kOn65);
    QVERIFY(firstNew - words.begin() >= 3);
    QCOMPARE(firstNew[-3], 0x00003E90u);
    QCOMPARE(firstNew[-2], kOn60);
    for (auto word = firstNew; word != words.end(); ++word)
        QVERIFY(*word != kOn62);
}

void TestWindowPracticeModes::loopBars_data()
{
    QTest::addColumn<QString>("bars");
    QTest::addColumn<int>("first"); // the lines selected; -1: refused with a message
    QTest::addColumn<int>("last");

    QTest::newRow("bar 2 of four beats") << "2" << 5 << 6;
    QTest::newRow("bars 1-2, typed full-width") << "１－２" << 1 << 6;
    QTest::newRow("not bar numbers") << "five" << -1 << -1;
    QTest::newRow("bars without a note") << "9-12" << -1 << -1;
}

// ループ… takes bar numbers, selects their lines and loops them; what is
// not a bar with notes is refused with a message, and nothing plays.
void TestWindowPracticeModes::loopBars()
{
    QFETCH(QString, bars);
    QFETCH(int, first);
    QFETCH(int, last);

    // Bar 1: lines 1 to 3 (a blank line between); bar 2: lines 5 and 6; bar 3: line 7.
    memo()->setPlainText(QStringLiteral("題\n60,12\n\n62,36\n\n64,24\n65,24\n67,48"));
    QString message;
    // Answers the dialog, then closes the message that may follow it.
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QInputDialog *>(modal)) {
            dialog->setTextValue(bars);
            dialog->accept();
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            message = box->text();
            box->accept();
        }
    });
    answer.start();
    practiceItem(QStringLiteral("ループ…"))->trigger();
    answer.stop();

    if (first < 0) {
        QVERIFY(!message.isEmpty());
        QVERIFY(!form->player());
        QVERIFY(record->words().empty());
        return;
    }
    QVERIFY(form->player());
    const QTextCursor selection = memo()->textCursor();
    QCOMPARE(memo()->document()->findBlock(selection.selectionStart()).blockNumber(), first);
    QCOMPARE(memo()->document()->findBlock(selection.selectionEnd()).blockNumber(), last);
    QTRY_VERIFY_WITH_TIMEOUT(starts(record->events(), 0x007F4190).size() >= 2, kRunEnds);
    pressPlay(*form); // stops

    waitForRunEnd();
    QVERIFY(starts(record->events(), kOn67).empty());
}

// A click on the roll's ruler selects a bar; while its loop plays, a click
// on another bar loops that one in its place.
void TestWindowPracticeModes::rulerMovesTheLoop()
{
    // Bar 1: lines 0-3; bar 2: lines 4 and 5.
    memo()->setPlainText(QStringLiteral("60,12\n62,12\n64,12\n65,12\n67,24\n69,24"));
    key(Qt::Key_F6);
    QTRY_VERIFY(roll()->isVisible());
    auto *ruler = roll()->findChild<RollRuler *>();
    const auto clickBar = [this, ruler](int bar) {
        const double x = roll()->view().xOfTick(double(roll()->meter().tickOfBar(bar) + 1));
        QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(int(x) + 1, RollRuler::kHeight / 2));
    };
    clickBar(1);
    QVERIFY(!form->player());
    key(Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(form->player());
    QTRY_VERIFY_WITH_TIMEOUT(starts(record->events(), kOn65).size() >= 2, kRunEnds);
    clickBar(2);
    QVERIFY(form->player());
    QCOMPARE(memo()->document()->findBlock(memo()->textCursor().selectionStart()).blockNumber(), 4);
    QTRY_VERIFY_WITH_TIMEOUT(starts(record->events(), kOn69).size() >= 2, kRunEnds);
    key(Qt::Key_Escape);
    waitForRunEnd();

    std::vector<std::uint32_t> words = record->words();
    const auto moved = std::find(words.begin(), words.end(), kOn67);
    QVERIFY(moved != words.end());
    for (auto word = moved; word != words.end(); ++word)
        QVERIFY(*word != kOn60 && *word != kOn62 && *word != kOn64 && *word != kOn65);
}

// Waiting for each note: a wrong key is counted and marked at the note
// awaited, a rest passes, and nothing is typed into the score.
void TestWindowPracticeModes::playAlongWithTheComputerKeyboard()
{
    const QString text = QStringLiteral("60,3\n0,2\n62,3");
    memo()->setPlainText(text);
    memo()->moveCursor(QTextCursor::Start);
    key(Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QCOMPARE(form->player()->options.playAlong, PlayAlong::Wait);
    QTRY_COMPARE(form->player()->playing(), 0);
    QVERIFY(status()->text().contains(QStringLiteral("0/2")));
    key(Qt::Key_A); // 60
    QTRY_COMPARE_WITH_TIMEOUT(form->player()->playing(), 2, kRunEnds);
    QTRY_COMPARE(memo()->textCursor().blockNumber(), 2);
    key(Qt::Key_W); // 61: wrong
    QTRY_COMPARE(roll()->playMarks().size(), std::size_t(1));
    QCOMPARE(roll()->playMarks()[0].line, 2);
    QCOMPARE(roll()->playMarks()[0].kind, Mark::Kind::WrongKey);
    QCOMPARE(roll()->playMarks()[0].value, 61);
    QVERIFY(form->player());
    key(Qt::Key_S); // 62
    waitForRunEnd();

    QCOMPARE(memo()->toPlainText(), text);
    QVERIFY(status()->text().startsWith(QStringLiteral("合わせて弾く: 2音中 1音が一度で正解、間違い 1回、")));
    std::vector<std::uint32_t> notes;
    for (const std::uint32_t word : record->words())
        if (word == kOn60 || word == kOn61 || word == kOn62)
            notes.push_back(word);
    QCOMPARE(notes, (std::vector<std::uint32_t>{kOn60, kOn61, kOn62}));
    QCOMPARE(roll()->playMarks().size(), std::size_t(1));
}

// At the tempo: the run goes on by itself with the click, and the notes
// not played come out missed.
void TestWindowPracticeModes::playAlongAtTheTempo()
{
    practiceItem(QStringLiteral("テンポどおり"))->setChecked(true);
    memo()->setPlainText(QStringLiteral("60,3\n0,2\n62,3"));
    memo()->moveCursor(QTextCursor::Start);
    key(Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QCOMPARE(form->player()->options.playAlong, PlayAlong::Tempo);
    waitForRunEnd();

    QCOMPARE(status()->text(), QStringLiteral("テンポどおり: ちょうど 0、早い 0、遅い 0、弾かなかった 2、余分な鍵 0"));
    const auto &marks = roll()->playMarks();
    QCOMPARE(marks.size(), std::size_t(2));
    QCOMPARE(marks[0].line, 0);
    QCOMPARE(marks[1].line, 2);
    QCOMPARE(marks[1].kind, Mark::Kind::Missed);
    // The melody is silent: only the click sounds.
    QVERIFY(starts(record->events(), kOn60).empty());
    QVERIFY(!starts(record->events(), 0x00642599).empty());
}

QTEST_MAIN(TestWindowPracticeModes)
#include "test_window_practicemodes.moc"
