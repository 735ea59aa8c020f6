// Speed, a loop that takes edits, and the play-along, as the window runs them.
#include "core/play/tickgrid.h"
#include "io/midi/recordout.h"
#include "ui/document/scoredocument.h"
#include "ui/importexport/importdialog.h"
#include "ui/importexport/scoreimporter.h"
#include "ui/roll/pianoroll.h"
#include "ui/roll/rollruler.h"
#include "ui/window/UMain.h"
#include "ui/window/floatscrollbar.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QClipboard>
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
constexpr std::uint32_t kOff60 = 0x00003C90;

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
    void wrongKeyAtTheTempoMarked();
    void stoppedPlayAlongCountsWhatItReached();
    void resultLineBelowTheText();
    void playAlongTypesNothing_data();
    void playAlongTypesNothing();
    void playAlongNotesEnd_data();
    void playAlongNotesEnd();
    void anotherScoreStopsTheRun_data();
    void anotherScoreStopsTheRun();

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
    // Under the lines and above the horizontal scroll bar, which a long line brings.
    memo()->setPlainText(QStringLiteral("60,12 ").repeated(40));
    QTRY_VERIFY(memo()->horizontalScrollBar()->isVisible());
    QTRY_COMPARE(status()->geometry().top(), memo()->viewport()->geometry().bottom() + 1);
    QCOMPARE(status()->geometry().bottom() + 1, memo()->horizontalScrollBar()->mapTo(memo(), QPoint()).y());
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

