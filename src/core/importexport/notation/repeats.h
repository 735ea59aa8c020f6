#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

/// A notation file's music in written order, with the marks that make a
/// player go back: what repeats() plays out.
struct RepeatMark {
    enum class Kind {
        Music,  ///< a piece of music: `music` is the reader's own index
        Start,  ///< `|:`, a forward repeat
        End,    ///< `:|`, a backward repeat
        Ending, ///< `[1`, `[2,3`: the passes in `passes` play what follows
    };
    Kind kind = Kind::Music;
    std::size_t music = 0;
    int times = 2;           ///< End: how often the section plays in all
    std::vector<int> passes; ///< Ending
};

/// The most marks a play-out walks: far past any real tune, reached only by
/// repeats that go back without end (`times="1000000000"` around nothing).
constexpr std::int64_t kMostRepeatSteps = 20'000'000;

/// Plays `marks` out as a player reads them, handing each piece of music to
/// `play` in the order heard. An End goes back to the last Start (or the
/// last End that went on, or the beginning) until its section has played
/// `times` times, or while the ending it closes or a later one waits for
/// the next pass (`[1-3` plays three times); an
/// ending not for this pass is skipped up to the next ending or End.
/// Returns false when `play` did (it wants no more) or after
/// kMostRepeatSteps marks.
bool playOutRepeats(const std::vector<RepeatMark> &marks, const std::function<bool(std::size_t music)> &play);
