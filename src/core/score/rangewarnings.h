#pragma once

#include "core/play/UMidi.h"
#include "core/score/ranges.h"

#include <QString>

#include <optional>

/// A note outside the range of the instrument a score is played on.
struct RangeWarning {
    RangeFit fit; ///< never Inside
    int limit;    ///< the sounding note it lies beyond

    /// Beyond anything the instrument has: an error only the user can mend,
    /// knowing the octave meant.
    bool isError() const { return fit == RangeFit::BelowLowest || fit == RangeFit::AboveHighest; }
};

/// The instrument a score is checked against, and the transposition its
/// player reads in, for naming the limits as written.
struct RangeCheck {
    int program = -1; ///< a General MIDI program; -1 checks nothing
    int semitones = 0;

    /// The warning for an entry that sounds outside the program's range.
    std::optional<RangeWarning> of(const TOnp &entry) const;
    /// テナーサックスでは低すぎます (記譜 B♭3 より下). Translated.
    QString message(const RangeWarning &warning) const;

    bool operator==(const RangeCheck &other) const
    {
        return program == other.program && semitones == other.semitones;
    }
};
