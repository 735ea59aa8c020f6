#pragma once

#include <QString>

#include <optional>

/// Prints a "FILE:LINE: warning: MESSAGE" line for every warning in the
/// score FILE (see readScoreInput()), a warning when no entry sounds, then
/// how many entries and ticks it plays. Notes outside the range of
/// `program`, else of the score's instrument line, are warned, and those
/// beyond anything the instrument has are "error:" lines; a score without
/// either is not checked, as the window's instrument may be anything.
/// Names are written as the score's transposition line reads them.
/// Returns 0 when nothing is warned, 1 when something is, 2 when the score
/// cannot be read.
int runLint(const QString &file, std::optional<int> program = std::nullopt);
