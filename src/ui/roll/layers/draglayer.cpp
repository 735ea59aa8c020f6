/*
 * Draws the bar a dragged note would get if dropped, placed by the preview's own pitch and length
 * rather than the timeline's, with both written beneath it.
 */
#include "ui/roll/layers/draglayer.h"

#include "core/score/notenames.h"
#include "core/score/transposition.h"

#include <QPainter>

void paintDragPreview(const RollPaintContext &context, const DragPreview &preview, const NoteNameSettings &names)
{
    QPainter &painter = context.painter;
    const RollView &view = context.view;
    const double left = view.xOfTick(double(context.timeline.startTick(preview.line)));
    const QRectF rect(left, view.yOfPitch(preview.pitch), preview.length * view.tickWidth, view.rowHeight);
    painter.fillRect(rect.adjusted(0, 1, -1, -1), context.colours.dragPreview);
    painter.setPen(context.colours.caretOutline);
    const QString label = QStringLiteral("%1 %2").arg(writtenName(preview.pitch, context.semitones, names.naming, names.middleC),
                                                      lengthName(preview.length));
    // The text is placed by its baseline, so the ascent is added to bring its top just under the
    // bar.
    painter.drawText(rect.bottomLeft() + QPointF(0, painter.fontMetrics().ascent() + 1), label);
}
