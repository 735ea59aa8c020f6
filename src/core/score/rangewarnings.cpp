/*
 * Checks a note against the range of a score's instrument and words the result for the user. of()
 * picks the limit that was crossed and keeps it as a sounding pitch; message() later turns it into
 * the note the player reads. Both use the program held in RangeCheck, so a warning belongs with
 * the check that made it.
 */
#include "core/score/rangewarnings.h"

#include "core/score/instrumentnames.h"
#include "core/score/notenames.h"
#include "core/score/scoretext.h"
#include "core/score/transposition.h"

#include <QCoreApplication>

namespace {

class RangeWarningText
{
    Q_DECLARE_TR_FUNCTIONS(RangeWarnings)
};

} // namespace

std::optional<RangeWarning> RangeCheck::of(const TOnp &entry) const
{
    const auto range = rangeOf(program);
    if (!range || !sounds(entry))
        return std::nullopt;
    switch (fitInRange(*range, entry.g)) {
    case RangeFit::Inside:
        return std::nullopt;
    case RangeFit::Low:
        return RangeWarning{RangeFit::Low, range->comfortLow};
    case RangeFit::High:
        return RangeWarning{RangeFit::High, range->comfortHigh};
    case RangeFit::BelowLowest:
        return RangeWarning{RangeFit::BelowLowest, range->lowest};
    case RangeFit::AboveHighest:
        // Handled by the return after the switch, so every path returns without a default case
        // that would keep the compiler from noticing a new enumerator.
        break;
    }
    return RangeWarning{RangeFit::AboveHighest, range->highest};
}

QString RangeCheck::message(const RangeWarning &warning) const
{
    const QString instrument = instrumentName(program).trimmed();
    // A letter name needs a written pitch from 0 to 127. Beyond that the sounding number is shown:
    // with +14 a limit of 115, written 129, appears as 115.
    const int written = writtenPitch(warning.limit, semitones);
    // Letter names whatever the window shows: the same in the window and in
    // a terminal, and the flats that transposing players read.
    const QString limit = written >= 0 && written <= 127
        ? (semitones == 0 ? flatLetterName(written, MiddleC::C4)
                          : RangeWarningText::tr("記譜 %1").arg(flatLetterName(written, MiddleC::C4)))
        : QString::number(warning.limit);
    switch (warning.fit) {
    case RangeFit::Low:
        return RangeWarningText::tr("%1では低すぎます (%2 より下)").arg(instrument, limit);
    case RangeFit::High:
        return RangeWarningText::tr("%1では高すぎます (%2 より上)").arg(instrument, limit);
    case RangeFit::BelowLowest:
        return RangeWarningText::tr("%1では出せない音です (%2 より下)").arg(instrument, limit);
    case RangeFit::AboveHighest:
    case RangeFit::Inside:
        break;
    }
    return RangeWarningText::tr("%1では出せない音です (%2 より上)").arg(instrument, limit);
}
