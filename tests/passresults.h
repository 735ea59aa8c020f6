#pragma once

#include "core/practice/passresult.h"

#include <vector>

/// A pass at the tempo over bars `firstBar` to `lastBar` (four lines a bar),
/// played on the keys at 80 % of 120, `right` of its `notes` on time and
/// the rest missed.
inline PassResult passOf(const QDateTime &ended, int firstBar, int lastBar, int notes, int right,
                         std::vector<int> missedBars = {})
{
    PassResult result;
    result.ended = ended;
    result.firstLine = 4 * (firstBar - 1);
    result.lastLine = 4 * lastBar - 1;
    result.firstBar = firstBar;
    result.lastBar = lastBar;
    result.mode = PlayAlong::Tempo;
    result.speedPercent = 80;
    result.tempo = 96;
    result.inputs = unsigned(PlayInput::Keys);
    result.notes = notes;
    result.right = right;
    result.missed = notes - right;
    result.missedBars = std::move(missedBars);
    return result;
}
