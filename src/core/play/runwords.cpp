/*
 * Turns a run of a score into timed MIDI words and moves tempos between ticks and score entries.
 * Each function walks the entries once, adding up their lengths `n` to know the tick where an
 * entry starts. The two tempo functions also step through changes or marks alongside, so both
 * lists must be in ascending order.
 */
#include "core/play/runwords.h"

#include "io/midi/midiout.h"

#include <optional>

RunWords wordsOfRun(const TaOnp &score, std::uint8_t program)
{
    RunWords run;
    run.words.reserve(2 * score.size() + 2);
    // Captures the run by reference, so a word gets the tick `endTick` has reached when it is
    // sent.
    auto keep = [&run](std::uint32_t word) {
        if (MidiOutput::isWellFormed(word))
            run.words.push_back({run.endTick, word});
    };
    keep(programChangeWord(program));
    for (std::size_t index = 0; index < score.size(); ++index) {
        sendEntryWords(score, index, keep);
        run.endTick += score[index].n;
    }
    // The player's closing reset silences the last note.
    if (!score.empty())
        keep(noteStopWord(score.back().g));
    return run;
}

TempoMarks tempoMarksAt(const TaOnp &score, const TempoMap &changes)
{
    TempoMarks marks;
    auto change = changes.begin();
    std::int64_t tick = 0;
    for (std::size_t entry = 0; entry < score.size() && change != changes.end(); ++entry) {
        std::optional<std::int32_t> tempo;
        // With entries of length 12, a change at tick 5 lands on entry 1, at tick 12.
        for (; change != changes.end() && change->tick <= tick; ++change)
            tempo = change->tempo;
        if (tempo)
            marks.push_back({std::int32_t(entry), *tempo});
        tick += score[entry].n;
    }
    return marks;
}

TempoMap tempoMapOf(const TaOnp &score, std::int32_t startTempo, const TempoMarks &marks)
{
    TempoMap map{{0, startTempo}};
    std::int64_t tick = 0;
    std::size_t entry = 0;
    for (const TempoMark &mark : marks) {
        for (; entry < std::size_t(mark.entry) && entry < score.size(); ++entry)
            tick += score[entry].n;
        // Entries of length 0 put two marks on one tick: the later holds.
        if (map.back().tick == tick)
            map.back().tempo = mark.tempo;
        else if (map.back().tempo != mark.tempo)
            map.push_back({tick, mark.tempo});
        // Overwriting can restore the tempo before: 120, then 90 and 120 on one tick, leaves just
        // the first 120.
        if (map.size() > 1 && map[map.size() - 2].tempo == map.back().tempo)
            map.pop_back();
    }
    return map;
}
