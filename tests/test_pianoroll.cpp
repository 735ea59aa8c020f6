/*
 * Checks a piano roll that draws a text score and edits it. The first tests feed plain functions
 * and clocks with a timeline and a fixed view: score lines become start ticks, ticks and pitches
 * become rectangles, and points become lines again. The later ones use a PianoRoll on a text
 * editor, where typing has to reach the timeline and where clicks, drags and the ruler have to
 * come back as caret, edit or selection. init() builds the editor and roll afresh for each test
 * and each data row, and cleanup() destroys them.
 */
#include "core/score/noteedit.h"
#include "core/play/UMidi.h"
#include "ui/roll/pianoroll.h"
#include "ui/roll/rollruler.h"
#include "ui/roll/rollfollow.h"
#include "ui/roll/rollgeometry.h"
#include "ui/roll/layers/pitchlinelayer.h"
#include "ui/roll/pitchplacement.h"
#include "ui/settings/appsettings.h"

#include <QtTest>

#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QTextBlock>

#include <memory>
#include <numeric>

// Needed for the types to travel through QtTest's data columns and QFETCH.
Q_DECLARE_METATYPE(std::vector<RollBar>)
Q_DECLARE_METATYPE(std::optional<qsizetype>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Meter)
Q_DECLARE_METATYPE(std::vector<std::int64_t>)
Q_DECLARE_METATYPE(std::optional<QPointF>)

