#pragma once

#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

/// A tempo line that counts: from `line` on, the score plays at `tempo`.
struct TempoChange {
    qsizetype line = -1;
    std::int32_t tempo = 0;

    bool operator==(const TempoChange &other) const { return line == other.line && tempo == other.tempo; }
};

/// A score's tempo lines, each absolute as a tempo mark in print is.
class TempoLines
{
public:
    explicit TempoLines(const QStringList &lines);

    const std::vector<TempoChange> &changes() const { return changes_; }
    /// The line that sets the tempo at `line`: the last at or above it. Above
    /// the first one, that one when no note comes before it (a heading's
    /// tempo holds from the top); none where the score's start tempo holds.
    std::optional<TempoChange> inForceAt(qsizetype line) const;
    /// The changes that fall between the lines `after` and `upTo` (excluded
    /// and included): the last of them is what holds at `upTo`.
    std::optional<TempoChange> lastBetween(qsizetype after, qsizetype upTo) const;

private:
    std::vector<TempoChange> changes_;
    qsizetype firstEntryLine_ = -1; ///< -1 without a note
};
