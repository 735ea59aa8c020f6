/*
 * Turns the moment a pitch was heard into an entry of the run and the ticks into it.
 * TempoPitchPlacement looks the moment up in a log of entry starts, which observe() must fill in
 * time order. WaitingPitchPlacement matches the pitch instead and remembers the note being held,
 * so its place() changes state and needs readings in the order heard.
 */
#include "ui/roll/pitchplacement.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Readings further apart than this belong to notes played apart: a note
// played again starts again from its bar's start.
constexpr auto kSameNoteGap = std::chrono::milliseconds(100);

} // namespace

void TempoPitchPlacement::start(std::vector<int> lengths)
{
    lengths_ = std::move(lengths);
    began_.clear();
}

void TempoPitchPlacement::observe(std::int32_t entry, Clock::time_point now)
{
    if (entry >= 0 && (began_.empty() || began_.back().first != std::size_t(entry)))
        began_.emplace_back(std::size_t(entry), now);
}

std::optional<PlayPosition> TempoPitchPlacement::place(Clock::time_point time, Clock::duration tick) const
{
    // Finds the last entry begun at or before the reading: with starts at 0 and 500 ms and a tick
    // of 10 ms, a reading from 470 ms lands 47 ticks into the first, even if it arrives after the
    // second began.
    const auto after = std::upper_bound(began_.begin(), began_.end(), time,
                                        [](Clock::time_point t, const auto &began) { return t < began.second; });
    if (after == began_.begin() || tick <= Clock::duration::zero())
        return std::nullopt;
    const auto &[entry, start] = *std::prev(after);
    const double ticksIn = std::chrono::duration<double>(time - start) / tick;
    if (entry >= lengths_.size() || ticksIn >= lengths_[entry])
        return std::nullopt;
    return PlayPosition{entry, ticksIn};
}

void WaitingPitchPlacement::start(std::vector<int> pitches, std::vector<int> lengths)
{
    pitches_ = std::move(pitches);
    lengths_ = std::move(lengths);
    held_.reset();
}

std::optional<std::size_t> WaitingPitchPlacement::entryPlayed(int note, std::int32_t awaited) const
{
    // The awaited entry is tried first, so it wins where both have the same pitch.
    for (const std::int32_t entry : {awaited, awaited - 1}) {
        if (entry >= 0 && std::size_t(entry) < pitches_.size() && pitches_[std::size_t(entry)] == note)
            return std::size_t(entry);
    }
    return std::nullopt;
}

std::optional<PlayPosition> WaitingPitchPlacement::place(Clock::time_point time, double pitch, std::int32_t awaited,
                                                         Clock::duration tick)
{
    const std::optional<std::size_t> entry = entryPlayed(int(std::lround(pitch)), awaited);
    if (!entry || tick <= Clock::duration::zero())
        return std::nullopt;
    if (!held_ || held_->entry != *entry || time - held_->last > kSameNoteGap)
        held_ = Held{*entry, time, time};
    // Renewed even by readings past the bar's end, so a note held longer than its bar does not
    // start again from the left.
    held_->last = time;
    const double ticksIn = std::chrono::duration<double>(time - held_->began) / tick;
    if (ticksIn >= lengths_[*entry])
        return std::nullopt;
    return PlayPosition{*entry, ticksIn};
}
