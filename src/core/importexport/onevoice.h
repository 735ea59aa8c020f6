#pragma once

#include "core/play/UMidi.h"

#include <cstdint>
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

/// The notes as one voice on the score's grid. Where notes overlap, the
/// picked one of those starting together wins; a note starting under a
/// held note that is picked over it and ends within it is dropped, any
/// other onset cuts the held note. Gaps become rests, and a rest runs on to
/// `end` (the source's end) after the last note. The score ends at the
/// first of kMostImportLines and kLongestImportTicks.
OneVoice oneVoice(std::vector<SourceNote> notes, std::int64_t unitsPerQuarter, std::int64_t end, VoicePick pick);
