#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

/// Audio captured for a while, with the moment on the steady clock that its
/// first sample stands for.
class CapturedAudio
{
public:
    using Clock = std::chrono::steady_clock;

    explicit CapturedAudio(int sampleRate) : rate_(sampleRate) {}

    /// Appends a block whose last sample was read at `captured`.
    void append(const float *samples, std::size_t count, Clock::time_point captured);

    const std::vector<float> &samples() const { return samples_; }
    /// When sample `index` reached the input.
    Clock::time_point timeOf(std::int64_t index) const;

private:
    int rate_;
    std::vector<float> samples_;
    std::optional<Clock::time_point> start_;
};

/// Where clicks begin in `samples`: clicks are unpitched, so loudness alone
/// tells them, each the first sample well above the noise after a quiet
/// `gapMs`. Nothing when the loudest sample is hardly above silence.
std::vector<std::int64_t> clickOnsets(const std::vector<float> &samples, int sampleRate, int gapMs = 200);

/// How late the clicks sent at `sent` were heard at `heard`: the delay most
/// of them agree on (a stray sound or a lost click does not move it), as the
/// median of those that agree. Nothing when fewer than half the clicks agree.
std::optional<std::chrono::milliseconds> clickLatency(const std::vector<CapturedAudio::Clock::time_point> &sent,
                                                      const std::vector<CapturedAudio::Clock::time_point> &heard,
                                                      std::chrono::milliseconds longest = std::chrono::milliseconds(1000));
