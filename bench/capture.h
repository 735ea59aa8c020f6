#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

/// What the null sink "cap" of the PulseAudio server named by PULSE_SERVER
/// plays, read with parec while it lives, each piece with the steady-clock
/// time at which it arrived.
class Capture
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int rate = 48000;

    Capture();
    ~Capture();

    std::size_t framesSoFar();
    /// The mono samples captured from `fromFrame` on.
    std::vector<float> samplesFrom(std::size_t fromFrame);
    /// When the first sample from `fromFrame` on at or above the silence
    /// floor was played; nothing when none yet.
    std::optional<Clock::time_point> firstSoundAfter(std::size_t fromFrame);
    /// When the last sample from `fromFrame` on at or above the silence
    /// floor was played; nothing when all is silent.
    std::optional<Clock::time_point> lastSoundAfter(std::size_t fromFrame);
    /// When `frame` was played, judged by when the pieces after it arrived.
    Clock::time_point playedAt(std::size_t frame);
    /// The sink's frames per second of the steady clock between two frames,
    /// as a share of the nominal rate: a few hundred ppm off 1 here.
    double clockRatio(std::size_t fromFrame, std::size_t toFrame);

private:
    Clock::time_point playedAtLocked(std::size_t frame) const;
    void read();

    std::mutex mutex_;
    std::atomic<bool> started_{false};
    std::atomic<bool> stop_{false};
    std::vector<float> samples_;
    std::vector<std::size_t> pieceEnds_;
    std::vector<Clock::time_point> arrivals_;
    std::thread reader_;
};
