#include "core/importexport/onevoice.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

constexpr std::int64_t kLongestLine = 255;

struct GridNote {
    std::int64_t start;
    std::int64_t end;
    std::uint8_t pitch;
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

    void note(const GridNote &note)
    {
        restUntil(note.start);
        if (append(note.pitch, note.end))
            ++voice_.losses.longNotesSplit;
    }

private:
    // `pitch` from here to `tick`, in lines of at most 255 ticks; true when split.
    bool append(std::uint8_t pitch, std::int64_t tick)
    {
        if (tick > kLongestImportTicks) {
            tick = kLongestImportTicks;
            voice_.losses.cut = true;
        }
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
};

} // namespace

std::int64_t gridTick(std::int64_t time, std::int64_t unitsPerQuarter)
{
    return (time * kTicksPerBeat * 2 + unitsPerQuarter) / (2 * unitsPerQuarter);
}

OneVoice oneVoice(std::vector<SourceNote> notes, std::int64_t unitsPerQuarter, std::int64_t end, VoicePick pick)
{
    OneVoice voice;
    VoiceLosses &losses = voice.losses;
    auto onGrid = [&](std::int64_t time) {
        const std::int64_t tick = gridTick(time, unitsPerQuarter);
        const double shift = double(std::llabs(tick * unitsPerQuarter - time * kTicksPerBeat))
                             / double(kTicksPerBeat * unitsPerQuarter);
        losses.largestShiftQuarters = std::max(losses.largestShiftQuarters, shift);
        return tick;
    };

    std::vector<GridNote> grid;
    grid.reserve(notes.size());
    for (const SourceNote &note : notes) {
        const GridNote placed{onGrid(note.start), onGrid(note.end), note.pitch};
        if (note.pitch == 0)
            ++losses.notesOutOfRange;
        else if (placed.end <= placed.start)
            ++losses.notesTooShort;
        else
            grid.push_back(placed);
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
            if (preferred(held->pitch, note.pitch) && note.end <= held->end) {
                ++losses.chordNotesDropped;
                continue;
            }
            ++losses.notesCut;
            held->end = note.start;
        }
        if (held)
            builder.note(*held);
        held = note;
    }
    if (held)
        builder.note(*held);
    builder.restUntil(onGrid(end));
    return voice;
}
