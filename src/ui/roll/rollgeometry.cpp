#include "ui/roll/rollgeometry.h"

#include <cmath>

int RollView::pitchAtY(double y) const
{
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
    const auto rect = barOfLine(timeline, view, line);
    if (rect && rect->contains(point))
        return line;
    return std::nullopt;
}
