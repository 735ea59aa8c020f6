/*
 * Turns the bytes of a Standard MIDI File into notes grouped by track and channel, with tempos and
 * time signatures in tick order. The header is checked first; then each announced track is walked
 * event by event, pairing note starts with note ends while a running tick total gives the times.
 * Instruments are settled once the tracks have been read, because they are gathered per channel
 * across tracks. A failed check throws a Failure that unwinds to the public entry point, where it
 * becomes an error text and the partial result is dropped.
 */
#include "core/importexport/midifileread.h"

#include "core/importexport/melodychoice.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr int kChannels = 16;
constexpr int kPitches = 128;

// The offset counts from the start of the file, even inside a track, because track readers use
// positions in the same whole byte array.
struct Failure {
    qsizetype offset;
    QString reason;
};

// Reads within [position, end) of the file's bytes; every read is checked.
class ByteReader
{
public:
    // `region` names what ends at `end` in messages: "file", "track".
    ByteReader(const QByteArray &bytes, qsizetype position, qsizetype end, const char *region)
        : bytes_(bytes)
        , position_(position)
        , end_(end)
        , region_(region)
    {
    }

    qsizetype position() const { return position_; }
    bool atEnd() const { return position_ >= end_; }

    std::uint8_t byte(const char *what)
    {
        need(1, what);
        // The cast to unsigned matters: a plain char may be signed, and 0xFF would then widen to
        // -1 instead of 255.
        return std::uint8_t(bytes_[position_++]);
    }

    std::uint32_t bigEndian(int size, const char *what)
    {
        need(size, what);
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i)
            value = value << 8 | std::uint8_t(bytes_[position_++]);
        return value;
    }

    // At most four bytes, as the format allows.
    std::uint32_t variableLength(const char *what)
    {
        const qsizetype start = position_;
        std::uint32_t value = 0;
        // Seven bits come from each byte, and a clear top bit marks the last one: 0x81 0x48 gives
        // 1 << 7 | 0x48 = 200. Four bytes hold at most 28 bits, so the value cannot overflow.
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = byte(what);
            value = value << 7 | (b & 0x7F);
            if ((b & 0x80) == 0)
                return value;
        }
        throw Failure{start, QStringLiteral("%1 is longer than four bytes").arg(QLatin1String(what))};
    }

    QByteArray take(std::uint32_t size, const char *what)
    {
        // Checked before mid(), which would quietly return fewer bytes than asked for.
        need(size, what);
        const QByteArray part = bytes_.mid(position_, qsizetype(size));
        position_ += qsizetype(size);
        return part;
    }

    void skip(std::uint32_t size, const char *what)
    {
        need(size, what);
        position_ += qsizetype(size);
    }

private:
    void need(std::int64_t size, const char *what) const
    {
        // Compared with the bytes left rather than as position plus size, so a huge length from
        // the file cannot overflow the sum. The 64-bit parameter holds any unsigned 32-bit length
        // without turning negative.
        if (size > end_ - position_)
            throw Failure{position_, QStringLiteral("%1 runs past the end of the %2")
                                         .arg(QLatin1String(what), QLatin1String(region_))};
    }

    const QByteArray &bytes_;
    qsizetype position_;
    qsizetype end_;
    const char *region_;
};

QString nameOf(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding happens on the assignment to a QString, so hasError() means something only after
    // this line. Bytes that are not valid UTF-8 are decoded again as Japanese Windows text.
    QString name = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder cp932("windows-31j");
        name = cp932.decode(bytes);
    }
    return name.trimmed();
}

struct ProgramChange {
    std::int64_t tick;
    int program;
};

// Notes are added when they end, so they are not in onset order until describeNotes sorts them.
struct ChannelNotes {
    std::vector<SourceNote> notes;
    // Onsets not yet ended, per pitch, first in first out.
    std::array<std::vector<std::int64_t>, kPitches> sounding;
    std::vector<ProgramChange> programs;
};

struct TrackContent {
    QString name;
    std::array<ChannelNotes, kChannels> channels;
};

