#pragma once

#include "core/play/UMidi.h"

#include <cstdint>
#include <vector>

/// A word of a run and the tick, counted from the start, where it is sent.
struct TickedWord {
    std::int64_t tick;
    std::uint32_t word;
};

/// What a run of a score sends, as the exports write it down.
struct RunWords {
    /// In sending order: the Program Change, each entry's words, and a Note
    /// stop for the last pitch at `endTick`; without the words the output
    /// drops (pitches 128 to 255).
    std::vector<TickedWord> words;
    /// One length after the start of the last entry.
    std::int64_t endTick = 0;
};

RunWords wordsOfRun(const TaOnp &score, std::uint8_t program);

/// The tempos of a run of `score` in ticks: `startTempo` at tick 0 unless
/// a mark on the first entry says otherwise, then each mark that changes
/// the tempo at its entry's tick.
TempoMap tempoMapOf(const TaOnp &score, std::int32_t startTempo, const TempoMarks &marks);

/// The marks of the tempo `changes` on the entries of `score`, where a run
/// can take them: a change within an entry waits for the next one, and of
/// two on one entry the later holds.
TempoMarks tempoMarksAt(const TaOnp &score, const TempoMap &changes);
