// The built-in synthesizer through the PulseAudio server named by
// PULSE_SERVER (a null sink "cap"): SoundFont load time and memory, CPU use
// while idle, the time from opening an output to its first note's sound,
// from a Note On sent to its first sound captured from the sink, and from a
// reset to silence. Prints figures; run it through synth-bench.sh.
#include "capture.h"
#include "audioanalysis.h"
#include "io/synth/synthengine.h"
#include "io/synth/synthout.h"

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

struct Spread {
    double median, min, max;
};

Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

double idleCpuShare(std::chrono::seconds span)
{
    const double cpuStart = cpuSeconds();
    const auto start = Clock::now();
    std::this_thread::sleep_for(span);
    return (cpuSeconds() - cpuStart) / (msBetween(start, Clock::now()) / 1000);
}

constexpr std::uint32_t piano = 0x000000C0; // a sharp attack
constexpr std::uint32_t noteOn = 0x007F4890;

struct FirstNote {
    double fromOpen;   // from the moment a run opens its output, as at a press of the play button
    double fromNoteOn; // from its Note On, sent once the output is ready
};

// The first note of a run to its first sound.
std::optional<FirstNote> firstNote(const std::shared_ptr<SynthEngine> &engine, Capture &capture)
{
    const std::size_t from = capture.framesSoFar();
    const auto pressed = Clock::now();
    SynthOutput output(engine);
    output.shortMsg(piano);
    output.waitReady([] { return false; });
    const auto sent = Clock::now();
    output.shortMsg(noteOn);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    output.reset();
    const auto sounded = capture.firstSoundAfter(from);
    if (!sounded)
        return std::nullopt;
    return FirstNote{msBetween(pressed, *sounded), msBetween(sent, *sounded)};
}

