// Prints the note starts in raw audio (signed 16-bit little-endian stereo at
// 48 kHz, from a file or standard input): one line per note, its onset in
// milliseconds and its fundamental in hertz.
#include "audioanalysis.h"

#include <cstdio>
#include <vector>

int main(int argc, char *argv[])
{
    std::FILE *in = argc > 1 ? std::fopen(argv[1], "rb") : stdin;
    if (!in) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<std::int16_t> raw;
    std::int16_t buffer[4096];
    while (const std::size_t got = std::fread(buffer, sizeof buffer[0], std::size(buffer), in))
        raw.insert(raw.end(), buffer, buffer + got);

    for (const audio::Note &note : audio::findNotes(audio::monoFromS16Stereo(raw), 48000))
        std::printf("%.1f %.2f\n", note.onsetMs, note.fundamentalHz);
    return 0;
}
