/*
 * Maps between the score's timeline and the roll's pixels, in both directions. barOfLine() alone
 * shapes a note's rectangle, so the bars from rollBars() and the hits from lineAt() agree.
 * barLines() and beatTicks() yield only ticks in view. Nothing here keeps state, so a result holds
 * just for the view passed in.
 */
#include "ui/roll/rollgeometry.h"

#include "core/play/tickgrid.h"

#include <algorithm>
#include <cmath>

int RollView::pitchAtY(double y) const
{
    // Rounding down keeps rows above the top edge right too: at a row height of 10, y = -1 gives
    // topPitch + 1, where a plain cast would give topPitch.
    return topPitch - int(std::floor(y / rowHeight));
}

std::optional<QRectF> barOfLine(const ScoreTimeline &timeline, const RollView &view, qsizetype line)
{
    if (line < 0 || line >= timeline.lineCount() || !timeline.line(line).sounds())
        return std::nullopt;
    const TOnp entry = timeline.line(line).entry;
    const double left = view.xOfTick(double(timeline.startTick(line)));
    return QRectF(left, view.yOfPitch(entry.g), entry.n * view.tickWidth, view.rowHeight);
}

std::vector<RollBar> rollBars(const ScoreTimeline &timeline, const RollView &view)
{
    std::vector<RollBar> bars;
    const double lastTick = view.firstTick + view.visibleTicks();
    const QRectF area(view.notesLeft, 0, view.size.width() - view.notesLeft, view.size.height());
    // The walk stops at the first line that starts at or past the right edge, so it relies on
    // lines being in time order. Bars scrolled out above or below fall to the intersection test.
    for (qsizetype line = timeline.firstLineEndingAfter(view.firstTick);
         line < timeline.lineCount() && double(timeline.startTick(line)) < lastTick; ++line) {
        const auto rect = barOfLine(timeline, view, line);
        if (rect && rect->intersects(area))
            bars.push_back({line, *rect, timeline.line(line).readDifferently});
    }
    return bars;
}

std::optional<qsizetype> lineAt(const ScoreTimeline &timeline, const RollView &view, QPointF point)
{
    if (point.x() < view.notesLeft)
        return std::nullopt;
    // Only a line with a length ends after a tick: the one whose time it is.
    const qsizetype line = timeline.firstLineEndingAfter(view.tickAtX(point.x()));
    // A line outside the timeline or without a sound gives no rectangle; contains() then rules out
    // points at the line's time but on another row.
    const auto rect = barOfLine(timeline, view, line);
    if (rect && rect->contains(point))
        return line;
    return std::nullopt;
}

std::vector<BarLine> barLines(const Meters &meter, const RollView &view)
{
    std::vector<BarLine> lines;
    const double lastTick = view.firstTick + view.visibleTicks();
    // The first bar found may begin left of the view; the test below then skips its line.
    for (int bar = std::max(meter.firstBar(), meter.barOfTick(std::int64_t(std::ceil(view.firstTick))));
         double(meter.tickOfBar(bar)) <= lastTick; ++bar) {
        const std::int64_t tick = meter.tickOfBar(bar);
        if (double(tick) >= view.firstTick)
            lines.push_back({bar, tick, view.xOfTick(double(tick))});
    }
    return lines;
}

std::vector<std::int64_t> beatTicks(const Meters &meters, const RollView &view)
{
    const double lastTick = view.firstTick + view.visibleTicks();
    std::vector<std::int64_t> ticks;
    // Each stretch of one meter counts its beats from its own first full bar.
    const std::vector<Meters::Change> &changes = meters.changes();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const Meter &meter = changes[i].meter;
        const int beat = 4 * kTicksPerBeat / meter.beatUnit;
        const std::int64_t origin = i == 0 ? meter.tickOfBar(1) : changes[i].tick;
        // Ends one tick short of the next change, as that tick belongs to the stretch it opens.
        const double end = i + 1 < changes.size() ? std::min(lastTick, double(changes[i + 1].tick) - 1) : lastTick;
        // The first beat at or after the view's start, and not before the stretch's.
        const double from = std::max(view.firstTick, double(changes[i].tick));
        // Before bar 1 the difference is negative, so a pickup's beats count back from it: origin
        // 36, beat 24 and from 0 give -1.5, rounded up to -1, hence tick 12.
        std::int64_t tick = origin + std::int64_t(std::ceil((from - double(origin)) / beat)) * beat;
        for (; double(tick) <= end; tick += beat) {
            // Tick 0 starts the first bar, the pickup or bar 1.
            if (tick != 0 && (tick - origin) % meter.barTicks() != 0)
                ticks.push_back(tick);
        }
    }
    return ticks;
}

std::optional<int> barAtX(const Meters &meter, const RollView &view, double x)
{
    if (x < view.notesLeft)
        return std::nullopt;
    return meter.barOfTick(std::int64_t(std::floor(view.tickAtX(x))));
}
