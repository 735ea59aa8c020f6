// The tempo ladder's rule: a pass's result and the speed it was played at
// give the next pass's speed.
#include "core/practice/tempoladder.h"

#include <QtTest>

// Feeds a table of finished passes through nextSpeed and compares the speed it returns for the
// next one. A row gives the rule's bar and step-down switch, the speed and mode of the pass, and
// its counts; the test slot builds a LadderRule and a PassResult from them. Start, step and goal
// stay at the rule's defaults, so changing those breaks the expected speeds. The two metatype
// declarations let the table carry PassBar and PlayAlong as columns.
Q_DECLARE_METATYPE(PassBar)
Q_DECLARE_METATYPE(PlayAlong)

class TestTempoLadder : public QObject
{
    Q_OBJECT
private slots:
    void nextSpeed_data();
    void nextSpeed();
};

void TestTempoLadder::nextSpeed_data()
{
    QTest::addColumn<PassBar>("bar");
    QTest::addColumn<bool>("stepDown");
    QTest::addColumn<int>("speed");
    QTest::addColumn<PlayAlong>("mode");
    // The pass: 8 notes, of which `right` right (on time, or first time
    // when waiting), `off` early or late, `missed` missed; `wrong` stray keys.
    QTest::addColumn<int>("right");
    QTest::addColumn<int>("off");
    QTest::addColumn<int>("missed");
    QTest::addColumn<int>("wrong");
    QTest::addColumn<int>("next");

    const auto tempo = PlayAlong::Tempo;
    const auto wait = PlayAlong::Wait;
    const auto onTime = PassBar::RightAndOnTime;
    const auto right = PassBar::EveryNoteRight;
    const auto percent = PassBar::Percent; // 90 %
    // Start 60, step 5, goal 100.
    QTest::newRow("clean: climbs") << onTime << false << 60 << tempo << 8 << 0 << 0 << 0 << 65;
    // A full step would give 98 + 5 = 103, so the climb is cut to 100.
    QTest::newRow("clean near the goal: stops at it") << onTime << false << 98 << tempo << 8 << 0 << 0 << 0 << 100;
    QTest::newRow("clean at the goal: holds") << onTime << false << 100 << tempo << 8 << 0 << 0 << 0 << 100;
    // The cut applies to climbing only: 110 neither goes on to 115 nor is pulled back to 100.
    QTest::newRow("set above the goal: left there") << onTime << false << 110 << tempo << 8 << 0 << 0 << 0 << 110;
    QTest::newRow("one late note: holds") << onTime << false << 70 << tempo << 7 << 1 << 0 << 0 << 70;
    QTest::newRow("one late note, stepping down") << onTime << true << 70 << tempo << 7 << 1 << 0 << 0 << 65;
    // 50 - 5 = 45 would be under the floor.
    QTest::newRow("stepping down stops at the floor") << onTime << true << 50 << tempo << 0 << 0 << 8 << 0 << 50;
    QTest::newRow("stepping down above the goal") << onTime << true << 110 << tempo << 0 << 0 << 8 << 0 << 105;
    QTest::newRow("a wrong key spoils a clean pass") << onTime << false << 60 << tempo << 8 << 0 << 0 << 1 << 60;
    QTest::newRow("every note right: late ones count") << right << false << 60 << tempo << 6 << 2 << 0 << 0 << 65;
    QTest::newRow("every note right: a miss does not") << right << true << 60 << tempo << 7 << 0 << 1 << 0 << 55;
    QTest::newRow("every note right: nor a wrong key") << right << false << 60 << tempo << 8 << 0 << 0 << 1 << 60;
    // 7 of 8 is 87.5 %.
    QTest::newRow("90 %: 7 of 8 is short") << percent << true << 60 << tempo << 7 << 0 << 1 << 0 << 55;
    // Late notes count here and the stray key does not: as a ninth note it would give 8 of 9,
    // about 89 %, and fail the bar.
    QTest::newRow("90 %: 8 of 8, two late, one wrong key") << percent << false << 60 << tempo << 6 << 2 << 0 << 1 << 65;
    QTest::newRow("waiting: right first time climbs") << onTime << false << 60 << wait << 8 << 0 << 0 << 0 << 65;
    // When waiting, a note not right first time only lowers `right`; `missed` stays 0.
    QTest::newRow("waiting: a note not first time holds") << right << false << 60 << wait << 7 << 0 << 0 << 1 << 60;
    QTest::newRow("waiting, 90 %: 7 of 8 first time is short") << percent << false << 60 << wait << 7 << 0 << 0 << 1
                                                                << 60;
}

void TestTempoLadder::nextSpeed()
{
    QFETCH(PassBar, bar);
    QFETCH(bool, stepDown);
    QFETCH(int, speed);
    QFETCH(PlayAlong, mode);
    QFETCH(int, right);
    QFETCH(int, off);
    QFETCH(int, missed);
    QFETCH(int, wrong);
    QFETCH(int, next);

    LadderRule rule;
    rule.bar = bar;
    rule.stepDown = stepDown;
    PassResult pass;
    pass.mode = mode;
    pass.notes = 8;
    pass.right = right;
    pass.late = off;
    pass.missed = missed;
    pass.wrongKeys = wrong;
    // The :: reaches the function under test; without it the name finds this slot.
    QCOMPARE(::nextSpeed(rule, speed, pass), next);
}

QTEST_GUILESS_MAIN(TestTempoLadder)
#include "test_tempoladder.moc"
