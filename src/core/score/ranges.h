#pragma once

#include <optional>

/// The sounding range of an instrument, in MIDI note numbers: the notes a
/// player reaches with ease, and the extremes beyond which it has none.
struct InstrumentRange {
    int lowest;      ///< the lowest note it has at all
    int comfortLow;  ///< the lowest note it plays with ease
    int comfortHigh; ///< the highest note it plays with ease
    int highest;     ///< the highest note it has at all
};

/// The range of General MIDI program `program`; none for the synthesizer
/// sounds, percussion and effects, which have no range of their own.
std::optional<InstrumentRange> rangeOf(int program);

/// Where a pitch falls in a range.
enum class RangeFit {
    Inside,
    Low,          ///< below the ease, yet playable
    High,         ///< above the ease, yet playable
    BelowLowest,  ///< below anything the instrument has
    AboveHighest, ///< above anything the instrument has
};

RangeFit fitInRange(const InstrumentRange &range, int pitch);
