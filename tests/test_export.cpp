// The exports read back from their files: a Standard MIDI File by a reader
// of its own here, a WAV file by its header and by the notes heard in it.
#include "audioanalysis.h"
#include "core/importexport/scoreexport.h"
#include "core/play/runscope.h"
#include "core/score/scoretimeline.h"
#include "core/score/scoretext.h"
#include "io/synth/wavrender.h"

#include <QtTest>

#include <cmath>

namespace {

constexpr int rate = 48000;

// One event of a track as a sequencer reads it: absolute tick and bytes.
struct MidiEvent {
    qint64 tick;
    QByteArray bytes;
    // QCOMPARE on the event vectors rests on this, so tick, bytes and order must all match.
    bool operator==(const MidiEvent &other) const { return tick == other.tick && bytes == other.bytes; }
};

struct MidiFile {
    // Starts at -1 because 0 is a valid format and the one the test expects; an unread header
    // cannot pass for it.
    int format = -1;
    int tracks = 0;
    int division = 0;
    QVector<MidiEvent> events; // meta events as FF type data
    QString error;
};

// The first byte is the most significant: 01 F4 gives 1 * 256 + 244 = 500. The caller makes sure
// that at + size stays within the array.
quint32 bigEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// A plain reader after the file format's description, running status included.
MidiFile readMidiFile(const QByteArray &bytes)
{
    MidiFile file;
    // 22 bytes are the 14 of the header chunk and the 8 that open the track chunk. With fewer, the
    // fixed offsets read below would lie past the end.
    if (bytes.size() < 22 || bytes.left(4) != "MThd" || bigEndian(bytes, 4, 4) != 6) {
        file.error = "no header chunk";
        return file;
    }
    file.format = int(bigEndian(bytes, 8, 2));
    file.tracks = int(bigEndian(bytes, 10, 2));
    file.division = int(bigEndian(bytes, 12, 2));
    if (bytes.mid(14, 4) != "MTrk") {
        file.error = "no track chunk";
        return file;
    }
    // The stated length counts from byte 22, after the track chunk's own head. Demanding that it
    // end exactly at the end of the file also rules out a second chunk or trailing bytes.
    const int end = 22 + int(bigEndian(bytes, 18, 4));
    if (end != bytes.size()) {
        file.error = "track length does not match the file";
        return file;
    }
    int at = 22;
    qint64 tick = 0;
    // Lives outside the loop so that an event without a status byte can take over the one before
    // it.
    quint8 status = 0;
    // Seven bits a byte, highest group first, and a set top bit means that another byte follows.
    // 81 C7 1C gives (1 * 128 + 71) * 128 + 28 = 25500.
    auto variableLength = [&] {
        quint32 value = 0;
        quint8 byte = 0;
        do {
            byte = quint8(bytes[at++]);
            value = value << 7 | (byte & 0x7F);
        } while (byte & 0x80);
        return value;
    };
    while (at < end) {
        // Deltas add up to the absolute tick that MidiEvent holds, for meta events too.
        tick += variableLength();
        if (quint8(bytes[at]) == 0xFF) {
            const QByteArray type = bytes.mid(at, 2);
            at += 2;
            const int length = int(variableLength());
            // The length byte is read but not stored, so the event compares equal to what
            // tempoMeta() and timeSignatureMeta() build.
            file.events.append({tick, type + bytes.mid(at, length)});
            at += length;
            continue;
        }
        // A clear top bit means that this byte is already data: the position stays put and the
        // earlier status applies again.
        if (quint8(bytes[at]) & 0x80)
            status = quint8(bytes[at++]);
        // Program change (Cx) and channel pressure (Dx) carry one data byte, the other channel
        // messages two. A wrong count here would shift the reading of everything after it.
        const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
        // The status is written out even when the file left it out, so both spellings of an event
        // compare equal.
        file.events.append({tick, QByteArray(1, char(status)) + bytes.mid(at, dataBytes)});
        at += dataBytes;
    }
    return file;
}

// Microseconds per quarter note in three bytes, highest first: 120 beats a minute are 60000000 /
// 120 = 500000, stored as 07 A1 20.
MidiEvent tempoMeta(quint32 micros, qint64 tick = 0)
{
    QByteArray bytes("\xFF\x51", 2);
    for (int shift : {16, 8, 0})
        bytes.append(char(micros >> shift & 0xFF));
    return {tick, bytes};
}

// The lower number is given as a power of two, so 4/4 is (4, 2). A whole note has 96 MIDI clocks,
// and 96 >> 2 = 24 of them make the quarter-note click. The closing 8 is the count of
// thirty-second notes in a quarter.
MidiEvent timeSignatureMeta(int beats, int unitPower, qint64 tick = 0)
{
    QByteArray bytes("\xFF\x58", 2);
    bytes.append(char(beats)).append(char(unitPower)).append(char(96 >> unitPower)).append(char(8));
    return {tick, bytes};
}

MidiEvent word(qint64 tick, int status, int d1, int d2 = -1)
{
    QByteArray bytes;
    bytes.append(char(status)).append(char(d1));
    // The default of -1 leaves the second data byte out, as a program change needs. A 0 is still
    // written, and stop() depends on that.
    if (d2 >= 0)
        bytes.append(char(d2));
    return {tick, bytes};
}

MidiEvent on(qint64 tick, int pitch) { return word(tick, 0x90, pitch, 127); }
// A note-on with velocity 0 counts as a note-off in MIDI. The comparison is by bytes, so an export
// that sent 0x80 instead would fail.
MidiEvent stop(qint64 tick, int pitch) { return word(tick, 0x90, pitch, 0); }
MidiEvent endOfTrack(qint64 tick) { return {tick, QByteArray("\xFF\x2F", 2)}; }

// Score, tempo marks and meters all come from the same lines. `tempo` is just the starting value:
// a tempo line ahead of the first note takes its place, as the row with the heading shows.
ScoreRun runOf(const QStringList &lines, int tempo, int program)
{
    ScoreRun run;
    parseScore(lines, run.score);
    run.tempos = tempoMarksOf(TempoLines(lines), entryLines(lines));
    ScoreTimeline timeline;
    timeline.replace(0, 0, lines);
    run.meter = timeline.statedMeters();
    run.tempo = tempo;
    run.program = std::uint8_t(program);
    return run;
}

// A file that cannot be opened reads as empty, which readMidiFile() then reports as having no
// header chunk.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Wav {
    QByteArray header;
    std::vector<std::int16_t> samples; // interleaved stereo
};

