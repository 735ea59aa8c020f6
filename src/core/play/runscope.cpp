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
            scope.loop = true;
            return scope;
        }
    }
    const auto from = std::lower_bound(lineOf.begin(), lineOf.end(), caretLine);
    scope.entries.assign(score.begin() + (from - lineOf.begin()), score.end());
    scope.entryLines.assign(from, lineOf.end());
    return scope;
}
