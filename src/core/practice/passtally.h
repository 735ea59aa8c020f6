#pragma once

#include "core/practice/passresult.h"

#include <vector>

/// The counts of a pass at the tempo: each note on time, early, late or
/// missed, the keys no note wanted, the played notes' mean offset, and a bar
/// from `barOfEntry` for each note not on time.
PassResult tallyTiming(const TempoResult &timing, const std::vector<int> &barOfEntry);

/// The counts of a pass that waited for each note: right first time or
/// not, and the wrong keys. A stopped pass counts the notes it reached: those
/// played, and the one awaited when a wrong key already came for it.
PassResult tallyWaiting(const WaitTally &tally, bool stopped, const std::vector<int> &barOfEntry);
