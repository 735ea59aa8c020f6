// Reads every line of the parser benchmark's 1,000,000-line score the way the
// window and the lint explain it, and compares with the parser itself.
#include "core/score/linereading.h"
#include "core/score/scoretext.h"
#include "scoremix.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

// Keeps the fastest run, because interruptions by the system can only add time. Whatever the work
// builds and destroys inside its call is counted.
template <typename Work>
double bestOf7(Work work)
{
    double best = 1e9;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

} // namespace

int main()
{
    const int count = 1'000'000;
    const QStringList lines = makeScore(count);

    std::size_t entries = 0;
    const double parse = bestOf7([&] {
        // Made anew in each run, so entries is one run's count; its destruction falls within the
        // timed span too.
        TaOnp score;
        parseScore(lines, score);
        entries = score.size();
    });
    std::size_t warned = 0;
    const double classify = bestOf7([&] {
        // Reset in each run, or the printed count would be the sum of seven.
        warned = 0;
        for (const QString &line : lines)
            warned += readLine(line).warned() ? 1 : 0;
    });

    std::printf("line reading: %d lines, %zu entries, %zu warned lines\n", count, entries, warned);
    // A quotient below 1 means that explaining every line costs less than parsing the score.
    std::printf("line reading: parse %.1f ms, classify %.1f ms (best of 7), classify/parse %.2f "
                "(target: at most 1)\n",
                parse * 1e3, classify * 1e3, classify / parse);
    return 0;
}
