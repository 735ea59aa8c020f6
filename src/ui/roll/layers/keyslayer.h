#pragma once

#include "ui/roll/layers/paintcontext.h"
#include "ui/settings/notenamesettings.h"

/// The strip of key names left of the notes, drawn last so bars slide under it.
void paintKeys(const RollPaintContext &context, const NoteNameSettings &names);
