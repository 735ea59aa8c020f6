#include "core/play/tickgrid.h"

#include <algorithm>

std::int64_t ticksToUnits(std::int64_t ticks, std::int32_t tempo, std::int64_t perSecond)
{
    // units = ticks x unitsPerTick / tempo with unitsPerTick = 60 x perSecond / 12;
    // split at whole multiples of the tempo, so the product stays in range
    // for any tick of a run.
    const std::int64_t unitsPerTick = perSecond * 60 / kTicksPerBeat;
    const std::int64_t whole = ticks / tempo;
    const std::int64_t rest = ticks % tempo;
    return whole * unitsPerTick + (rest * unitsPerTick + tempo / 2) / tempo;
}

std::int64_t ticksToUnits(std::int64_t ticks, const TempoMap &map, std::int64_t perSecond)
{
    std::int64_t units = 0;
    for (std::size_t i = 0; i < map.size() && map[i].tick < ticks; ++i) {
        const std::int64_t end = i + 1 < map.size() ? std::min(ticks, map[i + 1].tick) : ticks;
        units += ticksToUnits(end - map[i].tick, map[i].tempo, perSecond);
    }
    return units;
}

std::chrono::nanoseconds TickGrid::durationOf(std::int64_t ticks, std::int32_t tempo, std::int32_t speed)
{
    // Hundredths of a beat a minute against hundredths of a nanosecond: the
    // same ratio, and at 100 % the same rounding, as the tempo alone.
    return std::chrono::nanoseconds(ticksToUnits(ticks, tempo * speed, std::int64_t(std::nano::den) * kNormalSpeed));
}

TickGrid::TickGrid(Clock::time_point start, std::int32_t tempo, std::int32_t speed)
    : anchorTime_(start), tempo_(tempo), speed_(speed)
{
}

TickGrid::Clock::time_point TickGrid::timeOf(std::int64_t tick) const
{
    return anchorTime_ + span(tick - anchorTick_);
}

void TickGrid::changeTempo(std::int64_t tick, std::int32_t tempo, std::int32_t speed)
{
    if (tempo == tempo_ && speed == speed_)
        return;
    moveTo(tick, timeOf(tick));
    tempo_ = tempo;
    speed_ = speed;
}

void TickGrid::moveTo(std::int64_t tick, Clock::time_point time)
{
    anchorTick_ = tick;
    anchorTime_ = time;
}
