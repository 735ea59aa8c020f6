#include "core/importexport/midifile.h"

namespace {

void appendBigEndian(QByteArray &bytes, std::uint32_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(char(value >> shift & 0xFF));
}

void appendVariableLength(QByteArray &bytes, std::uint64_t value)
{
    char groups[10];
    int count = 0;
    do {
        groups[count++] = char(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1)
        bytes.append(char(groups[--count] | 0x80));
    bytes.append(groups[0]);
}

int dataBytesOf(std::uint8_t status)
{
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// The lower number as a power of two, as the Time Signature event keeps it.
int powerOfTwo(int unit)
{
    int power = 0;
    while ((1 << power) < unit)
        ++power;
    return power;
}

QByteArray trackOf(const RunWords &run, std::int32_t tempo, const std::optional<Meter> &meter)
{
    QByteArray track;
    track.reserve(int(run.words.size()) * 4 + 16);
    const auto microsPerQuarter = std::uint32_t(ticksToUnits(kTicksPerBeat, tempo, std::micro::den));
    track.append("\x00\xFF\x51\x03", 4);
    appendBigEndian(track, microsPerQuarter, 3);
    if (meter) {
        // A metronome click each beat (24 MIDI clocks to a quarter note), eight 32nds to a quarter.
        track.append("\x00\xFF\x58\x04", 4);
        track.append(char(meter->beats));
        track.append(char(powerOfTwo(meter->beatUnit)));
        track.append(char(96 / meter->beatUnit));
        track.append(char(8));
    }

    std::int64_t tick = 0;
    for (const TickedWord &timed : run.words) {
        appendVariableLength(track, std::uint64_t(timed.tick - tick));
        tick = timed.tick;
        const auto status = std::uint8_t(timed.word & 0xFF);
        track.append(char(status));
        track.append(char(timed.word >> 8 & 0xFF));
        if (dataBytesOf(status) == 2)
            track.append(char(timed.word >> 16 & 0xFF));
    }
    appendVariableLength(track, std::uint64_t(run.endTick - tick));
    track.append("\xFF\x2F\x00", 3);
    return track;
}

} // namespace

QByteArray midiFileOf(const RunWords &run, std::int32_t tempo, const std::optional<Meter> &meter)
{
    const QByteArray track = trackOf(run, tempo, meter);
    QByteArray file;
    file.reserve(track.size() + 22);
    file.append("MThd", 4);
    appendBigEndian(file, 6, 4);
    appendBigEndian(file, 0, 2); // format 0: one track
    appendBigEndian(file, 1, 2);
    appendBigEndian(file, kMidiFileDivision, 2);
    file.append("MTrk", 4);
    appendBigEndian(file, std::uint32_t(track.size()), 4);
    file.append(track);
    return file;
}
