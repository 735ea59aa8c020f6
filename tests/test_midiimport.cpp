// Standard MIDI Files made into one voice on the score's grid: fixtures
// written byte by byte, the refusals with their byte offsets, and the round
// trip through the program's own export.
#include "core/importexport/midifile.h"
#include "core/importexport/midifileread.h"
#include "core/play/runwords.h"
#include "core/importexport/scoreimport.h"
#include "smfbytes.h"

#include <QtTest>

using namespace smf;

Q_DECLARE_METATYPE(TaOnp)

namespace {

QString lossesOf(const VoiceLosses &losses)
{
    return QStringLiteral("chord %1 cut %2 short %3 split %4")
        .arg(losses.chordNotesDropped)
        .arg(losses.notesCut)
        .arg(losses.notesTooShort)
        .arg(losses.longNotesSplit);
}

QStringList linesOf(const QByteArray &bytes, VoicePick pick = VoicePick::Highest, ImportedScore *out = nullptr)
{
    const MidiFileContent file = readMidiFile(bytes);
    if (!file.error.isEmpty())
        return {file.error};
    const std::optional<std::size_t> source = likeliestMelody(file.sources);
    if (!source)
        return {};
    ImportedScore imported = importMidiSource(file, *source, pick);
    const QStringList lines = scoreLines(imported.score);
    if (out)
        *out = std::move(imported);
    return lines;
}

// The score a run of `score` plays: pitches the output drops are silent, and
// neighbouring rests are one silence.
QStringList asPlayed(const TaOnp &score)
{
    TaOnp played;
    for (const TOnp &entry : score) {
        const std::uint8_t pitch = entry.g > 127 ? 0 : entry.g;
        if (pitch == 0 && !played.empty() && played.back().g == 0 && played.back().n + entry.n <= 255)
            played.back().n = std::uint8_t(played.back().n + entry.n);
        else
            played.push_back({pitch, entry.n});
    }
    return scoreLines(played);
}

TaOnp scoreOf(std::initializer_list<TOnp> entries)
{
    return TaOnp(entries);
}

} // namespace

class TestMidiImport : public QObject
{
    Q_OBJECT

private slots:
    void grid_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<qint64>("division");
        QTest::addColumn<qint64>("tick");

