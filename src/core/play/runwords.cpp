#include "core/play/runwords.h"

#include "midi/midiout.h"

RunWords wordsOfRun(const TaOnp &score, std::uint8_t program)
{
    RunWords run;
    run.words.reserve(2 * score.size() + 2);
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
