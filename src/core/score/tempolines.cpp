/*
 * Collects a score's tempo lines once and answers which of them holds at a given line. Both
 * queries rest on the binary search in lastBetween(), which needs changes_ in rising line order,
 * as the constructor's loop leaves it.
 */
#include "core/score/tempolines.h"

#include "core/score/scoresettings.h"
#include "core/score/scoretext.h"

#include <algorithm>

TempoLines::TempoLines(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto setting = readSettingLine(lines.at(i));
        if (setting && setting->kind == SettingKind::Tempo && setting->counts())
            changes_.push_back({i, setting->value});
    }
    const std::vector<qsizetype> entries = entryLines(lines);
    if (!entries.empty())
        firstEntryLine_ = entries.front();
}

std::optional<TempoChange> TempoLines::inForceAt(qsizetype line) const
{
    if (const auto found = lastBetween(-1, line))
        return found;
    if (!changes_.empty() && (firstEntryLine_ < 0 || changes_.front().line < firstEntryLine_))
        return lastBetween(-1, firstEntryLine_ < 0 ? changes_.front().line : firstEntryLine_);
    return std::nullopt;
}

std::optional<TempoChange> TempoLines::lastBetween(qsizetype after, qsizetype upTo) const
{
    const auto end = std::upper_bound(changes_.begin(), changes_.end(), upTo,
                                      [](qsizetype line, const TempoChange &change) { return line < change.line; });
    if (end == changes_.begin() || std::prev(end)->line <= after)
        return std::nullopt;
    return *std::prev(end);
}
