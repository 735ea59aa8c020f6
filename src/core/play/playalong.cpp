/*
 * Passes struck keys between threads and judges them against a score's notes. KeyInput queues keys
 * under a mutex until a reader takes them. judgeKey() scores one key at a time against an awaited
 * pitch, while judgeTiming() takes a whole set of notes and keys, pairs them through matchKeys()
 * and classes each note by its offset.
 */
#include "core/play/playalong.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

void KeyInput::press(PlayedKey key)
{
    {
        const std::lock_guard lock(mutex_);
        keys_.push_back(key);
    }
    arrived_.notify_one();
}

std::optional<PlayedKey> KeyInput::next(Clock::time_point until)
{
    std::unique_lock lock(mutex_);
    // The predicate is checked before waiting, so a key already queued is returned even when
    // `until` has passed, and a spurious wakeup does not end the wait.
    if (!arrived_.wait_until(lock, until, [this] { return !keys_.empty(); }))
        return std::nullopt;
    const PlayedKey key = keys_.front();
    keys_.pop_front();
    return key;
}

std::vector<PlayedKey> KeyInput::takeAll()
{
    const std::lock_guard lock(mutex_);
    std::vector<PlayedKey> keys(keys_.begin(), keys_.end());
    keys_.clear();
    return keys;
}

bool judgeKey(WaitTally &tally, std::int32_t entry, std::uint8_t awaited, std::uint8_t key)
{
    if (key != awaited) {
        tally.wrongKeys.push_back({entry, key});
        // Remembered until the right key comes: awaiting 60, the keys 62 then 60 give one wrong
        // key, `notes` 1 and `rightFirstTime` 0.
        tally.missedCurrent = true;
        return false;
    }
    ++tally.notes;
    if (!tally.missedCurrent)
        ++tally.rightFirstTime;
    tally.missedCurrent = false;
    return true;
}

namespace {

// The indices of `keys` in the order they were struck.
std::vector<std::size_t> inOrderStruck(const std::vector<PlayedKey> &keys)
{
    std::vector<std::size_t> struck(keys.size());
    std::iota(struck.begin(), struck.end(), std::size_t(0));
    // Keys may be queued out of time order, since a key carries its own strike time; equal times
    // keep their queue order.
    std::stable_sort(struck.begin(), struck.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a].time < keys[b].time; });
    return struck;
}

} // namespace

std::optional<std::size_t> nearestNote(const std::vector<TimedNote> &notes, std::chrono::steady_clock::time_point time)
{
    const auto distance = [time](const TimedNote &note) { return std::abs((time - note.start).count()); };
    // On a tie the note that comes first in `notes` wins.
    const auto nearest = std::min_element(notes.begin(), notes.end(), [&](const TimedNote &a, const TimedNote &b) {
        return distance(a) < distance(b);
    });
    if (nearest == notes.end())
        return std::nullopt;
    return std::size_t(nearest - notes.begin());
}

std::vector<std::optional<std::size_t>> matchKeys(const std::vector<TimedNote> &notes,
                                                  const std::vector<PlayedKey> &keys, std::chrono::nanoseconds reach)
{
    const std::vector<std::size_t> struck = inOrderStruck(keys);
    std::vector<std::optional<std::size_t>> played(keys.size());
    std::vector<bool> taken(notes.size());
    // Earlier keys choose first and a note is used once. With notes of one pitch at 0 and 500 ms
    // and a reach of 300 ms, a key at 200 takes the first; one at 240 then gets the second, 260
    // away.
    for (const std::size_t k : struck) {
        const PlayedKey &key = keys[k];
        const auto distance = [&key](const TimedNote &note) { return std::abs((key.time - note.start).count()); };
        std::optional<std::size_t> nearest;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (taken[i] || notes[i].pitch != key.pitch || distance(notes[i]) > reach.count())
                continue;
            if (!nearest || distance(notes[i]) < distance(notes[*nearest]))
                nearest = i;
        }
        if (nearest)
            taken[*nearest] = true;
        // Stored under the key's index in `keys`, not its place in strike order.
        played[k] = nearest;
    }
    return played;
}

TempoResult judgeTiming(const std::vector<TimedNote> &notes, const std::vector<PlayedKey> &keys,
                        std::chrono::milliseconds window, std::chrono::nanoseconds reach)
{
    using std::chrono::nanoseconds;
    TempoResult result;
    std::vector<std::optional<nanoseconds>> offsets(notes.size());
    const std::vector<std::size_t> struck = inOrderStruck(keys);
    const auto played = matchKeys(notes, keys, reach);
    for (const std::size_t k : struck) {
        if (const auto note = played[k]) {
            offsets[*note] = keys[k].time - notes[*note].start;
        } else {
            const auto nearest = nearestNote(notes, keys[k].time);
            result.strayKeys.push_back({nearest ? notes[*nearest].entry : -1, keys[k].pitch});
        }
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        NoteTiming timing{notes[i].entry, Timing::Missed, {}};
        if (const auto offset = offsets[i]) {
            timing.offset = std::chrono::round<std::chrono::milliseconds>(*offset);
            // The unrounded offset is compared, so with a 100 ms window 100.4 ms is late though it
            // is stored as 100; exactly 100 ms is on time.
            timing.timing = *offset < -window ? Timing::Early : *offset > window ? Timing::Late : Timing::OnTime;
        }
        result.notes.push_back(timing);
    }
    return result;
}
