#pragma once

#include "core/score/linereading.h"
#include "core/score/meters.h"
#include "core/score/scoretext.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

/// A score's lines laid out in time, as a run from the top plays them: where
/// each line's entry starts, in ticks. Kept up to date line by line, so a
/// keystroke reads one line again, not the score.
class ScoreTimeline
{
public:
    /// How one line is read, as far as time and drawing go.
    struct Line {
        TOnp entry{0, 0};             ///< valid when makesEntry
        bool makesEntry = false;
        bool readDifferently = false; ///< the entry is not what the text seems to say
        std::optional<Meter> meter;   ///< set by a time signature line that reads
        std::optional<std::int32_t> tempo; ///< set by a tempo line that reads
        bool sounds() const { return makesEntry && ::sounds(entry); }
    };

    /// Lines [first, first + removed) become `lines`.
    void replace(qsizetype first, qsizetype removed, const QStringList &lines);

    qsizetype lineCount() const { return qsizetype(lines_.size()); }
    const Line &line(qsizetype index) const { return lines_[std::size_t(index)]; }
    /// The ticks of every entry before `index`; lineCount() gives the whole score's.
    std::int64_t startTick(qsizetype index) const { return starts_[std::size_t(index)]; }
    std::int64_t totalTicks() const { return starts_.back(); }
    /// The first line whose entry ends after `tick`, or lineCount().
    qsizetype firstLineEndingAfter(double tick) const;

    /// The bars the time signature lines set: 4/4 from the start without
    /// one, each line from its tick on.
    Meters meters() const;

    /// The lowest and highest pitch that sounds, if any does.
    std::optional<std::pair<int, int>> soundingRange() const;

    /// meters(), when a time signature line states any.
    std::optional<Meters> statedMeters() const;

private:
    void count(const Line &line, int step);

    std::vector<Line> lines_;
    std::vector<std::int64_t> starts_{0};
    std::array<qsizetype, 128> pitchCounts_{};
};
