#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// One channel message of a Standard MIDI File, at its tick.
struct MidiFileEvent {
    int tick;
    std::uint32_t word; // packed as for MidiOutput::shortMsg
};

/// Writes a format 0 Standard MIDI File with one tempo; just enough for a
/// file player to play the benchmark's notes. False when it cannot be written.
bool writeMidiFile(const std::string &path, const std::vector<MidiFileEvent> &events, int ticksPerQuarter,
                   int microsecondsPerQuarter);