namespace {

using namespace std::chrono_literals;

// Fills an empty timeline through replace(first, removed, lines), the same call that later edits
// use, so a fresh reading and an edited one can be compared.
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

// The rectangle a note should have in smallView() with firstTick 0, computed apart from the view's
// own functions. For example bar(18, 62, 3) is x 44 + 54 = 98, y 10 x 12 = 120, 9 px wide.
QRectF bar(double tick, int pitch, int length)
{
    return QRectF(44 + tick * 3, (72 - pitch) * 12, length * 3, 12);
}

// Turns bars into text so that a failed comparison prints both lists. Numbers appear with six
// significant digits, so smaller differences don't count.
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

// A left-button event with the modifiers given, as a drag sends them.
void mouse(QWidget *target, QEvent::Type type, QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Qt reports a move with no causing button but with the left one still held, and a release
    // with the button named but no longer held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, target->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestPianoRoll : public QObject
{
    Q_OBJECT
private slots:
    // From here to the placement tests nothing touches the widgets, although init() still runs
    // before each row.
    void geometry_data();
    void geometry();
    void barsOfAMeter_data();
    void barsOfAMeter();
    void barUnderX();
    void timelineFollowsEdits();
    void clickToLine_data();
    void clickToLine();
    void pieceEdits_data();
    void pieceEdits();
    void playClock();
    void pageTurns_data();
    void pageTurns();
    void pitchLinePoints_data();
    void pitchLinePoints();
    void pitchLineDrawnOverItsBars();
    void waitingRunPlacesReadingsOnTheirNotes();
    void tempoRunPlacesReadingsWhenTheySounded();

    void init();
    void cleanup();
    void clickPutsCaret();
    void caretOutlinesItsNote();
    void drag_data();
    void drag();
    void dragFollowsItsLine();
    void selectionShowsAsBand();
    void rulerClicksSelectBars_data();
    void rulerClicksSelectBars();
    void heatBandShowsMissedBars();
    void typingUpdates();
    void meterFollowsTheTimeLine();
    void editsMatchAFreshReading();
    void handScrollPausesFollowing();
    void zoomKeptAndBounded();
    void ctrlWheelZooms_data();
    void ctrlWheelZooms();
    void shownWithEveryNoteInView();

private:
    void show(const QString &text);

    // Owns the editor and the roll through its layout, so the two pointers below are dangling
    // between cleanup() and the next init().
    std::unique_ptr<QWidget> window;
    QPlainTextEdit *text = nullptr;
    PianoRoll *roll = nullptr;
};

// The first number of an expected bar is its line in the score, counted from 0, and not its place
// among the notes.
void TestPianoRoll::geometry_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<double>("firstTick");
    QTest::addColumn<std::vector<RollBar>>("bars");

    QTest::newRow("one note") << QStringList{"60,12"} << 0.0 << std::vector<RollBar>{{0, bar(0, 60, 12), false}};
    QTest::newRow("a rest is a gap") << QStringList{"60,12", "0,6", "62,3"} << 0.0
                                     << std::vector<RollBar>{{0, bar(0, 60, 12), false}, {2, bar(18, 62, 3), false}};
    // Lines that are no notes still count as lines, so the notes are on 1 and 4, while the second
    // one starts at tick 6.
    QTest::newRow("comments and blanks take no time")
        << QStringList{"題", "60,6", "", "メモ", "64,6"} << 0.0
        << std::vector<RollBar>{{1, bar(0, 60, 6), false}, {4, bar(6, 64, 6), false}};
    // Pitch 200 draws nothing, yet its 12 ticks pass and the next note starts at 12.
    QTest::newRow("a pitch that never sounds takes its time, undrawn")
        << QStringList{"200,12", "60,12"} << 0.0 << std::vector<RollBar>{{1, bar(12, 60, 12), false}};
    QTest::newRow("a length of 0 is not drawn") << QStringList{"60,0", "62,12"} << 0.0
                                                << std::vector<RollBar>{{1, bar(0, 62, 12), false}};
    QTest::newRow("read differently: where it plays, warned")
        << QStringList{"300,12", "６２,12", "64,12"} << 0.0
        << std::vector<RollBar>{{0, bar(0, 44, 12), true}, {2, bar(24, 64, 12), false}};
    QTest::newRow("hexadecimal") << QStringList{"$3C,12", "0x3E,6"} << 0.0
                                 << std::vector<RollBar>{{0, bar(0, 60, 12), false}, {1, bar(12, 62, 6), false}};
    // Unlike a note that is merely undrawn, a skipped line takes no time: the next one starts at
    // tick 0.
    QTest::newRow("a third piece skips the line") << QStringList{"60,12,0", "62,12"} << 0.0
                                                  << std::vector<RollBar>{{1, bar(0, 62, 12), false}};
    QTest::newRow("above the top row: not drawn") << QStringList{"80,12", "60,12"} << 0.0
                                                  << std::vector<RollBar>{{1, bar(12, 60, 12), false}};
    // The second note ends exactly at tick 24, the left edge, and is left out; the third starts
    // there, at x 44.
    QTest::newRow("scrolled: a note ending at the left edge is out")
        << QStringList{"60,12", "62,12", "64,12"} << 24.0
        << std::vector<RollBar>{{2, QRectF(44, (72 - 64) * 12, 36, 12), false}};
    // With 6 ticks scrolled away the first bar starts 18 px left of the note area. It is returned
    // whole; clipping is not part of this function.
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

// A quarter is 12 ticks, so a bar is 48 in 4/4 and 36 in 3/4 and 6/8. Beats that fall on a bar
// line are left out of the beat list.
void TestPianoRoll::barsOfAMeter_data()
{
    QTest::addColumn<Meter>("meter");
    QTest::addColumn<double>("firstTick");
    QTest::addColumn<QString>("bars"); // bar@tick
    QTest::addColumn<std::vector<std::int64_t>>("beats");

    // 118.67 ticks in view.
    QTest::newRow("4/4 without a setting") << Meter{} << 0.0 << "1@0 2@48 3@96"
                                           << std::vector<std::int64_t>{12, 24, 36, 60, 72, 84, 108};
    // The pickup is bar 0 and bar 1 starts after it, at 12; bars of 36 ticks follow at 48 and 84.
    // The next, at 120, is beyond the 118.67 ticks in view.
    QTest::newRow("3/4 with a pickup of 12") << Meter{3, 4, 12} << 0.0 << "0@0 1@12 2@48 3@84"
                                             << std::vector<std::int64_t>{24, 36, 60, 72, 96, 108};
    // The view covers ticks 30 to 148.67. Bar 1 began before it and gets no line, but its beat at
    // 36 is drawn.
    QTest::newRow("3/4 pickup 12, scrolled") << Meter{3, 4, 12} << 30.0 << "2@48 3@84 4@120"
                                             << std::vector<std::int64_t>{36, 60, 72, 96, 108, 132, 144};
    QTest::newRow("6/8: beats of an eighth") << Meter{6, 8, 0} << 0.0 << "1@0 2@36 3@72 4@108"
                                             << std::vector<std::int64_t>{6, 12, 18, 24, 30, 42, 48, 54, 60, 66,
                                                                          78, 84, 90, 96, 102, 114};
    // Beats count from the start of their bar: bar 1 starts at 6, so its second beat is at 18. The
    // pickup of 6 ticks is too short for a beat of its own.
    QTest::newRow("pickup of a half beat") << Meter{2, 4, 6} << 0.0 << "0@0 1@6 2@30 3@54 4@78 5@102"
                                           << std::vector<std::int64_t>{18, 42, 66, 90, 114};
}

void TestPianoRoll::barsOfAMeter()
{
    QFETCH(Meter, meter);
    QFETCH(double, firstTick);
    QFETCH(QString, bars);
    QFETCH(std::vector<std::int64_t>, beats);

    RollView view = smallView();
    view.firstTick = firstTick;
    QStringList drawn;
    for (const BarLine &line : barLines(meter, view)) {
        drawn << QStringLiteral("%1@%2").arg(line.bar).arg(line.tick);
        QCOMPARE(line.x, view.xOfTick(double(line.tick)));
    }
    QCOMPARE(drawn.join(u' '), bars);
    QCOMPARE(beatTicks(meter, view), beats);
}

void TestPianoRoll::barUnderX()
{
    const RollView view = smallView();
    const Meter waltz{3, 4, 12};
    // The notes begin at x 44; the label column left of them belongs to no bar.
    QCOMPARE(barAtX(waltz, view, 43), std::nullopt);
    QCOMPARE(barAtX(waltz, view, view.xOfTick(0)), std::optional(0));
    // A bar holds its first tick and not its end: 11.9 is still the pickup, 12 is bar 1.
    QCOMPARE(barAtX(waltz, view, view.xOfTick(11.9)), std::optional(0));
    QCOMPARE(barAtX(waltz, view, view.xOfTick(12)), std::optional(1));
    QCOMPARE(barAtX(waltz, view, view.xOfTick(48)), std::optional(2));
    // Without a pickup there is no bar 0, and the score opens with bar 1.
    QCOMPARE(barAtX(Meter{}, view, view.xOfTick(0)), std::optional(1));
}

void TestPianoRoll::timelineFollowsEdits()
{
    ScoreTimeline timeline = timelineOf({"60,12", "題", "62,6", "64,3"});
    // 12 + 0 + 6 + 3; the comment line adds nothing.
    QCOMPARE(timeline.totalTicks(), 21);
    QCOMPARE(timeline.soundingRange(), std::optional(std::pair{60, 64}));
    // Line 1 becomes two notes: the later starts move.
    timeline.replace(1, 1, {"48,24", "0,12"});
    QCOMPARE(timeline.lineCount(), 5);
    // The two lines after the edit now start at 12 + 24 + 12 = 48 and at 54.
    QCOMPARE(timeline.startTick(3), 48);
    QCOMPARE(timeline.startTick(4), 54);
    QCOMPARE(timeline.totalTicks(), 57);
    QCOMPARE(timeline.soundingRange(), std::optional(std::pair{48, 64}));
    // The lowest and highest go: the range shrinks with them.
    timeline.replace(0, 2, {});
    // Left are a rest, 62 and 200. The 200 counts towards the total time but not towards the
    // sounding range.
    timeline.replace(2, 1, {"200,3"});
    QCOMPARE(timeline.soundingRange(), std::optional(std::pair{62, 62}));
    QCOMPARE(timeline.totalTicks(), 12 + 6 + 3);
    timeline.replace(0, timeline.lineCount(), {"題"});
    // A score without a sounding note has no range at all, which callers must tell apart from a
    // range of one pitch such as 62 to 62.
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
    // Level with the first note, but at x 10, left of the note area.
    QTest::newRow("the row labels") << QPointF(10, bar(0, 60, 12).center().y()) << none;
}

void TestPianoRoll::clickToLine()
{
    QFETCH(QPointF, point);
    QFETCH(std::optional<qsizetype>, line);
    const ScoreTimeline timeline = timelineOf({"題", "60,12", "0,12", "", "64,6"});
    QCOMPARE(lineAt(timeline, smallView(), point), line);
}

// Each edit replaces one piece of the line and must leave the other characters as typed. Both
// edits start from the original line, not from each other's result.
void TestPianoRoll::pieceEdits_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("length");
    QTest::addColumn<std::optional<QString>>("withNewPitch");
    QTest::addColumn<std::optional<QString>>("withNewLength");

    const auto text = [](const char *s) { return std::optional(QString::fromUtf8(s)); };
    QTest::newRow("plain") << "60,12" << 62 << 15 << text("62,12") << text("60,15");
    QTest::newRow("leading blanks kept") << " 60, 12" << 59 << 6 << text(" 59, 12") << text(" 60, 6");
    QTest::newRow("a trailing comma kept") << "60,12," << 61 << 3 << text("61,12,") << text("60,3,");
    // The piece keeps its notation and its width: 61 becomes $3D, and 15 becomes 0x0F with the
    // leading zero.
    QTest::newRow("hexadecimal kept") << "$3C,0x0C" << 61 << 15 << text("$3D,0x0C") << text("$3C,0x0F");
    // A rewritten piece comes out in plain digits, while the piece not edited keeps its full-width
    // ones.
    QTest::newRow("full width made readable") << "６４,１２" << 65 << 6 << text("65,１２") << text("６４,6");
    QTest::newRow("more digits") << "9,12" << 100 << 120 << text("100,12") << text("9,120");
    // A line that is no note gives no result, so a caller can't put a changed comment into the
    // score.
    QTest::newRow("not a note line") << "題" << 60 << 12 << std::optional<QString>() << std::optional<QString>();
}

void TestPianoRoll::pieceEdits()
{
    QFETCH(QString, line);
    QFETCH(int, pitch);
    QFETCH(int, length);
    QFETCH(std::optional<QString>, withNewPitch);
    QFETCH(std::optional<QString>, withNewLength);
    QCOMPARE(withPitch(line, pitch), withNewPitch);
    QCOMPARE(withLength(line, length), withNewLength);
}

void TestPianoRoll::playClock()
{
    // At 100 a tick is 50 ms; entries of 12, 0 and 6 ticks, then 12.
    const auto start = PlayClock::Clock::time_point(10s);
    const auto at = [start](int ms) { return start + std::chrono::milliseconds(ms); };
    // Formats the answer as entry+ticks. The latency is how long ago what is heard now was played.
    const auto heardAt = [](const PlayClock &clock, PlayClock::Clock::time_point when, PlayClock::Clock::duration
                                                                                          latency = 0ms) {
        const auto heard = clock.heard(when, latency);
        return heard ? QStringLiteral("%1+%2").arg(heard->entry).arg(heard->ticksIn) : QStringLiteral("none");
    };

    PlayClock clock;
    clock.start({12, 0, 6, 12}, false);
    QCOMPARE(heardAt(clock, at(0)), QStringLiteral("none"));
    // Entry -1 stands before the first note, so there is no position yet.
    clock.observe(-1, at(0), 100); // a count-in
    QCOMPARE(heardAt(clock, at(0)), QStringLiteral("none"));
    clock.observe(0, at(0), 100);
    // Between publications the position moves on smoothly...
    QCOMPARE(heardAt(clock, at(125)), QStringLiteral("0+2.5"));
    // 300 ms at 50 ms a tick.
    QCOMPARE(heardAt(clock, at(300)), QStringLiteral("0+6"));
    // ...heard one latency later...
    QCOMPARE(heardAt(clock, at(300), 100ms), QStringLiteral("0+4"));
    // ...and waits at the end of the entry for a player that is late.
    QCOMPARE(heardAt(clock, at(700)), QStringLiteral("0+12"));
    // Seeing the same entry again must not restart it: 20 ms later the position is still held at
    // 12.
    clock.observe(0, at(700), 100);
    QCOMPARE(heardAt(clock, at(720)), QStringLiteral("0+12"));
    // The next entry published: it goes on from where the wait began (the
    // player came within the 20 ms since); the empty entry is skipped.
    clock.observe(2, at(720), 100);
    // Entry 0 was last seen at 700, so entry 2 is dated from there: (770 - 700) / 50 = 1.4 ticks.
    QCOMPARE(heardAt(clock, at(770)), QStringLiteral("2+1.4"));
    // A tempo change takes effect from the publication that reports it: at 200 a tick is 25 ms.
    clock.observe(2, at(770), 200);
    // The 1.4 ticks reached at the old tempo are kept, and 50 ms at 25 ms a tick add 2.
    QCOMPARE(heardAt(clock, at(820)), QStringLiteral("2+3.4"));
    // A player ahead of the estimate: the position jumps to its entry.
    clock.observe(3, at(830), 200);
    // By the clock, entry 2 stood at only 1.4 + 60 / 25 = 3.8 of its 6 ticks, but the published
    // entry wins.
    QCOMPARE(heardAt(clock, at(830)), QStringLiteral("3+0"));
    // Never past the end of the last entry.
    QCOMPARE(heardAt(clock, at(5000)), QStringLiteral("3+12"));

    // A loop comes round to its first entry again.
    clock.start({6, 6}, true);
    clock.observe(0, at(0), 100);
    clock.observe(1, at(300), 100);
    QCOMPARE(heardAt(clock, at(500)), QStringLiteral("1+4"));
    // The entry number going back from 1 to 0 is read as the next pass. The end of the old pass
    // has to be kept, because the latency check below asks for a moment before it.
    clock.observe(0, at(600), 100);
    QCOMPARE(heardAt(clock, at(650)), QStringLiteral("0+1"));
    // Heard with latency, the end of the last pass still sounds.
    QCOMPARE(heardAt(clock, at(650), 100ms), QStringLiteral("1+5"));
}

void TestPianoRoll::pageTurns_data()
{
    QTest::addColumn<double>("playTick");
    QTest::addColumn<double>("firstTick");
    QTest::addColumn<std::optional<double>>("start");

    // 100 ticks in view; a page turns 5 ticks before the edge and leaves 5 behind.
    QTest::newRow("in sight") << 50.0 << 0.0 << std::optional<double>();
    QTest::newRow("at the left edge") << 200.0 << 200.0 << std::optional<double>();
    // 95 is the first tick in the last 5 of the view, and the new page starts 5 ticks before it,
    // at 90.
    QTest::newRow("nearing the right edge") << 95.0 << 0.0 << std::optional(90.0);
    QTest::newRow("beyond the view") << 400.0 << 0.0 << std::optional(395.0);
    // The same 5 ticks would give 2 - 5 = -3, so the start is held at 0.
    QTest::newRow("before the view (a loop came round)") << 2.0 << 300.0 << std::optional(0.0);
}

// An empty result means that the page stays; the view is 100 ticks wide in each row.
void TestPianoRoll::pageTurns()
{
    QFETCH(double, playTick);
    QFETCH(double, firstTick);
    QFETCH(std::optional<double>, start);
    QCOMPARE(pageStart(playTick, firstTick, 100), start);
}

void TestPianoRoll::pitchLinePoints_data()
{
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<std::optional<QPointF>>("point");

    // Line 0 is 60 at tick 0: its bar spans y 144-156, centre 150; half a
    // bar less the edge pixel is 50 cents.
    const auto at = [](double tick, double y) { return std::optional<QPointF>(QPointF(44 + tick * 3, y)); };
    QTest::newRow("in tune") << qsizetype(0) << 60.0 << at(0, 150);
    // Ten pixels make a semitone here, so 0.25 above 60 is 2.5 px up from 150.
    QTest::newRow("25 cents sharp") << qsizetype(0) << 60.25 << at(0, 147.5);
    QTest::newRow("50 cents flat") << qsizetype(0) << 59.5 << at(0, 155);
    // Readings 80 and 95 cents off are still shown, held 5 px from the centre; the row at 62, two
    // semitones off, draws nothing.
    QTest::newRow("80 cents sharp stays at the edge") << qsizetype(0) << 60.8 << at(0, 145);
    QTest::newRow("95 cents flat stays at the edge") << qsizetype(0) << 59.05 << at(0, 155);
    QTest::newRow("another note") << qsizetype(0) << 62.0 << std::optional<QPointF>();
    QTest::newRow("a rest") << qsizetype(1) << 60.0 << std::optional<QPointF>();
    QTest::newRow("second note, 10 cents flat") << qsizetype(2) << 63.9 << at(24, 102 + 1);
    // A trace can outlive the lines it was taken from, so a line number past the end must give no
    // point.
    QTest::newRow("a line gone") << qsizetype(9) << 60.0 << std::optional<QPointF>();
}

void TestPianoRoll::pitchLinePoints()
{
    QFETCH(qsizetype, line);
    QFETCH(double, pitch);
    QFETCH(std::optional<QPointF>, point);
    const ScoreTimeline timeline = timelineOf({QStringLiteral("60,12"), QStringLiteral("0,12"), QStringLiteral("64,12")});
    // The reading at the start of its line's note.
    const std::optional<QPointF> drawn = pitchLinePoint(timeline, smallView(), {line, 0, pitch});
    // Compared first, so that drawn is read below only when it holds a point.
    QCOMPARE(drawn.has_value(), point.has_value());
    if (point) {
        QCOMPARE(drawn->x(), point->x());
        QVERIFY2(std::abs(drawn->y() - point->y()) < 0.01, qPrintable(QString::number(drawn->y())));
    }
}

void TestPianoRoll::pitchLineDrawnOverItsBars()
{
    const ScoreTimeline timeline = timelineOf({QStringLiteral("60,12"), QStringLiteral("62,12")});
    const RollView view = smallView();
    // Ten ticks 25 cents sharp on the first note, a pause, then two ticks
    // into the second; a reading of another note between them draws nothing.
    std::vector<PitchTracePoint> trace;
    // A step of 0.125 is exact in binary, so the loop really reaches tick 10.
    for (double tick = 0; tick <= 10; tick += 0.125)
        trace.push_back({0, tick, 60.25});
    // Three semitones above its note 62, so this reading has no point.
    trace.push_back({1, 0, 65.0});
    for (double tick = 4; tick <= 6; tick += 0.125)
        trace.push_back({1, tick, 61.9});
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const RollColours colours;
    {
        // The painter lives in this inner scope so that it has finished with the image before
        // pixels are read.
        QPainter painter(&image);
        paintPitchLine({painter, view, timeline, colours}, trace);
    }
    // Whether the line passes within a pixel of `point`.
    const auto drawnNear = [&](QPointF point) {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor colour = image.pixelColor(int(point.x()) + dx, int(point.y()) + dy);
                // The image starts white, so a pixel well below white in all three channels, green
                // most of all, has been painted by the line.
                if (colour.red() < 0xe0 && colour.blue() < 0xe0 && colour.green() < 0x90)
                    return true;
            }
        }
        return false;
    };
    const auto pointOf = [&](qsizetype line, double tick, double pitch) {
        // Dereferenced without a test: pass only readings close enough to their note to have a
        // point.
        return *pitchLinePoint(timeline, view, {line, tick, pitch});
    };
    QVERIFY(drawnNear(pointOf(0, 5, 60.25)));
    QVERIFY(drawnNear(pointOf(1, 5, 61.9)));
    // Nothing between the notes, nor on the first bar's centre.
    QVERIFY(!drawnNear(pointOf(1, 2, 61.9)));
    // Looks at rows 150 to 152, clear of the line at y 147.5. A line drawn at the bar's centre
    // regardless of its cents would be found here.
    QVERIFY(!drawnNear(pointOf(0, 5, 60.0) + QPointF(0, 1)));
}

