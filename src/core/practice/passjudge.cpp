#include "core/practice/passjudge.h"

#include <algorithm>

PassJudge::PassJudge(std::chrono::milliseconds window)
    : window_(window)
{
}

void PassJudge::noteStarted(const TimedNote &note)
{
    open_.back().notes.push_back(note);
}

void PassJudge::passEnded(Clock::time_point seam)
{
    open_.back().seam = seam;
    open_.emplace_back();
}

void PassJudge::keysStruck(const std::vector<PlayedKey> &keys)
{
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

std::vector<PassTiming> PassJudge::judgeReady(Clock::time_point now, std::chrono::nanoseconds reach)
{
    std::vector<PassTiming> judged;
    while (open_.size() > 1) {
        const Pass &oldest = open_.front();
        // Past this no key can play one of its notes; a key before it may
        // still play a note of the next pass starting up to `reach` later,
        // which must have started before the split is made.
        Clock::time_point last = *oldest.seam;
        if (!oldest.notes.empty())
            last = std::max(last, oldest.notes.back().start + reach);
        if (now < last + reach)
            break;
        judged.push_back(judgeOldest(reach, last));
    }
    return judged;
}

std::vector<PassTiming> PassJudge::judgeRest(std::chrono::nanoseconds reach)
{
    // A pass stopped before its first note was never played.
    if (open_.size() > 1 && open_.back().notes.empty())
        open_.pop_back();
    std::vector<PassTiming> judged;
    while (!open_.empty()) {
        const bool stopped = !open_.front().seam;
        judged.push_back(judgeOldest(reach, std::nullopt));
        judged.back().stopped = stopped;
    }
    open_.emplace_back();
    return judged;
}

PassTiming PassJudge::judgeOldest(std::chrono::nanoseconds reach, std::optional<Clock::time_point> until)
{
    const std::size_t own = open_.front().notes.size();
    // Matched against every note still open, so that a key goes to the pass
    // whose note it plays rather than to the first that could take it.
    std::vector<TimedNote> notes;
    for (const Pass &pass : open_)
        notes.insert(notes.end(), pass.notes.begin(), pass.notes.end());
    std::vector<PlayedKey> candidates;
    std::vector<PlayedKey> later;
    for (const PlayedKey &key : keys_)
        (!until || key.time <= *until ? candidates : later).push_back(key);
    const auto played = matchKeys(notes, candidates, reach);
    std::vector<PlayedKey> ownKeys;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const auto note = played[k] ? played[k] : nearestNote(notes, candidates[k].time);
        (!note || *note < own ? ownKeys : later).push_back(candidates[k]);
    }
    keys_ = std::move(later);
    PassTiming result;
    result.timing = judgeTiming(open_.front().notes, ownKeys, window_, reach);
    open_.pop_front();
    return result;
}
