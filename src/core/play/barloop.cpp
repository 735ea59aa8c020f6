#include "core/play/barloop.h"

#include <QRegularExpression>

std::optional<LineSpan> barLines(const ScoreTimeline &timeline, int first, int last, BarMeter meter)
{
    if (meter.ticksPerBar <= 0 || first > last)
        return std::nullopt;
    // Bar b begins at pickup + (b - 1) bars; bar 0 is the pickup itself.
    const auto barStart = [&meter](int bar) {
        return bar <= 0 ? std::int64_t(0) : std::int64_t(meter.pickupTicks) + std::int64_t(bar - 1) * meter.ticksPerBar;
    };
    const std::int64_t from = barStart(first);
    const std::int64_t to = barStart(last + 1);
    std::optional<LineSpan> span;
    for (qsizetype line = 0; line < timeline.lineCount(); ++line) {
        if (!timeline.line(line).makesEntry)
            continue;
        const std::int64_t start = timeline.startTick(line);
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

std::optional<std::pair<int, int>> parseBarRange(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,5})\\s*(?:[-–〜~]\\s*(\\d{1,5})\\s*)?$"));
    // Full-width digits and dash become their ASCII forms first.
    const QRegularExpressionMatch match = form.match(text.normalized(QString::NormalizationForm_KC));
    if (!match.hasMatch())
        return std::nullopt;
    const int first = match.captured(1).toInt();
    const int last = match.capturedLength(2) > 0 ? match.captured(2).toInt() : first;
    if (last < first)
        return std::nullopt;
    return std::pair{first, last};
}
