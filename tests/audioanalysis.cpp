/*
 * Finds note starts by how much energy the spectrum gains, and pitches by how well a stretch of
 * sound matches itself a period later. In findNotes, spectralFlux turns the samples into one value
 * a millisecond and peaks in it become onsets. Only once the list of onsets is complete does
 * fundamentalHz measure each note, because where it may listen depends on the next onset. The
 * functions keep no state between calls.
 */
#include "audioanalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace audio {

namespace {

// Onsets: spectral flux of 1024-sample windows ending every millisecond,
// compared with the window 10 ms before, on log magnitudes up to 6 kHz.
constexpr std::size_t fluxWindow = 1024;
constexpr std::size_t fluxLagMs = 10;
constexpr double fluxMaxHz = 6000;
constexpr double logScale = 100;
constexpr std::size_t peakHalfWidthMs = 20;
constexpr double minPeakShare = 0.15; // of the strongest onset
constexpr double riseShare = 0.4;     // of the onset's own peak
constexpr std::size_t refractoryMs = 60;
constexpr double pitchDelayMs = 100;
constexpr std::size_t pitchWindowMs = 50;
constexpr double yinThreshold = 0.15;
constexpr double octaveThreshold = 0.3;
// How much less periodic the half period may be and still win: a strong
// second harmonic (a saxophone's) dips clearly there, but far less than at
// the true period.
constexpr double octaveMargin = 0.1;

// Radix-2 transform in place. The size must be a power of two, as fluxWindow is: the halving and
// doubling of lengths below work for no other.
void fft(std::vector<std::complex<double>> &a)
{
    const std::size_t n = a.size();
    // Puts the input in bit-reversed order, j counting up from its top bit: of 8 values, i = 1, 2,
    // 3 pairs with j = 4, 2, 6. Swapping only where i < j keeps a pair from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * M_PI / double(length));
        for (std::size_t i = 0; i < n; i += length) {
            std::complex<double> w = 1;
            for (std::size_t j = 0; j < length / 2; ++j) {
                const std::complex<double> u = a[i + j], v = a[i + j + length / 2] * w;
                a[i + j] = u + v;
                a[i + j + length / 2] = u - v;
                w *= step;
            }
        }
    }
}

// One value a millisecond: how much new spectral energy appeared in the
// window ending then, against the window fluxLagMs before.
std::vector<double> spectralFlux(const std::vector<float> &samples, int rate)
{
    const std::size_t hop = std::size_t(rate / 1000);
    // At 48 kHz, 6000 * 1024 / 48000 = 128 bins.
    const std::size_t bins = std::size_t(fluxMaxHz * fluxWindow / rate);
    std::vector<double> window(fluxWindow);
    for (std::size_t i = 0; i < fluxWindow; ++i)
        window[i] = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / fluxWindow);

    const std::size_t frames = samples.size() / hop;
    std::vector<std::vector<double>> magnitude(frames, std::vector<double>(bins));
    std::vector<double> flux(frames);
    std::vector<std::complex<double>> spectrum(fluxWindow);
    for (std::size_t k = 0; k < frames; ++k) {
        for (std::size_t i = 0; i < fluxWindow; ++i) {
            // Signed, because the first windows begin before the recording, where zeros fill in:
            // at 48 kHz window 10 starts at 480 - 1024 = -544. The window ends just before sample
            // k * hop, so it never reads past the end.
            const std::ptrdiff_t at = std::ptrdiff_t(k * hop + i) - std::ptrdiff_t(fluxWindow);
            spectrum[i] = at >= 0 ? samples[std::size_t(at)] * window[i] : 0.0;
        }
        fft(spectrum);
        for (std::size_t b = 1; b < bins; ++b)
            magnitude[k][b] = std::log1p(logScale * std::abs(spectrum[b]));
        // The first ten values stay 0, having no earlier window to be compared with.
        if (k < fluxLagMs)
            continue;
        // Only gains count, so that a note dying away does not cancel out one that starts. Bin 0,
        // the constant offset, is left out.
        for (std::size_t b = 1; b < bins; ++b)
            flux[k] += std::max(0.0, magnitude[k][b] - magnitude[k - fluxLagMs][b]);
    }
    return flux;
}

} // namespace

