/*
 * Builds a one-track Standard MIDI File in memory from a run's timed words, its tempos and its
 * meters. trackOf() merges two streams in tick order, the meta events and the words, and writes
 * each time as the distance from the event before. The words must therefore come in tick order and
 * not after `endTick`: a negative distance would wrap to a huge unsigned one. midiFileOf() builds
 * the track first, because its length is written ahead of it.
 */
#include "core/importexport/midifile.h"

#include <algorithm>
#include <vector>

namespace {

void appendBigEndian(QByteArray &bytes, std::uint32_t value, int size)
{
    for (int shift = 8 * (size - 1); shift >= 0; shift -= 8)
        bytes.append(char(value >> shift & 0xFF));
}

// Seven bits a byte, highest group first, with the top bit set on all but the last: 200 splits
// into 0x48 and 0x01 and is written 81 48. Ten groups hold any 64-bit value, and zero still takes
// one byte.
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

// Holds for channel messages only: program change (0xC0) and channel pressure (0xD0) carry one
// data byte, the others two.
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

QByteArray setTempo(std::int32_t tempo)
{
    QByteArray event("\xFF\x51\x03", 3);
    // The length of a beat in microseconds, in three bytes: half a second is 500000, written 07 A1
    // 20.
    appendBigEndian(event, std::uint32_t(ticksToUnits(kTicksPerBeat, tempo, std::micro::den)), 3);
    return event;
}

QByteArray timeSignature(const Meter &meter)
{
    // A metronome click each beat (24 MIDI clocks to a quarter note), eight 32nds to a quarter.
    QByteArray event("\xFF\x58\x04", 3);
    event.append(char(meter.beats));
    event.append(char(powerOfTwo(meter.beatUnit)));
    // A whole note is 96 clocks, so a beat unit of 4 gives 24 and one of 8 gives 12; the unit must
    // not be zero.
    event.append(char(96 / meter.beatUnit));
    event.append(char(8));
    return event;
}

struct MetaEvent {
    std::int64_t tick;
    QByteArray bytes;
};

// The tempo and the meter at the start, then each change in tick order.
std::vector<MetaEvent> metaEventsOf(const TempoMap &tempos, const std::optional<Meters> &meters)
{
    std::vector<MetaEvent> events;
    for (const TempoAt &tempo : tempos)
        events.push_back({tempo.tick, setTempo(tempo.tempo)});
    if (meters) {
        for (const Meters::Change &change : meters->changes())
            events.push_back({change.tick, timeSignature(change.meter)});
    }
    // Stable, so at one tick the tempo stays ahead of the meter.
    std::stable_sort(events.begin(), events.end(), [](const MetaEvent &a, const MetaEvent &b) { return a.tick < b.tick; });
    return events;
}

QByteArray trackOf(const RunWords &run, const TempoMap &tempos, const std::optional<Meters> &meters)
{
    const std::vector<MetaEvent> metas = metaEventsOf(tempos, meters);
    QByteArray track;
    track.reserve(int(run.words.size()) * 4 + int(metas.size()) * 8 + 4);
    std::int64_t tick = 0;
    auto meta = metas.begin();
    // A change goes before the words of its tick: they sound at the new tempo.
    const auto metasUpTo = [&](std::int64_t upTo) {
        for (; meta != metas.end() && meta->tick <= upTo; ++meta) {
            appendVariableLength(track, std::uint64_t(meta->tick - tick));
            tick = meta->tick;
            track.append(meta->bytes);
        }
    };
    // Needed for a run that ends at tick 0: the call after the loop would then stop at -1 and
    // leave out the opening tempo and meter.
    metasUpTo(0);
    for (const TickedWord &timed : run.words) {
        metasUpTo(timed.tick);
        appendVariableLength(track, std::uint64_t(timed.tick - tick));
        tick = timed.tick;
        // The status is the lowest byte, the data bytes follow upwards: 0x643C90 is written 90 3C
        // 64.
        const auto status = std::uint8_t(timed.word & 0xFF);
        track.append(char(status));
        track.append(char(timed.word >> 8 & 0xFF));
        if (dataBytesOf(status) == 2)
            track.append(char(timed.word >> 16 & 0xFF));
    }
    // A change at `endTick` or later is dropped; the end-of-track event carries the remaining
    // time, so a closing silence keeps its length.
    metasUpTo(run.endTick - 1);
    appendVariableLength(track, std::uint64_t(run.endTick - tick));
    track.append("\xFF\x2F\x00", 3);
    return track;
}

} // namespace

QByteArray midiFileOf(const RunWords &run, const TempoMap &tempos, const std::optional<Meters> &meters)
{
    const QByteArray track = trackOf(run, tempos, meters);
    QByteArray file;
    // 22 is the 14 bytes of the header chunk and the 8 that open the track chunk.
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
