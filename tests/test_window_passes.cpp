// A looped play-along judged pass by pass, and the tempo ladder, as the window runs them.
#include "io/midi/recordout.h"
#include "ui/run/ladderdialog.h"
#include "ui/run/practicerun.h"
#include "ui/window/UMain.h"
#include "ui/window/floatscrollbar.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextBlock>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(PassResult)

namespace {

using Kind = MidiRecord::Kind;
using Event = MidiRecord::Event;

constexpr int kRunEnds = 20000; // ms
// The melody's Note On, sounding softly under the keys.
constexpr std::uint32_t kSoftNoteMask = 0xFF00F0, kSoftNote = 0x280090;

} // namespace

class TestWindowPasses : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachPassAtTheTempo();
    void eachPassWaiting();
    void withoutALoopOneResult_data();
    void withoutALoopOneResult();
    void ladderClimbsToTheGoal();
    void ladderKeptOnTheSpeedSteps_data();
    void ladderKeptOnTheSpeedSteps();

private:
    QPlainTextEdit *memo() const { return control<QPlainTextEdit>(*form, "Memo1"); }
    QLabel *status() const { return control<QLabel>(*form, "runStatus"); }
    QAction *practiceItem(const QString &text) const;
    void key(int key) const;
    void startLoop(const QString &text, int first, int last) const;
    /// Strikes the keys of the run now going: the k-th note (counted over
    /// the passes) `script(k)` ms after its start, or not at all, until `done`.
    void strikeAlong(const std::function<std::optional<int>(int)> &script, const std::function<bool()> &done) const;
    void stopAndWait() const;

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    QTemporaryDir stateHome;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
};

void TestWindowPasses::initTestCase()
{
    QVERIFY(dataHome.isValid());
    QVERIFY(configHome.isValid());
    QVERIFY(stateHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
}

void TestWindowPasses::init()
{
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    QVERIFY(QDir(configHome.path() + "/velmora").removeRecursively());
    QVERIFY(QDir(stateHome.path() + "/velmora").removeRecursively());
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Slow enough that a key scripted for a note comes well before its pass is judged.
    control<FloatScrollBar>(*form, "sb_tempo")->setValue(150);
}

void TestWindowPasses::cleanup()
{
    form.reset();
}

QAction *TestWindowPasses::practiceItem(const QString &text) const
{
    for (QAction *title : control<QMenuBar>(*form, "menuBar")->actions()) {
        if (title->text() != QStringLiteral("再生(&P)"))
            continue;
        for (QAction *action : title->menu()->actions()) {
            if (action->text() == text)
                return action;
        }
    }
    qFatal("no practice item %s", qPrintable(text));
}

void TestWindowPasses::key(int key) const
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : form.get(), Qt::Key(key));
}

void TestWindowPasses::startLoop(const QString &text, int first, int last) const
{
    memo()->setPlainText(text);
    const QTextDocument *document = memo()->document();
    QTextCursor cursor(memo()->document());
    cursor.setPosition(document->findBlockByNumber(first).position());
    const QTextBlock end = document->findBlockByNumber(last);
    cursor.setPosition(end.position() + end.length() - 1, QTextCursor::KeepAnchor);
    memo()->setTextCursor(cursor);
    memo()->setFocus();
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
}

void TestWindowPasses::strikeAlong(const std::function<std::optional<int>(int)> &script,
                                   const std::function<bool()> &done) const
{
    std::size_t seen = 0;
    int note = 0;
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kRunEnds && form->player()) {
        const auto events = record->events();
        for (; seen < events.size(); ++seen) {
            const Event &e = events[seen];
            if (e.kind != Kind::Word || (e.word & kSoftNoteMask) != kSoftNote)
                continue;
            // Stamped with when it was struck, as the keyboards' keys reach the run.
            if (const auto offset = script(note++))
                const_cast<TThMidi *>(form->player())
                    ->keyDown(std::uint8_t(e.word >> 8), e.due + std::chrono::milliseconds(*offset));
        }
        QTest::qWait(5);
    }
}

void TestWindowPasses::stopAndWait() const
{
    QVERIFY(form->player());
    QTest::keyClick(memo(), Qt::Key_Escape);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
}

