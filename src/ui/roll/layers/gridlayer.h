#pragma once

#include "core/score/ranges.h"
#include "ui/roll/layers/paintcontext.h"

#include <optional>

/// The rows (black keys, the instrument's range shaded) and the beat and bar lines.
void paintGrid(const RollPaintContext &context, const Meters &meter, const std::optional<InstrumentRange> &range);
