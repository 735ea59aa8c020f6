/*
 * Builds the track in memory first, because its chunk header must state its byte count, then
 * writes everything at once.
 */
#include "midifile.h"

#include <fstream>

namespace {

void putBigEndian(std::string &out, std::uint32_t value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(char(value >> shift & 0xFF));
}

// Seven bits per byte, collected low group first and then reversed; all but the last byte written
// have the top bit set: 200 becomes 0x81 0x48.
void putVariableLength(std::string &out, std::uint32_t value)
{
    std::string reversed(1, char(value & 0x7F));
    while ((value >>= 7) != 0)
        reversed.push_back(char(0x80 | (value & 0x7F)));
    out.append(reversed.rbegin(), reversed.rend());
}

int dataBytes(std::uint32_t word)
{
    // Program change and channel pressure carry a single data byte.
    const int kind = word & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

} // namespace

bool writeMidiFile(const std::string &path, const std::vector<MidiFileEvent> &events, int ticksPerQuarter,
                   int microsecondsPerQuarter)
{
    std::string track;
    putVariableLength(track, 0);
    track += "\xFF\x51\x03";
    putBigEndian(track, std::uint32_t(microsecondsPerQuarter), 3);
    int tick = 0;
    for (const MidiFileEvent &event : events) {
        // Stores the gap since the previous event, so events must be in tick order: a negative gap
        // would wrap to a huge one.
        putVariableLength(track, std::uint32_t(event.tick - tick));
        tick = event.tick;
        for (int byte = 0; byte <= dataBytes(event.word); ++byte)
            track.push_back(char(event.word >> (8 * byte) & 0xFF));
    }
    putVariableLength(track, 0);
    // The explicit length keeps the final zero byte.
    track += std::string("\xFF\x2F\x00", 3);

    std::string file = "MThd";
    putBigEndian(file, 6, 4);
    putBigEndian(file, 0, 2); // format 0
    putBigEndian(file, 1, 2);
    putBigEndian(file, std::uint32_t(ticksPerQuarter), 2);
    file += "MTrk";
    putBigEndian(file, std::uint32_t(track.size()), 4);
    file += track;

    std::ofstream out(path, std::ios::binary);
    out.write(file.data(), std::streamsize(file.size()));
    return bool(out);
}