Wav splitWav(const QByteArray &bytes)
{
    Wav wav{bytes.left(44), {}};
    // The sizes are signed, so input shorter than the header goes negative and is raised to 0
    // samples. An odd last byte falls away in the division.
    wav.samples.resize(std::size_t(std::max<qsizetype>(0, bytes.size() - 44) / 2));
    // Copies the bytes as they lie, so the samples have their right values on a little-endian
    // machine.
    std::memcpy(wav.samples.data(), bytes.constData() + 44, wav.samples.size() * 2);
    return wav;
}

// Goes from the last byte down, since the highest one comes last: 80 BB 00 00 gives 0xBB80 =
// 48000.
quint32 littleEndian(const QByteArray &bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// Equal temperament from note 69 at 440 Hz. Note 48 lies 21 semitones lower, at 440 * 2^(-21/12),
// about 130.8 Hz.
double hertzOf(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

} // namespace

// Lets the event vector be a data column for addColumn and QFETCH. It has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QVector<MidiEvent>)

class TestExport : public QObject
{
    Q_OBJECT
private slots:
    void midiReadBack_data();
    void midiReadBack();
    void midiLongDelta();
    void wavHeaderAndLength();
    void wavNotes_data();
    void wavNotes();
    void wavNoteStartsOnSynthesizerGrid();
    void wavSameBytesTwice();
    void wavCancelKeepsEarlierFile();
    void failedWriteSaysWhere();
    void withoutSoundFontNothingRendered();

private:
    // One folder for all the tests of the object, deleted along with it. Tests that look at what
    // is in it therefore use file names of their own.
    QTemporaryDir folder_;
    QString path(const QString &name) const { return folder_.filePath(name); }
};

void TestExport::midiReadBack_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("program");
    QTest::addColumn<QVector<MidiEvent>>("events");

    const MidiEvent pc66 = word(0, 0xC0, 66);
    QTest::newRow("empty") << QStringList{} << 120 << 66
                           << QVector<MidiEvent>{tempoMeta(500000), pc66, endOfTrack(0)};
    QTest::newRow("two notes, comments skipped")
        << QStringList{"メロディ", "48,12", "", "50,12"} << 120 << 66
        << QVector<MidiEvent>{tempoMeta(500000), pc66, on(0, 48), stop(12, 48), on(12, 50), stop(24, 50),
                              endOfTrack(24)};
    // A rest sends nothing of its own; the entry after it stops pitch 0.
    QTest::newRow("rests") << QStringList{"0,6", "48,6", "0,12", "50,3"} << 60 << 0
                           << QVector<MidiEvent>{tempoMeta(1000000), word(0, 0xC0, 0), stop(6, 0), on(6, 48),
                                                 stop(12, 48), stop(24, 0), on(24, 50), stop(27, 50),
                                                 endOfTrack(27)};
    // At tick 12 the stop has to come before the new start. The other way round it would silence
    // the note just struck. The tempo is 60000000 / 130, rounded to 461538.
    QTest::newRow("re-struck pitch") << QStringList{"60,12", "60,12"} << 130 << 66
                                     << QVector<MidiEvent>{tempoMeta(461538), pc66, on(0, 60), stop(12, 60),
                                                           on(12, 60), stop(24, 60), endOfTrack(24)};
    // The output drops a word whose data byte has its top bit.
    QTest::newRow("pitch above 127") << QStringList{"200,12", "48,6", "128,6"} << 300 << 127
                                     << QVector<MidiEvent>{tempoMeta(200000), word(0, 0xC0, 127), on(12, 48),
                                                           stop(18, 48), endOfTrack(24)};
    // Each tempo line: a Set Tempo event before the words of its tick.
    QTest::newRow("tempo changes")
        << QStringList{"60,12", "テンポ 60", "62,6", "64,6", "tempo 300", "65,3"} << 120 << 66
        << QVector<MidiEvent>{tempoMeta(500000), pc66, on(0, 60), tempoMeta(1000000, 12), stop(12, 60),
                              on(12, 62), stop(18, 62), on(18, 64), tempoMeta(200000, 24), stop(24, 64),
                              on(24, 65), stop(27, 65), endOfTrack(27)};
    // 60000000 / 90 is rounded up to 666667. The second, equal tempo line must leave no event at
    // tick 12.
    QTest::newRow("a heading's tempo is the start; the same again is no change")
        << QStringList{"テンポ 90", "60,12", "テンポ 90", "62,12"} << 120 << 66
        << QVector<MidiEvent>{tempoMeta(666667), pc66, on(0, 60), stop(12, 60), on(12, 62), stop(24, 62),
                              endOfTrack(24)};
    // At 12 ticks a quarter, the 4/4 bar fills ticks 0 to 48 and the 3/4 bar 36 more, to 84. The
    // opening meter goes between tempo and program, the later one before the stop at its tick.
    QTest::newRow("time signature changes")
        << QStringList{"拍子 4/4", "60,48", "拍子 3/4", "62,36"} << 120 << 66
        << QVector<MidiEvent>{tempoMeta(500000), timeSignatureMeta(4, 2), pc66, on(0, 60),
                              timeSignatureMeta(3, 2, 48), stop(48, 60), on(48, 62), stop(84, 62), endOfTrack(84)};
    // The note still gets its start and stop, both at tick 0, and the next entry begins at the
    // same tick.
    QTest::newRow("length 0") << QStringList{"48,0", "50,12"} << 120 << 66
                              << QVector<MidiEvent>{tempoMeta(500000), pc66, on(0, 48), stop(0, 48), on(0, 50),
                                                    stop(12, 50), endOfTrack(12)};
}

