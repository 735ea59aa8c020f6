#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Onsets and pitches in captured or rendered audio, for tests and benchmarks.
namespace audio {

/// Below this level (-50 dBFS) audio counts as silent.
constexpr float silenceFloor = 0.00316f;

struct Note {
    double onsetMs;
    double fundamentalHz; // 0 when no steady pitch follows the onset
};

/// Interleaved signed 16-bit stereo mixed down to mono in [-1, 1].
std::vector<float> monoFromS16Stereo(const std::vector<std::int16_t> &interleaved);

/// Root mean square of `count` samples from `first`.
double rms(const std::vector<float> &samples, std::size_t first, std::size_t count);

/// The first sample whose magnitude reaches `threshold`, or samples.size().
std::size_t firstSoundingSample(const std::vector<float> &samples, float threshold);

/// The last sample whose magnitude reaches `threshold`, or 0 in silence.
std::size_t lastSoundingSample(const std::vector<float> &samples, float threshold);

/// The fundamental of `count` samples from `first`, by the YIN difference
/// method between 40 and 2000 Hz; 0 when the stretch has no clear pitch.
double fundamentalHz(const std::vector<float> &samples, std::size_t first, std::size_t count, int rate);

/// Note starts: moments where the level, in 1 ms steps, at least doubles
/// against the 10 ms before and stands above a floor of -50 dBFS. Each comes
/// with the fundamental of the 60 ms starting 30 ms after it.
std::vector<Note> findNotes(const std::vector<float> &samples, int rate);

} // namespace audio
