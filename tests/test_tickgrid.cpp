// The tick grid against the exact time k x 60 / (12 x tempo) seconds.
#include "core/play/tickgrid.h"

#include <QtTest>

#include <cstdlib>

namespace {

using Clock = TickGrid::Clock;
using std::chrono::nanoseconds;

// Any moment will do as the start; an odd one shows a grid that forgets it.
const Clock::time_point kStart = Clock::time_point(nanoseconds(987'654'321'123));

// Twice the error of `at` against ticks x 5e9 / tempo ns, exactly, as
// integers: at most one (half a nanosecond) for the nearest nanosecond.
std::int64_t doubledError(nanoseconds at, std::int64_t ticks, std::int32_t tempo)
{
    // at x tempo - ticks x 5e9, in nanoseconds x tempo.
    const std::int64_t scaled = at.count() * tempo - ticks * 5'000'000'000;
    return std::llabs(2 * scaled) / tempo + (std::llabs(2 * scaled) % tempo != 0 ? 1 : 0);
}

} // namespace

class TestTickGrid : public QObject
{
    Q_OBJECT
private slots:
    void exactOverTenThousandTicks_data();
    void exactOverTenThousandTicks();
    void units_data();
    void units();
    void tempoChangeKeepsTheTickItTakesEffectAt();
    void moveGoesOnFromThere();
    void speed_data();
    void speed();
    void fullSpeedIsTheTempoAlone();
    void speedChangeKeepsTheTickItTakesEffectAt();
};

void TestTickGrid::exactOverTenThousandTicks_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<qint64>("tenThousandthTickNs"); // from the start

    QTest::newRow("60") << 60 << qint64(833'333'333'333);
    QTest::newRow("120") << 120 << qint64(416'666'666'667);
    QTest::newRow("130") << 130 << qint64(384'615'384'615);
    QTest::newRow("300") << 300 << qint64(166'666'666'667);
}

// Within half a nanosecond at every tick: a sum of rounded tick periods
// drifts by a fraction of a nanosecond a tick (at 130 by 4.6 µs over
// 10,000 ticks), whole milliseconds by 2 to 4 %.
void TestTickGrid::exactOverTenThousandTicks()
{
    QFETCH(int, tempo);
    QFETCH(qint64, tenThousandthTickNs);

    const TickGrid grid(kStart, tempo);
    QCOMPARE(grid.tempo(), tempo);
    QCOMPARE(grid.timeOf(0), kStart);
    std::int64_t worst = 0;
    for (std::int64_t tick = 0; tick <= 10'000; ++tick) {
        const std::int64_t error = doubledError(grid.timeOf(tick) - kStart, tick, tempo);
        QVERIFY2(error <= 1, qPrintable(QStringLiteral("tick %1 off by %2 ns").arg(tick).arg(error / 2.0)));
        worst = std::max(worst, error);
    }
    QVERIFY(worst <= 1); // under 0.01 ms by far
    QCOMPARE((grid.timeOf(10'000) - kStart).count(), tenThousandthTickNs);
    QCOMPARE(grid.timeOf(12 * tempo) - kStart, std::chrono::minutes(1)); // the tempo's beats in a minute
}

void TestTickGrid::units_data()
{
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<qint64>("perSecond");
    QTest::addColumn<qint64>("units");

    // A quarter note in microseconds, as a MIDI file's tempo.
    QTest::newRow("quarter at 120, µs") << qint64(12) << 120 << qint64(1'000'000) << qint64(500'000);
    QTest::newRow("quarter at 130, µs") << qint64(12) << 130 << qint64(1'000'000) << qint64(461'538);
    QTest::newRow("quarter at 60, µs") << qint64(12) << 60 << qint64(1'000'000) << qint64(1'000'000);
    QTest::newRow("quarter at 300, µs") << qint64(12) << 300 << qint64(1'000'000) << qint64(200'000);
    QTest::newRow("quarter at 70 rounds up, µs") << qint64(12) << 70 << qint64(1'000'000) << qint64(857'143);
    // Frames of a 48 kHz render.
    QTest::newRow("tick at 120, frames") << qint64(1) << 120 << qint64(48'000) << qint64(2'000);
    QTest::newRow("tick at 130, frames") << qint64(1) << 130 << qint64(48'000) << qint64(1'846);
    QTest::newRow("13 ticks at 130, frames") << qint64(13) << 130 << qint64(48'000) << qint64(24'000);
    QTest::newRow("5 ticks at 130 round up, frames") << qint64(5) << 130 << qint64(48'000) << qint64(9'231);
    QTest::newRow("no ticks") << qint64(0) << 130 << qint64(48'000) << qint64(0);
    // A loop left playing for a year at 300 takes ticks x 5e9 beyond 64 bits.
    QTest::newRow("a year at 300, ns") << qint64(1'892'160'000) << 300 << qint64(1'000'000'000)
                                       << qint64(31'536'000'000'000'000);
}

void TestTickGrid::units()
{
    QFETCH(qint64, ticks);
    QFETCH(int, tempo);
    QFETCH(qint64, perSecond);
    QFETCH(qint64, units);
    QCOMPARE(ticksToUnits(ticks, tempo, perSecond), units);
}

// A tempo written mid-run: the tick where it takes effect stays where the
// old tempo put it, and the ticks after it follow the new tempo exactly.
void TestTickGrid::tempoChangeKeepsTheTickItTakesEffectAt()
{
    TickGrid grid(kStart, 120);
    grid.changeTempo(7, 130);
    QCOMPARE(grid.tempo(), 130);
    const auto seventh = kStart + nanoseconds(291'666'667);
    QCOMPARE(grid.timeOf(7), seventh);
    QCOMPARE(grid.timeOf(7 + 10'000), seventh + nanoseconds(384'615'384'615));

    grid.changeTempo(19, 300);
    const auto nineteenth = seventh + nanoseconds(461'538'462);
    QCOMPARE(grid.timeOf(19), nineteenth);
    QCOMPARE(grid.timeOf(19 + 12), nineteenth + std::chrono::milliseconds(200));

    // The same tempo again changes nothing.
    grid.changeTempo(25, 300);
    QCOMPARE(grid.timeOf(19 + 12), nineteenth + std::chrono::milliseconds(200));
    QCOMPARE(grid.timeOf(19 + 10'000), nineteenth + nanoseconds(166'666'666'667));
}

// "More than a tick behind: go on from now": the grid starts again from the
// moment given, at the same tempo.
void TestTickGrid::moveGoesOnFromThere()
{
    TickGrid grid(kStart, 130);
    const auto late = kStart + std::chrono::seconds(3);
    grid.moveTo(40, late);
    QCOMPARE(grid.tempo(), 130);
    QCOMPARE(grid.timeOf(40), late);
    QCOMPARE(grid.timeOf(41), late + nanoseconds(38'461'538));
    QCOMPARE(grid.timeOf(40 + 10'000), late + nanoseconds(384'615'384'615));
}

void TestTickGrid::speed_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("speed");
    QTest::addColumn<qint64>("ticks");
    QTest::addColumn<qint64>("ns");

    QTest::newRow("120 at 50 %: a beat a second") << 120 << 50 << qint64(12) << qint64(1'000'000'000);
    QTest::newRow("120 at 150 %") << 120 << 150 << qint64(12) << qint64(333'333'333);
    QTest::newRow("130 at 55 %") << 130 << 55 << qint64(12) << qint64(839'160'839);
    QTest::newRow("300 at 150 % over 10,000 ticks") << 300 << 150 << qint64(10'000) << qint64(111'111'111'111);
    QTest::newRow("60 at 50 % over 10,000 ticks") << 60 << 50 << qint64(10'000) << qint64(1'666'666'666'667);
}

// The grid at a speed is the grid of tempo x speed / 100, exact even where
// that tempo is not a whole number.
void TestTickGrid::speed()
{
    QFETCH(int, tempo);
    QFETCH(int, speed);
    QFETCH(qint64, ticks);
    QFETCH(qint64, ns);

    QCOMPARE(TickGrid::durationOf(ticks, tempo, speed).count(), ns);
    const TickGrid grid(kStart, tempo, speed);
    QCOMPARE(grid.tempo(), tempo);
    QCOMPARE(grid.timeOf(ticks), kStart + nanoseconds(ns));
}

// At 100 % every tick falls where the tempo alone puts it, to the nanosecond.
void TestTickGrid::fullSpeedIsTheTempoAlone()
{
    for (int tempo = 60; tempo <= 300; ++tempo) {
        for (const qint64 ticks : {1, 5, 12, 13, 1'001, 123'457}) {
            const qint64 alone = ticksToUnits(ticks, tempo, std::nano::den);
            if (TickGrid::durationOf(ticks, tempo).count() != alone)
                QFAIL(qPrintable(QStringLiteral("tempo %1, %2 ticks").arg(tempo).arg(ticks)));
        }
    }
}

void TestTickGrid::speedChangeKeepsTheTickItTakesEffectAt()
{
    TickGrid grid(kStart, 120);
    grid.changeTempo(12, 120, 50);
    QCOMPARE(grid.speed(), 50);
    QCOMPARE(grid.timeOf(12), kStart + std::chrono::milliseconds(500));
    QCOMPARE(grid.timeOf(24), kStart + std::chrono::milliseconds(1500));
    grid.changeTempo(24, 120, 100);
    QCOMPARE(grid.timeOf(36), kStart + std::chrono::milliseconds(2000));
}

QTEST_GUILESS_MAIN(TestTickGrid)
#include "test_tickgrid.moc"
