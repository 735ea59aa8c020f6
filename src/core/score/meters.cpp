/*
 * Keeps the meter changes in one list ordered by tick, seeded with an entry at tick 0, and
 * converts between ticks and bar numbers from the entry that covers the position. Changes have to
 * be added in ascending tick order, since each new entry's bar number is worked out from those
 * before it.
 */
#include "core/score/meters.h"

#include <algorithm>

Meters::Meters(const Meter &first)
    : changes_{{0, first, first.firstBar()}}
{
}

void Meters::change(std::int64_t tick, const Meter &meter)
{
    // A line before the first note is the score's own meter, pickup and all.
    if (changes_.size() == 1 && tick <= 0) {
        changes_.front() = {0, meter, meter.firstBar()};
        return;
    }
    Meter later = meter;
    later.pickup = 0;
    // Two lines before the same note: the later holds.
    if (tick <= changes_.back().tick) {
        changes_.back().meter = later;
        return;
    }
    // A bar cut short by the change still counts.
    const int bar = barOfTick(tick);
    // With an entry at tick 192 for bar 5 and bars of 48 ticks, a change at 240 falls on a bar
    // line and starts bar 6; one at 250 cuts bar 6 short and starts bar 7.
    changes_.push_back({tick, later, tickOfBar(bar) == tick ? bar : bar + 1});
}

const Meters::Change &Meters::changeAt(std::int64_t tick) const
{
    // The search skips the front entry, so std::prev always has one to return, even for a negative
    // tick.
    const auto after = std::upper_bound(changes_.begin() + 1, changes_.end(), tick,
                                        [](std::int64_t t, const Change &change) { return t < change.tick; });
    return *std::prev(after);
}

int Meters::barOfTick(std::int64_t tick) const
{
    const Change &change = changeAt(tick);
    // Only the front entry can have a pickup, so its Meter does the counting; later ones divide
    // evenly from their own tick.
    if (&change == &changes_.front())
        return change.meter.barOfTick(tick);
    return change.bar + int((tick - change.tick) / change.meter.barTicks());
}

std::int64_t Meters::tickOfBar(int bar) const
{
    const auto after = std::upper_bound(changes_.begin() + 1, changes_.end(), bar,
                                        [](int b, const Change &change) { return b < change.bar; });
    const Change &change = *std::prev(after);
    if (&change == &changes_.front())
        return change.meter.tickOfBar(bar);
    return change.tick + std::int64_t(bar - change.bar) * change.meter.barTicks();
}

bool Meters::operator==(const Meters &other) const
{
    return std::equal(changes_.begin(), changes_.end(), other.changes_.begin(), other.changes_.end(),
                      [](const Change &a, const Change &b) {
                          return a.tick == b.tick && a.meter == b.meter && a.bar == b.bar;
                      });
}
