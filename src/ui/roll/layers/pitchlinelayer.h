#pragma once

#include "ui/roll/layers/paintcontext.h"

#include <QPointF>

#include <optional>
#include <vector>

/// A reading of the pitch a player held, placed on the roll: over the note
/// of `line`, `ticksIn` ticks after its start (the note keeps its readings
/// when lines above it change).
struct PitchTracePoint {
    qsizetype line;
    double ticksIn;
    double pitch; ///< a note number with cents as a fraction
};

/// Where `point` is drawn: over its note's bar, sharp above the bar's
/// centre and flat below, the bar's half height standing for 50 cents;
/// further off it stays at the bar's edge. Nothing when the line holds no
/// note, or a note a semitone or more from the reading.
std::optional<QPointF> pitchLinePoint(const ScoreTimeline &timeline, const RollView &view,
                                      const PitchTracePoint &point);

/// The pitch heard as a thin line over the notes' bars, broken between notes
/// and where the readings pause.
void paintPitchLine(const RollPaintContext &context, const std::vector<PitchTracePoint> &trace);
