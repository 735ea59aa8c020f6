// Bars to loop: bar numbers to the lines whose entries begin in them.
#include "core/play/barloop.h"

#include <QtTest>

// Lets a Meter be stored in a test data column and fetched again by QFETCH.
Q_DECLARE_METATYPE(Meter)

namespace {

using Span = QPair<int, int>; // first and last line; (-1, -1) for none

ScoreTimeline timelineOf(const QStringList &lines)
{
    // Putting the lines in place of zero lines at position 0 of an empty timeline makes them the
    // whole score, so list indexes equal line numbers, counted from 0.
    ScoreTimeline timeline;
    timeline.replace(0, 0, lines);
    return timeline;
}

} // namespace

class TestBarLoop : public QObject
{
    Q_OBJECT
private slots:
    void bars_data();
    void bars();
    void barsAcrossChanges_data();
    void barsAcrossChanges();
    void range_data();
    void range();
};

void TestBarLoop::bars_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Meter>("meter");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<Span>("span");

    // Ticks 0, 12, 24, 36 | 48 (after a blank line), 72 | 96.
    const QStringList fourFour{"題", "60,12", "62,12", "64,12", "65,12", "", "67,24", "69,24", "71,48"};
    // The default meter is 4/4 with no pickup. A quarter is 12 ticks, so bars are 48 ticks long
    // and bar n starts at 48 * (n - 1).
    const Meter common;
    QTest::newRow("4/4 bar 1") << fourFour << common << 1 << 1 << Span(1, 4);
    QTest::newRow("4/4 bar 2 leaves the blank line before it") << fourFour << common << 2 << 2 << Span(6, 7);
    QTest::newRow("4/4 bars 2-3") << fourFour << common << 2 << 3 << Span(6, 8);
    QTest::newRow("4/4 bars past the end") << fourFour << common << 4 << 5 << Span(-1, -1);
    QTest::newRow("4/4 a range beyond the end keeps what there is") << fourFour << common << 1 << 9 << Span(1, 8);
    QTest::newRow("a long note belongs to the bar it begins in")
        << QStringList{"62,60", "64,12"} << common << 2 << 2 << Span(1, 1);
    // The second note starts at tick 120, in bar 3 (96 to 144), so no entry begins in bar 2 and
    // there is nothing to loop.
    QTest::newRow("a bar inside a long note has no line")
        << QStringList{"62,120", "64,12"} << common << 2 << 2 << Span(-1, -1);

    // A pickup of one beat, then bars of 36: ticks 0 | 12, 36 | 48 | 84, 96, 108.
    const QStringList threeFour{"60,12", "62,24", "64,12", "65,36", "67,12", "0,12", "69,12"};
    // Three quarters of 12 ticks make a bar of 36, after a pickup of 12. Bar 1 therefore starts at
    // tick 12, not at 0, and the pickup counts as bar 0.
    const Meter waltz{3, 4, 12};
    QTest::newRow("3/4 with a pickup: bar 1") << threeFour << waltz << 1 << 1 << Span(1, 2);
    QTest::newRow("3/4 with a pickup: bar 2") << threeFour << waltz << 2 << 2 << Span(3, 3);
    QTest::newRow("3/4 with a pickup: bar 3, a rest included") << threeFour << waltz << 3 << 3 << Span(4, 6);
    QTest::newRow("3/4 with a pickup: the pickup is bar 0") << threeFour << waltz << 0 << 1 << Span(0, 2);
    QTest::newRow("backwards") << threeFour << waltz << 3 << 2 << Span(-1, -1);
}

void TestBarLoop::bars()
{
    QFETCH(QStringList, lines);
    QFETCH(Meter, meter);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(Span, span);

    const std::optional<LineSpan> found = linesOfBars(timelineOf(lines), first, last, meter);
    // Both sides become a Span so that a missing result, written (-1, -1), is compared and printed
    // like a found one.
    QCOMPARE(found ? Span(int(found->first), int(found->last)) : Span(-1, -1), span);
}

