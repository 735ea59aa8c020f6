#pragma once

#include "ui/roll/rollfollow.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

/// Where a play-along at the tempo puts the pitch readings of the notes
/// heard: by the moments its entries began, as the player published them.
/// Readings come a microphone's delay late, after the run has moved on, so
/// each is placed by the entry that sounded at its own moment.
class TempoPitchPlacement
{
public:
    using Clock = std::chrono::steady_clock;

    /// A run of entries of these lengths in ticks.
    void start(std::vector<int> lengths);
    /// The run is at `entry` at `now`; only a change is kept.
    void observe(std::int32_t entry, Clock::time_point now);
    /// The place of a reading heard at `time`, `tick` long a tick; nothing
    /// before the run or past its entry's end.
    std::optional<PlayPosition> place(Clock::time_point time, Clock::duration tick) const;

private:
    std::vector<int> lengths_;
    std::vector<std::pair<std::size_t, Clock::time_point>> began_;
};

/// Where a play-along that waits puts the pitch readings of the notes heard.
/// Its run keeps no time while it waits, so a reading goes on the bar of the
/// note it plays (the note awaited, or the one just played right, whose
/// sound goes on after the run has moved past it), from the bar's start at
/// the moment the note began, at the tempo, and none past the bar's end.
class WaitingPitchPlacement
{
public:
    using Clock = std::chrono::steady_clock;

    /// A run of entries with these pitches (0 for a rest) and lengths in ticks.
    void start(std::vector<int> pitches, std::vector<int> lengths);
    /// The place of a reading of `pitch` (a note number, cents as a fraction)
    /// heard at `time` while entry `awaited` is awaited, `tick` long a tick;
    /// nothing for a reading of a note not played there.
    std::optional<PlayPosition> place(Clock::time_point time, double pitch, std::int32_t awaited,
                                      Clock::duration tick);

private:
    std::optional<std::size_t> entryPlayed(int note, std::int32_t awaited) const;

    std::vector<int> pitches_;
    std::vector<int> lengths_;
    struct Held {
        std::size_t entry;
        Clock::time_point began;
        Clock::time_point last;
    };
    std::optional<Held> held_;
};
