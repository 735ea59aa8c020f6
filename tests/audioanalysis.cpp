#include "audioanalysis.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

constexpr double riseFactor = 2.0;
constexpr int referenceMs = 10;
constexpr int refractoryMs = 60;
constexpr int pitchDelayMs = 30;
constexpr int pitchWindowMs = 60;
constexpr double yinThreshold = 0.15;

} // namespace

std::vector<float> monoFromS16Stereo(const std::vector<std::int16_t> &interleaved)
{
    std::vector<float> mono(interleaved.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i)
        mono[i] = (interleaved[2 * i] + interleaved[2 * i + 1]) / 65536.0f;
    return mono;
}

double rms(const std::vector<float> &samples, std::size_t first, std::size_t count)
{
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
    const std::size_t minLag = std::size_t(rate / 2000);
    const std::size_t maxLag = std::size_t(rate / 40);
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
        d[lag] = running > 0 ? sum * double(lag) / running : 1.0;
    }

    std::size_t best = 0;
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

    // A parabola through the minimum and its neighbours places it between samples.
    const double a = d[best - 1], b = d[best], c = d[best + 1];
    const double denominator = a - 2 * b + c;
    const double shift = denominator != 0 ? 0.5 * (a - c) / denominator : 0;
    return rate / (double(best) + shift);
}

std::vector<Note> findNotes(const std::vector<float> &samples, int rate)
{
    const std::size_t hop = std::size_t(rate / 1000);
    std::vector<double> level(samples.size() / hop);
    for (std::size_t k = 0; k < level.size(); ++k)
        level[k] = rms(samples, k * hop, hop);

    std::vector<Note> notes;
    std::size_t quietUntil = referenceMs;
    for (std::size_t k = quietUntil; k < level.size(); ++k) {
        if (k < quietUntil || level[k] < silenceFloor)
            continue;
        double reference = 0;
        for (std::size_t r = k - referenceMs; r < k; ++r)
            reference += level[r];
        reference /= referenceMs;
        if (level[k] < riseFactor * reference)
            continue;
        const double onsetMs = double(k * hop) * 1000.0 / rate;
        const std::size_t pitchStart = (k + pitchDelayMs) * hop;
        notes.push_back({onsetMs, fundamentalHz(samples, pitchStart, pitchWindowMs * hop, rate)});
        quietUntil = k + refractoryMs;
    }
    return notes;
}

} // namespace audio