TrackContent readTrack(ByteReader &in, MidiFileContent &content)
{
    TrackContent track;
    std::int64_t tick = 0;
    // Only channel events set this. Meta and SysEx events leave it as it is, so a data byte after
    // one of them still continues the last channel status.
    std::optional<std::uint8_t> runningStatus;
    bool named = false;
    while (!in.atEnd()) {
        // Added before the event is looked at, so the delta of a skipped event still moves the
        // time on, and that of the End of Track counts towards the track's length.
        tick += in.variableLength("the delta time");
        const qsizetype eventStart = in.position();
        std::uint8_t status = in.byte("an event");
        if (status == 0xFF) {
            const std::uint8_t type = in.byte("a meta event");
            const std::uint32_t size = in.variableLength("a meta event's length");
            if (type == 0x2F) {
                in.skip(size, "the end of track");
                break;
            }
            // Taken for unused types too, which leaves the reader at the next delta time. The size
            // tests below guard the indexing; the tempo bytes 07 A1 20 give 500,000 microseconds.
            const QByteArray data = in.take(size, "a meta event");
            if (type == 0x51 && size == 3)
                content.tempos.push_back({tick, std::uint32_t(std::uint8_t(data[0])) << 16
                                            | std::uint32_t(std::uint8_t(data[1])) << 8 | std::uint8_t(data[2])});
            else if (type == 0x58 && size == 4)
                content.timeSignatures.push_back({tick, std::uint8_t(data[0]), std::uint8_t(data[1])});
            else if (type == 0x03 && !named) {
                track.name = nameOf(data);
                named = true;
            }
            continue;
        }
        if (status == 0xF0 || status == 0xF7) {
            in.skip(in.variableLength("a SysEx event's length"), "a SysEx event");
            continue;
        }
        std::uint8_t first;
        if (status < 0x80) {
            if (!runningStatus)
                throw Failure{eventStart, QStringLiteral("a data byte comes where an event should start")};
            // Under running status the byte just read is already the first data byte, so the
            // status comes from the last channel event.
            first = status;
            status = *runningStatus;
        } else if (status >= 0xF0) {
            throw Failure{eventStart, QStringLiteral("the system message %1 does not belong in a file")
                                          .arg(status, 2, 16, QLatin1Char('0'))};
        } else {
            runningStatus = status;
            first = in.byte("a channel event");
        }
        const int kind = status & 0xF0;
        // Program Change and Channel Pressure carry one data byte; reading a second would swallow
        // the next delta time. The 0 keeps the check below valid for them.
        const std::uint8_t second = kind == 0xC0 || kind == 0xD0 ? 0 : in.byte("a channel event");
        // Besides catching damaged data, this keeps `first` below 128, which the per-pitch lookup
        // relies on.
        if ((first | second) & 0x80)
            throw Failure{eventStart, QStringLiteral("a channel event holds a status byte as data")};
        ChannelNotes &channel = track.channels[status & 0x0F];
        auto &sounding = channel.sounding[first];
        if (kind == 0x90 && second > 0) {
            sounding.push_back(tick);
        } else if ((kind == 0x80 || kind == 0x90) && !sounding.empty()) {
            // With one pitch started at 0 and 240 and ended at 480 and 720, the notes are 0 to 480
            // and 240 to 720. An end with nothing sounding matches no branch and is ignored.
            channel.notes.push_back({sounding.front(), tick, first});
            sounding.erase(sounding.begin());
        } else if (kind == 0xC0) {
            channel.programs.push_back({tick, first});
        }
    }
    content.end = std::max(content.end, tick);
    // Whatever is still sounding ends at the track's last tick, whether an End of Track event or
    // the end of the chunk stopped the loop.
    for (ChannelNotes &channel : track.channels) {
        for (int pitch = 0; pitch < kPitches; ++pitch) {
            for (const std::int64_t start : channel.sounding[pitch])
                channel.notes.push_back({start, tick, std::uint8_t(pitch)});
        }
    }
    return track;
}

// A file often sets the instrument twice before the first note (a default,
// then the tune's): the one the note sounds with is the last of those.
int programAt(std::vector<ProgramChange> changes, std::int64_t tick)
{
    // Stable, so that changes at the same tick keep their file order and the later one wins. The
    // list is a copy, so the caller's order is untouched.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const ProgramChange &a, const ProgramChange &b) { return a.tick < b.tick; });
    // Finds the first change after the tick, so the one before it is in force. With programs 0 and
    // 40 both set at tick 0, a note at 0 gets 40.
    const auto after = std::upper_bound(changes.begin(), changes.end(), tick,
                                        [](std::int64_t at, const ProgramChange &change) { return at < change.tick; });
    if (after != changes.begin())
        return std::prev(after)->program;
    return after != changes.end() ? after->program : -1;
}

} // namespace

void describeNotes(MidiSource &source)
{
    std::stable_sort(source.notes.begin(), source.notes.end(),
                     [](const SourceNote &a, const SourceNote &b) { return a.start < b.start; });
    // Starting outside the pitch range lets the first note set both ends; a source without notes
    // keeps 128 and -1.
    source.lowest = kPitches;
    source.highest = -1;
    source.overlaps = 0;
    std::int64_t soundingUntil = 0;
    for (const SourceNote &note : source.notes) {
        source.lowest = std::min<int>(source.lowest, note.pitch);
        source.highest = std::max<int>(source.highest, note.pitch);
        if (note.start < soundingUntil)
            ++source.overlaps;
        // Keeps the furthest end, not the last one: after 0 to 480 and 100 to 200, a note at 300
        // still overlaps the first. A note starting exactly at that end does not count.
        soundingUntil = std::max(soundingUntil, note.end);
    }
}

