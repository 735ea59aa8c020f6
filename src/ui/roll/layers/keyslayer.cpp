/*
 * Paints the key strip at the left edge: an opaque ground that hides the bars beneath, then each
 * row's shade and name, then the border to the notes.
 */
#include "ui/roll/layers/keyslayer.h"

#include "core/score/transposition.h"
#include "ui/roll/layers/rowlayer.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr double kMinLabelHeight = 9; // the shortest row that gets its own name

} // namespace

void paintKeys(const RollPaintContext &context, const NoteNameSettings &names)
{
    QPainter &painter = context.painter;
    const RollView &view = context.view;
    painter.fillRect(QRectF(0, 0, view.notesLeft, view.size.height()), context.colours.keyStrip);
    QFont font = painter.font();
    // Rows zoomed too short for a name of their own get a name each octave.
    const bool everyRow = view.rowHeight >= kMinLabelHeight;
    // A row of 14 pixels gets a 12 pixel font, and one of 5 still gets 9 - 2 = 7.
    font.setPixelSize(int(std::max(view.rowHeight, kMinLabelHeight)) - 2);
    painter.setFont(font);
    for (const int pitch : visiblePitches(view)) {
        const QRectF rect(0, view.yOfPitch(pitch), view.notesLeft - 3, view.rowHeight);
        if (isBlackKey(pitch + context.semitones))
            painter.fillRect(rect, context.colours.blackKeyRow.darker(110));
        // The octave is counted in written pitch, so with 2 semitones it is sounding 58 that gets
        // the name.
        if (!everyRow && (pitch + context.semitones) % 12 != 0)
            continue;
        painter.setPen(context.colours.keyLabel);
        // Growing the box equally up and down keeps the name centred without clipping it to a
        // short row.
        painter.drawText(rect.adjusted(0, -kMinLabelHeight, 0, kMinLabelHeight), Qt::AlignRight | Qt::AlignVCenter,
                         writtenName(pitch, context.semitones, names.naming, names.middleC));
    }
    painter.setPen(context.colours.barLine);
    painter.drawLine(QPointF(view.notesLeft - 1, 0), QPointF(view.notesLeft - 1, view.size.height()));
}