// At the tempo a key no note wants is marked on the roll at the note
// nearest in time, as a wrong key is when the run waits.
void TestWindowPracticeModes::wrongKeyAtTheTempoMarked()
{
    practiceItem(QStringLiteral("テンポどおり"))->setChecked(true);
    memo()->setPlainText(QStringLiteral("60,24\n0,2\n62,3"));
    memo()->moveCursor(QTextCursor::Start);
    key(Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QTRY_COMPARE(form->player()->playing(), 0);
    key(Qt::Key_W); // 61
    waitForRunEnd();

    QCOMPARE(status()->text(), QStringLiteral("テンポどおり: ちょうど 0、早い 0、遅い 0、弾かなかった 2、余分な鍵 1"));
    const auto &marks = roll()->playMarks();
    const auto wrong = std::find_if(marks.begin(), marks.end(), [](const Mark &m) { return m.kind == Mark::Kind::WrongKey; });
    QVERIFY(wrong != marks.end());
    QCOMPARE(wrong->line, 0);
    QCOMPARE(wrong->value, 61);
}

// A play-along stopped early is judged on the notes it reached, not on the
// whole score.
void TestWindowPracticeModes::stoppedPlayAlongCountsWhatItReached()
{
    memo()->setPlainText(QStringLiteral("60,3\n62,3\n64,3\n65,3\n67,3\n69,3"));
    memo()->moveCursor(QTextCursor::Start);
    key(Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QTRY_COMPARE(form->player()->playing(), 0);
    key(Qt::Key_A); // 60
    QTRY_COMPARE_WITH_TIMEOUT(form->player()->playing(), 1, kRunEnds);
    key(Qt::Key_W); // 61 for 62
    QTRY_COMPARE(roll()->playMarks().size(), std::size_t(1));
    key(Qt::Key_Escape);
    waitForRunEnd();

    QVERIFY2(status()->text().startsWith(QStringLiteral("合わせて弾く（途中で停止）: 2音中 1音が一度で正解、間違い 1回、")),
             qPrintable(status()->text()));
}

// The result line stands in a strip of its own under the score's lines,
// inside the area's designed size, as tall as its wrapped text needs.
void TestWindowPracticeModes::resultLineBelowTheText()
{
    const QSize designed = memo()->size();
    QVERIFY(status()->isHidden());
    practiceItem(QStringLiteral("テンポどおり"))->setChecked(true);
    memo()->setPlainText(QStringLiteral("60,3\n0,2\n62,3"));
    memo()->moveCursor(QTextCursor::Start);
    key(Qt::Key_F5, Qt::ControlModifier);
    waitForRunEnd();

    QVERIFY(status()->isVisible());
    QCOMPARE(memo()->size(), designed);
    const QRect text = memo()->viewport()->geometry();
    const QRect strip = status()->geometry();
    QVERIFY2(strip.top() > text.bottom(), qPrintable(QStringLiteral("%1 over %2").arg(strip.top()).arg(text.bottom())));
    QVERIFY(strip.bottom() < memo()->height());
    QVERIFY(strip.right() <= text.right());
    QCOMPARE(strip.height(), status()->heightForWidth(strip.width()));
    // Narrowed, the line wraps rather than being cut.
    const int oneLine = strip.height();
    form->resize(form->minimumSizeHint().width(), form->height());
    QTRY_VERIFY(status()->width() < status()->fontMetrics().horizontalAdvance(status()->text()));
    QVERIFY(status()->height() > oneLine);
    QCOMPARE(status()->height(), status()->heightForWidth(status()->width()));
    QVERIFY(status()->geometry().top() > memo()->viewport()->geometry().bottom());
}

// While a play-along runs, keys that are no piano key still reach the
// score area, whose caret stands on the line awaited: none of them types or
// edits, in step entry or not, while the caret still moves.
void TestWindowPracticeModes::playAlongTypesNothing_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("stepEntry");

    QTest::newRow("BackSpace") << QKeySequence(Qt::Key_Backspace) << false;
    QTest::newRow("Return") << QKeySequence(Qt::Key_Return) << false;
    QTest::newRow("Shift+Return") << QKeySequence(Qt::SHIFT | Qt::Key_Return) << false;
    QTest::newRow("Space") << QKeySequence(Qt::Key_Space) << false;
    QTest::newRow("Tab") << QKeySequence(Qt::Key_Tab) << false;
    QTest::newRow("letters") << QKeySequence(Qt::Key_L, Qt::Key_O, Qt::Key_I, Qt::Key_P) << false;
    QTest::newRow("capitals") << QKeySequence(Qt::SHIFT | Qt::Key_L, Qt::SHIFT | Qt::Key_A) << false;
    QTest::newRow("digits") << QKeySequence(Qt::Key_1, Qt::Key_0, Qt::Key_Comma, Qt::Key_9) << false;
    QTest::newRow("Delete") << QKeySequence(Qt::Key_Delete) << false;
    QTest::newRow("Ctrl+V") << QKeySequence(Qt::CTRL | Qt::Key_V) << false;
    QTest::newRow("Ctrl+Z") << QKeySequence(Qt::CTRL | Qt::Key_Z) << false;
    QTest::newRow("Ctrl+A, Ctrl+X") << QKeySequence(Qt::CTRL | Qt::Key_A, Qt::CTRL | Qt::Key_X) << false;
    QTest::newRow("step entry: BackSpace, Space, R, 3")
        << QKeySequence(Qt::Key_Backspace, Qt::Key_Space, Qt::Key_R, Qt::Key_3) << true;
}

void TestWindowPracticeModes::playAlongTypesNothing()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, stepEntry);
    memo()->setPlainText(QStringLiteral("60,3\n62,3"));
    // An edit to undo, and a note in the clipboard to paste.
    QTextCursor edit(memo()->document());
    edit.movePosition(QTextCursor::End);
    edit.insertText(QStringLiteral("\n64,3"));
    QGuiApplication::clipboard()->setText(QStringLiteral("99,12"));
    const QString text = memo()->toPlainText();
    memo()->moveCursor(QTextCursor::Start);
    memo()->setFocus();
    if (stepEntry)
        key(Qt::Key_R, Qt::ControlModifier);
    key(Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QTRY_COMPARE(form->player()->playing(), 0);
    key(Qt::Key_A); // 60: the caret goes on to the next note's line
    QTRY_COMPARE_WITH_TIMEOUT(form->player()->playing(), 1, kRunEnds);
    QTRY_COMPARE(memo()->textCursor().blockNumber(), 1);
    for (int i = 0; i < keys.count(); ++i)
        key(keys[i].key(), keys[i].keyboardModifiers());
    QCOMPARE(memo()->toPlainText(), text);
    // Tab leaves a read-only area for the next control.
    memo()->setFocus();
    key(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(memo()->textCursor().position(), text.size());
    QVERIFY(form->player());
    key(Qt::Key_Escape);
    waitForRunEnd();

    // Once the run has ended, the keys type again.
    if (stepEntry)
        key(Qt::Key_R, Qt::ControlModifier);
    memo()->setFocus();
    memo()->moveCursor(QTextCursor::End);
    key(Qt::Key_Backspace);
    QCOMPARE(memo()->toPlainText(), text.chopped(1));
}

// Every note a key of the computer's keyboard starts in a play-along ends:
// at its release with Shift pressed meanwhile, when the window loses the
// focus (its release then goes elsewhere), when Escape stops the run and
// when the run ends with the key still down.
void TestWindowPracticeModes::playAlongNotesEnd_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("whileRunning");

    QTest::newRow("released with Shift down") << "shift" << true;
    QTest::newRow("the window loses the focus") << "focus" << true;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("the run's end") << "end" << false;
}

