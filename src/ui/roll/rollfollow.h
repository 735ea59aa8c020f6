#pragma once

#include "core/play/tickgrid.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

/// Where in its score a run is heard.
struct PlayPosition {
    std::size_t entry;  ///< index in the run's entries
    double ticksIn;     ///< ticks into that entry
};

/// Follows a run from the entry its player publishes: between publications
/// the position moves on with the tempo, so a play line drawn from it moves
/// smoothly rather than a note at a time; it never runs past the entry
/// published last, and jumps forward when the player is ahead of it.
class PlayClock
{
public:
    using Clock = std::chrono::steady_clock;

    /// A run of entries of these lengths in ticks; `loop` when it repeats.
    void start(std::vector<int> lengths, bool loop);
    /// The player sounds `entry` (-1 before its first) at `now`, at `tempo`.
    void observe(std::int32_t entry, Clock::time_point now, std::int32_t tempo, std::int32_t speed = kNormalSpeed);
    /// What is heard at `now` from an output that sounds `latency` after a
    /// word is sent; nothing before the first entry.
    std::optional<PlayPosition> heard(Clock::time_point now, Clock::duration latency) const;

private:
    double estimate(Clock::time_point at) const;

    std::vector<std::int64_t> starts_{0}; // starts_[e]: the ticks of the entries before e
    bool loop_ = false;
    bool started_ = false;
    std::int32_t lastEntry_ = -1;
    std::int64_t pass_ = 0;
    double anchorTick_ = 0; // in ticks of the whole run, passes included
    Clock::time_point anchorTime_;
    double end_ = 0;        // the end of the entry published last
    std::int32_t tempo_ = 120;
    std::int32_t speed_ = kNormalSpeed;
};

/// The tick a view showing `visibleTicks` from `firstTick` should start at
/// to keep `playTick` in sight, turning a page when it nears the right edge
/// or lies outside; nothing while it is in sight.
std::optional<double> pageStart(double playTick, double firstTick, double visibleTicks);
