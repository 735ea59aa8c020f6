/*
 * Decides from a finished pass how fast the next one is played: meetsBar() judges the pass, and
 * nextSpeed() climbs, holds or steps down accordingly. Nothing is stored here; the caller carries
 * the speed along.
 */
#include "core/practice/tempoladder.h"

#include <algorithm>
#include <tuple>

bool LadderRule::operator==(const LadderRule &other) const
{
    // A field added to LadderRule must join both ties, or rules differing only in it compare
    // equal.
    return std::tie(start, step, goal, bar, percent, stepDown) ==
           std::tie(other.start, other.step, other.goal, other.bar, other.percent, other.stepDown);
}

bool meetsBar(const LadderRule &rule, const PassResult &pass)
{
    if (pass.notes <= 0)
        return false;
    // Waiting, every note is played in the end: right means right first time.
    const int rightNotes = pass.mode == PlayAlong::Tempo ? pass.notes - pass.missed : pass.right;
    switch (rule.bar) {
    case PassBar::EveryNoteRight:
        return rightNotes == pass.notes && pass.wrongKeys == 0;
    case PassBar::RightAndOnTime:
        return pass.allRight();
    case PassBar::Percent:
        // Multiplying out avoids integer division: 9 of 10 at 90 percent is 900 >= 900 and passes,
        // while 9 / 10 would be 0.
        return rightNotes * 100 >= rule.percent * pass.notes;
    }
    return false;
}

int nextSpeed(const LadderRule &rule, int speed, const PassResult &pass)
{
    if (meetsBar(rule, pass))
        return speed >= rule.goal ? speed : std::min(speed + rule.step, rule.goal);
    if (rule.stepDown)
        return std::max(speed - rule.step, LadderRule::kSlowest);
    return speed;
}
