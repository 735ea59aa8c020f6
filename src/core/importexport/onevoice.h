#pragma once

#include "core/play/UMidi.h"

#include <cstdint>
#include <optional>
#include <vector>

/// A note of an imported source, in the source's own time units.
struct SourceNote {
    std::int64_t start;
    std::int64_t end;
    std::uint8_t pitch;
};

/// The most one import makes: far beyond a real tune (some thousands of
/// lines, minutes long), and the score is cut there rather than built past it.
constexpr std::size_t kMostImportLines = 100'000;
constexpr std::int64_t kLongestImportTicks = 10 * 60 * 60 * kTicksPerBeat; ///< ten hours at 60 a minute

/// Which note of those sounding together the voice keeps.
enum class VoicePick { Highest, Lowest };

/// What making one voice of a source changed.
struct VoiceLosses {
    int chordNotesDropped = 0; ///< under a kept note, or starting with it
    int notesCut = 0;          ///< ended early at the next onset
    int notesTooShort = 0;     ///< shorter than a tick once on the grid
    int notesOutOfRange = 0;   ///< pitch 0, which a score cannot hold
    int longNotesSplit = 0;    ///< over 255 ticks, written as re-attacked lines
    int gapsClosed = 0;        ///< short gaps given to the note before
    double largestShiftQuarters = 0; ///< the largest move of a time onto the grid
    bool cut = false; ///< the score stops at kMostImportLines or kLongestImportTicks
};

/// The score's tick of a source time (never negative): round(time × 12 /
/// unitsPerQuarter), halves up. Each time is rounded on its own, so errors
/// never add up.
std::int64_t gridTick(std::int64_t time, std::int64_t unitsPerQuarter);

struct OneVoice {
    TaOnp score;
    VoiceLosses losses;
};

/// The notes as one voice on the score's grid, as they are played. Notes
/// starting less than a 64th apart start together, with the first of them,
/// as one chord; where notes start together the picked one wins. A note starting under a held
/// one cuts it when it is picked over it, or lies within 4 semitones of it
/// and ends after it (a legato line moving on by a step or two); otherwise,
/// an accompaniment, it is dropped. A gap shorter than a
/// sixteenth and than a quarter of the note before it (an articulation,
/// not a rest) is given to that note; other gaps become rests. The voice
/// ends where its last note ends, or with a rest up to `end` when given,
/// and at the latest at the first of kMostImportLines and kLongestImportTicks.
/// Without `end` (a played source) the last note's length goes to the grid
/// the other lengths keep, when it lies within an articulation gap of it.
OneVoice oneVoice(std::vector<SourceNote> notes, std::int64_t unitsPerQuarter, VoicePick pick,
                  std::optional<std::int64_t> end = std::nullopt);
