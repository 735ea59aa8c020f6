#include "capture.h"
#include "audioanalysis.h"

#include <QByteArray>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

Capture::Capture()
    : reader_([this] { read(); })
{
    while (!started_)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

Capture::~Capture()
{
    stop_ = true;
    reader_.join();
}

std::size_t Capture::framesSoFar()
{
    std::lock_guard lock(mutex_);
    return samples_.size();
}

std::vector<float> Capture::samplesFrom(std::size_t fromFrame)
{
    std::lock_guard lock(mutex_);
    return {samples_.begin() + std::ptrdiff_t(std::min(fromFrame, samples_.size())), samples_.end()};
}

std::optional<Capture::Clock::time_point> Capture::firstSoundAfter(std::size_t fromFrame)
{
    std::lock_guard lock(mutex_);
    std::size_t frame = fromFrame;
    while (frame < samples_.size() && std::abs(samples_[frame]) < audio::silenceFloor)
        ++frame;
    if (frame >= samples_.size())
        return std::nullopt;
    return playedAtLocked(frame);
}

std::optional<Capture::Clock::time_point> Capture::lastSoundAfter(std::size_t fromFrame)
{
    std::lock_guard lock(mutex_);
    std::size_t frame = samples_.size();
    while (frame > fromFrame && std::abs(samples_[frame - 1]) < audio::silenceFloor)
        --frame;
    if (frame == fromFrame)
        return std::nullopt;
    return playedAtLocked(frame - 1);
}

Capture::Clock::time_point Capture::playedAt(std::size_t frame)
{
    std::lock_guard lock(mutex_);
    return playedAtLocked(frame);
}

// A piece arrives a little after its last frame was played, later still when
// the reader was slow to wake: the earliest arrival among the pieces of the
// next half second, taken back to the frame on the sample clock, tells when
// it was played. Only pieces after it: the sink hands its monitor larger
// pieces, early, while no client asks for a short latency, so pieces from
// before a stream started would put the stream's first frames too early.
Capture::Clock::time_point Capture::playedAtLocked(std::size_t frame) const
{
    const auto first = std::lower_bound(pieceEnds_.begin(), pieceEnds_.end(), frame);
    const std::size_t begin = std::min(std::size_t(first - pieceEnds_.begin()), pieceEnds_.size() - 1);
    Clock::duration earliest = Clock::duration::max();
    for (std::size_t i = begin; i < pieceEnds_.size() && (i == begin || pieceEnds_[i] < frame + rate / 2); ++i) {
        const double framesAfter = double(pieceEnds_[i]) - double(frame);
        const auto playedIfOnTime = arrivals_[i] - std::chrono::microseconds(long(framesAfter * 1e6 / rate));
        earliest = std::min(earliest, playedIfOnTime.time_since_epoch());
    }
    return Clock::time_point(earliest);
}

// A line fitted through the earliest arrival of each half second: the
// reader's wake-up delays only ever add, so the earliest ones lie on the
// sink's clock.
double Capture::clockRatio(std::size_t fromFrame, std::size_t toFrame)
{
    std::lock_guard lock(mutex_);
    std::vector<double> frames, offsets; // offset: arrival less the frame's nominal time, in s
    const auto origin = arrivals_.empty() ? Clock::time_point() : arrivals_.front();
    std::size_t i = std::size_t(std::lower_bound(pieceEnds_.begin(), pieceEnds_.end(), fromFrame) - pieceEnds_.begin());
    while (i < pieceEnds_.size() && pieceEnds_[i] <= toFrame) {
        const std::size_t windowEnd = pieceEnds_[i] + rate / 2;
        double best = INFINITY, bestFrame = 0;
        for (; i < pieceEnds_.size() && pieceEnds_[i] <= std::min(windowEnd, toFrame); ++i) {
            const double offset = std::chrono::duration<double>(arrivals_[i] - origin).count() - double(pieceEnds_[i]) / rate;
            if (offset < best) {
                best = offset;
                bestFrame = double(pieceEnds_[i]);
            }
        }
        frames.push_back(bestFrame);
        offsets.push_back(best);
    }
    if (frames.size() < 3)
        return 1;
    const double n = double(frames.size());
    double meanFrame = 0, meanOffset = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        meanFrame += frames[k] / n;
        meanOffset += offsets[k] / n;
    }
    double covariance = 0, variance = 0;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        covariance += (frames[k] - meanFrame) * (offsets[k] - meanOffset);
        variance += (frames[k] - meanFrame) * (frames[k] - meanFrame);
    }
    const double secondsPerFrame = 1.0 / rate + covariance / variance;
    return 1.0 / secondsPerFrame / rate;
}

void Capture::read()
{
    QProcess parec;
    parec.start("parec", {"-d", "cap.monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=2",
                          "--latency-msec=10"});
    const bool ok = parec.waitForStarted();
    started_ = true;
    if (!ok) {
        std::fprintf(stderr, "parec does not start\n");
        return;
    }
    QByteArray pending;
    while (!stop_) {
        if (!parec.waitForReadyRead(50))
            continue;
        const auto arrived = Clock::now();
        pending += parec.readAllStandardOutput();
        const std::size_t frames = std::size_t(pending.size()) / 4;
        std::vector<std::int16_t> raw(frames * 2);
        std::memcpy(raw.data(), pending.constData(), frames * 4);
        pending.remove(0, qsizetype(frames * 4));
        const std::vector<float> mono = audio::monoFromS16Stereo(raw);
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), mono.begin(), mono.end());
        pieceEnds_.push_back(samples_.size());
        arrivals_.push_back(arrived);
    }
    parec.kill();
    parec.waitForFinished();
}
