#pragma once

#include "ui/roll/layers/paintcontext.h"

/// The line across the roll where the run is heard, at `tick`.
void paintPlayLine(const RollPaintContext &context, double tick);