// A looped run at the tempo goes on pass after pass, each judged on its
// own and told as it is: the status line shows the last and the best.
void TestWindowPasses::eachPassAtTheTempo()
{
    practiceItem(QStringLiteral("テンポどおり"))->setChecked(true);
    practiceItem(QStringLiteral("メロディを小さく鳴らす"))->setChecked(true);
    QSignalSpy judged(form->findChild<PracticeRun *>(), &PracticeRun::passJudged);
    // Bar 1 is line 0; the loop, lines 1 to 3, is bar 2.
    startLoop(QStringLiteral("60,48\n60,12\n62,12\n64,12"), 1, 3);
    QVERIFY(form->player());
    QVERIFY(form->player()->options.loop);
    // The first pass clean; the second: on time, missed, 150 ms late; the
    // third begun right.
    const std::optional<int> script[] = {10, 10, 10, 10, std::nullopt, 150, 10};
    strikeAlong([&](int k) { return k < 7 ? script[k] : std::nullopt; }, [&] { return judged.count() >= 2; });
    QCOMPARE(judged.count(), 2);
    QVERIFY2(status()->text().startsWith(QStringLiteral("2回目: 3音中 1音 時間どおり（平均 +80 ms） ・ 最高 3/3")),
             qPrintable(status()->text()));
    // Stopped in the third pass, whose first note came right: a pass cut
    // short is told as such, and a whole one stays the best.
    stopAndWait();
    QVERIFY2(status()->text().startsWith(QStringLiteral("3回目（途中で停止）: ")), qPrintable(status()->text()));
    QVERIFY2(status()->text().endsWith(QStringLiteral("・ 最高 3/3")), qPrintable(status()->text()));

    const auto first = judged[0][0].value<PassResult>();
    const auto second = judged[1][0].value<PassResult>();
    QCOMPARE(first.mode, PlayAlong::Tempo);
    QCOMPARE(first.notes, 3);
    QVERIFY(first.allRight());
    QCOMPARE(first.firstLine, 1);
    QCOMPARE(first.lastLine, 3);
    QCOMPARE(first.firstBar, 2);
    QCOMPARE(first.lastBar, 2);
    QCOMPARE(first.speedPercent, 100);
    QCOMPARE(first.tempo, 150.0);
    QCOMPARE(first.inputs, unsigned(PlayInput::Keys));
    QVERIFY(!first.stopped);
    QCOMPARE(std::tuple(second.notes, second.right, second.early, second.late, second.missed),
             std::tuple(3, 1, 0, 1, 1));
    QCOMPARE(second.missedBars, (std::vector<int>{2, 2}));
    QCOMPARE(*second.meanOffsetMs, 80.0);
    QCOMPARE(judged.count(), 3);
    QVERIFY(judged[2][0].value<PassResult>().stopped);
}

// Waiting for each note, a looped selection goes round too: each pass
// right first time or not, a stopped pass that reached no note left out.
void TestWindowPasses::eachPassWaiting()
{
    auto *practice = form->findChild<PracticeRun *>();
    QSignalSpy judged(practice, &PracticeRun::passJudged);
    startLoop(QStringLiteral("60,3\n62,3"), 0, 1);
    QVERIFY(form->player());
    QCOMPARE(form->player()->options.playAlong, PlayAlong::Wait);
    for (const int k : {Qt::Key_A, Qt::Key_S, Qt::Key_W, Qt::Key_A, Qt::Key_S}) {
        const int passes = judged.count();
        key(k);
        // A key counted moves the run on or is a wrong one: wait for either.
        QTRY_VERIFY(judged.count() > passes || form->player()->report().tally.notes +
                                                       int(form->player()->report().tally.wrongKeys.size()) > 0);
    }
    QTRY_COMPARE(judged.count(), 2);
    stopAndWait();

    QCOMPARE(judged.count(), 2);
    const auto first = judged[0][0].value<PassResult>();
    const auto second = judged[1][0].value<PassResult>();
    QCOMPARE(first.mode, PlayAlong::Wait);
    QVERIFY(first.allRight());
    QCOMPARE(std::tuple(second.notes, second.right, second.wrongKeys), std::tuple(2, 1, 1));
    QCOMPARE(second.missedBars, (std::vector<int>{1}));
    QCOMPARE(status()->text(), QStringLiteral("2回目: 2音中 1音が一度で正解、間違い 1回 ・ 最高 2/2"));
}

// Without a loop a play-along is one pass: one result, as it ends, with
// the result line it always had.
void TestWindowPasses::withoutALoopOneResult_data()
{
    QTest::addColumn<bool>("atTempo");
    QTest::addColumn<QString>("line");

    QTest::newRow("waiting") << false << QStringLiteral("合わせて弾く: 2音中 2音が一度で正解");
    QTest::newRow("at the tempo") << true << QStringLiteral("テンポどおり: ちょうど 2、早い 0、遅い 0、弾かなかった 0");
}

