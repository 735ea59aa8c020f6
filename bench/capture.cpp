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
// the reader was slow to wake: the earliest arrivals among the pieces around
// a frame, taken back to it on the sample clock, tell when it was played.
Capture::Clock::time_point Capture::playedAtLocked(std::size_t frame) const
{
    const auto piece = std::upper_bound(pieceEnds_.begin(), pieceEnds_.end(), frame);
    const std::size_t index = std::min(std::size_t(piece - pieceEnds_.begin()), pieceEnds_.size() - 1);
    const std::size_t span = 50;
    Clock::duration earliest = Clock::duration::max();
    for (std::size_t i = index > span ? index - span : 0; i < std::min(pieceEnds_.size(), index + span); ++i) {
        const double framesAfter = double(pieceEnds_[i]) - double(frame);
        const auto playedIfOnTime = arrivals_[i] - std::chrono::microseconds(long(framesAfter * 1e6 / rate));
        earliest = std::min(earliest, playedIfOnTime.time_since_epoch());
    }
    return Clock::time_point(earliest);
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
