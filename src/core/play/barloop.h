#pragma once

#include "core/play/runscope.h"
#include "core/play/tickgrid.h"
#include "core/score/scoretimeline.h"

#include <QString>

#include <optional>
#include <utility>

/// How a score counts its bars: the ticks of one, and those of a pickup
/// before bar 1 (none: the score starts with bar 1).
struct BarMeter {
    int ticksPerBar = 4 * kTicksPerBeat;
    int pickupTicks = 0;
};

/// The lines whose entries begin in bars `first` to `last` of `timeline`
/// (bar 0 is the pickup); none when no entry begins there.
std::optional<LineSpan> barLines(const ScoreTimeline &timeline, int first, int last, BarMeter meter);

/// Bar numbers as the user types them: "5-8", "5" or "5〜8", full-width
/// digits too; none for anything else or a range that runs backwards.
std::optional<std::pair<int, int>> parseBarRange(const QString &text);