std::vector<float> monoFromS16Stereo(const std::vector<std::int16_t> &interleaved)
{
    std::vector<float> mono(interleaved.size() / 2);
    // Dividing by 65536 averages and scales at once: two channels at -32768 give exactly -1. An
    // odd value at the end is dropped.
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = (interleaved[2 * i] + interleaved[2 * i + 1]) / 65536.0f;
    return mono;
}

double rms(const std::vector<float> &samples, std::size_t first, std::size_t count)
{
    // A stretch running past the end is averaged over the samples it really has.
    const std::size_t end = std::min(samples.size(), first + count);
    if (first >= end)
        return 0;
    double sum = 0;
    for (std::size_t i = first; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(end - first));
}

std::size_t firstSoundingSample(const std::vector<float> &samples, float threshold)
{
    const auto it = std::find_if(samples.begin(), samples.end(),
                                 [threshold](float s) { return std::abs(s) >= threshold; });
    return std::size_t(it - samples.begin());
}

std::size_t lastSoundingSample(const std::vector<float> &samples, float threshold)
{
    const auto it = std::find_if(samples.rbegin(), samples.rend(),
                                 [threshold](float s) { return std::abs(s) >= threshold; });
    return it == samples.rend() ? 0 : std::size_t(samples.rend() - it - 1);
}

double fundamentalHz(const std::vector<float> &samples, std::size_t first, std::size_t count, int rate)
{
    // At 48 kHz the lags run from 24 to 1200 samples.
    const std::size_t minLag = std::size_t(rate / 2000);
    const std::size_t maxLag = std::size_t(rate / 40);
    // The last maxLag samples serve only as the shifted copy, which keeps first + j + lag within
    // the stretch. At 48 kHz, 2400 samples leave a window of 1200, just the least accepted.
    const std::size_t window = count > maxLag ? count - maxLag : 0;
    if (window < maxLag || first + count > samples.size())
        return 0;

    // Cumulative mean normalised difference.
    std::vector<double> d(maxLag + 1, 1.0);
    double running = 0;
    for (std::size_t lag = 1; lag <= maxLag; ++lag) {
        double sum = 0;
        for (std::size_t j = 0; j < window; ++j) {
            const double diff = double(samples[first + j]) - samples[first + j + lag];
            sum += diff * diff;
        }
        running += sum;
        // The mismatch at this lag over the mean of those up to it, so that loudness cancels out.
        // Digital silence has no mismatch at all and gets 1, which counts as no pitch.
        d[lag] = running > 0 ? sum * double(lag) / running : 1.0;
    }

    std::size_t best = 0;
    // Takes the first clear dip, not the deepest, since multiples of the period dip too, and
    // follows it down to its bottom. Stopping short of maxLag leaves a right-hand neighbour for
    // the parabola.
    for (std::size_t lag = minLag; lag < maxLag; ++lag) {
        if (d[lag] < yinThreshold) {
            while (lag + 1 < maxLag && d[lag + 1] < d[lag])
                ++lag;
            best = lag;
            break;
        }
    }
    if (best == 0)
        return 0;
    // A note's attack can dip deeper at twice the period: prefer the period
    // whose own dip is still clear and nearly as deep.
    while (best / 2 >= minLag) {
        // Half an odd period falls between samples, so the lags on both sides are tried too: for
        // 218, those from 108 to 110. A half that wins is itself halved in the next round.
        std::size_t half = best / 2 - 1;
        for (std::size_t lag = best / 2 - 1; lag <= best / 2 + 1; ++lag)
            if (d[lag] < d[half])
                half = lag;
        if (d[half] >= octaveThreshold || d[half] - d[best] > octaveMargin)
            break;
        best = half;
    }

    // A parabola through the minimum and its neighbours places it between samples.
    const double a = d[best - 1], b = d[best], c = d[best + 1];
    const double denominator = a - 2 * b + c;
    // With a = 0.2, b = 0.1 and c = 0.15 the shift is 0.5 * 0.05 / 0.15, about 0.17 towards the
    // lower neighbour. A flat stretch has no curvature and stays unshifted.
    const double shift = denominator != 0 ? 0.5 * (a - c) / denominator : 0;
    return rate / (double(best) + shift);
}