void TestWindowPasses::withoutALoopOneResult()
{
    QFETCH(bool, atTempo);
    QFETCH(QString, line);
    practiceItem(QStringLiteral("テンポどおり"))->setChecked(atTempo);
    practiceItem(QStringLiteral("メロディを小さく鳴らす"))->setChecked(true);
    QSignalSpy judged(form->findChild<PracticeRun *>(), &PracticeRun::passJudged);
    memo()->setPlainText(QStringLiteral("60,12\n62,12"));
    memo()->moveCursor(QTextCursor::Start);
    memo()->setFocus();
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QVERIFY(!form->player()->options.loop);
    if (atTempo) {
        strikeAlong([](int) { return 10; }, [] { return false; });
    } else {
        QTRY_COMPARE(form->player()->playing(), 0);
        key(Qt::Key_A);
        QTRY_COMPARE_WITH_TIMEOUT(form->player()->playing(), 1, kRunEnds);
        QCOMPARE(judged.count(), 0);
        key(Qt::Key_S);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);

    QCOMPARE(judged.count(), 1);
    const auto pass = judged[0][0].value<PassResult>();
    QVERIFY(pass.allRight());
    QVERIFY(!pass.stopped);
    QVERIFY2(status()->text().startsWith(line), qPrintable(status()->text()));
}

// 段階的に速く… sets the ladder; a looped run at the tempo then starts at
// its speed and climbs after each clean pass until the goal, which the
// status line tells, and holds after a pass that is not.
void TestWindowPasses::ladderClimbsToTheGoal()
{
    QTimer answer;
    answer.setInterval(10);
    connect(&answer, &QTimer::timeout, this, [] {
        auto *dialog = qobject_cast<LadderDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        dialog->findChild<QCheckBox *>()->setChecked(true);
        // Start, step and goal, in the order shown.
        const auto boxes = dialog->findChildren<QSpinBox *>();
        boxes[0]->setValue(60);
        boxes[1]->setValue(10);
        boxes[2]->setValue(80);
        dialog->accept();
    });
    answer.start();
    practiceItem(QStringLiteral("段階的に速く…"))->trigger();
    answer.stop();
    QCOMPARE(LadderChoice::saved().rule.goal, 80);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    practiceItem(QStringLiteral("テンポどおり"))->setChecked(true);
    practiceItem(QStringLiteral("メロディを小さく鳴らす"))->setChecked(true);
    QSignalSpy judged(form->findChild<PracticeRun *>(), &PracticeRun::passJudged);
    control<FloatScrollBar>(*form, "sb_tempo")->setValue(200);
    startLoop(QStringLiteral("60,12\n62,12\n64,12"), 0, 2);
    QVERIFY(form->player());
    QCOMPARE(form->player()->speed(), 60);
    // Two clean passes, then one with a note missed.
    strikeAlong([](int k) { return k == 7 ? std::nullopt : std::optional<int>(10); },
                [&] { return judged.count() >= 3; });
    QCOMPARE(judged.count(), 3);
    QCOMPARE(judged[0][0].value<PassResult>().speedPercent, 60);
    QCOMPARE(judged[1][0].value<PassResult>().speedPercent, 70);
    QCOMPARE(judged[2][0].value<PassResult>().speedPercent, 80);
    QCOMPARE(form->player()->speed(), 80);
    QVERIFY2(status()->text().startsWith(QStringLiteral("速度 80 %")), qPrintable(status()->text()));
    QVERIFY2(status()->text().endsWith(QStringLiteral("目標 80 % に到達")), qPrintable(status()->text()));
    stopAndWait();
}

void TestWindowPasses::ladderKeptOnTheSpeedSteps_data()
{
    QTest::addColumn<QList<int>>("stored"); // start, step, goal
    QTest::addColumn<QList<int>>("read");

    QTest::newRow("as set") << QList<int>{70, 10, 120} << QList<int>{70, 10, 120};
    QTest::newRow("between steps: the nearest") << QList<int>{62, 7, 98} << QList<int>{60, 5, 100};
    QTest::newRow("out of range") << QList<int>{10, 90, 200} << QList<int>{50, 50, 150};
    QTest::newRow("a goal below the start: the start") << QList<int>{90, 5, 60} << QList<int>{90, 5, 90};
}

// The settings file may hold anything: the ladder reads only speeds the
// speed menu has, and a goal it can climb to.
void TestWindowPasses::ladderKeptOnTheSpeedSteps()
{
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, read);
    LadderChoice choice;
    choice.rule.start = stored[0];
    choice.rule.step = stored[1];
    choice.rule.goal = stored[2];
    choice.save();
    const LadderRule rule = LadderChoice::saved().rule;
    QCOMPARE((QList<int>{rule.start, rule.step, rule.goal}), read);
}

QTEST_MAIN(TestWindowPasses)
#include "test_window_passes.moc"
