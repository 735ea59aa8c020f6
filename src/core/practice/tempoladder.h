#pragma once

#include "core/practice/passresult.h"

/// What a pass must do for the ladder to climb.
enum class PassBar {
    EveryNoteRight, ///< no note missed, no wrong key; at the tempo early and late notes count
    RightAndOnTime, ///< as EveryNoteRight, and at the tempo each note on time
    Percent,        ///< at least `percent` of the notes right
};

/// A tempo ladder: the speed starts low, climbs by a step after each pass
/// that meets the bar until it reaches the goal, and, if asked, steps down
/// after a pass that does not.
struct LadderRule {
    static constexpr int kSlowest = 50; ///< percent; the floor of a step down

    int start = 60; ///< percent
    int step = 5;
    int goal = 100;
    PassBar bar = PassBar::RightAndOnTime;
    int percent = 90; ///< for PassBar::Percent
    bool stepDown = false;

    bool operator==(const LadderRule &other) const;
};

/// Whether `pass` meets `rule`'s bar. A pass without a note meets none.
bool meetsBar(const LadderRule &rule, const PassResult &pass);

/// The speed for the pass after `pass`, played at `speed`: never above the
/// goal, never below kSlowest, and a speed above the goal is left as it is.
int nextSpeed(const LadderRule &rule, int speed, const PassResult &pass);
