/*
 * Keeps the reading of each score line together with a running sum of ticks and a tally of the
 * pitches that sound. replace() changes all three: it takes the old lines out of the tally, reads
 * the new ones and adds up the starts again from the change on. The queries need starts_ to hold
 * one element more than lines_ and never to decrease.
 */
#include "core/score/scoretimeline.h"

#include <algorithm>

void ScoreTimeline::replace(qsizetype first, qsizetype removed, const QStringList &lines)
{
    // `first` and `first + removed` must lie within the lines held; neither is checked.
    const auto begin = lines_.begin() + first;
    for (auto it = begin; it != begin + removed; ++it)
        count(*it, -1);
    std::vector<Line> read;
    read.reserve(std::size_t(lines.size()));
    for (const QString &text : lines) {
        const LineReading reading = readLine(text);
        Line line{reading.entry, reading.makesEntry(), reading.lineClass == LineClass::NoteReadDifferently, {}};
        if (reading.setting && reading.setting->kind == SettingKind::Time && reading.setting->counts())
            line.meter = reading.setting->meter;
        if (reading.setting && reading.setting->kind == SettingKind::Tempo && reading.setting->counts())
            line.tempo = reading.setting->value;
        count(line, +1);
        read.push_back(line);
    }
    lines_.erase(begin, begin + removed);
    lines_.insert(lines_.begin() + first, read.begin(), read.end());

    // Only the starts from the change on move; adding them up again is far
    // cheaper than reading a line.
    starts_.resize(lines_.size() + 1);
    // starts_[first] sums only the lines above the change, so it still holds and the loop can
    // build on it. A line without an entry takes no ticks.
    for (std::size_t i = std::size_t(first); i < lines_.size(); ++i)
        starts_[i + 1] = starts_[i] + (lines_[i].makesEntry ? lines_[i].entry.n : 0);
}

qsizetype ScoreTimeline::firstLineEndingAfter(double tick) const
{
    // starts_[i + 1] is where line i ends.
    const auto end = std::upper_bound(starts_.begin() + 1, starts_.end(), tick,
                                      [](double t, std::int64_t start) { return t < double(start); });
    return qsizetype(end - (starts_.begin() + 1));
}

Meters ScoreTimeline::meters() const
{
    Meters meters;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (lines_[i].meter)
            meters.change(starts_[i], *lines_[i].meter);
    }
    return meters;
}

std::optional<Meters> ScoreTimeline::statedMeters() const
{
    const bool stated = std::any_of(lines_.begin(), lines_.end(), [](const Line &line) { return line.meter; });
    return stated ? std::optional(meters()) : std::nullopt;
}

std::optional<std::pair<int, int>> ScoreTimeline::soundingRange() const
{
    const auto sounding = [](qsizetype n) { return n > 0; };
    const auto low = std::find_if(pitchCounts_.begin(), pitchCounts_.end(), sounding);
    if (low == pitchCounts_.end())
        return std::nullopt;
    const auto high = std::find_if(pitchCounts_.rbegin(), pitchCounts_.rend(), sounding);
    // The reverse iterator counts from the far end: for a highest pitch of 72, rend() - high is
    // 73, hence the 1 taken off.
    return std::pair{int(low - pitchCounts_.begin()), int(pitchCounts_.rend() - high) - 1};
}

void ScoreTimeline::count(const Line &line, int step)
{
    // sounds() admits only pitches 1 to 127, which keeps the index inside the 128 counts.
    if (line.sounds())
        pitchCounts_[line.entry.g] += step;
}
