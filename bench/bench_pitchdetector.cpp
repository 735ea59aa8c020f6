// How soon the pitch detector judges a note after its tone starts, and what
// share of one core it takes to keep up with a 48 kHz stream.
#include "io/audio/pitchdetector.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>
#include <vector>

namespace {

constexpr int rate = PitchDetectorSettings::sampleRate;
constexpr double pi = 3.14159265358979323846;

// Processor time of the calling thread only: waiting is not counted, nor is work done on other
// threads.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec * 1e-9;
}

} // namespace

int main()
{
    // A melody of 0.4 s notes with 0.1 s rests, over the whole range, each
    // tone with a few harmonics and a little noise, started at a random phase.
    std::mt19937 random(3);
    // Supplies both the random phases and the noise; the fixed seed makes the stream the same in
    // every run.
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    std::vector<float> stream;
    std::vector<std::int64_t> starts;
    for (int round = 0; round < 4; ++round) {
        // From 33 to 108 in steps of 5 is 16 notes, so the four rounds hold 64 tones.
        for (int note = 33; note <= 108; note += 5) {
            stream.resize(stream.size() + rate / 10, 0.0f);
            // Taken after the rest is appended, so it is the index of the tone's first sample.
            starts.push_back(static_cast<std::int64_t>(stream.size()));
            // Equal temperament with note 69 at 440 Hz: note 33 lies three octaves lower, at 55
            // Hz.
            const double hz = 440.0 * std::pow(2.0, (note - 69) / 12.0);
            double phase = (white(random) + 1) / 2;
            for (int i = 0; i < rate * 4 / 10; ++i) {
                phase += hz / rate;
                double value = 0;
                // Harmonic k has 1/k² of the fundamental's strength. The 20 kHz bound keeps
                // harmonics below half the sample rate, above which they would fold back as false
                // tones.
                for (int k = 1; k <= 4 && k * hz < 20000; ++k)
                    value += std::sin(2 * pi * k * phase) / (k * k);
                // Rises over the first 5 ms, so that the tone does not begin with a click.
                const double fade = std::min(1.0, i / (0.005 * rate));
                stream.push_back(static_cast<float>(0.3 * value * fade + 0.005 * white(random)));
            }
        }
    }
    // Silence after the last tone gives the detector more blocks in which to judge it.
    stream.resize(stream.size() + rate / 5, 0.0f);

    PitchDetector detector;
    std::vector<double> latencies;
    std::vector<double> onsetErrors; // the note's dated onset after its tone's start
    std::size_t missed = 0, next = 0;
    const double cpuBefore = cpuSeconds();
    // Fed in blocks of 480 samples, 10 ms at 48 kHz, as a live stream would arrive; the last block
    // may be shorter.
    for (std::size_t at = 0; at < stream.size(); at += 480) {
        const std::size_t block = std::min<std::size_t>(480, stream.size() - at);
        for (const PitchEvent &event : detector.feed(stream.data() + at, block)) {
            if (event.kind != PitchEvent::Kind::NoteOn)
                continue;
            // A tone is passed over as missed once the following one had begun when the note was
            // heard. With next at 3 and a note heard between starts 5 and 6, tones 3 and 4 are
            // missed and the latency runs from start 5.
            while (next + 1 < starts.size() && starts[next + 1] <= event.heard) {
                ++next;
                ++missed;
            }
            latencies.push_back(1000.0 * double(event.heard - starts[next]) / rate);
            onsetErrors.push_back(1000.0 * double(event.onset - starts[next]) / rate);
            ++next;
        }
    }
    const double cpu = cpuSeconds() - cpuBefore;
    // Adds the tones after the last matched one, which no later event could pass over.
    missed += starts.size() - std::min(starts.size(), next);

    std::sort(latencies.begin(), latencies.end());
    std::sort(onsetErrors.begin(), onsetErrors.end());
    // Picks from the sorted latencies without interpolating: of 64 values, q = 0.95 gives 59.85,
    // cut to index 59.
    const auto at = [&](double q) { return latencies[std::size_t(q * double(latencies.size() - 1))]; };
    const double audioSeconds = double(stream.size()) / rate;
    std::printf("pitch detector: %zu notes, %zu missed\n", latencies.size(), missed);
    std::printf("  tone start to note judged: p50 %.1f ms, p95 %.1f ms, max %.1f ms\n",
                at(0.5), at(0.95), latencies.back());
    std::printf("  onset dated after the tone start: %.1f to %.1f ms\n", onsetErrors.front(), onsetErrors.back());
    const double cpuPercent = 100.0 * cpu / audioSeconds;
    std::printf("  CPU: %.2f %% of one core (%.2f s for %.1f s of audio)\n", cpuPercent, cpu, audioSeconds);
    std::printf("  goal: p95 <= 60 ms (%s), CPU <= 5 %% (%s)\n", at(0.95) <= 60 ? "met" : "NOT met",
                cpuPercent <= 5 ? "met" : "NOT met");
    return 0;
}
