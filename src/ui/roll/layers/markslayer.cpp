/*
 * Draws a play-along's marks, each at the start tick of its line. A wrong key becomes a cross on
 * the row of the key struck, whether or not the line holds a note. The other kinds become coloured
 * text above the line's note and are skipped where the line sounds nothing.
 */
#include "ui/roll/layers/markslayer.h"

#include <QPainter>

void paintMarks(const RollPaintContext &context, const std::vector<RollPlayMark> &marks)
{
    using Kind = RollPlayMark::Kind;
    QPainter &painter = context.painter;
    const RollView &view = context.view;
    const ScoreTimeline &timeline = context.timeline;
    const RollColours &colours = context.colours;
    for (const RollPlayMark &mark : marks) {
        // Marks carry line numbers, which may lie past the end once lines are deleted.
        if (mark.line >= timeline.lineCount())
            continue;
        const double x = view.xOfTick(double(timeline.startTick(mark.line)));
        if (mark.kind == Kind::WrongKey) {
            // A cross where the wrong key's note would have begun.
            const QRectF box(x, view.yOfPitch(mark.value), view.rowHeight, view.rowHeight);
            painter.setPen(QPen(colours.wrongKey, 2));
            painter.drawLine(box.topLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomLeft());
            continue;
        }
        const ScoreTimeline::Line &read = timeline.line(mark.line);
        if (!read.sounds())
            continue;
        const QColor colour = mark.kind == Kind::OnTime ? colours.onTime
            : mark.kind == Kind::Early                  ? colours.early
            : mark.kind == Kind::Late                   ? colours.late
                                                        : colours.missed;
        // An offset of 12 reads "+12"; -8 brings its own sign and 0 gets none.
        const QString text = mark.kind == Kind::Missed ? QStringLiteral("—")
                                                       : QStringLiteral("%1%2").arg(mark.value > 0 ? "+" : "").arg(mark.value);
        painter.setPen(colour);
        // The box ends exactly at the bar's top, and the text sits on that edge.
        const QRectF above(x, view.yOfPitch(read.entry.g) - view.rowHeight - 2, 80, view.rowHeight + 2);
        painter.drawText(above, Qt::AlignLeft | Qt::AlignBottom, text);
    }
}
