/*
 * Condenses a judged pass into the counts of a PassResult, one function for each play-along mode.
 * Both look up bars through barOf() and fill just the fields their mode yields; the rest, such as
 * the time, passage and speed, keep their defaults for the caller to set.
 */
#include "core/practice/passtally.h"

#include <set>

namespace {

// An entry outside the table gives 0, so its note still adds an element to `missedBars`.
int barOf(const std::vector<int> &barOfEntry, std::int32_t entry)
{
    return entry >= 0 && std::size_t(entry) < barOfEntry.size() ? barOfEntry[std::size_t(entry)] : 0;
}

} // namespace

PassResult tallyTiming(const TempoResult &timing, const std::vector<int> &barOfEntry)
{
    PassResult result;
    result.mode = PlayAlong::Tempo;
    result.notes = int(timing.notes.size());
    result.wrongKeys = int(timing.strayKeys.size());
    double offsets = 0;
    int played = 0;
    for (const NoteTiming &note : timing.notes) {
        switch (note.timing) {
        case Timing::OnTime:
            ++result.right;
            break;
        case Timing::Early:
            ++result.early;
            break;
        case Timing::Late:
            ++result.late;
            break;
        case Timing::Missed:
            ++result.missed;
            break;
        }
        if (note.timing != Timing::Missed) {
            offsets += double(note.offset.count());
            ++played;
        }
        if (note.timing != Timing::OnTime)
            result.missedBars.push_back(barOf(barOfEntry, note.entry));
    }
    // With every note missed the mean stays empty, not 0, which would read as perfect timing.
    if (played > 0)
        result.meanOffsetMs = offsets / played;
    return result;
}

PassResult tallyWaiting(const WaitTally &tally, bool stopped, const std::vector<int> &barOfEntry)
{
    PassResult result;
    result.mode = PlayAlong::Wait;
    result.stopped = stopped;
    result.notes = tally.notes + (stopped && tally.missedCurrent ? 1 : 0);
    result.right = tally.rightFirstTime;
    result.wrongKeys = int(tally.wrongKeys.size());
    // A note with several wrong keys before it was still one note not right.
    std::set<std::int32_t> notRight;
    // Wrong keys at entries 7, 3 and 7 count as three wrong keys but give two bars, entry 3's
    // first.
    for (const WrongKey &key : tally.wrongKeys)
        notRight.insert(key.entry);
    for (const std::int32_t entry : notRight)
        result.missedBars.push_back(barOf(barOfEntry, entry));
    return result;
}