// Instruments not yet in memory: chosen between runs, their samples load on
// the calling thread; chosen while notes play, in the background, while the
// notes go on with the instrument they had. The audio must not drop out.
void liveInstrumentChanges(SynthOutput &output, Capture &capture)
{
    const std::uint32_t idleChanges[] = {0x000013C0, 0x000030C0, 0x000038C0}; // organ, strings, trumpet
    std::vector<double> idleMs;
    for (const std::uint32_t change : idleChanges) {
        output.reset();
        const auto asked = Clock::now();
        output.shortMsg(change);
        output.waitReady([] { return false; });
        idleMs.push_back(msBetween(asked, Clock::now()));
    }
    const Spread idle = spreadOf(idleMs);
    std::printf("instrument not in memory chosen between runs: ready after median %.1f ms, min %.1f, max %.1f\n",
                idle.median, idle.min, idle.max);

    // Each change against the same notes without one: the audio server drops
    // out now and then on a busy machine whatever plays.
    const std::uint32_t liveChanges[] = {0x000028C0, 0x000041C0, 0x000049C0}; // violin, alto sax, flute
    std::vector<double> liveMs;
    std::size_t dropoutsWith = 0, dropoutsWithout = 0;
    for (const std::uint32_t change : liveChanges) {
        for (const bool changing : {true, false}) {
            output.reset();
            const std::size_t from = capture.framesSoFar();
            std::thread notes([&output] {
                for (int note = 0; note < 20; ++note) {
                    output.shortMsg(0x00000090u | std::uint32_t(60 + note % 12 - 1) << 8);
                    output.shortMsg(0x007F0090u | std::uint32_t(60 + note % 12) << 8);
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (changing) {
                const auto asked = Clock::now();
                output.shortMsg(change);
                output.waitReady([] { return false; });
                liveMs.push_back(msBetween(asked, Clock::now()));
            }
            notes.join();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            (changing ? dropoutsWith : dropoutsWithout) += audio::countDropouts(capture.samplesFrom(from), rate);
        }
    }
    const Spread live = spreadOf(liveMs);
    std::printf("instrument not in memory chosen while notes play: plays after median %.0f ms, min %.0f, max %.0f "
                "(a spare synthesizer reads it); dropouts %zu with the changes, %zu in the same notes without; "
                "RSS %ld MiB\n",
                live.median, live.min, live.max, dropoutsWith, dropoutsWithout, rssKiB() / 1024);
}

} // namespace

// The click's drum kit loads before a run with the click or count-in (the
// player chooses it before it waits for the output) and leaves memory when
// both are switched off: the wait it adds to such a run, and its memory.
void percussionKit(SynthEngine &engine, SynthOutput &output)
{
    constexpr std::uint32_t standardKit = 0x000000C9;
    std::vector<double> waits;
    long loadedKiB = 0, releasedKiB = 0;
    for (int trial = 0; trial < 5; ++trial) {
        output.reset();
        const long before = rssKiB();
        const auto asked = Clock::now();
        output.shortMsg(standardKit);
        output.waitReady([] { return false; });
        waits.push_back(msBetween(asked, Clock::now()));
        loadedKiB += rssKiB() - before;
        engine.releasePercussion();
        releasedKiB += rssKiB() - before;
    }
    const Spread wait = spreadOf(waits);
    std::printf("drum kit chosen before a run with the click: ready after median %.0f ms, min %.0f, max %.0f; "
                "RSS %+ld MiB while loaded, %+ld MiB once released\n",
                wait.median, wait.min, wait.max, loadedKiB / 5 / 1024, releasedKiB / 5 / 1024);
}

int main()
{
    const long rssBefore = rssKiB();
    auto engine = std::make_shared<SynthEngine>(SynthEngine::Audio::Driver);
    const auto loadStart = Clock::now();
    engine->startLoading();
    engine->waitReady([] { return false; });
    const double loadMs = msBetween(loadStart, Clock::now());
    if (!engine->isReady())
        return 1;
    std::printf("SoundFont %s: loaded in %.0f ms; RSS %ld MiB once loaded (%ld MiB before)\n",
                SynthEngine::findSoundFont().c_str(), loadMs, rssKiB() / 1024, rssBefore / 1024);

    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::printf("CPU while idle with the synth loaded (no audio stream): %.1f %% of one core (target at most 2 %%)\n",
                100 * idleCpuShare(std::chrono::seconds(5)));
    {
        SynthOutput output(engine);
        output.waitReady([] { return false; });
        std::printf("CPU while an output is open and silent (the stream plays): %.1f %% of one core\n",
                    100 * idleCpuShare(std::chrono::seconds(3)));
    }

    Capture capture;
    std::this_thread::sleep_for(std::chrono::seconds(1));
    std::vector<FirstNote> fromCold, fromWarm;
    for (int trial = 0; trial < trials / 2; ++trial) {
        std::this_thread::sleep_for(SynthEngine::streamGrace + std::chrono::milliseconds(500)); // the stream has ended
        if (const auto note = firstNote(engine, capture))
            fromCold.push_back(*note);
        std::this_thread::sleep_for(std::chrono::milliseconds(700)); // within the grace: the stream still plays
        if (const auto note = firstNote(engine, capture))
            fromWarm.push_back(*note);
    }
    if (fromCold.empty() || fromWarm.empty()) {
        std::printf("first note: no sound captured\n");
        return 1;
    }
    for (const auto &[what, notes] : {std::pair{"with a new audio stream", &fromCold},
                                      std::pair{"within the stream's grace", &fromWarm}}) {
        std::vector<double> fromOpen, fromNoteOn;
        for (const FirstNote &note : *notes) {
            fromOpen.push_back(note.fromOpen);
            fromNoteOn.push_back(note.fromNoteOn);
        }
        const Spread open = spreadOf(fromOpen);
        const Spread sent = spreadOf(fromNoteOn);
        std::printf("first note of a run %s (%zu trials): output opened (a press) -> sound median %.1f ms, "
                    "min %.1f, max %.1f; its Note On -> sound median %.1f ms, min %.1f, max %.1f\n",
                    what, notes->size(), open.median, open.min, open.max, sent.median, sent.min, sent.max);
    }

    SynthOutput output(engine); // keeps the stream playing
    output.waitReady([] { return false; });
    std::printf("output buffering configured: at most %.1f ms (FluidSynth periods); the server reports %s\n",
                SynthEngine::configuredLatencyMs(), qPrintable(sinkInputLatency()));

    output.shortMsg(piano);
    std::vector<double> latencies, silences;
    for (int trial = 0; trial < trials; ++trial) {
        const std::size_t from = capture.framesSoFar();
        const auto sent = Clock::now();
        output.shortMsg(noteOn);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::size_t beforeReset = capture.framesSoFar();
        const auto reset = Clock::now();
        output.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        if (const auto sounded = capture.firstSoundAfter(from))
            latencies.push_back(msBetween(sent, *sounded));
        if (const auto lastSound = capture.lastSoundAfter(beforeReset))
            silences.push_back(std::max(0.0, msBetween(reset, *lastSound)));
    }
    if (latencies.empty() || silences.empty()) {
        std::printf("latency: no sound captured\n");
        return 1;
    }
    const Spread latency = spreadOf(latencies);
    std::printf("Note On sent -> first sound captured from the null sink (%zu trials): median %.1f ms, "
                "min %.1f ms, max %.1f ms (target at most 30 ms, fixed)\n",
                latencies.size(), latency.median, latency.min, latency.max);
    const Spread silence = spreadOf(silences);
    std::printf("reset -> last sound above -50 dBFS (%zu trials): median %.1f ms, min %.1f ms, max %.1f ms "
                "(target at most 100 ms)\n",
                silences.size(), silence.median, silence.min, silence.max);
    liveInstrumentChanges(output, capture);
    percussionKit(*engine, output);
    return 0;
}
