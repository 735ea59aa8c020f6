#pragma once

#include "core/play/runscope.h"
#include "ui/roll/layers/paintcontext.h"

#include <optional>

/// A band behind the lines a run loops (or would loop, from the selection).
void paintLoopBand(const RollPaintContext &context, const std::optional<LineSpan> &lines);
