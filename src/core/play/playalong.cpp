#include "core/play/playalong.h"

#include <algorithm>
#include <cstdlib>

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

std::int32_t nearestStart(const std::vector<TimedNote> &notes, std::chrono::steady_clock::time_point time)
{
    const auto distance = [time](const TimedNote &note) { return std::abs((time - note.start).count()); };
    const auto nearest = std::min_element(notes.begin(), notes.end(), [&](const TimedNote &a, const TimedNote &b) {
        return distance(a) < distance(b);
    });
    return nearest != notes.end() ? nearest->entry : -1;
}

} // namespace

TempoResult judgeTiming(const std::vector<TimedNote> &notes, const std::vector<PlayedKey> &keys,
                        std::chrono::milliseconds window, std::chrono::nanoseconds reach)
{
    using std::chrono::nanoseconds;
    TempoResult result;
    std::vector<std::optional<nanoseconds>> offsets(notes.size());
    std::vector<PlayedKey> ordered = keys;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const PlayedKey &a, const PlayedKey &b) { return a.time < b.time; });
    for (const PlayedKey &key : ordered) {
        std::optional<std::size_t> nearest;
        for (std::size_t i = 0; i < notes.size(); ++i) {
            if (offsets[i] || notes[i].pitch != key.pitch)
                continue;
            const nanoseconds distance = key.time - notes[i].start;
            if (std::abs(distance.count()) > reach.count())
                continue;
            if (!nearest || std::abs(distance.count()) < std::abs((key.time - notes[*nearest].start).count()))
                nearest = i;
        }
        if (nearest)
            offsets[*nearest] = key.time - notes[*nearest].start;
        else
            result.strayKeys.push_back({nearestStart(notes, key.time), key.pitch});
    }
    for (std::size_t i = 0; i < notes.size(); ++i) {
        NoteTiming timing{notes[i].entry, Timing::Missed, {}};
        if (const auto offset = offsets[i]) {
            timing.offset = std::chrono::round<std::chrono::milliseconds>(*offset);
            timing.timing = *offset < -window ? Timing::Early : *offset > window ? Timing::Late : Timing::OnTime;
        }
        result.notes.push_back(timing);
    }
    return result;
}
