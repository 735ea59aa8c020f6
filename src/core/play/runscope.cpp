/*
 * Picks the entries a run plays, from a selection or from the caret, and pairs them with their
 * source lines and tempo marks. The parsed score and the list of entry lines are used as parallel
 * arrays, so a position found in one indexes the other.
 */
#include "core/play/runscope.h"

#include "core/score/scoretext.h"

#include <algorithm>

RunScope runScopeAt(const QStringList &lines, qsizetype caretLine, std::optional<LineSpan> selection)
{
    TaOnp score;
    parseScore(lines, score);
    const std::vector<qsizetype> lineOf = entryLines(lines);

    RunScope scope;
    if (selection) {
        const auto first = std::lower_bound(lineOf.begin(), lineOf.end(), selection->first);
        const auto end = std::upper_bound(first, lineOf.end(), selection->last);
        if (first != end) {
            scope.entries.assign(score.begin() + (first - lineOf.begin()), score.begin() + (end - lineOf.begin()));
            scope.entryLines.assign(first, end);
            scope.tempos = tempoMarksOf(TempoLines(lines), scope.entryLines);
            scope.loop = true;
            return scope;
        }
    }
    const auto from = std::lower_bound(lineOf.begin(), lineOf.end(), caretLine);
    scope.entries.assign(score.begin() + (from - lineOf.begin()), score.end());
    scope.entryLines.assign(from, lineOf.end());
    scope.tempos = tempoMarksOf(TempoLines(lines), scope.entryLines);
    return scope;
}

TempoMarks tempoMarksOf(const TempoLines &tempoLines, const std::vector<qsizetype> &entryLines)
{
    TempoMarks marks;
    for (std::size_t i = 0; i < entryLines.size(); ++i) {
        // The first entry has no predecessor in the run, so it takes the tempo already in force.
        const std::optional<TempoChange> change = i == 0 ? tempoLines.inForceAt(entryLines[0])
                                                         : tempoLines.lastBetween(entryLines[i - 1], entryLines[i]);
        if (change)
            marks.push_back({std::int32_t(i), change->tempo});
    }
    return marks;
}
