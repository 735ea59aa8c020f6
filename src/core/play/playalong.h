#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

/// How a run meets the keys the user plays.
enum class PlayAlong {
    Off,   ///< a plain run: the melody plays
    Wait,  ///< each note waits for its key; rests pass at the tempo
    Tempo, ///< the run keeps the tempo and each key is timed against its note
};

/// A key the user played, with the moment it was struck.
struct PlayedKey {
    std::uint8_t pitch;
    std::chrono::steady_clock::time_point time;
};

/// The keys played during a play-along, handed from any thread to the
/// player's.
class KeyInput
{
public:
    using Clock = std::chrono::steady_clock;

    void press(PlayedKey key);
    /// The oldest key not yet taken, waiting for one until `until` at most.
    std::optional<PlayedKey> next(Clock::time_point until);
    /// Every key not yet taken.
    std::vector<PlayedKey> takeAll();

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<PlayedKey> keys_;
};

/// A wrong key, by the entry that was awaited when it came.
struct WrongKey {
    std::int32_t entry;
    std::uint8_t pitch;
};

/// Where a play-along that waits for each note stands.
struct WaitTally {
    std::int32_t notes = 0;          ///< notes played right so far
    std::int32_t rightFirstTime = 0; ///< of those, with no wrong key before
    std::vector<WrongKey> wrongKeys;
    bool missedCurrent = false;      ///< a wrong key came for the note awaited
};

/// Judges `key` for the note `awaited` (entry `entry`): true when it is its
/// pitch. Counts it either way.
bool judgeKey(WaitTally &tally, std::int32_t entry, std::uint8_t awaited, std::uint8_t key);

/// How a key of a play-along at the tempo fell against its note's start.
enum class Timing { OnTime, Early, Late, Missed };

/// A note of a play-along at the tempo: when it began on the grid.
struct TimedNote {
    std::int32_t entry;
    std::uint8_t pitch;
    std::chrono::steady_clock::time_point start;
};

struct NoteTiming {
    std::int32_t entry;
    Timing timing;
    std::chrono::milliseconds offset; ///< the key against the start; 0 when missed
};

struct TempoResult {
    std::vector<NoteTiming> notes; ///< in the order of `notes` given
    /// Keys that matched no note, in the order struck, each by the note
    /// whose start lies nearest (-1 when there is none).
    std::vector<WrongKey> strayKeys;
};

/// Default half width of the on-time window.
constexpr std::chrono::milliseconds kOnTimeWindow{100};

/// The note each of `keys` plays, as an index into `notes`, or none for a
/// stray key: taken in the order struck, each key plays the note of its
/// pitch, not yet played, whose start is nearest within `reach`.
std::vector<std::optional<std::size_t>> matchKeys(const std::vector<TimedNote> &notes,
                                                  const std::vector<PlayedKey> &keys, std::chrono::nanoseconds reach);

/// The note whose start lies nearest `time`, as an index into `notes`; none without notes.
std::optional<std::size_t> nearestNote(const std::vector<TimedNote> &notes, std::chrono::steady_clock::time_point time);

/// Matches the keys as matchKeys() does; a note played within `window` of
/// its start is on time, before that early, after it late, and unplayed missed.
TempoResult judgeTiming(const std::vector<TimedNote> &notes, const std::vector<PlayedKey> &keys,
                        std::chrono::milliseconds window, std::chrono::nanoseconds reach);