        QTest::newRow("a 16th at 96") << qint64(24) << qint64(96) << qint64(3);
        QTest::newRow("an eighth triplet at 480") << qint64(160) << qint64(480) << qint64(4);
        QTest::newRow("a 16th triplet at 960") << qint64(160) << qint64(960) << qint64(2);
        QTest::newRow("a 32nd rounds half up") << qint64(60) << qint64(480) << qint64(2);
        QTest::newRow("just under a half rounds down") << qint64(59) << qint64(480) << qint64(1);
        QTest::newRow("far in: no drift") << qint64(480LL * 100000 + 19) << qint64(480) << qint64(1200000);
    }

    void grid()
    {
        QFETCH(qint64, time);
        QFETCH(qint64, division);
        QFETCH(qint64, tick);
        QCOMPARE(gridTick(time, division), tick);
    }

    void fixtures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("lowest");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("losses");

        const QString none = QStringLiteral("chord 0 cut 0 short 0 split 0");
        QTest::newRow("format 0 at 96")
            << file(0, 96, {on(0, 60) + off(96, 60) + on(0, 62) + off(96, 62)}) << false
            << QStringList{"60,12", "62,12"} << none;
        QTest::newRow("format 1, tempo track first, at 480")
            << file(1, 480, {setTempo(0, 500000), on(0, 60) + off(480, 60) + on(480, 62) + off(480, 62)}) << false
            << QStringList{"60,12", "0,12", "62,12"} << none;
        QTest::newRow("eighths at 960")
            << file(0, 960, {on(0, 64) + off(480, 64) + on(0, 65) + off(480, 65)}) << false
            << QStringList{"64,6", "65,6"} << none;
        QTest::newRow("running status with velocity-0 offs")
            << file(0, 96, {raw(0, {0x90, 60, 100}) + raw(48, {60, 0}) + raw(0, {62, 90}) + raw(48, {62, 0})})
            << false << QStringList{"60,6", "62,6"} << none;
        QTest::newRow("running status through meta and SysEx")
            << file(0, 96, {raw(0, {0x90, 60, 100}) + meta(24, 0x01, "text") + raw(0, {0xF0, 2, 0x7E, 0xF7})
                            + raw(24, {60, 0})})
            << false << QStringList{"60,6"} << none;
        QTest::newRow("a leading rest, a trailing rest to the track's end")
            << file(0, 96, {on(96, 60) + off(96, 60)}, 192) << false << QStringList{"0,12", "60,12", "0,24"} << none;
        QTest::newRow("a chord keeps the top note")
            << file(0, 96, {on(0, 60) + on(0, 64) + on(0, 67) + off(96, 60) + off(0, 64) + off(0, 67)}) << false
            << QStringList{"67,12"} << "chord 2 cut 0 short 0 split 0";
        QTest::newRow("a chord, the lowest note")
            << file(0, 96, {on(0, 60) + on(0, 64) + on(0, 67) + off(96, 60) + off(0, 64) + off(0, 67)}) << true
            << QStringList{"60,12"} << "chord 2 cut 0 short 0 split 0";
        QTest::newRow("a legato overlap is cut at the next onset")
            << file(0, 96, {on(0, 60) + on(96, 62) + off(10, 60) + off(86, 62)}) << false
            << QStringList{"60,12", "62,12"} << "chord 0 cut 1 short 0 split 0";
        QTest::newRow("a lower note within a held one is dropped")
            << file(0, 96, {on(0, 72) + on(96, 60) + off(96, 60) + off(192, 72)}) << false
            << QStringList{"72,48"} << "chord 1 cut 0 short 0 split 0";
        QTest::newRow("a higher note under a held one cuts it")
            << file(0, 96, {on(0, 60) + on(96, 72) + off(96, 72) + off(192, 60)}) << false
            << QStringList{"60,12", "72,12", "0,24"} << "chord 0 cut 1 short 0 split 0";
        QTest::newRow("the same pitch twice: first in, first out")
            << file(0, 96, {on(0, 60) + on(48, 60) + off(48, 60) + off(48, 60)}) << false
            << QStringList{"60,6", "60,12"} << "chord 0 cut 1 short 0 split 0";
        QTest::newRow("swing: two thirds and one third of a beat")
            << file(0, 96, {on(0, 60) + off(64, 60) + on(0, 62) + off(32, 62)}) << false
            << QStringList{"60,8", "62,4"} << none;
        QTest::newRow("eighth and 16th triplets at 480")
            << file(0, 480, {on(0, 60) + off(160, 60) + on(0, 62) + off(160, 62) + on(0, 64) + off(80, 64)})
            << false << QStringList{"60,4", "62,4", "64,2"} << none;
        QTest::newRow("32nds: rounded, and still an eighth in all")
            << file(0, 480, {on(0, 60) + off(60, 60) + on(0, 62) + off(60, 62) + on(0, 64) + off(60, 64)
                             + on(0, 65) + off(60, 65) + on(0, 67) + off(240, 67)})
            << false << QStringList{"60,2", "62,1", "64,2", "65,1", "67,6"} << none;
        QTest::newRow("a missing Note Off ends with its track")
            << file(0, 96, {on(0, 60) + off(48, 60) + on(0, 62)}, 144) << false << QStringList{"60,6", "62,18"}
            << none;
        QTest::newRow("shorter than a tick")
            << file(0, 960, {on(0, 60) + off(20, 60) + on(0, 62) + off(940, 62)}) << false << QStringList{"62,12"}
            << "chord 0 cut 0 short 1 split 0";
        QTest::newRow("longer than 255 ticks")
            << file(0, 12, {on(0, 60) + off(600, 60) + on(300, 62) + off(12, 62)}) << false
            << QStringList{"60,255", "60,255", "60,90", "0,255", "0,45", "62,12"} << "chord 0 cut 0 short 0 split 1";
        QTest::newRow("percussion is not proposed")
            << file(0, 96, {on(0, 36, 9) + on(0, 38, 9) + off(96, 36, 9) + off(0, 38, 9) + on(0, 36, 9)
                            + off(96, 36, 9) + on(0, 70, 1) + off(192, 70, 1)})
            << false << QStringList{"0,24", "70,24"} << none;
        QTest::newRow("only percussion: nothing")
            << file(0, 96, {on(0, 36, 9) + off(96, 36, 9)}) << false << QStringList{} << QString();
    }

    void fixtures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, lowest);
        QFETCH(QStringList, lines);
        QFETCH(QString, losses);
        ImportedScore imported;
        QCOMPARE(linesOf(bytes, lowest ? VoicePick::Lowest : VoicePick::Highest, &imported), lines);
        if (!losses.isEmpty())
            QCOMPARE(lossesOf(imported.report.voice), losses);
    }

    // A few bytes can ask for years of notes: the score stops at the most
    // one import makes, and says so.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QByteArray tenNotes;
        for (int i = 0; i < 10; ++i)
            tenNotes += on(0, 60) + off(0x0FFFFFFF, 60);
        const QByteArray oneNote = file(0, 1, {on(0, 60) + off(0x0FFFFFFF, 60)});
        QCOMPARE(oneNote.size(), 37);
        QTest::newRow("one note of 37 bytes") << oneNote;
        QTest::newRow("ten such notes") << file(0, 1, {tenNotes});
        QTest::newRow("a rest as long") << file(0, 1, {on(0x0FFFFFFF, 60) + off(1, 60)});
        QTest::newRow("many short notes") << file(0, 12, {(on(0, 60) + off(1, 60)).repeated(120000)});
    }

    void limits()
    {
        QFETCH(QByteArray, bytes);
        ImportedScore imported;
        const QStringList lines = linesOf(bytes, VoicePick::Highest, &imported);
        QVERIFY(imported.report.voice.cut);
        QVERIFY(imported.report.lostSomething());
        QVERIFY(!lines.isEmpty() && std::size_t(lines.size()) <= kMostImportLines);
        std::int64_t ticks = 0;
        for (const TOnp &entry : imported.score)
            ticks += entry.n;
        QVERIFY(ticks <= kLongestImportTicks);
        QVERIFY(ticks == kLongestImportTicks || std::size_t(lines.size()) == kMostImportLines);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        const QByteArray track = on(0, 60) + off(96, 60) + meta(0, 0x2F, {});
        QTest::newRow("empty") << QByteArray() << "byte 0: the header runs past the end of the file";
        QTest::newRow("not a MIDI file") << QByteArray("RIFF\0\0\0\0WAVE", 12)
                                         << "byte 0: this is not a Standard MIDI File (no MThd header)";
        QTest::newRow("header cut short") << header(0, 1, 96).left(11)
                                          << "byte 10: the header runs past the end of the file";
        QTest::newRow("format 2") << header(2, 1, 96) + chunk("MTrk", track)
                                  << "byte 8: format 2 (independent patterns) is not read: only formats 0 and 1";
        QTest::newRow("SMPTE division") << header(0, 1, 0xE728) + chunk("MTrk", track)
                                        << "byte 12: the division counts SMPTE frames, not ticks a quarter note: "
                                           "a file timed in seconds has no beat to put on the score's grid";
        QTest::newRow("division 0") << header(0, 1, 0) + chunk("MTrk", track)
                                    << "byte 12: the division is 0 ticks a quarter note";
        QTest::newRow("a track missing") << header(1, 2, 96) + chunk("MTrk", track)
                                         << "byte 34: the header announces 2 tracks, the file ends after 1";
        QTest::newRow("a track chunk cut short") << (header(0, 1, 96) + chunk("MTrk", track)).chopped(3)
                                                 << "byte 14: the chunk of 12 bytes runs past the end of the file";
        QTest::newRow("an event past its chunk")
            << header(0, 1, 96) + chunk("MTrk", on(0, 60) + raw(96, {0x80, 60}))
            << "byte 29: a channel event runs past the end of the track";
        QTest::newRow("a meta event longer than its chunk")
            << header(0, 1, 96) + chunk("MTrk", raw(0, {0xFF, 0x03, 0x7F}) + "ab")
            << "byte 26: a meta event runs past the end of the track";
        QTest::newRow("a data byte first") << header(0, 1, 96) + chunk("MTrk", raw(0, {60, 100}))
                                           << "byte 23: a data byte comes where an event should start";
        QTest::newRow("a delta time of five bytes")
            << header(0, 1, 96) + chunk("MTrk", QByteArray("\x81\x81\x81\x81\x01\x90\x3C\x64", 8))
            << "byte 22: the delta time is longer than four bytes";
        QTest::newRow("a status byte as data") << header(0, 1, 96) + chunk("MTrk", raw(0, {0x90, 60, 0x90}))
                                               << "byte 23: a channel event holds a status byte as data";
    }

    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const MidiFileContent content = readMidiFile(bytes);
        QCOMPARE(content.error, error);
        QVERIFY(content.sources.empty());
    }

    void sources()
    {
        const QByteArray bytes = file(
            1, 96,
            {setTempo(0, 500000) + setTempo(384, 400000),
             meta(0, 0x03, "Bass") + raw(0, {0xC1, 33}) + on(0, 36, 1) + off(96, 36, 1) + on(0, 38, 1)
                 + off(96, 38, 1),
             meta(0, 0x03, QStringLiteral("メロディ").toUtf8()) + raw(0, {0xC0, 73}) + on(0, 72) + off(96, 72)
                 + on(0, 74) + off(96, 74),
             meta(0, 0x03, QByteArray("\x83\x73\x83\x41\x83\x6d")) + on(0, 60, 2) + on(0, 64, 2) + off(96, 60, 2)
                 + off(0, 64, 2) + on(0, 62, 2) + off(96, 62, 2)});
        const MidiFileContent content = readMidiFile(bytes);
        QCOMPARE(content.error, QString());
        QCOMPARE(content.sources.size(), std::size_t(3));
        const MidiSource &bass = content.sources[0];
        QCOMPARE(bass.name, QStringLiteral("Bass"));
        QCOMPARE(bass.program, 33);
        QCOMPARE(bass.lowest, 36);
        QCOMPARE(bass.highest, 38);
        QCOMPARE(content.sources[1].name, QStringLiteral("メロディ"));
        QCOMPARE(content.sources[2].name, QStringLiteral("ピアノ")); // Windows-31J
        QCOMPARE(content.sources[2].channel, 2);
        QCOMPARE(content.sources[2].overlaps, 1);
        QCOMPARE(content.sources[2].program, -1);

        // Bass and melody have as many notes: the higher one is proposed.
        QCOMPARE(likeliestMelody(content.sources), std::optional<std::size_t>(1));
        const ImportedScore melody = importMidiSource(content, 1, VoicePick::Highest);
        QCOMPARE(melody.program, std::optional<std::uint8_t>(73));
        QCOMPARE(melody.tempo, 120);
        QCOMPARE(melody.report.tempoChangesAfterFirst, 1);
        QCOMPARE(melody.report.otherSources, 2);
        QCOMPARE(melody.report.otherNotes, 5);
        QVERIFY(melody.report.lostSomething());
    }

    void tempo_data()
    {
        QTest::addColumn<quint32>("micros");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("clamped");

        QTest::newRow("120") << quint32(500000) << 120 << false;
        QTest::newRow("130, not a whole number of µs") << quint32(461538) << 130 << false;
        QTest::newRow("rounded") << quint32(480000) << 125 << false;
        QTest::newRow("too fast") << quint32(150000) << 300 << true;
        QTest::newRow("too slow") << quint32(1500000) << 60 << true;
    }

    void tempo()
    {
        QFETCH(quint32, micros);
        QFETCH(int, expected);
        QFETCH(bool, clamped);
        ImportedScore imported;
        linesOf(file(0, 96, {setTempo(0, micros) + on(0, 60) + off(96, 60)}), VoicePick::Highest, &imported);
        QCOMPARE(imported.tempo, expected);
        QCOMPARE(imported.report.tempoClamped, clamped);
        QCOMPARE(imported.report.lostSomething(), clamped);
    }

    void roundTrip_data()
    {
        QTest::addColumn<TaOnp>("score");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<int>("program");

        QTest::newRow("scale") << scoreOf({{60, 12}, {62, 12}, {64, 6}, {65, 6}, {67, 24}}) << 120 << 66;
        QTest::newRow("rests, first and last") << scoreOf({{0, 6}, {60, 3}, {0, 3}, {0, 12}, {72, 1}, {0, 255}})
                                               << 130 << 0;
        QTest::newRow("repeated pitch") << scoreOf({{60, 6}, {60, 6}, {60, 255}, {60, 1}}) << 60 << 127;
        QTest::newRow("pitches the output drops")
            << scoreOf({{200, 12}, {61, 12}, {128, 4}, {0, 4}}) << 300 << 40;
    }

    // The same lines back (rests merged as they play) and the same instrument.
    void roundTrip()
    {
        QFETCH(TaOnp, score);
        QFETCH(int, tempo);
        QFETCH(int, program);
        ImportedScore imported;
        const QStringList lines
            = linesOf(midiFileOf(wordsOfRun(score, std::uint8_t(program)), tempo), VoicePick::Highest, &imported);
        QCOMPARE(lines, asPlayed(score));
        QCOMPARE(imported.program, std::optional<std::uint8_t>(std::uint8_t(program)));
    }

    // Separate from the lines: the tempo comes back as the file writes it.
    void roundTripTempo_data() { roundTrip_data(); }

    void roundTripTempo()
    {
        QFETCH(TaOnp, score);
        QFETCH(int, tempo);
        QFETCH(int, program);
        ImportedScore imported;
        linesOf(midiFileOf(wordsOfRun(score, std::uint8_t(program)), tempo), VoicePick::Highest, &imported);
        QCOMPARE(imported.tempo, tempo);
        QVERIFY(!imported.report.lostSomething());
    }
};

QTEST_GUILESS_MAIN(TestMidiImport)
#include "test_midiimport.moc"
