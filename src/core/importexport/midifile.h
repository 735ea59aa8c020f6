#pragma once

#include "core/play/runwords.h"
#include "core/score/scoresettings.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

/// Ticks to a quarter note in the files written here: the score's own unit.
constexpr int kMidiFileDivision = kTicksPerBeat;

/// A Standard MIDI File, format 0, of one run at `tempo`: the words at their
/// ticks, and the tempo as the player keeps it, to the microsecond (120 is
/// written as 500,000 µs a quarter note, 130 as 461,538), and the time
/// signature when the score states one.
QByteArray midiFileOf(const RunWords &run, std::int32_t tempo, const std::optional<Meter> &meter = std::nullopt);
