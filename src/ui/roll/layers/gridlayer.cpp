/*
 * Paints the backdrop of the roll from back to front: row shading first, then the beat lines, then
 * the bar lines.
 */
#include "ui/roll/layers/gridlayer.h"

#include "ui/roll/layers/rowlayer.h"

#include <QPainter>

void paintGrid(const RollPaintContext &context, const Meters &meter, const std::optional<InstrumentRange> &range)
{
    QPainter &painter = context.painter;
    const RollView &view = context.view;
    const RollColours &colours = context.colours;
    for (const int pitch : visiblePitches(view)) {
        const QRectF rowRect(view.notesLeft, view.yOfPitch(pitch), view.size.width(), view.rowHeight);
        // Shading follows the written pitch: with 2 semitones, sounding 59 is written 61, and 61 %
        // 12 = 1 is a black key.
        if (isBlackKey(pitch + context.semitones))
            painter.fillRect(rowRect, colours.blackKeyRow);
        // The range tints are translucent, so a black key's row still shows through them.
        if (range) {
            const RangeFit fit = fitInRange(*range, pitch);
            if (fit == RangeFit::BelowLowest || fit == RangeFit::AboveHighest)
                painter.fillRect(rowRect, colours.outsideRange);
            else if (fit != RangeFit::Inside)
                painter.fillRect(rowRect, colours.outsideEase);
        }
    }
    painter.setPen(colours.beatLine);
    for (const std::int64_t tick : beatTicks(meter, view)) {
        const double x = view.xOfTick(double(tick));
        painter.drawLine(QPointF(x, 0), QPointF(x, view.size.height()));
    }
    // Drawn after the beat lines, so that a bar line wins where the two coincide.
    painter.setPen(colours.barLine);
    for (const BarLine &line : barLines(meter, view))
        painter.drawLine(QPointF(line.x, 0), QPointF(line.x, view.size.height()));
}