namespace {

void readChunks(const QByteArray &bytes, MidiFileContent &content)
{
    ByteReader file(bytes, 0, bytes.size(), "file");
    if (file.take(4, "the header") != "MThd")
        throw Failure{0, QStringLiteral("this is not a Standard MIDI File (no MThd header)")};
    const std::uint32_t headerSize = file.bigEndian(4, "the header's length");
    if (headerSize < 6)
        throw Failure{4, QStringLiteral("the header is %1 bytes long, not 6").arg(headerSize)};
    content.format = int(file.bigEndian(2, "the header"));
    const int tracks = int(file.bigEndian(2, "the header"));
    const std::uint32_t division = file.bigEndian(2, "the header");
    // A longer header is accepted and its extra bytes passed over. The test above for less than 6
    // keeps this unsigned subtraction from wrapping.
    file.skip(headerSize - 6, "the header");
    if (content.format == 2)
        throw Failure{8, QStringLiteral("format 2 (independent patterns) is not read: only formats 0 and 1")};
    if (content.format > 2)
        throw Failure{8, QStringLiteral("format %1 is not a Standard MIDI File format").arg(content.format)};
    if (division & 0x8000)
        throw Failure{12, QStringLiteral("the division counts SMPTE frames, not ticks a quarter note: "
                                         "a file timed in seconds has no beat to put on the score's grid")};
    if (division == 0)
        throw Failure{12, QStringLiteral("the division is 0 ticks a quarter note")};
    content.division = int(division);

    // A channel's programs may come from another track (a format 1 file's first).
    std::array<std::vector<ProgramChange>, kChannels> programs;
    // Counts MTrk chunks alone; other chunk types are skipped without using up an announced track.
    // Reading stops at the announced number, so bytes after the last track are not looked at.
    int tracksRead = 0;
    while (tracksRead < tracks) {
        const qsizetype chunkStart = file.position();
        if (file.atEnd())
            throw Failure{chunkStart, QStringLiteral("the header announces %1 tracks, the file ends after %2")
                                          .arg(tracks).arg(tracksRead)};
        const QByteArray type = file.take(4, "a chunk's type");
        const std::uint32_t size = file.bigEndian(4, "a chunk's length");
        if (size > std::uint64_t(bytes.size() - file.position()))
            throw Failure{chunkStart, QStringLiteral("the chunk of %1 bytes runs past the end of the file").arg(size)};
        if (type != "MTrk") {
            file.skip(size, "a chunk");
            continue;
        }
        // This reader has its own position, so `file` stays at the start of the track data until
        // the skip below, which passes the whole chunk even when End of Track came early.
        ByteReader reader(bytes, file.position(), file.position() + qsizetype(size), "track");
        TrackContent track = readTrack(reader, content);
        for (int channel = 0; channel < kChannels; ++channel) {
            ChannelNotes &notes = track.channels[channel];
            // Must come before the test for notes, since a track that holds only Program Changes
            // can set the instrument for notes in another track.
            programs[channel].insert(programs[channel].end(), notes.programs.begin(), notes.programs.end());
            if (notes.notes.empty())
                continue;
            MidiSource source;
            source.track = tracksRead;
            source.channel = channel;
            source.name = track.name;
            source.notes = std::move(notes.notes);
            describeNotes(source);
            content.sources.push_back(std::move(source));
        }
        ++tracksRead;
        file.skip(size, "a track");
    }
    // Runs after the last track because a later track may hold the change that applies. front() is
    // valid, as sources are made only from channels with notes, and it is the earliest onset after
    // sorting.
    for (MidiSource &source : content.sources)
        source.program = programAt(programs[source.channel], source.notes.front().start);
    std::stable_sort(content.tempos.begin(), content.tempos.end(),
                     [](const MidiTempo &a, const MidiTempo &b) { return a.tick < b.tick; });
    std::stable_sort(content.timeSignatures.begin(), content.timeSignatures.end(),
                     [](const MidiTimeSignature &a, const MidiTimeSignature &b) { return a.tick < b.tick; });
    // Added after the program loop, because the combined voice has channel -1, which cannot index
    // the per-channel lists.
    if (std::optional<MidiSource> all = topVoiceOfAll(content.sources))
        content.sources.push_back(std::move(*all));
}

} // namespace

MidiFileContent readMidiFile(const QByteArray &bytes)
{
    MidiFileContent content;
    try {
        readChunks(bytes, content);
    } catch (const Failure &failure) {
        // Clears tracks read before the failure, so a caller gets either a complete result or an
        // error with no notes.
        content = {};
        content.error = QStringLiteral("byte %1: %2").arg(failure.offset).arg(failure.reason);
    }
    return content;
}