void TestBarLoop::barsAcrossChanges_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<Span>("span");

    // 4/4: bar 1 at 0; 2/4 from 48: bars 2, 3, 4 at 48, 72, 96; 3/4 from 108
    // cuts bar 4 short: bars 5, 6 at 108, 144.
    const QStringList changes{"拍子 4/4", "60,48", "拍子 2/4", "62,12", "64,12", "65,24",
                              "67,12",   "拍子 3/4", "69,36", "71,36"};
    QTest::newRow("the first 2/4 bar") << changes << 2 << 2 << Span(3, 4);
    QTest::newRow("a later 2/4 bar") << changes << 3 << 3 << Span(5, 5);
    // In 2/4 this bar would run from 96 to 120, but the 3/4 line at 108 ends it after one note of
    // 12 ticks.
    QTest::newRow("the bar a change cuts short") << changes << 4 << 4 << Span(6, 6);
    QTest::newRow("the first 3/4 bar") << changes << 5 << 5 << Span(8, 8);
    QTest::newRow("across the change") << changes << 4 << 6 << Span(6, 9);

    // A pickup, then 2/4 from the start of bar 2: 0 | 12 | 48 | 72.
    const QStringList afterPickup{"拍子 3/4 弱起 12", "60,12", "62,36", "拍子 2/4", "64,24", "65,24"};
    QTest::newRow("pickup kept: bar 1") << afterPickup << 1 << 1 << Span(2, 2);
    QTest::newRow("a change on a bar line: bar 2") << afterPickup << 2 << 2 << Span(4, 4);
    QTest::newRow("a change on a bar line: bar 3") << afterPickup << 3 << 3 << Span(5, 5);
}

// A time line after notes starts a bar of its meter where it stands; bars
// keep their numbers across it.
void TestBarLoop::barsAcrossChanges()
{
    QFETCH(QStringList, lines);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(Span, span);

    const ScoreTimeline timeline = timelineOf(lines);
    const std::optional<LineSpan> found = linesOfBars(timeline, first, last, timeline.meters());
    QCOMPARE(found ? Span(int(found->first), int(found->last)) : Span(-1, -1), span);
    // Each bar starts where the one before it ends, through the changes.
    const Meters meters = timeline.meters();
    // Goes on to bar 7, past the last note of either score, so the last meter must also carry on
    // beyond the written lines.
    for (int bar = meters.firstBar(); bar < 8; ++bar)
        QCOMPARE(meters.barOfTick(meters.tickOfBar(bar)), bar);
}

void TestBarLoop::range_data()
{
    QTest::addColumn<QString>("text");
    // No accepted row contains a negative bar, so (-1, -1) cannot be mistaken for a parsed range.
    QTest::addColumn<Span>("bars"); // (-1, -1): refused

    QTest::newRow("range") << "5-8" << Span(5, 8);
    QTest::newRow("one bar, spaces round it") << " 5 " << Span(5, 5);
    QTest::newRow("full-width") << "５－８" << Span(5, 8);
    QTest::newRow("wave dash") << "5〜8" << Span(5, 8);
    QTest::newRow("spaces inside") << "5 - 8" << Span(5, 8);
    QTest::newRow("backwards") << "8-5" << Span(-1, -1);
    QTest::newRow("open end") << "5-" << Span(-1, -1);
    QTest::newRow("words") << "five" << Span(-1, -1);
    QTest::newRow("empty") << "" << Span(-1, -1);
    // The dash counts as a range mark with no first bar before it, not as a minus sign.
    QTest::newRow("negative") << "-3" << Span(-1, -1);
}

void TestBarLoop::range()
{
    QFETCH(QString, text);
    QFETCH(Span, bars);

    const auto parsed = parseBarRange(text);
    QCOMPARE(parsed ? Span(parsed->first, parsed->second) : Span(-1, -1), bars);
}

QTEST_GUILESS_MAIN(TestBarLoop)
#include "test_barloop.moc"
