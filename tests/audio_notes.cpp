// Prints the note starts in raw audio (signed 16-bit little-endian stereo at
// 48 kHz, from a file or standard input): one line per note, its onset in
// milliseconds and its fundamental in hertz. With --last-sound, a last line
// "last-sound MS" gives where the audio last reaches -50 dBFS.
#include "audioanalysis.h"

#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char *argv[])
{
    const bool lastSound = argc > 1 && std::strcmp(argv[1], "--last-sound") == 0;
    const char *path = argc > 1 + int(lastSound) ? argv[1 + int(lastSound)] : nullptr;
    std::FILE *in = path ? std::fopen(path, "rb") : stdin;
    if (!in) {
        std::perror(path);
        return 2;
    }
    std::vector<std::int16_t> raw;
    std::int16_t buffer[4096];
    while (const std::size_t got = std::fread(buffer, sizeof buffer[0], std::size(buffer), in))
        raw.insert(raw.end(), buffer, buffer + got);

    const std::vector<float> samples = audio::monoFromS16Stereo(raw);
    for (const audio::Note &note : audio::findNotes(samples, 48000))
        std::printf("%.1f %.2f\n", note.onsetMs, note.fundamentalHz);
    if (lastSound)
        std::printf("last-sound %.1f\n", audio::lastSoundingSample(samples, audio::silenceFloor) / 48.0);
    return 0;
}
