#pragma once

#include "io/synth/synthengine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// A word and the frame at which it sounds, counted from the start.
struct FramedWord {
    std::int64_t frame;
    std::uint32_t word;
};

/// Renders words offline through the built-in synthesizer's engine, with its
/// settings and SoundFont, as 16-bit stereo PCM for a WAV file. The same
/// words give the same samples.
class WavRender
{
public:
    static constexpr int sampleRate = SynthEngine::sampleRate;
    static constexpr int channels = 2;
    static constexpr int bytesPerFrame = channels * 2;
    /// The fade after the last word ends below this peak (-60 dBFS) ...
    static constexpr float tailFloor = 0.001f;
    /// ... or after this many frames (3 s).
    static constexpr int longestTail = 3 * sampleRate;

    enum class Result { Done, Stopped, NoSoundFont };

    /// Takes interleaved frames; false stops the render.
    using Sink = std::function<bool(const std::int16_t *interleaved, int frames)>;

    explicit WavRender(std::string soundFont = SynthEngine::findSoundFont());

    /// Renders `words` (in frame order) up to `endFrame`, then the tail.
    Result render(const std::vector<FramedWord> &words, std::int64_t endFrame, const Sink &sink);

    /// The 44-byte header of a PCM WAV file holding `frames` frames.
    static std::array<char, 44> header(std::uint32_t frames);

private:
    bool renderPiece(int frames, const Sink &sink, float *peak = nullptr);

    std::string soundFont_;
    std::unique_ptr<SynthEngine> engine_;
    std::vector<float> left_, right_;
    std::vector<std::int16_t> interleaved_;
};
