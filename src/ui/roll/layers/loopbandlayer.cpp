/*
 * Tints the roll's full height from the start of the span's first line to the start of the line
 * after its last, and draws nothing for a span that reaches past the score.
 */
#include "ui/roll/layers/loopbandlayer.h"

#include <QPainter>

void paintLoopBand(const RollPaintContext &context, const std::optional<LineSpan> &lines)
{
    const ScoreTimeline &timeline = context.timeline;
    if (!lines || lines->last >= timeline.lineCount())
        return;
    const RollView &view = context.view;
    const double from = view.xOfTick(double(timeline.startTick(lines->first)));
    const double to = view.xOfTick(double(timeline.startTick(lines->last + 1)));
    if (to > from)
        context.painter.fillRect(QRectF(from, 0, to - from, view.size.height()), context.colours.loopBand);
}
