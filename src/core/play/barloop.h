#pragma once

#include "core/play/runscope.h"
#include "core/score/scoresettings.h"
#include "core/score/scoretimeline.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

/// The lines whose entries begin in bars `first` to `last` of `timeline`
/// as `meters` count them (bar 0 is the pickup); none when no entry begins there.
std::optional<LineSpan> linesOfBars(const ScoreTimeline &timeline, int first, int last, const Meters &meters);

/// The bar each of `lines` begins in, as `meters` count them over `timeline`.
std::vector<int> barsOfLines(const ScoreTimeline &timeline, const std::vector<qsizetype> &lines, const Meters &meters);

/// Bar numbers as the user types them: "5-8", "5" or "5〜8", full-width
/// digits too; none for anything else or a range that runs backwards.
std::optional<std::pair<int, int>> parseBarRange(const QString &text);
