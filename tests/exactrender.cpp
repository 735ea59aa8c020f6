/*
 * Turns a score into timed MIDI words, plays them through an offline synthesizer and measures
 * where the notes begin. playerWords sets the frames, and render advances the synthesizer to each
 * word's frame before sending it. exactOnsetsMs then uses the two frame lists that render filled
 * side by side to take the block delay out of the onsets found.
 */
#include "exactrender.h"
#include "audioanalysis.h"
#include "io/midi/midiout.h"
#include "io/synth/synthengine.h"

#include <cstdio>

namespace exact {

namespace {

constexpr int rate = SynthEngine::sampleRate;
constexpr std::size_t block = 64;
// Silence before the first note, which the onset finder needs to see it.
constexpr std::size_t leadIn = rate / 10;

} // namespace

std::vector<TimedWord> playerWords(const TaOnp &score, std::uint8_t program, std::int32_t tempo)
{
    const auto frameOf = [tempo](int tick) { return leadIn + std::size_t(ticksToUnits(tick, tempo, rate)); };
    std::vector<TimedWord> words{{0, MakeShortMsg(12, 0, program, 0)}};
    int tick = 0;
    for (std::size_t i = 0; i < score.size(); ++i) {
        // The stop goes before the start at the same frame; the other way round, a repeated pitch
        // would be silenced as it begins. Velocity 0 makes a Note On a stop.
        if (i > 0)
            words.push_back({frameOf(tick), MakeShortMsg(9, 0, score[i - 1].g, 0)});
        // A g of 0 starts nothing but still takes up its n ticks.
        if (score[i].g != 0)
            words.push_back({frameOf(tick), MakeShortMsg(9, 0, score[i].g, 127)});
        tick += score[i].n;
    }
    if (!score.empty())
        words.push_back({frameOf(tick + 1), MakeShortMsg(9, 0, score.back().g, 0)});
    return words;
}

std::optional<Render> render(const std::vector<TimedWord> &words)
{
    SynthEngine engine(SynthEngine::Audio::Offline);
    engine.load();
    if (!engine.isReady())
        return std::nullopt;
    std::vector<float> left, right;
    Render result;
    // Renders up to an absolute frame, so words must come in order of time: an earlier frame would
    // shrink the buffers and wrap the unsigned difference.
    const auto renderTo = [&](std::size_t frame) {
        const std::size_t from = left.size();
        left.resize(frame);
        right.resize(frame);
        engine.renderOffline(left.data() + from, right.data() + from, int(frame - from));
    };
    for (const TimedWord &word : words) {
        renderTo(word.frame);
        engine.send(word.word);
        if (MidiOutput::isNoteStart(word.word)) {
            result.noteOnFrames.push_back(word.frame);
            // Rounds up to a whole block: frame 10000 becomes 157 * 64 = 10048, while 4800 is
            // already a multiple and stays.
            result.startFrames.push_back((word.frame + block - 1) / block * block);
        }
    }
    // One more second lets the last note sound on and gives the onset finder the sound it needs
    // after a peak.
    renderTo(left.size() + rate);
    result.sound.resize(left.size());
    for (std::size_t i = 0; i < left.size(); ++i)
        result.sound[i] = 0.5f * (left[i] + right[i]);
    return result;
}

std::optional<std::vector<double>> exactOnsetsMs(const Render &render)
{
    const std::vector<audio::Note> notes = audio::findNotes(render.sound, rate);
    // Notes are paired with their frames by position, so a differing count would set onsets
    // against the wrong delays.
    if (notes.size() != render.startFrames.size()) {
        std::fprintf(stderr, "offline render: %zu notes found, %zu sent\n", notes.size(), render.startFrames.size());
        return std::nullopt;
    }
    std::vector<double> onsets;
    // A word sent at frame 10000 and heard from 10048 has its onset moved back by 48 frames, 1 ms.
    for (std::size_t i = 0; i < notes.size(); ++i)
        onsets.push_back(notes[i].onsetMs - 1000.0 * double(render.startFrames[i] - render.noteOnFrames[i]) / rate);
    return onsets;
}

} // namespace exact
