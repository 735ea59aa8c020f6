#pragma once

#include "core/play/UMidi.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

/// A score's words rendered offline through the built-in synthesizer at
/// exact times: the yardstick for captured audio, in tests and benchmarks.
namespace exact {

struct TimedWord {
    std::size_t frame; // at 48 kHz
    std::uint32_t word;
};

/// The words the player sends for `score` with `program` at `tempo`, on its
/// exact tick grid: the instrument first, then from a tenth of a second on at each
/// note's tick the note before stops and the next starts; the last stops a
/// tick after its end.
std::vector<TimedWord> playerWords(const TaOnp &score, std::uint8_t program, std::int32_t tempo);

struct Render {
    std::vector<float> sound; // mono
    std::vector<std::size_t> noteOnFrames; // of each Note On, as sent
    std::vector<std::size_t> startFrames;  // where it took effect: the next 64-frame block
};

/// FluidSynth takes words in at 64-frame blocks, so each Note On is noted
/// with both frames; nothing when the synthesizer cannot load.
std::optional<Render> render(const std::vector<TimedWord> &words);

/// Where the note starts of `render` would be if each Note On had taken
/// effect at its own frame, in ms: found with audio::findNotes, each taken
/// back by its block's delay. Nothing when the notes found and sent differ.
std::optional<std::vector<double>> exactOnsetsMs(const Render &render);

} // namespace exact