void TestPianoRoll::waitingRunPlacesReadingsOnTheirNotes()
{
    using Clock = WaitingPitchPlacement::Clock;
    WaitingPitchPlacement placement;
    // Pitches and lengths of the four entries. Entries 1 and 3 share pitch 62, so the awaited
    // entry has to decide between them.
    placement.start({60, 62, 0, 62}, {12, 12, 12, 12});
    const Clock::time_point t0{};
    const auto tick = std::chrono::duration_cast<Clock::duration>(10ms);
    // Times are milliseconds on the test's clock at 10 ms a tick, and awaited is the entry the run
    // is waiting for.
    const auto place = [&](std::chrono::milliseconds at, double pitch, std::int32_t awaited) {
        const auto position = placement.place(t0 + at, pitch, awaited, tick);
        return position ? QStringLiteral("%1@%2").arg(position->entry).arg(position->ticksIn) : QStringLiteral("none");
    };
    // The awaited note from its bar's start, at the tempo.
    QCOMPARE(place(1000ms, 60.1, 0), QStringLiteral("0@0"));
    // The first matching reading, at 1000 ms, set the start of the bar, so 50 ms later is tick 5.
    QCOMPARE(place(1050ms, 60.0, 0), QStringLiteral("0@5"));
    // Played right, it sounds on while the next is awaited: still its own bar.
    QCOMPARE(place(1080ms, 59.9, 1), QStringLiteral("0@8"));
    // Held longer than its bar, it is cut at the bar's end.
    QCOMPARE(place(1130ms, 60.0, 1), QStringLiteral("none"));
    // A wrong note is the wrong key's cross, not a line.
    QCOMPARE(place(1300ms, 64.0, 1), QStringLiteral("none"));
    // The first reading that fits the awaited 62 starts entry 1 at its tick 0, however long the
    // run has waited.
    QCOMPARE(place(1500ms, 62.0, 1), QStringLiteral("1@0"));
    // The same pitch played again later starts its own bar again.
    QCOMPARE(place(1560ms, 62.0, 3), QStringLiteral("3@0"));
    QCOMPARE(place(1600ms, 62.0, 3), QStringLiteral("3@4"));
    // Counted from 1560 this would be tick 44, far past the bar. After 400 ms without a reading
    // the awaited entry starts over instead.
    QCOMPARE(place(2000ms, 62.0, 3), QStringLiteral("3@0"));
}

