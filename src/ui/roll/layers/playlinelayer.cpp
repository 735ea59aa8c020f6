/*
 * Draws the playback line over the roll's full height, unless its tick falls left of the notes'
 * area.
 */
#include "ui/roll/layers/playlinelayer.h"

#include <QPainter>

void paintPlayLine(const RollPaintContext &context, double tick)
{
    const RollView &view = context.view;
    const double x = view.xOfTick(tick);
    if (x < view.notesLeft)
        return;
    context.painter.setPen(QPen(context.colours.playLine, 2));
    context.painter.drawLine(QPointF(x, 0), QPointF(x, view.size.height()));
}
