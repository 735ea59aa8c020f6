#pragma once

#include "core/play/playalong.h"

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

/// One pass of a run at the tempo, judged: its notes reached, in order, and
/// the keys that fell to it.
struct PassTiming {
    TempoResult timing;
    bool stopped = false; ///< the run ended before the pass did
};

/// Judges a looped run at the tempo pass by pass while it plays. A key
/// belongs to the pass whose note it plays, wherever the seam between two
/// passes falls: a late key for a pass's last note is that pass's, an early
/// one for the next pass's first note the next pass's. A stray key goes to
/// the pass of the note nearest in time.
class PassJudge
{
public:
    using Clock = std::chrono::steady_clock;

    explicit PassJudge(std::chrono::milliseconds window = kOnTimeWindow);

    /// A note of the pass now playing has started.
    void noteStarted(const TimedNote &note);
    /// The pass now playing ended at `seam`; the notes from here on are the next pass's.
    void passEnded(Clock::time_point seam);
    void keysStruck(const std::vector<PlayedKey> &keys);

    /// The passes that no key still to come can change by `now`, oldest
    /// first, where a key plays a note within `reach` of its start. Each is
    /// given once.
    std::vector<PassTiming> judgeReady(Clock::time_point now, std::chrono::nanoseconds reach);
    /// The run has ended: every pass not yet given, the last one marked
    /// stopped unless it had ended. A pass stopped before its first note
    /// is left out, unless it is the run's only one.
    std::vector<PassTiming> judgeRest(std::chrono::nanoseconds reach);

private:
    struct Pass {
        std::vector<TimedNote> notes;
        std::optional<Clock::time_point> seam;
    };

    /// The oldest open pass, with the keys struck by `until` that belong to it.
    PassTiming judgeOldest(std::chrono::nanoseconds reach, std::optional<Clock::time_point> until);

    std::chrono::milliseconds window_;
    std::deque<Pass> open_{Pass{}};
    std::vector<PlayedKey> keys_; // struck and not yet given to a pass
};
