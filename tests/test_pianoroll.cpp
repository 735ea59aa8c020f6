#include "ui/rollgeometry.h"

#include <QtTest>



Q_DECLARE_METATYPE(std::vector<RollBar>)
Q_DECLARE_METATYPE(std::optional<qsizetype>)

namespace {

ScoreTimeline timelineOf(const QStringList &lines)
{
    ScoreTimeline timeline;
    timeline.replace(0, 0, lines);
    return timeline;
}

// Ticks 3 px wide, rows 12 px high, 72 in the top row, notes from x = 44.
RollView smallView()
{
    RollView view;
    view.firstTick = 0;
    view.tickWidth = 3;
    view.topPitch = 72;
    view.rowHeight = 12;
    view.notesLeft = 44;
    view.size = QSizeF(400, 400);
    return view;
}

QRectF bar(double tick, int pitch, int length)
{
    return QRectF(44 + tick * 3, (72 - pitch) * 12, length * 3, 12);
}

QString describe(const std::vector<RollBar> &bars)
{
    QStringList parts;
    for (const RollBar &bar : bars) {
        const QRectF r = bar.rect;
        parts << QStringLiteral("line %1 (%2,%3 %4x%5)%6")
                     .arg(bar.line).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                     .arg(bar.readDifferently ? QStringLiteral(" warned") : QString());
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace

class TestPianoRoll : public QObject
{
    Q_OBJECT
private slots:
    void geometry_data();
    void geometry();
    void timelineFollowsEdits();
    void clickToLine_data();
    void clickToLine();
};

void TestPianoRoll::geometry_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<double>("firstTick");
    QTest::addColumn<std::vector<RollBar>>("bars");

    QTest::newRow("one note") << QStringList{"60,12"} << 0.0 << std::vector<RollBar>{{0, bar(0, 60, 12), false}};
    QTest::newRow("a rest is a gap") << QStringList{"60,12", "0,6", "62,3"} << 0.0
                                     << std::vector<RollBar>{{0, bar(0, 60, 12), false}, {2, bar(18, 62, 3), false}};
    QTest::newRow("comments and blanks take no time")
        << QStringList{"題", "60,6", "", "メモ", "64,6"} << 0.0
        << std::vector<RollBar>{{1, bar(0, 60, 6), false}, {4, bar(6, 64, 6), false}};
    QTest::newRow("a pitch that never sounds takes its time, undrawn")
        << QStringList{"200,12", "60,12"} << 0.0 << std::vector<RollBar>{{1, bar(12, 60, 12), false}};
    QTest::newRow("a length of 0 is not drawn") << QStringList{"60,0", "62,12"} << 0.0
                                                << std::vector<RollBar>{{1, bar(0, 62, 12), false}};
    QTest::newRow("read differently: where it plays, warned")
        << QStringList{"300,12", "６２,12", "64,12"} << 0.0
        << std::vector<RollBar>{{0, bar(0, 44, 12), true}, {2, bar(24, 64, 12), false}};
    QTest::newRow("hexadecimal") << QStringList{"$3C,12", "0x3E,6"} << 0.0
                                 << std::vector<RollBar>{{0, bar(0, 60, 12), false}, {1, bar(12, 62, 6), false}};
    QTest::newRow("a third piece skips the line") << QStringList{"60,12,0", "62,12"} << 0.0
                                                  << std::vector<RollBar>{{1, bar(0, 62, 12), false}};
    QTest::newRow("above the top row: not drawn") << QStringList{"80,12", "60,12"} << 0.0
                                                  << std::vector<RollBar>{{1, bar(12, 60, 12), false}};
    QTest::newRow("scrolled: a note ending at the left edge is out")
        << QStringList{"60,12", "62,12", "64,12"} << 24.0
        << std::vector<RollBar>{{2, QRectF(44, (72 - 64) * 12, 36, 12), false}};
    QTest::newRow("scrolled: a note across the left edge is in")
        << QStringList{"60,12", "62,12"} << 6.0
        << std::vector<RollBar>{{0, QRectF(44 - 18, 12 * 12, 36, 12), false}, {1, QRectF(44 + 18, 10 * 12, 36, 12), false}};
    // 356 px of notes at 3 px a tick: 118.67 ticks in view.
    QTest::newRow("past the right edge: not read") << QStringList{"60,119", "62,12"} << 0.0
                                                   << std::vector<RollBar>{{0, bar(0, 60, 119), false}};
    QTest::newRow("nothing") << QStringList{} << 0.0 << std::vector<RollBar>{};
}

void TestPianoRoll::geometry()
{
    QFETCH(QStringList, lines);
    QFETCH(double, firstTick);
    QFETCH(std::vector<RollBar>, bars);

    RollView view = smallView();
    view.firstTick = firstTick;
    QCOMPARE(describe(rollBars(timelineOf(lines), view)), describe(bars));
}

void TestPianoRoll::timelineFollowsEdits()
{
    ScoreTimeline timeline = timelineOf({"60,12", "題", "62,6", "64,3"});
    QCOMPARE(timeline.totalTicks(), 21);
    QCOMPARE(timeline.soundingRange(), std::optional(std::pair{60, 64}));
    // Line 1 becomes two notes: the later starts move.
    timeline.replace(1, 1, {"48,24", "0,12"});
    QCOMPARE(timeline.lineCount(), 5);
    QCOMPARE(timeline.startTick(3), 48);
    QCOMPARE(timeline.startTick(4), 54);
    QCOMPARE(timeline.totalTicks(), 57);
    QCOMPARE(timeline.soundingRange(), std::optional(std::pair{48, 64}));
    // The lowest and highest go: the range shrinks with them.
    timeline.replace(0, 2, {});
    timeline.replace(2, 1, {"200,3"});
    QCOMPARE(timeline.soundingRange(), std::optional(std::pair{62, 62}));
    QCOMPARE(timeline.totalTicks(), 12 + 6 + 3);
    timeline.replace(0, timeline.lineCount(), {"題"});
    QCOMPARE(timeline.soundingRange(), std::nullopt);
    QCOMPARE(timeline.totalTicks(), 0);
}

void TestPianoRoll::clickToLine_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<std::optional<qsizetype>>("line");

    const std::optional<qsizetype> none;
    QTest::newRow("inside the first note") << bar(0, 60, 12).center() << std::optional<qsizetype>(1);
    QTest::newRow("its left edge") << bar(0, 60, 12).topLeft() << std::optional<qsizetype>(1);
    QTest::newRow("its right edge belongs to the next tick") << bar(0, 60, 12).topRight() << none;
    QTest::newRow("the rest's gap") << bar(12, 60, 12).center() << none;
    QTest::newRow("the last note") << bar(24, 64, 6).center() << std::optional<qsizetype>(4);
    QTest::newRow("a row off the note") << bar(0, 61, 12).center() << none;
    QTest::newRow("after the score") << bar(40, 64, 6).center() << none;
    QTest::newRow("the row labels") << QPointF(10, bar(0, 60, 12).center().y()) << none;
}

void TestPianoRoll::clickToLine()
{
    QFETCH(QPointF, point);
    QFETCH(std::optional<qsizetype>, line);
    const ScoreTimeline timeline = timelineOf({"題", "60,12", "0,12", "", "64,6"});
    QCOMPARE(lineAt(timeline, smallView(), point), line);
}

QTEST_MAIN(TestPianoRoll)
#include "test_pianoroll.moc"
