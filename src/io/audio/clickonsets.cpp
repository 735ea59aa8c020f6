#include "io/audio/clickonsets.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the capture is silence, or a source that hears nothing.
constexpr float kQuietestClick = 0.01f;
// How far apart delays may lie and still be the same delay: the capture's
// blocks are 5 ms, and a click's attack is a few.
constexpr std::chrono::milliseconds kAgreement(15);

} // namespace

void CapturedAudio::append(const float *samples, std::size_t count, Clock::time_point captured)
{
    samples_.insert(samples_.end(), samples, samples + count);
    // A block can be handed over late, never early: the earliest a block
    // puts the first sample is the truest.
    const auto spanned = std::chrono::duration<double>(double(samples_.size()) / rate_);
    const Clock::time_point start = captured - std::chrono::duration_cast<Clock::duration>(spanned);
    start_ = start_ ? std::min(*start_, start) : start;
}

CapturedAudio::Clock::time_point CapturedAudio::timeOf(std::int64_t index) const
{
    const auto offset = std::chrono::duration<double>(double(index) / rate_);
    return start_.value_or(Clock::time_point()) + std::chrono::duration_cast<Clock::duration>(offset);
}

std::vector<std::int64_t> clickOnsets(const std::vector<float> &samples, int sampleRate, int gapMs)
{
    std::vector<float> loudness(samples.size());
    std::transform(samples.begin(), samples.end(), loudness.begin(), [](float s) { return std::abs(s); });
    const float loudest = loudness.empty() ? 0.0f : *std::max_element(loudness.begin(), loudness.end());
    if (loudest < kQuietestClick)
        return {};
    // A third of the loudest click, but well above a steady noise (the median sample).
    std::vector<float> sorted = loudness;
    std::nth_element(sorted.begin(), sorted.begin() + std::ptrdiff_t(sorted.size() / 2), sorted.end());
    const float threshold = std::max(loudest / 3, 8 * sorted[sorted.size() / 2]);

    const std::int64_t gap = std::int64_t(gapMs) * sampleRate / 1000;
    std::vector<std::int64_t> onsets;
    std::int64_t lastLoud = -gap;
    for (std::int64_t i = 0; i < std::int64_t(loudness.size()); ++i) {
        if (loudness[std::size_t(i)] < threshold)
            continue;
        if (i - lastLoud >= gap)
            onsets.push_back(i);
        lastLoud = i;
    }
    return onsets;
}

std::optional<std::chrono::milliseconds> clickLatency(const std::vector<CapturedAudio::Clock::time_point> &sent,
                                                      const std::vector<CapturedAudio::Clock::time_point> &heard,
                                                      std::chrono::milliseconds longest)
{
    using std::chrono::duration;
    std::vector<double> delays; // ms, every pairing of a click with a sound after it
    for (const auto s : sent)
        for (const auto h : heard)
            if (h >= s && h - s <= longest)
                delays.push_back(duration<double, std::milli>(h - s).count());
    std::sort(delays.begin(), delays.end());

    // The delay most pairings agree on; on a tie the shorter, as the later
    // ones pair a click with the one after it.
    std::vector<double> best;
    for (const double delay : delays) {
        std::vector<double> agreeing;
        std::copy_if(delays.begin(), delays.end(), std::back_inserter(agreeing),
                     [delay](double d) { return std::abs(d - delay) <= kAgreement.count(); });
        if (agreeing.size() > best.size())
            best = std::move(agreeing);
    }
    if (sent.empty() || best.size() * 2 < sent.size())
        return std::nullopt;
    const double median = best.size() % 2 ? best[best.size() / 2]
                                          : (best[best.size() / 2 - 1] + best[best.size() / 2]) / 2;
    return std::chrono::milliseconds(std::lround(median));
}