void TestPianoRoll::tempoRunPlacesReadingsWhenTheySounded()
{
    using Clock = TempoPitchPlacement::Clock;
    TempoPitchPlacement placement;
    // The lengths in ticks; a reading is placed by time alone, with no pitch given.
    placement.start({12, 6, 12});
    const Clock::time_point t0{};
    const auto tick = std::chrono::duration_cast<Clock::duration>(10ms);
    // Entries published at 1000, 1120 and 1180 ms; the last seen again later
    // while the run listens on after its end.
    placement.observe(-1, t0 + 900ms);
    placement.observe(0, t0 + 1000ms);
    // An entry seen again keeps its first time: 1110 ms below still gives tick 11 counted from
    // 1000, not from 1050.
    placement.observe(0, t0 + 1050ms);
    placement.observe(1, t0 + 1120ms);
    placement.observe(2, t0 + 1180ms);
    // Neither does this move entry 2, whose 1290 ms below is 110 ms after 1180.
    placement.observe(2, t0 + 2000ms);
    const auto place = [&](std::chrono::milliseconds at) {
        const auto position = placement.place(t0 + at, tick);
        return position ? QStringLiteral("%1@%2").arg(position->entry).arg(position->ticksIn) : QStringLiteral("none");
    };
    // Readings handed over late still go where they sounded.
    QCOMPARE(place(1150ms), QStringLiteral("1@3"));
    // Before entry 0 was published nothing sounded, even though entry -1 had been observed.
    QCOMPARE(place(990ms), QStringLiteral("none"));
    QCOMPARE(place(1000ms), QStringLiteral("0@0"));
    QCOMPARE(place(1110ms), QStringLiteral("0@11"));
    // Entry 2 runs from 1180 for 12 ticks, so 1290 is inside it and 1300 is already its end.
    QCOMPARE(place(1290ms), QStringLiteral("2@11"));
    // Past the last note's end: nothing.
    QCOMPARE(place(1300ms), QStringLiteral("none"));
}

