#pragma once

#include "core/play/UMidi.h"
#include "core/score/tempolines.h"

#include <QStringList>

#include <optional>

/// The lines `first` to `last` of the score text, both included.
struct LineSpan {
    qsizetype first = 0;
    qsizetype last = 0;

    bool operator==(const LineSpan &other) const { return first == other.first && last == other.last; }
};

/// The part of a score a run plays, and whether it repeats.
struct RunScope {
    TaOnp entries;
    std::vector<qsizetype> entryLines; ///< the line of each of `entries`
    /// The tempo lines over `entries`: the one in force at the first entry,
    /// if a line sets it, then each change between two entries.
    TempoMarks tempos;
    bool loop = false;
};

/// The marks of the tempo lines for the entries on `entryLines`, as RunScope::tempos.
TempoMarks tempoMarksOf(const TempoLines &tempoLines, const std::vector<qsizetype> &entryLines);

/// What a run started from the caret plays: when `selection` covers a note
/// line, the entries of the selected lines in a loop; otherwise every entry
/// from the first one on `caretLine` or after it, once.
RunScope runScopeAt(const QStringList &lines, qsizetype caretLine, std::optional<LineSpan> selection);
