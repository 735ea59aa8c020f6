/*
 * Turns timed words into 16-bit stereo samples, handed to a sink in pieces of at most 10 ms. A
 * render builds a new engine, then alternates between rendering up to a word's frame and sending
 * that word, and finally renders on while the sound fades. The buffers are sized once for a full
 * piece, so no piece may be longer. The tail's length is known only at the end, so a header's
 * frame count must come from what the sink received.
 */
#include "io/synth/wavrender.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// 10 ms: the tail's level is judged piece by piece.
constexpr int pieceFrames = WavRender::sampleRate / 100;

std::int16_t toSample(float value)
{
    // Clamped first, because a louder mix would not fit 16 bits: 1.5 becomes 32767, -1.0 becomes
    // -32767.
    return std::int16_t(std::lrint(std::clamp(value, -1.0f, 1.0f) * 32767.0f));
}

void putLittleEndian(char *at, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        at[i] = char(value >> (8 * i) & 0xFF);
}

} // namespace

WavRender::WavRender(std::string soundFont)
    : soundFont_(std::move(soundFont))
    , left_(pieceFrames)
    , right_(pieceFrames)
    , interleaved_(std::size_t(pieceFrames) * channels)
{
}

WavRender::Result WavRender::render(const std::vector<FramedWord> &words, std::int64_t endFrame, const Sink &sink)
{
    // A fresh engine each time: nothing of an earlier render rings on.
    engine_ = std::make_unique<SynthEngine>(SynthEngine::Audio::Offline, soundFont_);
    engine_->load();
    if (!engine_->isReady())
        return Result::NoSoundFont;

    std::int64_t frame = 0;
    auto renderUntil = [&](std::int64_t until) {
        while (frame < until) {
            // Cut short before a word so that it lands on its exact frame: with 480-frame pieces,
            // a word at 1000 follows pieces of 480, 480 and 40. Words sharing a frame are sent
            // with nothing rendered between them.
            const int frames = int(std::min<std::int64_t>(pieceFrames, until - frame));
            if (!renderPiece(frames, sink))
                return false;
            frame += frames;
        }
        return true;
    };
    for (const FramedWord &timed : words) {
        if (!renderUntil(timed.frame))
            return Result::Stopped;
        engine_->send(timed.word);
    }
    if (!renderUntil(endFrame))
        return Result::Stopped;
    for (int tail = 0; tail < longestTail; tail += pieceFrames) {
        float peak = 0;
        if (!renderPiece(pieceFrames, sink, &peak))
            return Result::Stopped;
        // The quiet piece has already gone to the sink, so the tail is at least one piece long.
        if (peak < tailFloor)
            break;
    }
    return Result::Done;
}

bool WavRender::renderPiece(int frames, const Sink &sink, float *peak)
{
    engine_->renderOffline(left_.data(), right_.data(), frames);
    for (int i = 0; i < frames; ++i) {
        interleaved_[2 * i] = toSample(left_[i]);
        interleaved_[2 * i + 1] = toSample(right_[i]);
        if (peak)
            *peak = std::max({*peak, std::abs(left_[i]), std::abs(right_[i])});
    }
    return sink(interleaved_.data(), frames);
}

std::array<char, 44> WavRender::header(std::uint32_t frames)
{
    const std::uint32_t dataBytes = frames * bytesPerFrame;
    std::array<char, 44> bytes{};
    char *at = bytes.data();
    std::copy_n("RIFF", 4, at);
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    putLittleEndian(at + 4, 36 + dataBytes, 4);
    std::copy_n("WAVEfmt ", 8, at + 8);
    putLittleEndian(at + 16, 16, 4);
    putLittleEndian(at + 20, 1, 2); // PCM
    putLittleEndian(at + 22, channels, 2);
    putLittleEndian(at + 24, sampleRate, 4);
    putLittleEndian(at + 28, sampleRate * bytesPerFrame, 4);
    putLittleEndian(at + 32, bytesPerFrame, 2);
    putLittleEndian(at + 34, 16, 2);
    std::copy_n("data", 4, at + 36);
    putLittleEndian(at + 40, dataBytes, 4);
    return bytes;
}
