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

/// Note starts in a melody, to the millisecond: where new spectral energy
/// begins to rise towards a clear peak (spectral flux), in sound above
/// -50 dBFS, at least 60 ms apart. Each comes with the fundamental of 50 ms
/// starting 100 ms after it, or earlier when the next note comes sooner. Sharp attacks (square lead, harpsichord,
/// piano) come out 5-10 ms after their Note On; a saxophone's slow legato
/// attack up to 40 ms after, and a low legato step can be missed.
std::vector<Note> findNotes(const std::vector<float> &samples, int rate);

/// The fundamental every `hopMs` of a 50 ms window starting there, 0 where
/// there is no clear pitch or the window is silent.
std::vector<double> pitchTrack(const std::vector<float> &samples, int rate, int hopMs);

/// Notes of a legato melody, whose steps barely change the level: stretches
/// of at least 100 ms of one steady pitch (dropouts bridged), with its median
/// fundamental. A note after silence starts at its first sound; a note
/// following another starts where the one before stops repeating itself
/// period by period (its release and the new attack both begin there). Both
/// come 1 to 5 ms after their Note On. A change of pitch without such a step
/// (an attack that sounds an octave off) continues the note before, which
/// takes the pitch of its longer stretch.
std::vector<Note> findLegatoNotes(const std::vector<float> &samples, int rate);

/// Where sound above the silence floor breaks off into at least 1 ms of exact
/// digital silence: the audio server ran dry (a busy machine), which no note
/// ending does. Timing checks cannot trust audio that has these.
std::size_t countDropouts(const std::vector<float> &samples, int rate);

} // namespace audio
