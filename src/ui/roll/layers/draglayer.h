#pragma once

#include "ui/roll/layers/paintcontext.h"
#include "ui/settings/notenamesettings.h"

/// Where a drag would put a note: its line, and the pitch and length it would get.
struct DragPreview {
    qsizetype line;
    int pitch;
    int length;
};

/// The note as the drag would leave it, named with its pitch and length.
void paintDragPreview(const RollPaintContext &context, const DragPreview &preview, const NoteNameSettings &names);
