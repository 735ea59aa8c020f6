// The built-in synthesizer through the PulseAudio server named by
// PULSE_SERVER (a null sink "cap"): SoundFont load time and memory, CPU use
// while idle, and the time from a Note On sent to its first sound captured
// from the sink. Prints figures; run it through synth-bench.sh.
#include "audioanalysis.h"
#include "midi/synthengine.h"

#include <QProcess>
#include <QRegularExpression>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rate = SynthEngine::sampleRate;
constexpr int trials = 8;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

long rssKiB()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// parec's output with the steady-clock time at which each piece arrived.
class Capture
{
public:
    Capture()
        : reader_([this] { read(); })
    {
        while (!started_)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    ~Capture()
    {
        stop_ = true;
        reader_.join();
    }

    std::size_t framesSoFar()
    {
        std::lock_guard lock(mutex_);
        return samples_.size();
    }

    // When the first sample from `fromFrame` on at or above the threshold
    // was played, judged by when its piece arrived; nothing when none yet.
    std::optional<Clock::time_point> firstSoundAfter(std::size_t fromFrame)
    {
        std::lock_guard lock(mutex_);
        std::size_t frame = fromFrame;
        while (frame < samples_.size() && std::abs(samples_[frame]) < audio::silenceFloor)
            ++frame;
        if (frame >= samples_.size())
            return std::nullopt;
        const auto piece = std::upper_bound(pieceEnds_.begin(), pieceEnds_.end(), frame);
        const std::size_t index = std::size_t(piece - pieceEnds_.begin());
        const double framesAfter = double(pieceEnds_[index] - frame);
        return arrivals_[index] - std::chrono::microseconds(long(framesAfter * 1e6 / rate));
    }

private:
    void read()
    {
        QProcess parec;
        parec.start("parec", {"-d", "cap.monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=2",
                              "--latency-msec=1"});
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

    std::mutex mutex_;
    std::atomic<bool> started_{false};
    std::atomic<bool> stop_{false};
    std::vector<float> samples_;
    std::vector<std::size_t> pieceEnds_;
    std::vector<Clock::time_point> arrivals_;
    std::thread reader_;
};

QString sinkInputLatency()
{
    QProcess pactl;
    pactl.start("pactl", {"list", "sink-inputs"});
    pactl.waitForFinished();
    const QString text = QString::fromLocal8Bit(pactl.readAllStandardOutput());
    QStringList figures;
    const QRegularExpression latency("(Buffer|Sink) Latency: (\\d+) usec");
    for (auto it = latency.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        figures << QString("%1 %2 ms").arg(match.captured(1).toLower()).arg(match.captured(2).toDouble() / 1000, 0, 'f', 1);
    }
    return figures.join(", ");
}

} // namespace

int main()
{
    const long rssBefore = rssKiB();
    SynthEngine engine(SynthEngine::Audio::Driver);
    const auto loadStart = Clock::now();
    engine.startLoading();
    engine.waitReady([] { return false; });
    const double loadMs = msBetween(loadStart, Clock::now());
    if (!engine.isReady())
        return 1;
    std::printf("SoundFont %s: loaded in %.0f ms; RSS %ld MiB once loaded (%ld MiB before)\n",
                SynthEngine::findSoundFont().c_str(), loadMs, rssKiB() / 1024, rssBefore / 1024);

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double cpuStart = cpuSeconds();
    const auto idleStart = Clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const double idleCpu = (cpuSeconds() - cpuStart) / (msBetween(idleStart, Clock::now()) / 1000);
    std::printf("CPU while idle with the synth open: %.1f %% of one core\n", 100 * idleCpu);

    std::printf("output buffering configured: at most %.1f ms (FluidSynth periods); the server reports %s\n",
                SynthEngine::configuredLatencyMs(), qPrintable(sinkInputLatency()));

    Capture capture;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    engine.send(0x000000C0); // piano: a sharp attack
    std::vector<double> latencies;
    for (int trial = 0; trial < trials; ++trial) {
        const std::size_t from = capture.framesSoFar();
        const auto sent = Clock::now();
        engine.send(0x007F4890);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        engine.allSoundsOff();
        if (const auto sounded = capture.firstSoundAfter(from))
            latencies.push_back(msBetween(sent, *sounded));
        std::this_thread::sleep_for(std::chrono::milliseconds(1200)); // lets the reverb die out
    }
    if (latencies.empty()) {
        std::printf("latency: no sound captured\n");
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("Note On sent -> first sound captured from the null sink (%zu trials): median %.1f ms, "
                "min %.1f ms, max %.1f ms (target at most 20 ms)\n",
                latencies.size(), latencies[latencies.size() / 2], latencies.front(), latencies.back());
    return 0;
}