void TestPianoRoll::init()
{
    // Each test starts from the designed zoom.
    appSettings().remove(QStringLiteral("pianoRoll"));
    window = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(window.get());
    text = new QPlainTextEdit;
    // A roll takes the kept zoom as it is constructed, so the settings have to be cleared before
    // this line.
    roll = new PianoRoll(text);
    layout->addWidget(text);
    layout->addWidget(roll);
    window->resize(480, 500);
}

void TestPianoRoll::cleanup()
{
    // Deletes the editor and the roll with their window.
    window.reset();
}

void TestPianoRoll::show(const QString &score)
{
    // The text is set before the window is shown. Tests read the view's geometry after this call,
    // when the viewport has its real size.
    text->setPlainText(score);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestPianoRoll::clickPutsCaret()
{
    show(QStringLiteral("題\n60,12\n\n 64,12"));
    const QRectF rect = *barOfLine(roll->timeline(), roll->view(), 3);
    QTest::mouseClick(roll->viewport(), Qt::LeftButton, {}, rect.center().toPoint());
    QCOMPARE(text->textCursor().blockNumber(), 3);
    QCOMPARE(text->textCursor().positionInBlock(), 0);
    QVERIFY(!text->textCursor().hasSelection());
    // A click must move the caret without being taken for a drag that edits.
    QCOMPARE(text->toPlainText(), QStringLiteral("題\n60,12\n\n 64,12"));
}

void TestPianoRoll::caretOutlinesItsNote()
{
    // 200 bars of notes: the last is far out of view.
    QStringList lines;
    for (int i = 0; i < 800; ++i)
        lines << QStringLiteral("%1,12").arg(60 + i % 5);
    show(lines.join(u'\n'));
    QCOMPARE(roll->view().firstTick, 0.0);
    QTextCursor caret(text->document()->findBlockByNumber(790));
    text->setTextCursor(caret);
    // The view turned to the caret's note, which is outlined.
    const QRectF rect = *barOfLine(roll->timeline(), roll->view(), 790);
    // The rectangle is taken from the view after it has turned, so this checks that the scroll
    // brought the whole note into sight.
    QVERIFY2(QRectF(QPointF(), roll->viewport()->size()).contains(rect), qPrintable(QString::number(rect.x())));
    const QImage image = roll->viewport()->grab().toImage();
    // One pixel below the bar's top edge is where the outline runs; the next note is sampled at
    // the same place and must not have that colour.
    QCOMPARE(image.pixelColor(rect.center().toPoint().x(), int(rect.top()) + 1), QColor(0x1d, 0x2b, 0x3c));
    const QRectF other = *barOfLine(roll->timeline(), roll->view(), 791);
    QVERIFY(image.pixelColor(other.center().toPoint().x(), int(other.top()) + 1) != QColor(0x1d, 0x2b, 0x3c));
}

void TestPianoRoll::drag_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("edge");
    QTest::addColumn<QPointF>("move");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QString>("edited");

    // Rows 12 px high, ticks 3 px wide.
    QTest::newRow("up two semitones") << "60,12" << false << QPointF(0, -24) << false << "62,12";
    // 14 px is nearest to one row of 12, and the 5 px sideways don't matter away from the edge.
    QTest::newRow("down one, a little off the row") << "60,12" << false << QPointF(5, 14) << false << "59,12";
    QTest::newRow("other characters kept") << " $3C,12" << false << QPointF(0, -12) << false << " $3D,12";
    // The drag starts from the pitch that sounds, 44, and not from the 300 written, so one row up
    // gives 45.
    QTest::newRow("a warned note dragged plays as written") << "300,12" << false << QPointF(0, -12) << false
                                                            << "45,12";
    // 10 px are 3.3 ticks; the new length of 15.3 goes to 15 on a grid of 3 ticks.
    QTest::newRow("the edge: longer by the grid") << "60,12" << true << QPointF(10, 0) << false << "60,15";
    // 17 px are 5.7 ticks, leaving 6.3, which goes to 6.
    QTest::newRow("the edge: shorter by two steps") << "60,12" << true << QPointF(-17, 2) << false << "60,6";
    // Shift turns the grid off: 7 px are 2.3 ticks, so 12 becomes 14.
    QTest::newRow("the edge with Shift: by ticks") << "60,12" << true << QPointF(7, 0) << true << "60,14";
    QTest::newRow("the edge: never below one step") << "60,12" << true << QPointF(-100, 0) << false << "60,3";
    // The length itself snaps, not the change: 13 + 2 = 15 lies on the grid.
    QTest::newRow("off the grid: onto it") << "60,13" << true << QPointF(6, 0) << false << "60,15";
}

void TestPianoRoll::drag()
{
    QFETCH(QString, line);
    QFETCH(bool, edge);
    QFETCH(QPointF, move);
    QFETCH(bool, shift);
    QFETCH(QString, edited);

    const QString before = QStringLiteral("題\n") + line + QStringLiteral("\n0,12\n64,6");
    show(before);
    // Lines from the user's typing would join the drag's undo step otherwise.
    text->document()->clearUndoRedoStacks();
    const QRectF rect = *barOfLine(roll->timeline(), roll->view(), 1);
    // One pixel inside, because the right edge itself already belongs to the next tick.
    const QPointF from = edge ? QPointF(rect.right() - 1, rect.center().y()) : rect.center();
    const Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QWidget *viewport = roll->viewport();
    mouse(viewport, QEvent::MouseButtonPress, from, modifiers);
    // Two moves, so that the gesture passes through a value in between and the undo check below
    // means something.
    mouse(viewport, QEvent::MouseMove, from + move / 2, modifiers);
    mouse(viewport, QEvent::MouseMove, from + move, modifiers);
    mouse(viewport, QEvent::MouseButtonRelease, from + move, modifiers);

    QCOMPARE(text->document()->findBlockByNumber(1).text(), edited);
    QCOMPARE(text->blockCount(), 4);
    // One undo step takes the whole gesture back.
    text->undo();
    QCOMPARE(text->toPlainText(), before);
    // Nothing may be left to undo, so the moves were joined into one step.
    QVERIFY(!text->document()->isUndoAvailable());
}

