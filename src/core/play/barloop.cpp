/*
 * Converts between bar numbers and score lines: typed text becomes a first and last bar, a bar
 * range becomes a span of lines, and lines map back to bars. Both conversions go through ticks,
 * with the meters placing the bars and the timeline placing the lines. No state is shared.
 */
#include "core/play/barloop.h"

#include <QRegularExpression>

#include <algorithm>

std::optional<LineSpan> linesOfBars(const ScoreTimeline &timeline, int first, int last, const Meters &meters)
{
    const bool valid = std::all_of(meters.changes().begin(), meters.changes().end(),
                                   [](const Meters::Change &change) { return isValidMeter(change.meter); });
    if (!valid || first > last)
        return std::nullopt;
    // The range is half open: for bars 5 to 8, `to` is the first tick of bar 9, so an entry
    // starting exactly there is left out.
    const std::int64_t from = meters.tickOfBar(first);
    const std::int64_t to = meters.tickOfBar(last + 1);
    std::optional<LineSpan> span;
    for (qsizetype line = 0; line < timeline.lineCount(); ++line) {
        if (!timeline.line(line).makesEntry)
            continue;
        const std::int64_t start = timeline.startTick(line);
        // Stopping early relies on start ticks not decreasing from line to line.
        if (start >= to)
            break;
        if (start < from)
            continue;
        if (!span)
            span = LineSpan{line, line};
        span->last = line;
    }
    return span;
}

std::vector<int> barsOfLines(const ScoreTimeline &timeline, const std::vector<qsizetype> &lines, const Meters &meters)
{
    std::vector<int> bars;
    bars.reserve(lines.size());
    for (const qsizetype line : lines)
        bars.push_back(meters.barOfTick(timeline.startTick(line)));
    return bars;
}

std::optional<std::pair<int, int>> parseBarRange(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,5})\\s*(?:[-–〜~]\\s*(\\d{1,5})\\s*)?$"));
    // Full-width digits and dash become their ASCII forms first.
    const QRegularExpressionMatch match = form.match(text.normalized(QString::NormalizationForm_KC));
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    // A single number such as "5" leaves group 2 empty and gives the pair 5, 5.
    const int last = match.capturedLength(2) > 0 ? match.captured(2).toInt() : first;
    if (last < first)
        return std::nullopt;
    return std::pair{first, last};
}
