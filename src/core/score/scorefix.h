#pragma once

#include "core/play/UMidi.h"

#include <QStringList>

/// What fixing a score did.
struct ScoreFixCount
{
    int fixedLines = 0;   ///< lines replaced by their fix
    int warningsLeft = 0; ///< warnings without a certain fix, "no notes" included
};

/// Replaces every line that has a certain fix by the line as fixed (see
/// LineReading::fix), note names read as the score's transposition line
/// writes them; other lines stay as they are.
ScoreFixCount fixScore(QStringList &lines);