void TestWindowPracticeModes::playAlongNotesEnd()
{
    QFETCH(QString, how);
    QFETCH(bool, whileRunning);
    memo()->setPlainText(how == "end" ? QStringLiteral("60,3") : QStringLiteral("62,3\n64,3"));
    memo()->moveCursor(QTextCursor::Start);
    memo()->setFocus();
    key(Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QTRY_COMPARE(form->player()->playing(), 0);
    QWidget *focus = QApplication::focusWidget();
    QTest::keyPress(focus, Qt::Key_A); // 60
    QTRY_VERIFY(!starts(record->events(), kOn60).empty());
    QWidget other;
    if (how == "shift") {
        QTest::keyPress(focus, Qt::Key_Shift);
        QTest::keyRelease(focus, Qt::Key_A, Qt::ShiftModifier);
        QTest::keyRelease(focus, Qt::Key_Shift);
    } else if (how == "focus") {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    } else if (how == "escape") {
        QTest::keyClick(focus, Qt::Key_Escape);
    }
    if (whileRunning) {
        QTRY_VERIFY(!starts(record->events(), kOff60).empty());
        QVERIFY(form->player());
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        key(Qt::Key_Escape);
    }
    waitForRunEnd();

    // Each Note On of the key before the Note Off that ends it, both before
    // the run's reset.
    const std::vector<Event> events = record->events();
    const auto on = std::find_if(events.begin(), events.end(),
                                 [](const Event &e) { return e.kind == Kind::Word && e.word == kOn60; });
    const auto off = std::find_if(on, events.end(),
                                  [](const Event &e) { return e.kind == Kind::Word && e.word == kOff60; });
    const auto reset = std::find_if(events.begin(), events.end(), [](const Event &e) { return e.kind == Kind::Reset; });
    QCOMPARE(starts(events, kOn60).size(), std::size_t(1));
    QVERIFY2(off != events.end(), "the note was left to the reset");
    QVERIFY(off < reset);
    if (!whileRunning)
        QTest::keyRelease(focus, Qt::Key_A);
}

// A run over the score ends before another takes its place, whichever way
// it comes: its notes, marks and result belong to the text that was there.
void TestWindowPracticeModes::anotherScoreStopsTheRun_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("playAlong");

    QTest::newRow("new, in a play-along") << "new" << true;
    QTest::newRow("new, in a plain run") << "new" << false;
    // A recent file, a second start's file and a drop open it so too.
    QTest::newRow("open, in a play-along") << "open" << true;
    QTest::newRow("back to the working score") << "working" << true;
    QTest::newRow("an import") << "import" << true;
}

void TestWindowPracticeModes::anotherScoreStopsTheRun()
{
    QFETCH(QString, how);
    QFETCH(bool, playAlong);
    const QString named = dataHome.filePath(QStringLiteral("tune.txt"));
    QFile file(named);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("67,12\n") == 6);
    file.close();
    auto *document = form->findChild<ScoreDocument *>();
    if (how == "working")
        QVERIFY(document->openUntitled());
    memo()->setPlainText(QStringLiteral("60,3\n62,3\n64,3"));
    memo()->moveCursor(QTextCursor::Start);
    memo()->setFocus();
    key(Qt::Key_F5, playAlong ? Qt::ControlModifier : Qt::NoModifier);
    QVERIFY(form->player());
    if (playAlong) {
        QTRY_COMPARE(form->player()->playing(), 0);
        key(Qt::Key_W); // wrong: a mark on the roll
        QTRY_COMPARE(roll()->playMarks().size(), std::size_t(1));
    }
    if (how == "new") {
        key(Qt::Key_N, Qt::ControlModifier);
    } else if (how == "open") {
        form->openScore(named);
    } else if (how == "working") {
        // Asked about the untitled score's text, it is left without a save.
        QTimer::singleShot(0, [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            for (QAbstractButton *button : box ? box->buttons() : QList<QAbstractButton *>()) {
                if (box->buttonRole(button) == QMessageBox::DestructiveRole)
                    button->click();
            }
        });
        document->workingScoreAction()->trigger();
        QCOMPARE(form->windowTitle(), QStringLiteral("ヴェルモラ"));
    } else {
        ImportDialog *dialog = form->findChild<ScoreImporter *>()->openMml(QStringLiteral("MML"), QStringLiteral("cde"));
        QVERIFY(dialog);
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("置き換える"))
                button->click();
        }
    }
    QVERIFY2(!form->player(), "the run went on over another score");
    QVERIFY(!memo()->isReadOnly());
    waitForRunEnd();
    // Its marks and result line went with it.
    QVERIFY(roll()->playMarks().empty());
    QVERIFY(status()->isHidden());
}

QTEST_MAIN(TestWindowPracticeModes)
#include "test_window_practicemodes.moc"
