#include "audioanalysis.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace audio {

namespace {

constexpr int trackWindowMs = 50;     // two periods at 40 Hz
constexpr int legatoHopMs = 5;
constexpr double samePitch = 0.03;    // a semitone is 6 %
constexpr int strayMs = 20;           // a reading this short is no note
constexpr int shortestNoteMs = 100;
constexpr int mergedGapMs = 80;       // a dropout inside one note
constexpr int silentStretchMs = 10;   // this long below the floor parts two notes
constexpr int bodyMs = 100;           // the steady stretch before a step
// A step shows as the end of the note's exact repetition period to period;
// this many times its steady mismatch, and at least the floor, marks it.
constexpr double changeFactor = 3;
constexpr double changeFloor = 0.005;

struct Stretch {
    std::size_t firstFrame;
    std::size_t lastFrame;
    std::vector<double> hertz;
};

double median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

bool near(double a, double b)
{
    return std::abs(a - b) <= samePitch * b;
}

std::size_t lengthMs(const Stretch &stretch)
{
    return (stretch.lastFrame - stretch.firstFrame + 1) * legatoHopMs;
}

// Runs of one pitch; a run shorter than `shortest` is dropped, and runs
// of one pitch at most `gapMs` apart are joined.
std::vector<Stretch> joined(const std::vector<Stretch> &runs, std::size_t shortest, std::size_t gapMs)
{
    std::vector<Stretch> kept;
    for (const Stretch &run : runs) {
        if (lengthMs(run) < shortest)
            continue;
        if (!kept.empty() && (run.firstFrame - kept.back().lastFrame) * legatoHopMs <= gapMs
            && near(median(run.hertz), median(kept.back().hertz))) {
            kept.back().lastFrame = run.lastFrame;
            kept.back().hertz.insert(kept.back().hertz.end(), run.hertz.begin(), run.hertz.end());
        } else {
            kept.push_back(run);
        }
    }
    return kept;
}

std::vector<Stretch> steadyStretches(const std::vector<double> &track)
{
    std::vector<Stretch> runs;
    for (std::size_t k = 0; k < track.size(); ++k) {
        if (track[k] == 0)
            continue;
        if (runs.empty() || k - runs.back().lastFrame > 1 || !near(track[k], median(runs.back().hertz)))
            runs.push_back({k, k, {}});
        runs.back().lastFrame = k;
        runs.back().hertz.push_back(track[k]);
    }
    // Stray readings go first, then a dropout's gap closes, then what is too
    // short for a note goes.
    const std::vector<Stretch> candidates = joined(joined(runs, strayMs, 0), 0, mergedGapMs);
    std::vector<Stretch> notes;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(notes),
                 [](const Stretch &stretch) { return lengthMs(stretch) >= shortestNoteMs; });
    return notes;
}

// How far `length` samples ending at `end` differ from those one `period`
// earlier, relative to their energy: near 0 while one note holds steady.
double periodMismatch(const std::vector<float> &samples, std::size_t end, std::size_t length, std::size_t period)
{
    if (end < length + period || end > samples.size())
        return 1;
    double difference = 0, energy = 0;
    for (std::size_t i = end - length; i < end; ++i) {
        const double now = samples[i], before = samples[i - period];
        difference += (now - before) * (now - before);
        energy += now * now + before * before;
    }
    return energy > 0 ? difference / energy : 1;
}

// The whole period, to the sample, over which `body` repeats best.
std::size_t exactPeriod(const std::vector<float> &samples, std::size_t bodyEnd, std::size_t body, double hertz, int rate)
{
    const auto nominal = std::size_t(double(rate) / hertz);
    std::size_t best = nominal;
    for (std::size_t period = nominal - 2; period <= nominal + 2; ++period)
        if (periodMismatch(samples, bodyEnd, body, period) < periodMismatch(samples, bodyEnd, body, best))
            best = period;
    return best;
}

// Where the note held before `from` stops repeating itself: its release,
// and the next note joining in, both begin at the step.
std::size_t stepAfterSteadyNote(const std::vector<float> &samples, std::size_t from, std::size_t to, double hertz,
                                int rate)
{
    const std::size_t msSamples = std::size_t(rate / 1000), body = bodyMs * msSamples;
    if (from < body + std::size_t(rate / 40))
        return samples.size();
    const std::size_t period = exactPeriod(samples, from, body, hertz, rate);
    std::vector<double> steady;
    for (std::size_t t = from - body + period; t <= from; t += msSamples)
        steady.push_back(periodMismatch(samples, t, period, period));
    const double threshold = std::max(changeFloor, changeFactor * median(steady));
    for (std::size_t t = from; t < to; ++t)
        if (periodMismatch(samples, t, period, period) > threshold)
            return t;
    return samples.size();
}

std::size_t firstSoundAfterSilence(const std::vector<float> &samples, std::size_t from, std::size_t to,
                                   std::size_t silentStretch)
{
    // The recording's start counts as silence.
    std::size_t onset = samples.size(), quiet = from == 0 ? silentStretch : 0;
    for (std::size_t i = from; i < to; ++i) {
        if (std::abs(samples[i]) < silenceFloor) {
            ++quiet;
        } else {
            if (quiet >= silentStretch)
                onset = i;
            quiet = 0;
        }
    }
    return onset;
}

} // namespace

std::vector<double> pitchTrack(const std::vector<float> &samples, int rate, int hopMs)
{
    const std::size_t hop = std::size_t(rate * hopMs / 1000), window = std::size_t(rate * trackWindowMs / 1000);
    std::vector<double> track;
    // Silence has no pitch, however periodic its last traces.
    for (std::size_t first = 0; first + window <= samples.size(); first += hop)
        track.push_back(rms(samples, first, window) < silenceFloor ? 0 : fundamentalHz(samples, first, window, rate));
    return track;
}

std::vector<Note> findLegatoNotes(const std::vector<float> &samples, int rate)
{
    const std::size_t msSamples = std::size_t(rate / 1000);
    const std::size_t hop = legatoHopMs * msSamples;
    const std::vector<Stretch> stretches = steadyStretches(pitchTrack(samples, rate, legatoHopMs));

    std::vector<Note> notes;
    std::size_t settledFrames = 0; // of the stretch that gave the last note its pitch
    for (std::size_t s = 0; s < stretches.size(); ++s) {
        const std::size_t frames = stretches[s].hertz.size();
        // The step lies between the start of the last window judged to hold
        // the note before and the end of the first judged to hold this one.
        const std::size_t from = s == 0 ? 0 : stretches[s - 1].lastFrame * hop;
        const std::size_t to = std::min(samples.size(), stretches[s].firstFrame * hop + trackWindowMs * msSamples);
        std::size_t onset = firstSoundAfterSilence(samples, from, to, silentStretchMs * msSamples);
        if (onset == samples.size() && s > 0)
            onset = stepAfterSteadyNote(samples, from, to, median(stretches[s - 1].hertz), rate);
        if (onset < samples.size()) {
            notes.push_back({1000.0 * double(onset) / rate, median(stretches[s].hertz)});
            settledFrames = frames;
        } else if (!notes.empty() && frames > settledFrames) {
            // No step: the note before went on, its attack at another octave.
            notes.back().fundamentalHz = median(stretches[s].hertz);
            settledFrames = frames;
        }
    }
    return notes;
}

} // namespace audio
