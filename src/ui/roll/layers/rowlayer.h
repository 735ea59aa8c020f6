#pragma once

#include "ui/roll/rollgeometry.h"

#include <vector>

/// Whether `pitch` is a black key of the piano.
bool isBlackKey(int pitch);

/// The pitches of the rows in view, top down, within 0-127.
std::vector<int> visiblePitches(const RollView &view);
