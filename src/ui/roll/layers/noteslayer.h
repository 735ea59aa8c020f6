#pragma once

#include "ui/roll/layers/paintcontext.h"

/// Which bars the notes layer draws apart from the rest.
struct NoteHighlights {
    qsizetype sounding = -1; ///< the line the run sounds
    qsizetype caret = -1;    ///< the line the text's caret is on: outlined
    qsizetype hidden = -1;   ///< the line a drag moves: its preview stands in for it
};

/// A bar for each note in view.
void paintNotes(const RollPaintContext &context, const NoteHighlights &highlights);
