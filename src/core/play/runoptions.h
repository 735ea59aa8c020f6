#pragma once

#include "core/play/playalong.h"

#include <chrono>

/// How a run plays beyond one pass over its entries; all off is a plain run.
struct RunOptions {
    bool loop = false;    ///< the entries repeat until the run is stopped
    bool click = false;   ///< a percussion click on every beat
    bool countIn = false; ///< four beats of click before the first entry
    PlayAlong playAlong = PlayAlong::Off;
    bool quietMelody = false; ///< at the tempo, the melody sounds softly rather than not at all
    std::chrono::milliseconds onTimeWindow = kOnTimeWindow;
    /// At the tempo, how long after its last tick the run still takes keys:
    /// a microphone hears the last note a little after it sounds.
    std::chrono::milliseconds listenAfter{0};
};
