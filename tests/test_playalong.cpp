// Judging the keys of a play-along at the tempo.
#include "core/play/playalong.h"

#include <QtTest>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A fixed moment well after the clock's zero: times before the first note stay positive, and the
// judging does not depend on when the test runs.
const Clock::time_point kStart = Clock::time_point(std::chrono::seconds(1000));

// A key as the tables write it; ms is negative for a key struck before the first note.
struct KeyAt {
    int pitch;
    int ms; // from kStart
};

// Three notes half a second apart: 60 at 0, 62 at 500, 60 at 1000.
std::vector<TimedNote> threeNotes()
{
    // The entries are 0, 2 and 3, leaving out 1 as a rest would, so that a mix-up between an
    // entry's number and its place in the list shows.
    return {{0, 60, kStart}, {2, 62, kStart + milliseconds(500)}, {3, 60, kStart + milliseconds(1000)}};
}

} // namespace

// The tables store these types in QVariant. The declarations must stand outside any namespace and
// ahead of the first use.
Q_DECLARE_METATYPE(QList<KeyAt>)
Q_DECLARE_METATYPE(QList<Timing>)

class TestPlayAlong : public QObject
{
    Q_OBJECT
private slots:
    void timing_data();
    void timing();
    void keysWaitInOrder();
};

void TestPlayAlong::timing_data()
{
    QTest::addColumn<QList<KeyAt>>("keys");
    QTest::addColumn<QList<Timing>>("timings");
    QTest::addColumn<QList<int>>("offsets");
    QTest::addColumn<QList<int>>("stray"); // the entries the stray keys are put at

    const Timing on = Timing::OnTime;
    const Timing missed = Timing::Missed;
    // Exactly 100 ms early or late still counts as on time; the next row moves each of them out by
    // 1 ms.
    QTest::newRow("the window's edges are on time") << QList<KeyAt>{{60, -100}, {62, 600}, {60, 1000}}
                                                    << QList<Timing>{on, on, on} << QList<int>{-100, 100, 0} << QList<int>{};
    QTest::newRow("just outside: early and late")
        << QList<KeyAt>{{60, -101}, {62, 601}, {60, 1000}} << QList<Timing>{Timing::Early, Timing::Late, on}
        << QList<int>{-101, 101, 0} << QList<int>{};
    // A missed note still has its place in the result, with offset 0.
    QTest::newRow("nothing played: all missed") << QList<KeyAt>{} << QList<Timing>{missed, missed, missed}
                                                << QList<int>{0, 0, 0} << QList<int>{};
    // 60 twice: each key goes to the nearest of its pitch, never to both.
    QTest::newRow("a key goes to the nearest note of its pitch")
        << QList<KeyAt>{{60, 980}} << QList<Timing>{missed, missed, on} << QList<int>{0, 0, -20} << QList<int>{};
    // The key at 10 has the first 60, and the other 60 is 980 ms from the key at 20, beyond the
    // 500 ms reach. The second key is stray, put at entry 0.
    QTest::newRow("a note taken is not taken again")
        << QList<KeyAt>{{60, 10}, {60, 20}} << QList<Timing>{on, missed, missed} << QList<int>{10, 0, 0} << QList<int>{0};
    // The 62 at 1200 is 700 ms late and the one at -300 is 800 ms early, both out of reach. The
    // strays come back in time order as 0, 0, 3, where the order given would make 0, 3, 0.
    QTest::newRow("wrong pitch or out of reach: stray")
        << QList<KeyAt>{{61, 0}, {62, 1200}, {62, -300}} << QList<Timing>{missed, missed, missed}
        << QList<int>{0, 0, 0} << QList<int>{0, 0, 3};
    // 700 is 200 ms from entry 2 and 300 from entry 3; at 800 the distances are the other way
    // round.
    QTest::newRow("a wrong key between two notes goes to the nearer")
        << QList<KeyAt>{{64, 700}, {64, 800}} << QList<Timing>{missed, missed, missed} << QList<int>{0, 0, 0}
        << QList<int>{2, 3};
    // The offsets follow the notes, not the keys: 30 - 0, 450 - 500 and 1050 - 1000.
    QTest::newRow("keys given out of order")
        << QList<KeyAt>{{60, 1050}, {62, 450}, {60, 30}} << QList<Timing>{on, on, on} << QList<int>{30, -50, 50} << QList<int>{};
}

void TestPlayAlong::timing()
{
    QFETCH(QList<KeyAt>, keys);
    QFETCH(QList<Timing>, timings);
    QFETCH(QList<int>, offsets);
    QFETCH(QList<int>, stray);

    std::vector<PlayedKey> played;
    for (const KeyAt &key : keys)
        played.push_back({std::uint8_t(key.pitch), kStart + milliseconds(key.ms)});
    // A beat at 120: half a second either side.
    const TempoResult result = judgeTiming(threeNotes(), played, kOnTimeWindow, milliseconds(500));
    // One timing for each note, played or not, which the indexing below relies on.
    QCOMPARE(result.notes.size(), std::size_t(3));
    QList<Timing> gotTimings;
    QList<int> gotOffsets;
    for (const NoteTiming &note : result.notes) {
        gotTimings << note.timing;
        gotOffsets << int(note.offset.count());
    }
    QCOMPARE(gotTimings, timings);
    QCOMPARE(gotOffsets, offsets);
    QCOMPARE(result.notes[1].entry, 2);
    QList<int> gotStray;
    for (const WrongKey &key : result.strayKeys)
        gotStray << key.entry;
    QCOMPARE(gotStray, stray);
}

// Keys from another thread come out one by one in the order struck; a
// wait with none gives up at its deadline.
void TestPlayAlong::keysWaitInOrder()
{
    KeyInput input;
    // With no key waiting, next() returns an empty optional once the 5 ms have passed.
    QVERIFY(!input.next(Clock::now() + milliseconds(5)));
    std::thread striker([&input] {
        for (std::uint8_t pitch = 60; pitch < 70; ++pitch)
            input.press({pitch, Clock::now()});
    });
    for (std::uint8_t pitch = 60; pitch < 70; ++pitch) {
        // The long deadline only bounds a failure on a busy machine; a key that is there ends the
        // wait.
        const std::optional<PlayedKey> key = input.next(Clock::now() + std::chrono::seconds(20));
        QVERIFY(key);
        QCOMPARE(key->pitch, pitch);
    }
    // The thread uses input by reference, so it must have ended before input goes away.
    striker.join();
    input.press({72, Clock::now()});
    // A size of one also shows that next() removed the ten earlier keys.
    QCOMPARE(input.takeAll().size(), std::size_t(1));
    QVERIFY(input.takeAll().empty());
}

QTEST_GUILESS_MAIN(TestPlayAlong)
#include "test_playalong.moc"
