// Prints what the practice log costs: a pass appended at the start of a log
// and after 100,000 passes (the same, as nothing is rewritten), reading the
// whole log back, and the days per passage and bars missed most over it.
#include "core/practice/practicelog.h"
#include "core/practice/practicelogsummary.h"

#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double microsecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

PassResult passNumber(int i)
{
    PassResult pass;
    pass.ended = QDateTime(QDate(2026, 1, 1), QTime(19, 0)).addSecs(qint64(i) * 120);
    pass.firstBar = 1 + 4 * (i % 5);
    pass.lastBar = pass.firstBar + 3;
    pass.firstLine = 16 * (i % 5);
    pass.lastLine = pass.firstLine + 15;
    pass.mode = PlayAlong::Tempo;
    pass.speedPercent = 60 + i % 40;
    pass.tempo = 120.0 * pass.speedPercent / 100;
    pass.inputs = unsigned(PlayInput::Keys);
    pass.notes = 16;
    pass.right = 10 + i % 7;
    pass.missed = 16 - pass.right;
    pass.meanOffsetMs = -8.5;
    for (int bar = 0; bar < pass.missed; ++bar)
        pass.missedBars.push_back(pass.firstBar + bar % 4);
    return pass;
}

// The mean time of `count` appends, from pass `from` on.
double appendMicroseconds(const PracticeLog &log, int from, int count)
{
    const auto start = Clock::now();
    for (int i = from; i < from + count; ++i) {
        if (!log.append(passNumber(i))) {
            std::fprintf(stderr, "append failed\n");
            std::exit(1);
        }
    }
    return microsecondsSince(start) / count;
}

} // namespace

int main()
{
    constexpr int kPasses = 100000;
    constexpr int kSample = 1000;
    QTemporaryDir dir;
    const PracticeLog log(dir.filePath(QStringLiteral("score.txt")), dir.filePath(QStringLiteral("practice")));
    const double first = appendMicroseconds(log, 0, kSample);
    appendMicroseconds(log, kSample, kPasses - 2 * kSample);
    const double last = appendMicroseconds(log, kPasses - kSample, kSample);
    std::printf("append a pass: %.1f us at the start, %.1f us after %d passes\n", first, last, kPasses - kSample);

    auto start = Clock::now();
    const std::vector<PassResult> passes = log.read();
    std::printf("read %zu passes: %.1f ms\n", passes.size(), microsecondsSince(start) / 1000);

    start = Clock::now();
    const std::vector<PassageHistory> history = historyByPassage(passes);
    const auto bars = mostMissedBars(missedBarCounts(passes), 5);
    std::printf("days per passage (%zu passages) and bars missed most: %.1f ms\n", history.size(),
                microsecondsSince(start) / 1000);
    return bars.empty() ? 1 : 0;
}
