// Reads raw audio (signed 16-bit little-endian stereo at 48 kHz) from a file
// and prints, by mode:
//   notes       one line per note start: its onset in ms and fundamental in Hz
//   track       the fundamental every 5 ms ("ms hz", 0 where there is none),
//               for legato melodies whose notes join without a rise in level
//   last-sound  where the audio last reaches the silence floor, in ms
#include "audioanalysis.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int rate = 48000;
constexpr std::size_t trackHop = rate / 200;    // 5 ms
constexpr std::size_t trackWindow = rate / 20;  // 50 ms, two periods at 40 Hz

std::vector<float> readMono(std::FILE *in)
{
    std::vector<std::int16_t> raw;
    std::int16_t buffer[4096];
    while (const std::size_t got = std::fread(buffer, sizeof buffer[0], std::size(buffer), in))
        raw.insert(raw.end(), buffer, buffer + got);
    return audio::monoFromS16Stereo(raw);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s notes|track|last-sound FILE\n", argv[0]);
        return 2;
    }
    std::FILE *in = std::fopen(argv[2], "rb");
    if (!in) {
        std::perror(argv[2]);
        return 2;
    }
    const std::vector<float> samples = readMono(in);
    std::fclose(in);

    const char *mode = argv[1];
    if (std::strcmp(mode, "notes") == 0) {
        for (const audio::Note &note : audio::findNotes(samples, rate))
            std::printf("%.1f %.2f\n", note.onsetMs, note.fundamentalHz);
    } else if (std::strcmp(mode, "track") == 0) {
        for (std::size_t first = 0; first + trackWindow <= samples.size(); first += trackHop)
            std::printf("%.0f %.2f\n", first * 1000.0 / rate,
                        audio::fundamentalHz(samples, first, trackWindow, rate));
    } else if (std::strcmp(mode, "last-sound") == 0) {
        std::printf("%.1f\n", audio::lastSoundingSample(samples, audio::silenceFloor) * 1000.0 / rate);
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode);
        return 2;
    }
    return 0;
}
