#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

/// Ticks to a quarter note.
constexpr int kTicksPerBeat = 12;

/// A run's speed in percent of the tempo: 100 plays as written.
constexpr std::int32_t kNormalSpeed = 100;

/// `ticks` (0 or more) at `tempo` beats a minute, in units of which
/// `perSecond` make a second: ticks x 60 x perSecond / (12 x tempo), to the
/// nearest unit. Worked out from the whole ratio for every tick, so that no
/// rounding adds up however far into a run the tick lies.
std::int64_t ticksToUnits(std::int64_t ticks, std::int32_t tempo, std::int64_t perSecond);

/// From `tick` on, a run plays at `tempo`.
struct TempoAt {
    std::int64_t tick = 0;
    std::int32_t tempo = 0;

    bool operator==(const TempoAt &other) const { return tick == other.tick && tempo == other.tempo; }
};

/// A run's tempos in tick order, the first at tick 0.
using TempoMap = std::vector<TempoAt>;

/// ticksToUnits() across the changes of `map`: each stretch at its tempo,
/// rounded on its own, as the player's grid takes each change from the
/// time its tick fell at.
std::int64_t ticksToUnits(std::int64_t ticks, const TempoMap &map, std::int64_t perSecond);

/// The times of a run's ticks: tick k falls at anchor + (k - anchor tick) x
/// 60 / (12 x tempo x speed / 100) seconds, to the nanosecond.
class TickGrid
{
public:
    using Clock = std::chrono::steady_clock;

    /// `ticks` at `tempo` played at `speed` percent, to the nearest nanosecond.
    static std::chrono::nanoseconds durationOf(std::int64_t ticks, std::int32_t tempo,
                                               std::int32_t speed = kNormalSpeed);

    /// Tick 0 at `start`.
    TickGrid(Clock::time_point start, std::int32_t tempo, std::int32_t speed = kNormalSpeed);

    std::int32_t tempo() const { return tempo_; }
    std::int32_t speed() const { return speed_; }
    /// `ticks` at the tempo and speed in force.
    std::chrono::nanoseconds span(std::int64_t ticks) const { return durationOf(ticks, tempo_, speed_); }
    /// For ticks from the latest anchor on.
    Clock::time_point timeOf(std::int64_t tick) const;
    /// The ticks from `tick` on follow `tempo` at `speed`; `tick` keeps its time.
    void changeTempo(std::int64_t tick, std::int32_t tempo, std::int32_t speed = kNormalSpeed);
    /// The ticks from `tick` on follow from `time`.
    void moveTo(std::int64_t tick, Clock::time_point time);

private:
    Clock::time_point anchorTime_;
    std::int64_t anchorTick_ = 0;
    std::int32_t tempo_;
    std::int32_t speed_;
};
