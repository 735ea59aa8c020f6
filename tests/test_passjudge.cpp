// A looped run at the tempo judged pass by pass, on the tick schedule, with
// scripted keys; and a waiting pass's counts.
#include "core/play/tickgrid.h"
#include "core/practice/passjudge.h"
#include "core/practice/passtally.h"

#include <QtTest>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

const Clock::time_point kStart = Clock::time_point(std::chrono::seconds(1000));
constexpr int kTempo = 120; // a beat is 500 ms

struct Entry {
    std::uint8_t pitch;
    int ticks;
};

// One bar that loops: 60, 62, 64 a beat each and 67 half a beat, so that a
// pass lasts 1750 ms and its last note starts 250 ms before the seam.
const std::vector<Entry> kLoop{{60, 12}, {62, 12}, {64, 12}, {67, 6}};
// Bars 5 and 6, as the ruler would number them.
const std::vector<int> kBars{5, 5, 6, 6};

struct KeyAt {
    int pitch;
    int ms; // from kStart
};

struct Counts {
    int notes, right, early, late, missed, wrong;
    bool stopped;

    bool operator==(const Counts &o) const
    {
        return std::tie(notes, right, early, late, missed, wrong, stopped) ==
               std::tie(o.notes, o.right, o.early, o.late, o.missed, o.wrong, o.stopped);
    }
};

char *toString(const Counts &c)
{
    return QTest::toString(QStringLiteral("%1 notes: %2 on time, %3 early, %4 late, %5 missed, %6 wrong%7")
                               .arg(c.notes)
                               .arg(c.right)
                               .arg(c.early)
                               .arg(c.late)
                               .arg(c.missed)
                               .arg(c.wrong)
                               .arg(c.stopped ? ", stopped" : ""));
}

Counts countsOf(const PassResult &r)
{
    return {r.notes, r.right, r.early, r.late, r.missed, r.wrongKeys, r.stopped};
}

struct Judged {
    PassResult result;
    int atMs; // when the judge gave it
};

// Plays kLoop as the player does, to `endMs`: at each note's start the keys
// struck by then are handed over and the passes ready are judged; at each
// seam the pass ends; at the end the rest is judged.
std::vector<Judged> playLoop(const QList<KeyAt> &keys, int endMs)
{
    PassJudge judge;
    const TickGrid grid(kStart, kTempo);
    const auto reach = grid.span(kTicksPerBeat);
    std::vector<PlayedKey> script;
    for (const KeyAt &key : keys)
        script.push_back({std::uint8_t(key.pitch), kStart + milliseconds(key.ms)});
    std::size_t handed = 0;
    std::vector<Judged> judged;
    const auto take = [&](Clock::time_point now, std::vector<PassTiming> passes) {
        for (PassTiming &pass : passes) {
            PassResult result = tallyTiming(pass.timing, kBars);
            result.stopped = pass.stopped;
            judged.push_back({result, int(std::chrono::duration_cast<milliseconds>(now - kStart).count())});
        }
    };
    const auto handKeys = [&](Clock::time_point now) {
        std::vector<PlayedKey> struck;
        for (; handed < script.size() && script[handed].time <= now; ++handed)
            struck.push_back(script[handed]);
        judge.keysStruck(struck);
    };
    const Clock::time_point end = kStart + milliseconds(endMs);
    std::int64_t tick = 0;
    for (std::size_t entry = 0;; entry = (entry + 1) % kLoop.size()) {
        const Clock::time_point now = grid.timeOf(tick);
        if (now >= end)
            break;
        if (entry == 0 && tick > 0) {
            judge.passEnded(now);
            handKeys(now);
            take(now, judge.judgeReady(now, reach));
        }
        judge.noteStarted({std::int32_t(entry), kLoop[entry].pitch, now});
        handKeys(now);
        take(now, judge.judgeReady(now, reach));
        tick += kLoop[entry].ticks;
    }
    handKeys(Clock::time_point::max());
    take(end, judge.judgeRest(reach));
    return judged;
}

} // namespace

Q_DECLARE_METATYPE(QList<KeyAt>)
Q_DECLARE_METATYPE(QList<Counts>)

class TestPassJudge : public QObject
{
    Q_OBJECT
private slots:
    void twoPasses_data();
    void twoPasses();
    void offsetAndBars();
    void aPassIsJudgedWhileTheNextPlays();
    void waiting_data();
    void waiting();
};