void TestExport::midiReadBack()
{
    QFETCH(QStringList, lines);
    QFETCH(int, tempo);
    QFETCH(int, program);
    QFETCH(QVector<MidiEvent>, events);

    const QString file = path("read-back.mid");
    QCOMPARE(exportMidiFile(file, runOf(lines, tempo, program)).status, ExportResult::Status::Written);
    const MidiFile read = readMidiFile(readAll(file));
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    QCOMPARE(read.format, 0);
    QCOMPARE(read.tracks, 1);
    // 12 ticks a quarter note is the unit of the entries' lengths, so the expected ticks are plain
    // sums of those lengths.
    QCOMPARE(read.division, 12);
    QCOMPARE(read.events, events);
}

// Dropped words leave long gaps: the delta must take more than one byte.
void TestExport::midiLongDelta()
{
    // Pitch 200 does not fit a data byte, so neither its start nor its stop is sent, but its time
    // still counts: 100 * 255 = 25500 ticks up to the one audible note.
    QStringList lines(100, QStringLiteral("200,255"));
    lines << QStringLiteral("60,12");
    const QString file = path("long.mid");
    QCOMPARE(exportMidiFile(file, runOf(lines, 120, 66)).status, ExportResult::Status::Written);
    const MidiFile read = readMidiFile(readAll(file));
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    // Index 2 follows the tempo and the program change. value() yields an empty event if the list
    // is shorter, so the comparison fails instead of reading out of range.
    QCOMPARE(read.events.value(2), on(25500, 60));
    QCOMPARE(read.events.last(), endOfTrack(25512));
}

