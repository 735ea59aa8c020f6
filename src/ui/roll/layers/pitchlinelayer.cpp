/*
 * Turns a trace of pitch readings into one path over the notes' bars. Each reading is placed by
 * pitchLinePoint, and paintPitchLine starts a new piece of the path wherever a reading has no
 * place, belongs to another line or comes too late.
 */
#include "ui/roll/layers/pitchlinelayer.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCentsPerHalfBar = 50;
// Readings come a few milliseconds apart: a gap of a tick is a pause.
constexpr double kMaxGapTicks = 1;

} // namespace

std::optional<QPointF> pitchLinePoint(const ScoreTimeline &timeline, const RollView &view,
                                      const PitchTracePoint &point)
{
    if (point.line < 0 || point.line >= timeline.lineCount())
        return std::nullopt;
    const ScoreTimeline::Line &read = timeline.line(point.line);
    // A reading of 60.25 over note 60 is 25 cents sharp; in a 12 pixel row that is 0.5 * (6 - 1) =
    // 2.5 pixels above the centre.
    const double cents = (point.pitch - read.entry.g) * 100;
    if (!read.sounds() || std::abs(cents) >= 100)
        return std::nullopt;
    const double half = view.rowHeight / 2;
    const double centre = view.yOfPitch(read.entry.g) + half;
    const double offset = std::clamp(cents / kCentsPerHalfBar, -1.0, 1.0) * (half - 1);
    return QPointF(view.xOfTick(double(timeline.startTick(point.line)) + point.ticksIn), centre - offset);
}

void paintPitchLine(const RollPaintContext &context, const std::vector<PitchTracePoint> &trace)
{
    QPainterPath path;
    const PitchTracePoint *previous = nullptr;
    for (const PitchTracePoint &point : trace) {
        const std::optional<QPointF> at = pitchLinePoint(context.timeline, context.view, point);
        if (!at) {
            // Forgetting the last point keeps the line from bridging a reading that was left out.
            previous = nullptr;
            continue;
        }
        // Readings 0.4 ticks apart on one line are joined; 1.5 apart they are not.
        const bool joined = previous && previous->line == point.line && point.ticksIn - previous->ticksIn <= kMaxGapTicks;
        if (joined)
            path.lineTo(*at);
        else
            path.moveTo(*at);
        previous = &point;
    }
    if (path.isEmpty())
        return;
    QPainter &painter = context.painter;
    // Saved and restored so that antialiasing and the pen do not leak into the layers painted
    // afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(context.colours.pitchLine, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}
