// Reads raw audio (signed 16-bit little-endian stereo at 48 kHz) from a file
// and prints, by mode:
//   notes       one line per note start: its onset in ms and fundamental in Hz
//   legato      the same for a legato melody, whose notes join without a rise
//               in level
//   track       the fundamental every 5 ms ("ms hz", 0 where there is none)
//   dropouts    stretches of digital silence of 1 ms or more between the
//               first and the last sound ("ms length-ms"): audio underruns
//   silent MS   where, after MS, the audio stays below the silence floor
//               for good, in ms
#include "audioanalysis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int rate = 48000;
constexpr int trackHopMs = 5;
constexpr std::size_t shortestDropout = rate / 1000;

std::vector<float> readMono(std::FILE *in)
{
    std::vector<std::int16_t> raw;
    std::int16_t buffer[4096];
    while (const std::size_t got = std::fread(buffer, sizeof buffer[0], std::size(buffer), in))
        raw.insert(raw.end(), buffer, buffer + got);
    return audio::monoFromS16Stereo(raw);
}

void printNotes(const std::vector<audio::Note> &notes)
{
    for (const audio::Note &note : notes)
        std::printf("%.1f %.2f\n", note.onsetMs, note.fundamentalHz);
}

void printDropouts(const std::vector<float> &samples)
{
    const std::size_t first = audio::firstSoundingSample(samples, audio::silenceFloor);
    const std::size_t last = audio::lastSoundingSample(samples, audio::silenceFloor);
    std::size_t zeros = 0;
    for (std::size_t i = first; i <= last && i < samples.size(); ++i) {
        if (samples[i] == 0) {
            ++zeros;
            continue;
        }
        if (zeros >= shortestDropout)
            std::printf("%.1f %.1f\n", double(i - zeros) * 1000.0 / rate, double(zeros) * 1000.0 / rate);
        zeros = 0;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const bool silent = argc == 4 && std::strcmp(argv[1], "silent") == 0;
    if (argc != 3 && !silent) {
        std::fprintf(stderr, "usage: %s notes|legato|track|dropouts FILE, or %s silent MS FILE\n", argv[0], argv[0]);
        return 2;
    }
    const char *path = argv[argc - 1];
    std::FILE *in = std::fopen(path, "rb");
    if (!in) {
        std::perror(path);
        return 2;
    }
    const std::vector<float> samples = readMono(in);
    std::fclose(in);

    const char *mode = argv[1];
    if (std::strcmp(mode, "notes") == 0) {
        printNotes(audio::findNotes(samples, rate));
    } else if (std::strcmp(mode, "legato") == 0) {
        printNotes(audio::findLegatoNotes(samples, rate));
    } else if (std::strcmp(mode, "dropouts") == 0) {
        printDropouts(samples);
    } else if (std::strcmp(mode, "track") == 0) {
        const std::vector<double> track = audio::pitchTrack(samples, rate, trackHopMs);
        for (std::size_t k = 0; k < track.size(); ++k)
            std::printf("%zu %.2f\n", k * trackHopMs, track[k]);
    } else if (silent) {
        const auto from = std::size_t(std::atof(argv[2]) * rate / 1000);
        const std::size_t last = audio::lastSoundingSample(samples, audio::silenceFloor);
        std::printf("%.0f\n", double(std::max(from, last + 1)) * 1000.0 / rate);
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode);
        return 2;
    }
    return 0;
}