void TestExport::wavHeaderAndLength()
{
    const QString file = path("header.wav");
    // 24 ticks at 120: a second of notes, then the fade.
    QCOMPARE(exportWavFile(file, runOf({"60,12", "62,12"}, 120, 0), {}).status, ExportResult::Status::Written);
    const QByteArray bytes = readAll(file);
    // 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 that open the data chunk.
    const QByteArray header = bytes.left(44);
    QCOMPARE(header.left(4), QByteArray("RIFF"));
    // The RIFF size leaves out its own first 8 bytes, the tag and the size field.
    QCOMPARE(littleEndian(header, 4, 4), quint32(bytes.size() - 8));
    QCOMPARE(header.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(littleEndian(header, 16, 4), 16u);
    QCOMPARE(littleEndian(header, 20, 2), 1u); // PCM
    QCOMPARE(littleEndian(header, 22, 2), 2u);
    QCOMPARE(littleEndian(header, 24, 4), 48000u);
    // Bytes per second: 48000 frames of two 16-bit channels, 4 bytes each.
    QCOMPARE(littleEndian(header, 28, 4), 48000u * 4);
    QCOMPARE(littleEndian(header, 32, 2), 4u);
    QCOMPARE(littleEndian(header, 34, 2), 16u);
    QCOMPARE(header.mid(36, 4), QByteArray("data"));
    QCOMPARE(littleEndian(header, 40, 4), quint32(bytes.size() - 44));

    const qint64 frames = (bytes.size() - 44) / 4;
    const qint64 notesEnd = rate;
    // The tail after the notes must last more than a tenth of a second and at most three. This
    // also makes sure that the samples looked at below exist.
    QVERIFY2(frames > notesEnd + rate / 10 && frames <= notesEnd + 3 * rate, qPrintable(QString::number(frames)));
    // The file ends where the fade has gone below -60 dBFS.
    const Wav wav = splitWav(bytes);
    // 960 interleaved samples are 480 frames, the last 10 ms. They are compared by magnitude
    // because a negative peak counts as much as a positive one.
    const auto last = std::max_element(wav.samples.end() - 960, wav.samples.end(),
                                       [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    // -60 dB is a thousandth of full scale: 32767 / 1000 is about 32.8, hence 33.
    QVERIFY2(std::abs(*last) <= 33, qPrintable(QString::number(*last)));
}

void TestExport::wavNotes_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("slower"); // a tempo line before the third note; 0 for none

    QTest::newRow("tenor sax at 120") << 66 << 120 << 0;
    QTest::newRow("piano at 130") << 0 << 130 << 0;
    QTest::newRow("piano at 130, then 80") << 0 << 130 << 80;
}

// The first notes in tune, one exact beat apart: at 130 a render on whole
// milliseconds would put the fifth 22 ms early. A tempo line changes the
// beat from its note on.
void TestExport::wavNotes()
{
    QFETCH(int, program);
    QFETCH(int, tempo);
    QFETCH(int, slower);

    const QVector<int> pitches{48, 50, 52, 53, 55};
    QStringList lines;
    for (int pitch : pitches) {
        // True just once: the tempo line makes the list three long and the note after it four, so
        // the line lands before the third pitch, 52.
        if (slower > 0 && lines.size() == 2)
            lines << QStringLiteral("テンポ %1").arg(slower);
        lines << QStringLiteral("%1,12").arg(pitch);
    }
    const QString file = path("notes.wav");
    QCOMPARE(exportWavFile(file, runOf(lines, tempo, program), {}).status, ExportResult::Status::Written);

    const std::vector<float> sound = audio::monoFromS16Stereo(splitWav(readAll(file)).samples);
    const std::vector<audio::Note> found = audio::findLegatoNotes(sound, rate);
    QString heard;
    for (const audio::Note &note : found)
        heard += QString(" %1 ms %2 Hz;").arg(note.onsetMs, 0, 'f', 1).arg(note.fundamentalHz, 0, 'f', 1);
    // Has to come before the loop, which indexes `found` by pitch number.
    QVERIFY2(found.size() == std::size_t(pitches.size()), qPrintable("heard" + heard));
    const double beatMs = 60000.0 / tempo;
    const auto onsetMs = [&](int i) {
        // The first two beats keep the starting tempo. At 130 and then 80, note 3 is due at 2 *
        // 461.5 + 750 = 1673 ms.
        return slower > 0 && i > 2 ? 2 * beatMs + (i - 2) * 60000.0 / slower : i * beatMs;
    };
    for (int i = 0; i < pitches.size(); ++i) {
        const double hertz = hertzOf(pitches[i]);
        // 2 percent is well under a semitone, which is about 6, so a neighbouring note cannot
        // pass.
        QVERIFY2(std::abs(found[std::size_t(i)].fundamentalHz - hertz) <= 0.02 * hertz,
                 qPrintable(QString("note %1;").arg(i) + heard));
        const double late = found[std::size_t(i)].onsetMs - onsetMs(i);
        // The bound is one-sided: a note may be heard up to 8 ms late but not early. Each beat cut
        // short by rounding would add to the error, so the last note shows it best.
        QVERIFY2(late >= 0 && late <= 8, qPrintable(QString("note %1 %2 ms late;").arg(i).arg(late) + heard));
    }
}

// A piano note after a rest of 1 to 4 ticks at 120 (2000 frames a tick):
// FluidSynth starts it at the first of its 64-frame blocks at or after its
// exact frame, so 0, 48, 32 or 16 frames late.
void TestExport::wavNoteStartsOnSynthesizerGrid()
{
    auto firstSound = [this](int restTicks) -> qint64 {
        const QString file = path("grid.wav");
        if (exportWavFile(file, runOf({QString("0,%1").arg(restTicks), "69,12"}, 120, 0), {}).status
            != ExportResult::Status::Written)
            return -1;
        const Wav wav = splitWav(readAll(file));
        const auto sounding = std::find_if(wav.samples.begin(), wav.samples.end(),
                                           [](std::int16_t sample) { return sample != 0; });
        // Two samples make a frame, so halving gives the same frame whichever channel sounds
        // first.
        return qint64(sounding - wav.samples.begin()) / 2;
    };
    // Four ticks are 125 blocks: on the grid. What comes before the first
    // sound is the voice's own start.
    const qint64 onGrid = 4 * 2000;
    const qint64 voiceStart = firstSound(4) - onGrid;
    // Also catches a failed export, whose -1 makes the difference negative, and a silent file,
    // whose end lies far beyond 64.
    QVERIFY2(voiceStart >= 0 && voiceStart < 64, qPrintable(QString::number(voiceStart)));
    for (int ticks : {1, 2, 3}) {
        const qint64 exact = ticks * 2000;
        // Rounds up to a whole block. One tick: (2000 + 63) / 64 = 32 blocks, frame 2048, 48 late.
        // Two ticks give 4032, three give 6016.
        const qint64 block = (exact + 63) / 64 * 64;
        QCOMPARE(firstSound(ticks), block + voiceStart);
        QVERIFY(block - exact <= 48);
    }
}

void TestExport::wavSameBytesTwice()
{
    const ScoreRun run = runOf({"60,6", "0,3", "64,9", "67,12"}, 150, 66);
    QCOMPARE(exportWavFile(path("first.wav"), run, {}).status, ExportResult::Status::Written);
    QCOMPARE(exportWavFile(path("second.wav"), run, {}).status, ExportResult::Status::Written);
    const QByteArray first = readAll(path("first.wav"));
    // Two files that could not be read would both be empty and so compare equal; more than a bare
    // header is needed first.
    QVERIFY(first.size() > 44);
    QVERIFY(first == readAll(path("second.wav")));
}

void TestExport::wavCancelKeepsEarlierFile()
{
    const QString file = path("cancelled.wav");
    {
        // The inner scope closes the file, so its content is on disk before the export starts.
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
    }
    double seen = 0;
    // 100 beats at 120 are 50 seconds of notes, long enough for progress to be reported in small
    // steps. Returning false asks the export to stop.
    const ExportResult result = exportWavFile(file, runOf(QStringList(100, "60,12"), 120, 66), [&seen](double done) {
        seen = done;
        return done < 0.2;
    });
    QCOMPARE(result.status, ExportResult::Status::Cancelled);
    // `seen` holds the last progress reported. Staying below 0.3 means the export stopped soon
    // after the first refusal at 0.2 or more.
    QVERIFY(seen >= 0.2 && seen < 0.3);
    QCOMPARE(readAll(file), QByteArray("earlier"));
    // The wildcard and the Hidden filter would also turn up a partial file left beside the target
    // under a longer name.
    QCOMPARE(QDir(folder_.path()).entryList({"cancelled.wav*"}, QDir::Files | QDir::Hidden),
             QStringList{"cancelled.wav"});
}

void TestExport::failedWriteSaysWhere()
{
    const QString file = path("missing-folder/out.mid");
    const ExportResult midi = exportMidiFile(file, runOf({"60,12"}, 120, 66));
    QCOMPARE(midi.status, ExportResult::Status::Failed);
    // The message is the path, a colon and a space, then a reason; the size check demands that the
    // reason is not empty.
    QVERIFY2(midi.error.startsWith(file + ": ") && midi.error.size() > file.size() + 2, qPrintable(midi.error));
    const ExportResult wav = exportWavFile(path("missing-folder/out.wav"), runOf({"60,12"}, 120, 66), {});
    QCOMPARE(wav.status, ExportResult::Status::Failed);
}

void TestExport::withoutSoundFontNothingRendered()
{
    WavRender render(folder_.filePath("missing.sf2").toStdString());
    int frames = 0;
    // Returns true throughout, so the callback is never what ends the render. As there are events
    // to play, a count of 0 shows that no sound was delivered without the font.
    const auto count = [&frames](const std::int16_t *, int pieceFrames) {
        frames += pieceFrames;
        return true;
    };
    const auto result = render.render({{0, 0x000042C0}, {0, 0x007F3C90}}, 48000, count);
    QCOMPARE(result, WavRender::Result::NoSoundFont);
    QCOMPARE(frames, 0);
}

QTEST_GUILESS_MAIN(TestExport)
#include "test_export.moc"