std::vector<Note> findNotes(const std::vector<float> &samples, int rate)
{
    const std::vector<double> flux = spectralFlux(samples, rate);
    const std::size_t hop = std::size_t(rate / 1000);
    const double peak = flux.empty() ? 0 : *std::max_element(flux.begin(), flux.end());

    std::vector<Note> notes;
    std::size_t quietUntil = 0;
    for (std::size_t k = peakHalfWidthMs; k + peakHalfWidthMs < flux.size(); ++k) {
        const auto from = flux.begin() + std::ptrdiff_t(k - peakHalfWidthMs);
        const auto to = flux.begin() + std::ptrdiff_t(k + peakHalfWidthMs + 1);
        // A peak must be the highest within 20 ms on either side. The level test also rejects pure
        // silence, where the flux and its peak are both 0 and the other tests pass.
        if (k < quietUntil || flux[k] < minPeakShare * peak || *std::max_element(from, to) > flux[k]
            || rms(samples, k * hop, hop * 10) < silenceFloor)
            continue;
        // The onset is where the rise towards this peak began.
        std::size_t onset = k;
        while (onset > 0 && flux[onset - 1] >= riseShare * flux[k])
            --onset;
        // A later peak of the same attack: after an onset at 100 ms with its peak at 110, a peak
        // at 172 whose rise began at 155 is dropped, being before 160, and peaks are ignored until
        // 232.
        if (!notes.empty() && double(onset) < notes.back().onsetMs + refractoryMs) {
            quietUntil = k + refractoryMs;
            continue;
        }
        notes.push_back({double(onset), 0});
        quietUntil = k + refractoryMs;
    }

    // The pitch comes from past the attack, but from before the next note.
    const double lengthMs = 1000.0 * double(samples.size()) / rate;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double endMs = i + 1 < notes.size() ? notes[i + 1].onsetMs : lengthMs;
        // With the next onset 120 ms away the window starts at 120 - 50 - 5 = 65 ms and ends 5 ms
        // before it; from 155 ms on, the full delay applies. A last note with under 50 ms of sound
        // left gets pitch 0, as its window overruns the recording.
        const double startMs = notes[i].onsetMs
                               + std::clamp(endMs - notes[i].onsetMs - double(pitchWindowMs) - 5, 0.0, pitchDelayMs);
        notes[i].fundamentalHz = fundamentalHz(samples, std::size_t(startMs) * hop, pitchWindowMs * hop, rate);
    }
    return notes;
}

std::size_t countDropouts(const std::vector<float> &samples, int rate)
{
    const std::size_t minimumRun = std::size_t(rate / 1000);
    const std::size_t before = std::size_t(rate / 200);
    std::size_t dropouts = 0;
    // Starting 5 ms in leaves room for the level check, which looks that far back from the start
    // of a run.
    for (std::size_t i = before; i < samples.size();) {
        if (samples[i] != 0.0f) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < samples.size() && samples[i] == 0.0f)
            ++i;
        // A run that lasts to the end of the recording is not counted, nor is one that follows
        // sound already faded below the floor.
        if (i - start >= minimumRun && i < samples.size() && rms(samples, start - before, before) >= silenceFloor)
            ++dropouts;
    }
    return dropouts;
}

} // namespace audio
