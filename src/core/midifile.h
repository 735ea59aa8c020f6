#pragma once

#include "core/runwords.h"

#include <QByteArray>

#include <cstdint>

/// Ticks to a quarter note in the files written here: the score's own unit.
constexpr int kMidiFileDivision = kTicksPerBeat;

/// A Standard MIDI File, format 0, of one run at `tempo`: the words at their
/// ticks, and as the tempo what the player's whole-millisecond tick makes of
/// it (120 is written as 492,000 µs a quarter note).
QByteArray midiFileOf(const RunWords &run, std::int32_t tempo);
