#include "core/importexport/onevoice.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <optional>

namespace {

constexpr std::int64_t kLongestLine = 255;
// Semitones a note may lie past a held note, on the side not picked, and
// still cut it: a legato line moving on by a step or two. Farther off it is
// an accompaniment and never cuts the melody.
constexpr int kLegatoReach = 4;
// An articulation gap is shorter than this and than a quarter of its note.
constexpr std::int64_t kShortestRest = kTicksPerBeat / 4;
// Onsets closer than a 64th (a few milliseconds at any common tempo) are
// one chord, rolled or struck a little unevenly.
constexpr std::int64_t kChordSpreadPerQuarter = 16;

bool isArticulation(std::int64_t gap, std::int64_t length)
{
    return gap > 0 && gap < kShortestRest && gap * 4 < length;
}

struct GridNote {
    std::int64_t start;
    std::int64_t end;
    std::uint8_t pitch;
    double startShift; // quarters moved onto the grid
    double endShift;
};

// Writes the lines, up to the most one import makes.
class VoiceBuilder
{
public:
    explicit VoiceBuilder(OneVoice &voice)
        : voice_(voice)
    {
    }

    void restUntil(std::int64_t tick)
    {
        if (tick > at_)
            append(0, tick);
    }

    // Only the times the score keeps count as moved: an end cut by the next
    // onset or given the gap after it is not the source's.
    void note(GridNote note, std::optional<std::int64_t> next)
    {
        VoiceLosses &losses = voice_.losses;
        const std::int64_t gap = next ? *next - note.end : 0;
        if (isArticulation(gap, note.end - note.start)) {
            note.end = *next;
            note.endShift = 0;
            ++losses.gapsClosed;
        }
        losses.largestShiftQuarters = std::max({losses.largestShiftQuarters, note.startShift, note.endShift});
        restUntil(note.start);
        if (append(note.pitch, note.end))
            ++losses.longNotesSplit;
    }

    // A played last note is held as long as the player let go, often a
    // little short of its value (a half note held 95 %): its length goes to
    // the nearest step of the grid the other lengths keep, when that is no
    // more than an articulation away.
    void lastNote(GridNote last)
    {
        const std::int64_t length = last.end - last.start;
        if (grid_ > 1) {
            const std::int64_t rounded = std::max(grid_, (length + grid_ / 2) / grid_ * grid_);
            if (isArticulation(rounded - length, length)) {
                last.end = last.start + rounded;
                last.endShift = 0;
                ++voice_.losses.gapsClosed;
            } else if (isArticulation(length - rounded, length)) {
                last.endShift += double(length - rounded) / kTicksPerBeat;
                last.end = last.start + rounded;
            }
        }
        note(last, std::nullopt);
    }

private:
    // `pitch` from here to `tick`, in lines of at most 255 ticks; true when split.
    bool append(std::uint8_t pitch, std::int64_t tick)
    {
        if (tick > kLongestImportTicks) {
            tick = kLongestImportTicks;
            voice_.losses.cut = true;
        }
        if (tick > at_)
            grid_ = std::gcd(grid_, tick - at_);
        int lines = 0;
        while (at_ < tick) {
            if (voice_.score.size() == kMostImportLines) {
                voice_.losses.cut = true;
                break;
            }
            const std::int64_t ticks = std::min(tick - at_, kLongestLine);
            voice_.score.push_back({pitch, std::uint8_t(ticks)});
            at_ += ticks;
            ++lines;
        }
        return lines > 1;
    }

    OneVoice &voice_;
    std::int64_t at_ = 0;
    std::int64_t grid_ = 0; // the greatest common divisor of the lengths so far
};

} // namespace

std::int64_t gridTick(std::int64_t time, std::int64_t unitsPerQuarter)
{
    return (time * kTicksPerBeat * 2 + unitsPerQuarter) / (2 * unitsPerQuarter);
}

OneVoice oneVoice(std::vector<SourceNote> notes, std::int64_t unitsPerQuarter, VoicePick pick,
                  std::optional<std::int64_t> end)
{
    OneVoice voice;
    VoiceLosses &losses = voice.losses;
    const auto shiftOf = [unitsPerQuarter](std::int64_t time, std::int64_t tick) {
        return double(std::llabs(tick * unitsPerQuarter - time * kTicksPerBeat))
               / double(kTicksPerBeat * unitsPerQuarter);
    };

    std::stable_sort(notes.begin(), notes.end(),
                     [](const SourceNote &a, const SourceNote &b) { return a.start < b.start; });
    std::vector<GridNote> grid;
    grid.reserve(notes.size());
    std::int64_t chordStart = notes.empty() ? 0 : notes.front().start;
    for (const SourceNote &note : notes) {
        if ((note.start - chordStart) * kChordSpreadPerQuarter >= unitsPerQuarter)
            chordStart = note.start;
        const std::int64_t start = gridTick(chordStart, unitsPerQuarter);
        const std::int64_t stop = gridTick(note.end, unitsPerQuarter);
        if (note.pitch == 0)
            ++losses.notesOutOfRange;
        else if (stop <= start)
            ++losses.notesTooShort;
        else
            grid.push_back({start, stop, note.pitch, shiftOf(note.start, start), shiftOf(note.end, stop)});
    }
    const auto preferred = [pick](std::uint8_t a, std::uint8_t b) {
        return pick == VoicePick::Highest ? a > b : a < b;
    };
    std::stable_sort(grid.begin(), grid.end(), [&](const GridNote &a, const GridNote &b) {
        if (a.start != b.start)
            return a.start < b.start;
        return preferred(a.pitch, b.pitch);
    });

    VoiceBuilder builder(voice);
    std::optional<GridNote> held;
    for (const GridNote &note : grid) {
        if (held && note.start == held->start) {
            ++losses.chordNotesDropped;
            continue;
        }
        if (held && note.start < held->end) {
            const bool legato = note.end > held->end && std::abs(held->pitch - note.pitch) <= kLegatoReach;
            if (preferred(held->pitch, note.pitch) && !legato) {
                ++losses.chordNotesDropped;
                continue;
            }
            ++losses.notesCut;
            held->end = note.start;
            held->endShift = 0;
        }
        if (held)
            builder.note(*held, note.start);
        held = note;
    }
    if (held && end)
        builder.note(*held, std::nullopt);
    else if (held)
        builder.lastNote(*held);
    if (end) {
        const std::int64_t last = gridTick(*end, unitsPerQuarter);
        losses.largestShiftQuarters = std::max(losses.largestShiftQuarters, shiftOf(*end, last));
        builder.restUntil(last);
    }
    return voice;
}