// Lines that come or go above a note while it is dragged (a step entry from
// a MIDI keyboard) do not move the drag to another line.
void TestPianoRoll::dragFollowsItsLine()
{
    show(QStringLiteral("60,12\n62,12\n64,12"));
    const QRectF rect = *barOfLine(roll->timeline(), roll->view(), 1);
    QWidget *viewport = roll->viewport();
    mouse(viewport, QEvent::MouseButtonPress, rect.center());
    QTextCursor(text->document()).insertText(QStringLiteral("48,6\n"));
    mouse(viewport, QEvent::MouseMove, rect.center() + QPointF(0, -12));
    mouse(viewport, QEvent::MouseMove, rect.center() + QPointF(0, -24));
    mouse(viewport, QEvent::MouseButtonRelease, rect.center() + QPointF(0, -24));
    QCOMPARE(text->toPlainText(), QStringLiteral("48,6\n60,12\n64,12\n64,12"));

    // The line itself changed meanwhile: the drag leaves it alone.
    show(QStringLiteral("60,12\n62,12\n64,12"));
    // The score is the same as at the start, so the rectangle read there serves again.
    mouse(viewport, QEvent::MouseButtonPress, rect.center());
    QTextCursor line(text->document()->findBlockByNumber(1));
    line.movePosition(QTextCursor::EndOfBlock);
    // One blank at the end changes the line's text but not its note, and that is enough to end the
    // drag's claim on it.
    line.insertText(QStringLiteral(" "));
    mouse(viewport, QEvent::MouseMove, rect.center() + QPointF(0, -24));
    mouse(viewport, QEvent::MouseButtonRelease, rect.center() + QPointF(0, -24));
    QCOMPARE(text->toPlainText(), QStringLiteral("60,12\n62,12 \n64,12"));
}

void TestPianoRoll::selectionShowsAsBand()
{
    show(QStringLiteral("60,12\n題\n62,12\n64,12\n65,12"));
    // Lines 1 to 3 selected as Shift+Down leaves them: up to the start of line 4.
    QTextCursor selection(text->document()->findBlockByNumber(1));
    selection.setPosition(text->document()->findBlockByNumber(4).position(), QTextCursor::KeepAnchor);
    text->setTextCursor(selection);
    const auto background = [this](double tick) {
        // Row 61 holds no note: only the background and the band.
        const QImage image = roll->viewport()->grab().toImage();
        return image.pixelColor(int(roll->view().xOfTick(tick)), int(roll->view().yOfPitch(61)) + 6);
    };
    // Notes of 12 ticks each: the band should cover ticks 12 to 36, and the samples at 6, 18, 30
    // and 42 are the middles of the four notes.
    const QColor plain = background(6);
    QVERIFY(background(18) != plain);
    QVERIFY(background(30) != plain);
    QCOMPARE(background(42), plain);
    // A bare caret has no selection, and the band must go with it.
    text->setTextCursor(QTextCursor(text->document()));
    QCOMPARE(background(18), plain);
}

// Expected lines count from 0 and both ends are included.
void TestPianoRoll::rulerClicksSelectBars_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QStringList>("clicks"); // bar numbers, "+" for Shift
    QTest::addColumn<QString>("selected");   // first-last line, or "none"

    // Bar 1: lines 0-3, bar 2: lines 4-5, bar 3: line 6.
    const QString fourFour = QStringLiteral("60,12\n62,12\n64,12\n65,12\n67,24\n69,24\n71,48");
    QTest::newRow("4/4: a bar") << fourFour << QStringList{"2"} << "4-5";
    QTest::newRow("4/4: extended forward") << fourFour << QStringList{"1", "+3"} << "0-6";
    QTest::newRow("4/4: extended backward") << fourFour << QStringList{"3", "+1"} << "0-6";
    // Shift extends from the bar of the last plain click. After 2 and +3, the click +1 gives bars
    // 1 to 2 and drops bar 3.
    QTest::newRow("4/4: extended again from the same bar") << fourFour << QStringList{"2", "+3", "+1"} << "0-5";
    QTest::newRow("4/4: a second click clears") << fourFour << QStringList{"2", "2"} << "none";
    QTest::newRow("4/4: a click inside a range selects the bar alone")
        << fourFour << QStringList{"1", "+3", "2"} << "4-5";
    QTest::newRow("4/4: Shift without a bar before is a click") << fourFour << QStringList{"+2"} << "4-5";
    // The pickup (bar 0): line 1; bar 1: lines 2-3; bar 2: line 4; bar 3: line 5.
    const QString waltz = QStringLiteral("拍子 3/4 弱起 12\n60,12\n62,24\n64,12\n65,36\n67,12");
    QTest::newRow("3/4 with a pickup: the pickup") << waltz << QStringList{"0"} << "1-1";
    QTest::newRow("3/4 with a pickup: bar 1") << waltz << QStringList{"1"} << "2-3";
    QTest::newRow("3/4 with a pickup: pickup to bar 2") << waltz << QStringList{"0", "+2"} << "1-4";
    // The long note runs from tick 12 to 108 and bar 2 from 48 to 96, so no note begins in it.
    QTest::newRow("a bar inside a long note selects nothing")
        << QStringLiteral("60,12\n62,96\n64,12") << QStringList{"2"} << "none";
}

// The ruler selects the lines of the bars clicked, which a run from the
// selection loops and the roll shows as its band.
void TestPianoRoll::rulerClicksSelectBars()
{
    QFETCH(QString, score);
    QFETCH(QStringList, clicks);
    QFETCH(QString, selected);

    // Wide enough for bar 3 to be on the ruler without scrolling.
    window->resize(900, 500);
    show(score);
    auto *ruler = roll->findChild<RollRuler *>();
    QSignalSpy chosen(roll, &PianoRoll::barsSelected);
    for (const QString &click : clicks) {
        const bool shift = click.startsWith(u'+');
        const int bar = click.mid(shift ? 1 : 0).toInt();
        // A tick into the bar: where its number is drawn.
        const double x = roll->view().xOfTick(double(roll->meter().tickOfBar(bar) + 1));
        // A click outside the ruler would miss it and make the row fail for the wrong reason.
        QVERIFY(x < ruler->width());
        QTest::mouseClick(ruler, Qt::LeftButton, shift ? Qt::ShiftModifier : Qt::NoModifier,
                          QPoint(int(x) + 1, RollRuler::kHeight / 2));
    }
    const QTextCursor cursor = text->textCursor();
    const QTextDocument *document = text->document();
    // The block of the selection's end is the last line chosen, so the selection has to stop
    // inside that line and not at the start of the next.
    const QString found = cursor.hasSelection()
        ? QStringLiteral("%1-%2")
              .arg(document->findBlock(cursor.selectionStart()).blockNumber())
              .arg(document->findBlock(cursor.selectionEnd()).blockNumber())
        : QStringLiteral("none");
    QCOMPARE(found, selected);
    QCOMPARE(text->toPlainText(), score);
    // The signal stays out only when a single click selected nothing. In the row that clicks bar 2
    // twice the first click did select, so the spy is not empty although the result is none.
    QCOMPARE(chosen.isEmpty(), selected == QLatin1String("none") && clicks.size() == 1);
}

