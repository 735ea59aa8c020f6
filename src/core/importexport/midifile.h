#pragma once

#include "core/play/runwords.h"
#include "core/score/meters.h"

#include <QByteArray>

#include <cstdint>
#include <optional>

/// Ticks to a quarter note in the files written here: the score's own unit.
constexpr int kMidiFileDivision = kTicksPerBeat;

/// A Standard MIDI File, format 0, of one run at `tempos`: the words at their
/// ticks, a Set Tempo event at each tempo's tick, as the player keeps it, to
/// the microsecond (120 is written as 500,000 µs a quarter note, 130 as
/// 461,538), and when the score states one the time signature, at the start
/// and at each change.
QByteArray midiFileOf(const RunWords &run, const TempoMap &tempos, const std::optional<Meters> &meters = std::nullopt);
inline QByteArray midiFileOf(const RunWords &run, std::int32_t tempo, const std::optional<Meters> &meters = std::nullopt)
{
    return midiFileOf(run, TempoMap{{0, tempo}}, meters);
}
