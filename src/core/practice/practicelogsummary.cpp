/*
 * Turns the list of logged passes into figures: a percentage for one pass, a history for each
 * passage, and a tally of missed bars. The history is gathered in nested ordered maps, so its
 * sorting comes from the map keys and not from the order of the passes. The tally from
 * missedBarCounts() is what mostMissedBars() ranks.
 */
#include "core/practice/practicelogsummary.h"

#include <algorithm>

std::optional<double> accuracyPercent(const PassResult &pass)
{
    if (pass.notes <= 0)
        return std::nullopt;
    return 100.0 * pass.right / pass.notes;
}

// A day's accuracy pools its notes: passes of 1 right in 2 and 8 right in 8 give 9 of 10, so 90%,
// not the 75% their own percentages average to. Speed is averaged by pass, however many notes each
// had.
std::vector<PassageHistory> historyByPassage(const std::vector<PassResult> &passes)
{
    struct Sums {
        long right = 0;
        long notes = 0;
        double speed = 0;
        int passes = 0;
    };
    std::map<std::pair<int, int>, std::map<QDate, Sums>> byPassage;
    for (const PassResult &pass : passes) {
        // Keeps both divisions below from dividing by zero: an entry is created only for a pass
        // with notes.
        if (pass.notes <= 0)
            continue;
        Sums &sums = byPassage[{pass.firstBar, pass.lastBar}][pass.ended.toLocalTime().date()];
        sums.right += pass.right;
        sums.notes += pass.notes;
        sums.speed += pass.speedPercent;
        ++sums.passes;
    }
    std::vector<PassageHistory> history;
    for (const auto &[bars, days] : byPassage) {
        PassageHistory passage{bars.first, bars.second, {}};
        for (const auto &[day, sums] : days)
            passage.days.push_back({day, 100.0 * double(sums.right) / double(sums.notes),
                                    sums.speed / sums.passes, sums.passes});
        history.push_back(std::move(passage));
    }
    return history;
}

std::map<int, int> missedBarCounts(const std::vector<PassResult> &passes)
{
    std::map<int, int> counts;
    for (const PassResult &pass : passes) {
        for (const int bar : pass.missedBars)
            ++counts[bar];
    }
    return counts;
}

std::vector<std::pair<int, int>> mostMissedBars(const std::map<int, int> &counts, std::size_t limit)
{
    std::vector<std::pair<int, int>> bars(counts.begin(), counts.end());
    // The map yields bars in ascending order and a stable sort keeps that among equal counts;
    // std::sort could shuffle ties.
    std::stable_sort(bars.begin(), bars.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    // Without the minimum, a limit above the size would pad the list with {0, 0} pairs.
    bars.resize(std::min(limit, bars.size()));
    return bars;
}