// The practice log's misses as a band along the ruler's foot: nothing over
// a bar never missed, deeper for a bar missed more, gone with the counts.
void TestPianoRoll::heatBandShowsMissedBars()
{
    window->resize(900, 500);
    // Without a time line a bar is 48 ticks, so line n is bar n + 1.
    show(QStringLiteral("60,48\n62,48\n64,48\n65,48\n67,48\n69,48\n71,48\n72,48"));
    auto *ruler = roll->ruler();
    const auto bandAt = [this, ruler](int bar) {
        // 24 ticks into the bar is its middle, away from the bar lines and the number.
        const double x = roll->view().xOfTick(double(roll->meter().tickOfBar(bar)) + 24);
        return ruler->grab().toImage().pixelColor(int(x), RollRuler::kHeight - 2);
    };
    const QColor plain = bandAt(1);
    // Pairs of a bar and how often it was missed: bar 2 once, bar 3 four times.
    ruler->setMissedBars({{2, 1}, {3, 4}});
    QCOMPARE(bandAt(1), plain);
    QCOMPARE(bandAt(4), plain);
    QVERIFY(bandAt(2) != plain);
    // Deeper means less green.
    QVERIFY(bandAt(3).green() < bandAt(2).green());
    // The bar missed most is fully opaque and a bar without misses fully transparent.
    QCOMPARE(ruler->heatOf(3).alpha(), 255);
    QCOMPARE(ruler->heatOf(1).alpha(), 0);
    // Scrolled so bar 3 starts left of the view, its heat still shows.
    const QColor deep = bandAt(3);
    const int intoBar3 = int(roll->meter().tickOfBar(3)) + 12;
    // The scroll bar counts in ticks: bar 3 starts at 96, so 108 puts its start 12 ticks left of
    // the view.
    roll->horizontalScrollBar()->setValue(intoBar3);
    QCOMPARE(roll->view().firstTick, double(intoBar3));
    QCOMPARE(ruler->grab().toImage().pixelColor(int(roll->view().notesLeft) + 2, RollRuler::kHeight - 2), deep);
    ruler->setMissedBars({});
    QCOMPARE(bandAt(3), plain);
}

void TestPianoRoll::typingUpdates()
{
    show(QStringLiteral("60,12\n62,12\n64,12"));
    QTextCursor cursor(text->document()->findBlockByNumber(1));
    cursor.insertText(QStringLiteral("0,24\n"));
    QCOMPARE(roll->timeline().lineCount(), 4);
    QCOMPARE(barOfLine(roll->timeline(), roll->view(), 3)->left(), roll->view().xOfTick(48));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n70,6\n"));
    // 12 + 24 + 12 + 12 + 6. The line break at the end leaves an empty last line that takes no
    // time.
    QCOMPARE(roll->timeline().totalTicks(), 66);
    QCOMPARE(roll->timeline().soundingRange(), std::optional(std::pair{60, 70}));
    // Edits while hidden are read again when shown.
    roll->hide();
    text->setPlainText(QStringLiteral("48,3"));
    roll->show();
    QCOMPARE(roll->timeline().totalTicks(), 3);
    // A paste over several lines, and an undo.
    text->setPlainText(QStringLiteral("60,12\n62,12\n64,12\n65,12"));
    QTextCursor selection(text->document()->findBlockByNumber(1));
    selection.setPosition(text->document()->findBlockByNumber(2).position() + 2, QTextCursor::KeepAnchor);
    selection.insertText(QStringLiteral("67,3\n69,3\n71"));
    QCOMPARE(roll->timeline().lineCount(), 5);
    QCOMPARE(roll->timeline().totalTicks(), 12 + 3 + 3 + 12 + 12);
    text->undo();
    // Undo brings the replaced lines back in one go, so the timeline has to shrink as well as
    // grow.
    QCOMPARE(roll->timeline().lineCount(), 4);
    QCOMPARE(roll->timeline().totalTicks(), 48);
}

// The time lines that read set the bars, edited or not: one above the
// notes from the start, one after notes from its tick on; the ruler sits
// above the notes and numbers them.
void TestPianoRoll::meterFollowsTheTimeLine()
{
    show(QStringLiteral("60,12\n62,12"));
    QCOMPARE(roll->meter(), Meters{});
    QTextCursor cursor(text->document());
    cursor.insertText(QStringLiteral("拍子 3/4 弱起 12\n"));
    QCOMPARE(roll->meter(), Meters(Meter{3, 4, 12}));
    // Bar 1 starts after the pickup.
    QCOMPARE(barAtX(roll->meter(), roll->view(), roll->view().xOfTick(12)), std::optional(1));
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\ntime 6/8"));
    // A change at tick 24, inside bar 1: bar 2 starts there.
    QCOMPARE(roll->meter().first(), (Meter{3, 4, 12}));
    QCOMPARE(roll->meter().at(24), (Meter{6, 8, 0}));
    // Without the change bar 2 would start at 12 + 36 = 48; the new meter cuts bar 1 short.
    QCOMPARE(roll->meter().tickOfBar(2), std::int64_t(24));
    QTextCursor first(text->document()->findBlockByNumber(0));
    first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    first.insertText(QStringLiteral("拍子 3/4 弱起 40")); // a whole bar: not used
    // A pickup of 40 is longer than the bar of 36, so the line is passed over and the score opens
    // in the default meter. The later change still stands.
    QCOMPARE(roll->meter().first(), Meter{});
    QCOMPARE(roll->meter().at(24), (Meter{6, 8, 0}));
    text->clear();
    QCOMPARE(roll->meter(), Meters{});

    auto *ruler = roll->findChild<RollRuler *>();
    QVERIFY(ruler);
    QCOMPARE(ruler->height(), RollRuler::kHeight);
    // QRect's bottom() is the last row inside, hence the + 1: the ruler ends where the viewport
    // begins, with no gap.
    QCOMPARE(ruler->geometry().bottom() + 1, roll->viewport()->geometry().top());
    QCOMPARE(ruler->width(), roll->viewport()->width());
}