void TestPassJudge::twoPasses_data()
{
    QTest::addColumn<QList<KeyAt>>("keys");
    QTest::addColumn<int>("endMs"); // the run is stopped; 3500 is the end of the second pass
    QTest::addColumn<QList<Counts>>("passes");

    // The notes start at 0, 500, 1000, 1500; then 1750, 2250, 2750, 3250.
    const QList<KeyAt> firstClean{{60, 10}, {62, 510}, {64, 1010}, {67, 1510}};
    const QList<KeyAt> secondClean{{60, 1760}, {62, 2260}, {64, 2760}, {67, 3260}};
    QTest::newRow("both clean") << firstClean + secondClean << 3500
                                << QList<Counts>{{4, 4, 0, 0, 0, 0, false}, {4, 4, 0, 0, 0, 0, true}};
    QTest::newRow("nothing played") << QList<KeyAt>{} << 3500
                                    << QList<Counts>{{4, 0, 0, 0, 4, 0, false}, {4, 0, 0, 0, 4, 0, true}};
    // 67 of the first pass 300 ms late, struck after the seam.
    QTest::newRow("a late key after the seam is the first pass's")
        << firstClean.mid(0, 3) + QList<KeyAt>{{67, 1800}} + secondClean << 3500
        << QList<Counts>{{4, 3, 0, 1, 0, 0, false}, {4, 4, 0, 0, 0, 0, true}};
    // 60 of the second pass 150 ms early, struck before the seam.
    QTest::newRow("an early key before the seam is the second pass's")
        << firstClean + QList<KeyAt>{{60, 1600}} + secondClean.mid(1) << 3500
        << QList<Counts>{{4, 4, 0, 0, 0, 0, false}, {4, 3, 1, 0, 0, 0, true}};
    QTest::newRow("a wrong key goes to the pass of the nearer note")
        << firstClean + QList<KeyAt>{{61, 1550}, {61, 1700}, {61, 1720}} + secondClean << 3500
        << QList<Counts>{{4, 4, 0, 0, 0, 1, false}, {4, 4, 0, 0, 0, 2, true}};
    QTest::newRow("stopped after two notes of the second pass")
        << firstClean + secondClean.mid(0, 1) << 2400
        << QList<Counts>{{4, 4, 0, 0, 0, 0, false}, {2, 1, 0, 0, 1, 0, true}};
    QTest::newRow("stopped on the seam: no second pass") << firstClean << 1750
                                                          << QList<Counts>{{4, 4, 0, 0, 0, 0, true}};
}

void TestPassJudge::twoPasses()
{
    QFETCH(QList<KeyAt>, keys);
    QFETCH(int, endMs);
    QFETCH(QList<Counts>, passes);

    QList<Counts> got;
    for (const Judged &pass : playLoop(keys, endMs))
        got << countsOf(pass.result);
    QCOMPARE(got, passes);
}

// The mean offset takes the notes played, early and late ones too, and each
// note not on time gives its bar.
void TestPassJudge::offsetAndBars()
{
    const auto judged = playLoop({{60, 0}, {62, 500}, {64, 1200}, {67, 1400}}, 1750);
    QCOMPARE(judged.size(), std::size_t(1));
    const PassResult &pass = judged[0].result;
    QCOMPARE(pass.mode, PlayAlong::Tempo);
    QVERIFY(pass.meanOffsetMs);
    QCOMPARE(*pass.meanOffsetMs, (0 + 0 + 200 - 100) / 4.0);
    QCOMPARE(pass.missedBars, (std::vector<int>{6}));
    QVERIFY(!pass.allRight());

    const auto silent = playLoop({}, 1750);
    QVERIFY(!silent[0].result.meanOffsetMs);
    QCOMPARE(silent[0].result.missedBars, (std::vector<int>{5, 5, 6, 6}));
}

// A pass's result comes while the next one plays, once no key can still
// change it, so that the speed can follow it.
void TestPassJudge::aPassIsJudgedWhileTheNextPlays()
{
    const auto judged = playLoop({}, 3 * 1750);
    QCOMPARE(judged.size(), std::size_t(3));
    QVERIFY2(judged[0].atMs > 1750 && judged[0].atMs < 2 * 1750, qPrintable(QString::number(judged[0].atMs)));
    QVERIFY2(judged[1].atMs > 2 * 1750 && judged[1].atMs < 3 * 1750, qPrintable(QString::number(judged[1].atMs)));
}

void TestPassJudge::waiting_data()
{
    QTest::addColumn<int>("played");          // notes played right
    QTest::addColumn<int>("rightFirstTime");
    QTest::addColumn<QList<int>>("wrongAt");  // the entries the wrong keys came at
    QTest::addColumn<bool>("awaitedMissed");  // a wrong key came for the note awaited
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<int>("notes");
    QTest::addColumn<QList<int>>("missedBars");

    QTest::newRow("clean") << 4 << 4 << QList<int>{} << false << false << 4 << QList<int>{};
    QTest::newRow("two wrong keys at one note: one bar") << 4 << 3 << QList<int>{2, 2} << false << false << 4
                                                         << QList<int>{6};
    QTest::newRow("stopped at a note already missed: it counts")
        << 1 << 1 << QList<int>{1} << true << true << 2 << QList<int>{5};
    QTest::newRow("stopped at a note not yet tried") << 2 << 2 << QList<int>{} << false << true << 2 << QList<int>{};
}

void TestPassJudge::waiting()
{
    QFETCH(int, played);
    QFETCH(int, rightFirstTime);
    QFETCH(QList<int>, wrongAt);
    QFETCH(bool, awaitedMissed);
    QFETCH(bool, stopped);
    QFETCH(int, notes);
    QFETCH(QList<int>, missedBars);

    WaitTally tally;
    tally.notes = played;
    tally.rightFirstTime = rightFirstTime;
    for (const int entry : wrongAt)
        tally.wrongKeys.push_back({entry, 61});
    tally.missedCurrent = awaitedMissed;
    const PassResult pass = tallyWaiting(tally, stopped, kBars);
    QCOMPARE(pass.mode, PlayAlong::Wait);
    QCOMPARE(pass.notes, notes);
    QCOMPARE(pass.right, rightFirstTime);
    QCOMPARE(pass.wrongKeys, int(wrongAt.size()));
    QCOMPARE(pass.stopped, stopped);
    QCOMPARE(QList<int>(pass.missedBars.begin(), pass.missedBars.end()), missedBars);
    QVERIFY(!pass.meanOffsetMs);
}

QTEST_GUILESS_MAIN(TestPassJudge)
#include "test_passjudge.moc"
