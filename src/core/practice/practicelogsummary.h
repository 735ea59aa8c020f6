#pragma once

#include "core/practice/passresult.h"

#include <QDate>

#include <map>
#include <utility>
#include <vector>

/// A pass's right notes in percent of its notes; nothing for a pass that
/// reached no note.
std::optional<double> accuracyPercent(const PassResult &pass);

/// One day of practice on a passage.
struct PracticeDay {
    QDate day;              ///< in local time
    double accuracyPercent; ///< right notes of all the day's notes
    double speedPercent;    ///< the mean speed of the day's passes
    int passes;

    bool operator==(const PracticeDay &other) const
    {
        return day == other.day && accuracyPercent == other.accuracyPercent && speedPercent == other.speedPercent
               && passes == other.passes;
    }
};

/// The days a passage (its bars) was practised on, oldest first.
struct PassageHistory {
    int firstBar;
    int lastBar;
    std::vector<PracticeDay> days;
};

/// Each passage's days, by first bar then last; passes that reached no
/// note are left out.
std::vector<PassageHistory> historyByPassage(const std::vector<PassResult> &passes);

/// How many notes each bar missed, over all `passes`.
std::map<int, int> missedBarCounts(const std::vector<PassResult> &passes);

/// The bars of `counts`, most missed first (the lower bar first on a tie),
/// at most `limit` of them.
std::vector<std::pair<int, int>> mostMissedBars(const std::map<int, int> &counts, std::size_t limit);