// Random edits, line breaks and undos among them: the timeline kept line by
// line is always the one a fresh reading of the text gives.
void TestPianoRoll::editsMatchAFreshReading()
{
    show(QStringLiteral("60,12\n題\n62,6\n\n64,3"));
    // Fragments that make, split and spoil note lines, among them a full-width comma and a piece
    // with two line breaks.
    const QStringList pieces{"6", "0", ",", "\n", "12", "題", "\n48,24\n", "$3C", "，", " "};
    // A fixed seed repeats the same edits on each run, so a failure can be met again.
    QRandomGenerator random(7);
    for (int step = 0; step < 300; ++step) {
        QTextCursor cursor(text->document());
        // The count includes the document's closing paragraph mark, where no cursor can stand.
        const int length = text->document()->characterCount() - 1;
        cursor.setPosition(int(random.bounded(length + 1)));
        // Of ten values five insert, three delete up to 7 characters and two undo.
        const int kind = int(random.bounded(10u));
        if (kind < 5) {
            cursor.insertText(pieces.at(random.bounded(pieces.size())));
        } else if (kind < 8) {
            cursor.setPosition(std::min(length, cursor.position() + int(random.bounded(8u))), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        } else {
            text->undo();
        }
        QStringList lines;
        // Goes through the blocks one by one so that empty lines are kept, the last one included.
        for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
            lines << block.text();
        const ScoreTimeline fresh = timelineOf(lines);
        const ScoreTimeline &kept = roll->timeline();
        QCOMPARE(kept.lineCount(), fresh.lineCount());
        // Goes one past the last line, whose start tick is the end of the score.
        for (qsizetype line = 0; line <= fresh.lineCount(); ++line)
            QCOMPARE(kept.startTick(line), fresh.startTick(line));
        for (qsizetype line = 0; line < fresh.lineCount(); ++line) {
            QCOMPARE(kept.line(line).entry.g, fresh.line(line).entry.g);
            QCOMPARE(kept.line(line).readDifferently, fresh.line(line).readDifferently);
        }
        QCOMPARE(kept.soundingRange(), fresh.soundingRange());
    }
}

void TestPianoRoll::handScrollPausesFollowing()
{
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("60,12");
    show(lines.join(u'\n'));
    // A player that is not started: the roll only reads its position.
    TThMidi player(0, 120);
    player.onp = TaOnp(200, TOnp{60, 12});
    // Entry i of the player comes from line i of the text, which lets the roll find the note being
    // played.
    std::vector<qsizetype> entryLines(200);
    std::iota(entryLines.begin(), entryLines.end(), 0);
    roll->follow(&player, entryLines, false);
    QVERIFY(roll->isFollowing());
    // triggerAction() reports an action as a user's page step does, while setValue() would look
    // like the program's own scrolling.
    roll->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QVERIFY(!roll->isFollowing());
    // F6 twice: hidden and shown again, the roll follows once more.
    roll->hide();
    roll->show();
    QVERIFY(roll->isFollowing());
    // A plain wheel turn without Ctrl scrolls, and so pauses following as well.
    QWheelEvent wheel(QPointF(100, 50), roll->viewport()->mapToGlobal(QPointF(100, 50)), {}, QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(roll->viewport(), &wheel);
    QVERIFY(!roll->isFollowing());
    // The next run follows again.
    roll->follow(&player, entryLines, false);
    QVERIFY(roll->isFollowing());
    // The player is a local and goes away at the end of this test, while the roll lives on until
    // cleanup().
    roll->stopFollowing();
}

void TestPianoRoll::zoomKeptAndBounded()
{
    show(QStringLiteral("60,12\n72,12"));
    const RollView designed = roll->view();
    roll->zoomRows(1);
    roll->zoomTime(-2);
    // One step is a factor of 1.25, and a step back divides by it, so two back are 1.25 x 1.25.
    QCOMPARE(roll->view().rowHeight, designed.rowHeight * 1.25);
    QCOMPARE(roll->view().tickWidth, designed.tickWidth / 1.25 / 1.25);
    // The next roll, as at the next start, takes the zoom the user left.
    const PianoRoll next(text);
    QCOMPARE(next.view().rowHeight, designed.rowHeight * 1.25);
    QCOMPARE(next.view().tickWidth, designed.tickWidth / 1.25 / 1.25);

    // A hundred steps would go far past the limits and have to stop exactly on them.
    roll->zoomRows(100);
    roll->zoomTime(100);
    QCOMPARE(roll->view().rowHeight, PianoRoll::kMaxRowHeight);
    QCOMPARE(roll->view().tickWidth, PianoRoll::kMaxTickWidth);
    roll->zoomRows(-100);
    roll->zoomTime(-100);
    QCOMPARE(roll->view().rowHeight, PianoRoll::kMinRowHeight);
    QCOMPARE(roll->view().tickWidth, PianoRoll::kMinTickWidth);
}

void TestPianoRoll::ctrlWheelZooms_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("rows");  // factor on the row height
    QTest::addColumn<double>("ticks"); // factor on the tick width

    QTest::newRow("Ctrl, up") << int(Qt::ControlModifier) << 120 << 1.25 << 1.0;
    // A notch is 120, so -240 is two steps back: 1 / (1.25 x 1.25) = 1 / 1.5625.
    QTest::newRow("Ctrl, down two notches") << int(Qt::ControlModifier) << -240 << 1 / 1.5625 << 1.0;
    QTest::newRow("Ctrl+Shift, up") << int(Qt::ControlModifier | Qt::ShiftModifier) << 120 << 1.0 << 1.25;
    QTest::newRow("no modifier scrolls") << int(Qt::NoModifier) << -120 << 1.0 << 1.0;
}

void TestPianoRoll::ctrlWheelZooms()
{
    QFETCH(int, modifiers);
    QFETCH(int, delta);
    QFETCH(double, rows);
    QFETCH(double, ticks);

    show(QStringLiteral("60,12\n72,12"));
    const RollView before = roll->view();
    const QPointF at(100, 50);
    QWheelEvent wheel(at, roll->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(roll->viewport(), &wheel);
    // Each row checks both sizes, so Ctrl may not touch the time scale, nor Ctrl+Shift the rows.
    QCOMPARE(roll->view().rowHeight, before.rowHeight * rows);
    QCOMPARE(roll->view().tickWidth, before.tickWidth * ticks);
}

void TestPianoRoll::shownWithEveryNoteInView()
{
    // A tune's top note used to be out of view at the designed zoom.
    show(QStringLiteral("40,12\n90,12\n65,12"));
    const QRectF area(QPointF(), roll->viewport()->size());
    for (const qsizetype line : {0, 1, 2}) {
        const auto bar = barOfLine(roll->timeline(), roll->view(), line);
        // A note out of view may give no bar, so this comes before the bar is read.
        QVERIFY(bar);
        QVERIFY2(area.contains(*bar), qPrintable(QStringLiteral("line %1 out of view").arg(line)));
    }
    // Pitches 40 to 90 need 51 rows, which at 12 px is 612 px and more than the whole window, so
    // the rows had to shrink.
    QVERIFY(roll->view().rowHeight < 12);
    // Fitting never makes rows taller than the user's zoom.
    text->setPlainText(QStringLiteral("60,12"));
    roll->fitPitches();
    // One pitch would fit with far taller rows, but the height goes back to 12 and no further.
    QCOMPARE(roll->view().rowHeight, 12.0);
}

QTEST_MAIN(TestPianoRoll)
#include "test_pianoroll.moc"
