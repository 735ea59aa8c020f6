/*
 * Fills a bar for each note in view. The sounding colour takes precedence over the one for notes
 * read differently, while the caret's outline is added on top of whichever fill was chosen.
 */
#include "ui/roll/layers/noteslayer.h"

#include <QPainter>

void paintNotes(const RollPaintContext &context, const NoteHighlights &highlights)
{
    QPainter &painter = context.painter;
    const RollColours &colours = context.colours;
    for (const RollBar &bar : rollBars(context.timeline, context.view)) {
        // Skipped entirely, outline included, so the note does not appear twice during a drag.
        if (bar.line == highlights.hidden)
            continue;
        QColor fill = bar.readDifferently ? colours.noteReadDifferently : colours.note;
        if (bar.line == highlights.sounding)
            fill = colours.soundingNote;
        painter.fillRect(bar.rect.adjusted(0, 1, -1, -1), fill);
        if (bar.line == highlights.caret) {
            painter.setPen(QPen(colours.caretOutline, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(bar.rect.adjusted(1, 1, -1, -1));
        }
    }
}
