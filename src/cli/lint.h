#pragma once

#include <QString>

/// Prints a "FILE:LINE: warning: MESSAGE" line for every warning in the
/// score FILE (see readScoreInput()), a warning when no entry sounds, then
/// how many entries and ticks it plays. Returns 0 when nothing is warned, 1 when something is, 2 when the
/// score cannot be read.
int runLint(const QString &file);
