/*
 * Estimates where a run is heard between the moments its player publishes an entry, and tells when
 * a view must turn its page. start() lays the entries out as running totals, observe() ties a tick
 * to a time, and heard() reckons on from that anchor at the last tempo and speed. Ticks count on
 * through repeated passes, and heard() folds them back into one pass for a looped run.
 */
#include "ui/roll/rollfollow.h"

#include "core/play/UMidi.h"
#include "core/play/tickgrid.h"

#include <algorithm>
#include <cmath>

namespace {

// A page turns this far before the edge, so the line stays visible.
constexpr double kPageMargin = 0.05;

} // namespace

void PlayClock::start(std::vector<int> lengths, bool loop)
{
    // Lengths 48 and 24 give 0, 48, 72: one element more than there are entries, the last being
    // the length of the whole run.
    starts_.assign(1, 0);
    for (const int length : lengths)
        starts_.push_back(starts_.back() + length);
    loop_ = loop;
    started_ = false;
    lastEntry_ = -1;
    pass_ = 0;
    anchorTick_ = 0;
    end_ = 0;
}

double PlayClock::estimate(Clock::time_point at) const
{
    const double seconds = std::chrono::duration<double>(at - anchorTime_).count();
    const std::chrono::duration<double> tick = TickGrid::durationOf(1, std::max(1, tempo_), speed_);
    return anchorTick_ + seconds / tick.count();
}

void PlayClock::observe(std::int32_t entry, Clock::time_point now, std::int32_t tempo, std::int32_t speed)
{
    if (entry < 0 || std::size_t(entry) + 1 >= starts_.size())
        return;
    if (started_ && entry < lastEntry_)
        ++pass_;
    const double begin = double(pass_ * starts_.back() + starts_[std::size_t(entry)]);
    end_ = begin + double(starts_[std::size_t(entry) + 1] - starts_[std::size_t(entry)]);
    // Uses the old anchor time, tempo and speed, so it must precede their update. A clock behind
    // the player jumps to the entry's begin; one ahead is held at its end.
    anchorTick_ = started_ ? std::clamp(estimate(now), begin, end_) : begin;
    anchorTime_ = now;
    tempo_ = tempo;
    speed_ = speed;
    lastEntry_ = entry;
    started_ = true;
}

std::optional<PlayPosition> PlayClock::heard(Clock::time_point now, Clock::duration latency) const
{
    const std::int64_t total = starts_.back();
    if (!started_ || total <= 0)
        return std::nullopt;
    double tick = std::max(0.0, estimate(now - latency));
    // A player late for its next entry: what is heard waits at the end of this one.
    if (tick >= end_) {
        const auto entry = std::size_t(lastEntry_);
        return PlayPosition{entry, double(starts_[entry + 1] - starts_[entry])};
    }
    // With starts 0, 48, 72, tick 80 becomes 8, which lies in entry 0.
    if (loop_)
        tick = std::fmod(tick, double(total));
    // The entry that holds the tick; zero-length ones hold none.
    const auto next = std::upper_bound(starts_.begin() + 1, starts_.end(), tick,
                                       [](double t, std::int64_t start) { return t < double(start); });
    const std::size_t entry = std::min(std::size_t(next - starts_.begin()) - 1, starts_.size() - 2);
    return PlayPosition{entry, tick - double(starts_[entry])};
}

std::optional<double> pageStart(double playTick, double firstTick, double visibleTicks)
{
    // A view of 200 ticks from 0 turns its page at 190, and the next page starts at 180.
    if (playTick >= firstTick && playTick < firstTick + visibleTicks * (1 - kPageMargin))
        return std::nullopt;
    return std::max(0.0, playTick - visibleTicks * kPageMargin);
}
