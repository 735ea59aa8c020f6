#pragma once

#include "core/score/scoresettings.h"

#include <cstdint>
#include <vector>

/// A score's bars across its time signature changes: the first meter (and
/// its pickup) from tick 0, and each later one from its tick on, where a new
/// bar starts; the bar before a change may be short. Bars keep counting.
class Meters
{
public:
    /// One meter all through: what a score without changes has.
    Meters(const Meter &first = {}); // NOLINT(google-explicit-constructor)

    /// From `tick` on, `meter` (its pickup aside, but at tick 0); at the
    /// tick of the change before, it takes that one's place.
    void change(std::int64_t tick, const Meter &meter);

    const Meter &first() const { return changes_.front().meter; }
    /// The meter the bar holding `tick` has.
    const Meter &at(std::int64_t tick) const { return changeAt(tick).meter; }
    /// As Meter's, across the changes.
    int firstBar() const { return first().firstBar(); }
    int barOfTick(std::int64_t tick) const;
    std::int64_t tickOfBar(int bar) const;
    /// Where a change starts a bar, with the tick it does.
    struct Change {
        std::int64_t tick = 0;
        Meter meter;
        int bar = 1; ///< the number of the bar it starts
    };
    const std::vector<Change> &changes() const { return changes_; }

    bool operator==(const Meters &other) const;

private:
    const Change &changeAt(std::int64_t tick) const;

    std::vector<Change> changes_;
};
