#include "core/importexport/notation/repeats.h"

#include <algorithm>

namespace {

// For each mark, the highest pass an ending after it asks for before the
// next Start: whether an End in an ending still has a pass to go back for.
std::vector<int> highestLaterEnding(const std::vector<RepeatMark> &marks)
{
    std::vector<int> highest(marks.size(), 0);
    int later = 0;
    for (std::size_t i = marks.size(); i-- > 0;) {
        highest[i] = later;
        const RepeatMark &mark = marks[i];
        if (mark.kind == RepeatMark::Kind::Start)
            later = 0;
        else if (mark.kind == RepeatMark::Kind::Ending && !mark.passes.empty())
            later = std::max(later, *std::max_element(mark.passes.begin(), mark.passes.end()));
    }
    return highest;
}

bool playsOn(const RepeatMark &ending, int pass)
{
    return std::find(ending.passes.begin(), ending.passes.end(), pass) != ending.passes.end();
}

} // namespace

bool playOutRepeats(const std::vector<RepeatMark> &marks, const std::function<bool(std::size_t music)> &play)
{
    const std::vector<int> laterEnding = highestLaterEnding(marks);
    std::size_t sectionStart = 0;
    int pass = 1;
    bool inEnding = false;
    int endingReach = 0; // the last pass the ending played asks for
    bool skipping = false;
    std::int64_t steps = 0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
        if (++steps > kMostRepeatSteps)
            return false;
        const RepeatMark &mark = marks[i];
        switch (mark.kind) {
        case RepeatMark::Kind::Music:
            if (!skipping && !play(mark.music))
                return false;
            break;
        case RepeatMark::Kind::Start:
            sectionStart = i + 1;
            pass = 1;
            inEnding = false;
            skipping = false;
            break;
        case RepeatMark::Kind::Ending:
            inEnding = true;
            skipping = !playsOn(mark, pass);
            if (!skipping)
                endingReach = *std::max_element(mark.passes.begin(), mark.passes.end());
            break;
        case RepeatMark::Kind::End:
            if (skipping) {
                // The ending skipped ends here; what follows plays.
                skipping = false;
                break;
            }
            if (pass < mark.times || (inEnding && std::max(laterEnding[i], endingReach) > pass)) {
                ++pass;
                inEnding = false;
                i = sectionStart - 1; // the loop's ++i lands on the section's start (0 wraps)
                break;
            }
            sectionStart = i + 1;
            pass = 1;
            inEnding = false;
            break;
        }
    }
    return true;
}
