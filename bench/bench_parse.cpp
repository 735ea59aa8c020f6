// Parses a generated 1,000,000-line score and prints its throughput.
#include "core/score/scoretext.h"
#include "scoremix.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

int main()
{
    const int count = 1'000'000;
    const QStringList lines = makeScore(count);
    // Lines are held as UTF-16, so the size in UTF-8 is worked out here, before any timing, with
    // one byte added for each line break.
    qint64 bytes = 0;
    for (const QString &line : lines)
        bytes += line.toUtf8().size() + 1;

    double best = 1e9;
    std::size_t entries = 0;
    for (int run = 0; run < 7; ++run) {
        // Built before the clock starts and destroyed after it is read, so each run times
        // parseScore alone, filling an empty score.
        TaOnp score;
        const auto start = std::chrono::steady_clock::now();
        parseScore(lines, score);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
        entries = score.size();
    }
    std::printf("parse: %d lines (%.1f MB as UTF-8), %zu entries\n", count, bytes / 1e6, entries);
    std::printf("parse: best of 7 runs %.1f ms, %.1f M lines/s, %.0f MB/s\n", best * 1e3,
                count / best / 1e6, bytes / best / 1e6);
    return 0;
}
