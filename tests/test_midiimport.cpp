// Standard MIDI Files made into one voice on the score's grid: fixtures
// written byte by byte, the refusals with their byte offsets, and the round
// trip through the program's own export.
#include "core/importexport/midifile.h"
#include "core/importexport/melodychoice.h"
#include "core/importexport/midifileread.h"
#include "core/importexport/printabletext.h"
#include "core/play/runscope.h"
#include "core/play/runwords.h"
#include "core/score/scoretext.h"
#include "core/score/instrumentnames.h"
#include "core/importexport/scoreimport.h"
#include "smfbytes.h"

#include <QtTest>

using namespace smf;

using Sources = std::vector<MidiSource>;

// Qt Test carries the cells of a data table in QVariant, so a type used with QTest::addColumn and
// QFETCH has to be known to Qt's meta-type system. The macro specialises a Qt template, which is
// why these lines stand at global scope and ahead of the unnamed namespace.
Q_DECLARE_METATYPE(TaOnp)
Q_DECLARE_METATYPE(std::optional<Meter>)
Q_DECLARE_METATYPE(Sources)
Q_DECLARE_METATYPE(MelodyReason)

namespace {

// Folds the five counters into one text, so that a single QCOMPARE checks them together and a
// failure prints the whole set. The wording and order must stay as they are: the rows of
// fixtures_data spell the result out, such as "chord 2 cut 0 short 0 split 0 gaps 0".
QString lossesOf(const VoiceLosses &losses)
{
    return QStringLiteral("chord %1 cut %2 short %3 split %4 gaps %5")
        .arg(losses.chordNotesDropped)
        .arg(losses.notesCut)
        .arg(losses.notesTooShort)
        .arg(losses.longNotesSplit)
        .arg(losses.gapsClosed);
}

// Takes a file through reading, choice of source and import, and gives back the note lines without
// setting lines. A refused file gives its error as the only line, and a file with no source to
// propose gives an empty list; in both cases `out` is left untouched, so a caller sees the
// ImportedScore it started with.
QStringList linesOf(const QByteArray &bytes, VoicePick pick = VoicePick::Highest, ImportedScore *out = nullptr)
{
    const MidiFileContent file = readMidiFile(bytes);
    if (!file.error.isEmpty())
        return {file.error};
    const std::optional<std::size_t> source = chooseMelody(file.sources).source;
    if (!source)
        return {};
    ImportedScore imported = importMidiSource(file, *source, pick);
    const QStringList lines = scoreLines(imported.score);
    // The lines were taken from `imported` above, before this move empties it; the two steps
    // cannot change places.
    if (out)
        *out = std::move(imported);
    return lines;
}

// The score a run of `score` plays: pitches the output drops are silent,
// neighbouring rests are one silence, and it ends with its last note.
QStringList asPlayed(const TaOnp &score)
{
    TaOnp played;
    for (const TOnp &entry : score) {
        const std::uint8_t pitch = entry.g > 127 ? 0 : entry.g;
        // A rest joins the one before it only while the sum fits the eight bits of `n`. Rests of 3
        // and 12 become one of 15, but 255 and 1 stay two entries, since the cast would otherwise
        // wrap the sum to 0.
        if (pitch == 0 && !played.empty() && played.back().g == 0 && played.back().n + entry.n <= 255)
            played.back().n = std::uint8_t(played.back().n + entry.n);
        else
            played.push_back({pitch, entry.n});
    }
    // The import makes no rest of the time after the last note, so the expected score must not end
    // in one either. With 200,12 61,12 128,4 0,4 the two last entries merge into a rest of 8 and
    // go, leaving 0,12 and 61,12; a score of rests alone becomes empty.
    while (!played.empty() && played.back().g == 0)
        played.pop_back();
    return scoreLines(played);
}

// Gives a braced list a type: operator<< on a test row deduces its argument and cannot do so from
// bare braces.
TaOnp scoreOf(std::initializer_list<TOnp> entries)
{
    return TaOnp(entries);
}

// A note of a fixture, in file ticks.
struct Played {
    quint32 start;
    // An absolute time like `start`, not a length. It must be later than `start`, because events()
    // puts offs before ons at the same time and would release a note of no length before striking
    // it.
    quint32 end;
    int pitch;
    int channel = 0;
};

// The Note On and Note Off events of `notes` in time order, offs first
// where they meet an on, each with its delta time.
QByteArray events(std::vector<Played> notes)
{
    struct Event {
        quint32 time;
        bool on;
        Played note;
    };
    std::vector<Event> list;
    for (const Played &note : notes) {
        list.push_back({note.start, true, note});
        list.push_back({note.end, false, note});
    }
    // At one time an off sorts before an on, so a pitch repeated without a gap is released before
    // it is struck again. The sort is stable, so notes struck together keep the order in which the
    // parts were joined.
    std::stable_sort(list.begin(), list.end(), [](const Event &a, const Event &b) {
        return a.time != b.time ? a.time < b.time : !a.on && b.on;
    });
    QByteArray out;
    quint32 at = 0;
    for (const Event &event : list) {
        // The list holds absolute times and the file wants the distance from the event before. Two
        // quarters at 96 end to end, 0 to 96 and 96 to 192, come out with deltas 0, 96, 0, 96. The
        // unsigned subtraction cannot wrap, because the list is sorted by time.
        out += event.on ? on(event.time - at, event.note.pitch, event.note.channel)
                        : off(event.time - at, event.note.pitch, event.note.channel);
        at = event.time;
    }
    return out;
}

// `pitches` as notes `length` ticks apart, each held `gate` percent of it.
std::vector<Played> line(std::initializer_list<int> pitches, quint32 length, quint32 gate, int channel = 0,
                         quint32 from = 0)
{
    std::vector<Played> notes;
    quint32 at = from;
    for (const int pitch : pitches) {
        // Pitch 0 is a rest: it adds no note, but the time below still moves on. The gate is
        // worked in whole numbers with the multiplication first, so 96 ticks at 95 percent are 91
        // and 48 at 90 percent are 43. A gate above 100 makes a note overlap the next one.
        if (pitch != 0)
            notes.push_back({at, at + length * gate / 100, pitch, channel});
        at += length;
    }
    return notes;
}

// Lays parts over one another by simple joining. The result is not in time order, which events()
// sees to afterwards.
std::vector<Played> operator+(std::vector<Played> a, const std::vector<Played> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A source as the ranking sees it: its notes one after another, each a
// quarter long, or all at once as a chord where a pitch list has several.
MidiSource sourceOf(int channel, const QString &name, int program, const std::vector<std::vector<int>> &steps)
{
    // Only the channel, name, program and notes are filled in. The fields `lowest`, `highest` and
    // `overlaps` keep whatever MidiSource starts with, so a test built on these sources cannot
    // expect them to describe the notes.
    MidiSource source;
    source.channel = channel;
    source.name = name;
    source.program = program;
    std::int64_t at = 0;
    for (const std::vector<int> &step : steps) {
        // The notes of one step share their start and end, which makes them a chord. An empty step
        // adds none, yet the time moves on a quarter, so it is a rest. The 96 ticks of a step are
        // the division that the tests give to MidiFileContent when they import such sources.
        for (const int pitch : step)
            source.notes.push_back({at, at + 96, std::uint8_t(pitch)});
        at += 96;
    }
    return source;
}

// `pitches` one after another, repeated `times`.
std::vector<std::vector<int>> tune(std::initializer_list<int> pitches, int times = 1)
{
    std::vector<std::vector<int>> steps;
    for (int i = 0; i < times; ++i) {
        // Each pitch becomes a step of its own, so that sourceOf() places it after the one before.
        // Eight pitches taken twice give 16 steps, or 16 quarters.
        for (const int pitch : pitches)
            steps.push_back({pitch});
    }
    return steps;
}

// Repeats whole steps, where each inner list is struck at once. Two triads taken 8 times make 16
// steps and 48 notes, three times what a single line of the same length holds.
std::vector<std::vector<int>> chords(std::initializer_list<std::vector<int>> each, int times)
{
    std::vector<std::vector<int>> steps;
    for (int i = 0; i < times; ++i)
        steps.insert(steps.end(), each.begin(), each.end());
    return steps;
}


} // namespace

// Qt Test runs each private slot as a test; where a slot of the same name with _data exists, it
// fills a table first and the test runs once for each row. The tests come at the import from three
// sides: bytes read, ranked and imported in one go, hand-made sources given straight to the
// ranking, and scores exported and read back. They share no state, since each builds its own
// input, so their order does not matter.
class TestMidiImport : public QObject
{
    Q_OBJECT

private slots:
    // A track's name as the file has it, as every list and message shows it.
    void printableNames_data()
    {
        // A row's values must follow in the order and with the exact types of these columns; that
        // is why the texts are wrapped as QByteArray or QStringLiteral here and not left as plain
        // literals.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");

        QTest::newRow("plain") << QByteArray("Lead") << QStringLiteral("Lead");
        QTest::newRow("Japanese kept") << QStringLiteral("メロディー 1").toUtf8() << QStringLiteral("メロディー 1");
        QTest::newRow("a terminal's colour") << QByteArray("\x1b[31mLead\x1b[0m") << QStringLiteral("␛[31mLead␛[0m");
        // The length 7 is given because the text holds a NUL, at which a QByteArray made from the
        // bare literal would end.
        QTest::newRow("a line feed, a tab, a NUL") << QByteArray("a\nb\tc\0d", 7) << QStringLiteral("a␊b␉c␀d");
        // Unicode has a visible picture for DEL and for the controls below the space, but none for
        // the C1 range, so U+009B is shown as the replacement character U+FFFD. The characters
        // that break lines or turn the writing direction in the next rows end the same way.
        QTest::newRow("DEL and a C1 control") << QStringLiteral("a\x7f\u009bb").toUtf8() << QStringLiteral("a␡\uFFFDb");
        QTest::newRow("a line separator") << QStringLiteral("a\u2028b").toUtf8() << QStringLiteral("a\uFFFDb");
        QTest::newRow("a right-to-left override") << QStringLiteral("a\u202Ecba").toUtf8()
                                                 << QStringLiteral("a\uFFFDcba");
    }

    void printableNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        const MidiFileContent content
            = readMidiFile(file(0, 96, {meta(0, 0x03, name) + on(0, 60) + off(96, 60)}));
        // Guards the index below: a failed QCOMPARE returns from the test at once. The fixture
        // needs its one note, as a track with no notes yields no source whose name could be read.
        QCOMPARE(content.sources.size(), std::size_t(1));
        QCOMPARE(printableText(content.sources[0].name), shown);
    }

    void grid_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<qint64>("division");
        QTest::addColumn<qint64>("tick");

        // The score's grid has 12 ticks to a quarter, so a time becomes time * 12 / division,
        // rounded: 24 * 12 / 96 is 3.
        QTest::newRow("a 16th at 96") << qint64(24) << qint64(96) << qint64(3);
        QTest::newRow("an eighth triplet at 480") << qint64(160) << qint64(480) << qint64(4);
        QTest::newRow("a 16th triplet at 960") << qint64(160) << qint64(960) << qint64(2);
        // 60 * 12 / 480 is 1.5 and goes up to 2, while the 59 of the next row gives 1.475 and goes
        // down to 1. Together they pin the rounding to halves going up.
        QTest::newRow("a 32nd rounds half up") << qint64(60) << qint64(480) << qint64(2);
        QTest::newRow("just under a half rounds down") << qint64(59) << qint64(480) << qint64(1);
        // 100000 quarters are 1200000 grid ticks, and the 19 file ticks beyond them are 0.475 of
        // one, which rounds away. A position that was summed up from rounded steps would have
        // wandered off by then.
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

        // The expected lines read "pitch,length" with pitch 0 for a rest and the length in grid
        // ticks, 12 to a quarter. This text is what lossesOf() gives for an import that lost
        // nothing.
        const QString none = QStringLiteral("chord 0 cut 0 short 0 split 0 gaps 0");
        QTest::newRow("format 0 at 96")
            << file(0, 96, {on(0, 60) + off(96, 60) + on(0, 62) + off(96, 62)}) << false
            << QStringList{"60,12", "62,12"} << none;
        QTest::newRow("format 1, tempo track first, at 480")
            << file(1, 480, {setTempo(0, 500000), on(0, 60) + off(480, 60) + on(480, 62) + off(480, 62)}) << false
            << QStringList{"60,12", "0,12", "62,12"} << none;
        QTest::newRow("eighths at 960")
            << file(0, 960, {on(0, 64) + off(480, 64) + on(0, 65) + off(480, 65)}) << false
            << QStringList{"64,6", "65,6"} << none;
        // The status 0x90 is written once and holds for the pairs of data bytes that follow. A
        // Note On with velocity 0 counts as a Note Off, so 60, 0 after 48 ticks ends the first
        // note at an eighth.
        QTest::newRow("running status with velocity-0 offs")
            << file(0, 96, {raw(0, {0x90, 60, 100}) + raw(48, {60, 0}) + raw(0, {62, 90}) + raw(48, {62, 0})})
            << false << QStringList{"60,6", "62,6"} << none;
        // The Standard MIDI File format lets meta and SysEx events end running status, but here
        // the closing 60, 0 is still to be read under the 0x90 from before them. The deltas of 24
        // and 24 must also add up across those events, giving 48 file ticks, or 6.
        QTest::newRow("running status through meta and SysEx")
            << file(0, 96, {raw(0, {0x90, 60, 100}) + meta(24, 0x01, "text") + raw(0, {0xF0, 2, 0x7E, 0xF7})
                            + raw(24, {60, 0})})
            << false << QStringList{"60,6"} << none;
        // The last argument of file() is the delta time before the end-of-track mark. Two quarters
        // of silence follow the note here and must not show up as a rest.
        QTest::newRow("a leading rest; the end of track makes none")
            << file(0, 96, {on(96, 60) + off(96, 60)}, 192) << false << QStringList{"0,12", "60,12"} << none;
        QTest::newRow("a chord keeps the top note")
            << file(0, 96, {on(0, 60) + on(0, 64) + on(0, 67) + off(96, 60) + off(0, 64) + off(0, 67)}) << false
            << QStringList{"67,12"} << "chord 2 cut 0 short 0 split 0 gaps 0";
        QTest::newRow("a chord, the lowest note")
            << file(0, 96, {on(0, 60) + on(0, 64) + on(0, 67) + off(96, 60) + off(0, 64) + off(0, 67)}) << true
            << QStringList{"60,12"} << "chord 2 cut 0 short 0 split 0 gaps 0";
        QTest::newRow("a legato overlap is cut at the next onset")
            << file(0, 96, {on(0, 60) + on(96, 62) + off(10, 60) + off(86, 62)}) << false
            << QStringList{"60,12", "62,12"} << "chord 0 cut 1 short 0 split 0 gaps 0";
        // The 72 sounds from 0 to 384 and the 60 from 96 to 192, wholly inside it. The inner note
        // goes and counts as a dropped chord note, and the held one keeps its full 48.
        QTest::newRow("a lower note within a held one is dropped")
            << file(0, 96, {on(0, 72) + on(96, 60) + off(96, 60) + off(192, 72)}) << false
            << QStringList{"72,48"} << "chord 1 cut 0 short 0 split 0 gaps 0";
        // The lower note is still held when the 72 ends at 192, but it does not come back: it is
        // cut to 12 at the higher onset and the rest of it is gone.
        QTest::newRow("a higher note under a held one cuts it")
            << file(0, 96, {on(0, 60) + on(96, 72) + off(96, 72) + off(192, 60)}) << false
            << QStringList{"60,12", "72,12"} << "chord 0 cut 1 short 0 split 0 gaps 0";
        QTest::newRow("legato down a step: the lower note cuts")
            << file(0, 96, {on(0, 64) + on(96, 62) + off(10, 64) + off(86, 62)}) << false
            << QStringList{"64,12", "62,12"} << "chord 0 cut 1 short 0 split 0 gaps 0";
        QTest::newRow("legato down a third: the lower note cuts")
            << file(0, 96, {on(0, 64) + on(96, 60) + off(10, 64) + off(86, 60)}) << false
            << QStringList{"64,12", "60,12"} << "chord 0 cut 1 short 0 split 0 gaps 0";
        // The 55 lies 17 semitones below the 72 and shares 44 of its 52 ticks with it, unlike the
        // 10 ticks of overlap in the two legato rows above, so it is dropped and cuts nothing. The
        // 72 ends at 92, which is 11.5 grid ticks and rounds to 12; that is why no closed gap is
        // counted.
        QTest::newRow("far below, ending after: an accompaniment, dropped")
            << file(0, 96, {on(0, 72) + on(48, 55) + off(44, 72) + on(4, 74) + off(4, 55) + off(92, 74)}) << false
            << QStringList{"72,12", "74,12"} << "chord 1 cut 0 short 0 split 0 gaps 0";
        // The gap of 8 ticks is less than a 16th, which is 24 at this division, and less than a
        // quarter of the 88 before it, so the note is stretched over it. The next two rows each
        // break one of the two conditions: a gap of 24 is a full 16th, and a gap of 8 after a note
        // of 16 is half that note.
        QTest::newRow("a gap under a 16th and a quarter of the note is the note's")
            << file(0, 96, {on(0, 60) + off(88, 60) + on(8, 62) + off(96, 62)}) << false
            << QStringList{"60,12", "62,12"} << "chord 0 cut 0 short 0 split 0 gaps 1";
        QTest::newRow("a 16th's gap is a rest")
            << file(0, 96, {on(0, 60) + off(72, 60) + on(24, 62) + off(96, 62)}) << false
            << QStringList{"60,9", "0,3", "62,12"} << none;
        QTest::newRow("a gap over a quarter of a short note is a rest")
            << file(0, 96, {on(0, 60) + off(16, 60) + on(8, 62) + off(96, 62)}) << false
            << QStringList{"60,2", "0,1", "62,12"} << none;
        // The off at 96 belongs to the note struck at 0 and the one at 144 to the note struck at
        // 48. So the first is cut to 6 by the second onset, and the second lasts 96 ticks, or 12;
        // matched the other way round, the second note would be only 6 long.
        QTest::newRow("the same pitch twice: first in, first out")
            << file(0, 96, {on(0, 60) + on(48, 60) + off(48, 60) + off(48, 60)}) << false
            << QStringList{"60,6", "60,12"} << "chord 0 cut 1 short 0 split 0 gaps 0";
        QTest::newRow("swing: two thirds and one third of a beat")
            << file(0, 96, {on(0, 60) + off(64, 60) + on(0, 62) + off(32, 62)}) << false
            << QStringList{"60,8", "62,4"} << none;
        QTest::newRow("eighth and 16th triplets at 480")
            << file(0, 480, {on(0, 60) + off(160, 60) + on(0, 62) + off(160, 62) + on(0, 64) + off(80, 64)})
            << false << QStringList{"60,4", "62,4", "64,2"} << none;
        // The onsets are rounded, not the lengths: 0, 60, 120, 180 and 240 land on 0, 2, 3, 5 and
        // 6, which gives lengths of 2, 1, 2, 1. Rounding each length of 1.5 by itself would make
        // four times 2 and push the last note 2 ticks late.
        QTest::newRow("32nds: rounded, and still an eighth in all")
            << file(0, 480, {on(0, 60) + off(60, 60) + on(0, 62) + off(60, 62) + on(0, 64) + off(60, 64)
                             + on(0, 65) + off(60, 65) + on(0, 67) + off(240, 67)})
            << false << QStringList{"60,2", "62,1", "64,2", "65,1", "67,6"} << none;
        QTest::newRow("a missing Note Off ends with its track")
            << file(0, 96, {on(0, 60) + off(48, 60) + on(0, 62)}, 144) << false << QStringList{"60,6", "62,18"}
            << none;
        // 20 of 960 is a quarter of a grid tick, so both ends of the first note round to 0 and it
        // has no length left. It is counted as too short, and the second note, whose start also
        // rounds to 0, fills the quarter.
        QTest::newRow("shorter than a tick")
            << file(0, 960, {on(0, 60) + off(20, 60) + on(0, 62) + off(940, 62)}) << false << QStringList{"62,12"}
            << "chord 0 cut 0 short 1 split 0 gaps 0";
        // At division 12 file ticks are grid ticks. An entry holds at most 255, so 600 becomes
        // 255, 255 and 90, and the silence of 300 becomes 255 and 45. The report counts the one
        // long note, not its pieces and not the split rest.
        QTest::newRow("longer than 255 ticks")
            << file(0, 12, {on(0, 60) + off(600, 60) + on(300, 62) + off(12, 62)}) << false
            << QStringList{"60,255", "60,255", "60,90", "0,255", "0,45", "62,12"} << "chord 0 cut 0 short 0 split 1 gaps 0";
        QTest::newRow("a missing Note Off with a distant end of track")
            << file(0, 96, {on(0, 60) + off(96, 60) + on(0, 62)}, 96) << false << QStringList{"60,12", "62,12"}
            << none;
        // Channel 9, counted from 0, is the percussion channel of General MIDI. Its notes are left
        // out, but the tune keeps its place in the file: the two quarters of drums before it
        // become a rest of 24.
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
        // This call also fills `imported`, which the check of the losses below depends on.
        QCOMPARE(linesOf(bytes, lowest ? VoicePick::Lowest : VoicePick::Highest, &imported), lines);
        // The row with drums alone imports nothing, so it has no report to compare and leaves its
        // losses text unset.
        if (!losses.isEmpty())
            QCOMPARE(lossesOf(imported.report.voice), losses);
    }

    // The default import of each kind of file met in the wild gives the
    // melody, note for note.
    void melodies_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        // Quarters at 96 a quarter; the tune and its eighth-note bass. The
        // last note, held as played, takes the quarters' grid.
        const auto melody = {72, 74, 76, 77, 79, 77, 76, 74};
        const QStringList melodyLines{"72,12", "74,12", "76,12", "77,12", "79,12", "77,12", "76,12", "74,12"};
        const QStringList legatoLines = melodyLines;
        // These 16 eighths last as long as the 8 quarters of the tune. Both lists are kept as
        // std::initializer_list<int>, the type line() takes.
        const auto bass = {48, 55, 52, 55, 48, 55, 52, 55, 47, 55, 50, 55, 48, 55, 52, 55};

        // The chords have 24 notes against the tune's 8, so a choice by number of notes alone
        // would take the wrong track.
        QTest::newRow("a melody track with fewer notes than its chords")
            << file(1, 96,
                    {events(line({48, 48, 48, 48, 53, 53, 55, 55}, 96, 90, 1)
                            + line({52, 52, 52, 52, 57, 57, 59, 59}, 96, 90, 1)
                            + line({55, 55, 55, 55, 60, 60, 62, 62}, 96, 90, 1)),
                     events(line(melody, 96, 100))})
            << melodyLines;
        // The first line rests on the fourth quarter, and the expected 65 there comes from the
        // second channel. The source chosen must therefore hold notes of more than one channel.
        QTest::newRow("four voices on four channels: the top voice of all")
            << file(0, 96,
                    {events(line({72, 72, 74, 0, 76, 74, 72, 71}, 96, 100, 0)
                            + line({67, 65, 64, 65, 67, 65, 64, 62}, 96, 100, 1)
                            + line({64, 60, 60, 62, 60, 60, 60, 55}, 96, 100, 2)
                            + line({48, 53, 55, 50, 48, 53, 55, 43}, 96, 100, 3))})
            << QStringList{"72,12", "72,12", "74,12", "65,12", "76,12", "74,12", "72,12", "71,12"};
        // At 95 percent a quarter sounds 91 of its 96 ticks, so each tune note leaves a gap of 5
        // that has to be closed, while the bass notes under it are dropped. At 90 percent in the
        // next row the quarter sounds 86 and the result must be the same.
        QTest::newRow("both hands on one channel at 95 % legato")
            << file(0, 96, {events(line(melody, 96, 95) + line(bass, 48, 95))}) << legatoLines;
        QTest::newRow("both hands on one channel at 90 % legato")
            << file(0, 96, {events(line(melody, 96, 90) + line(bass, 48, 90))}) << legatoLines;
        QTest::newRow("a right-hand and a left-hand track")
            << file(1, 96, {events(line(bass, 48, 95)), events(line(melody, 96, 95))}) << legatoLines;
        // Half of 48 ticks is 24, so note and gap are 3 each and the gap, being a full 16th, stays
        // a rest. At 80 percent in the next row the note sounds 38 ticks and the gap of 10 is
        // closed, which gives back the full 6.
        QTest::newRow("staccato eighths: the gaps are heard")
            << file(0, 96, {events(line({72, 74, 76, 77}, 48, 50))})
            << QStringList{"72,3", "0,3", "74,3", "0,3", "76,3", "0,3", "77,3"};
        QTest::newRow("detached eighths: the gaps are the notes'")
            << file(0, 96, {events(line({72, 74, 76, 77}, 48, 80))}) << QStringList{"72,6", "74,6", "76,6", "77,6"};
        QTest::newRow("the end-of-track mark long after the last note")
            << file(0, 96, {events(line({72, 74}, 96, 100))}, 1000) << QStringList{"72,12", "74,12"};
    }

    void melodies()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(linesOf(bytes), lines);
    }

    // Off the grid, the end-of-track mark alone moves nothing onto it.
    void endOfTrackMovesNothing()
    {
        ImportedScore imported;
        QCOMPARE(linesOf(file(0, 96, {on(0, 60) + off(96, 60)}, 7), VoicePick::Highest, &imported),
                 QStringList{"60,12"});
        // QCOMPARE on doubles allows a relative difference, which is nothing at all against zero,
        // so this holds only for an exact 0.0. The mark comes 7 ticks after the note, at 103 or
        // 12.875 grid ticks, and would show up here if it were counted as moved.
        QCOMPARE(imported.report.voice.largestShiftQuarters, 0.0);
        QVERIFY(!imported.report.lostSomething());
    }

    // What files written by notation programs and played in by hand hold:
    // the setting lines and the notes an import writes.
    void playedDetails_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");

        const auto program = [](quint32 delta, int number) { return raw(delta, {0xC0, number}); };
        const auto instrument = [](int number) {
            return QStringLiteral("instrument %1 %2").arg(number).arg(instrumentName(number));
        };
        // The four data bytes of a time signature are the beats, the beat's unit as a power of
        // two, the MIDI clocks to a metronome click and the 32nds to a quarter. time(3, 2) is thus
        // 3/4, because 2 to the power 2 is 4.
        const auto time = [](int beats, int power) {
            return meta(0, 0x58, QByteArray(1, char(beats)) + char(power) + char(24) + char(8));
        };

        // The second program change stands at 479 and the note at 480, which round to the same
        // grid tick. The later change is the one in force when the note starts, so 72 is expected
        // and not 26.
        QTest::newRow("two programs on the tick before the first note: the later one sounds")
            << file(0, 480, {program(0, 26) + program(479, 72) + on(1, 60) + off(480, 60)})
            << QStringList{instrument(72), "0,12", "60,12"};
        QTest::newRow("a program set in the conductor track, then in the note's")
            << file(1, 480, {program(0, 26), program(0, 72) + on(480, 60) + off(480, 60)})
            << QStringList{instrument(72), "0,12", "60,12"};
        QTest::newRow("a program change after the first note changes nothing")
            << file(0, 480, {program(0, 72) + on(0, 60) + off(480, 60) + program(0, 26) + on(0, 62) + off(480, 62)})
            << QStringList{instrument(72), "60,12", "62,12"};
        // With no program set before the first note, the later one is taken after all. The row
        // above shows the other side: once a program is there in time, a change after the first
        // note is ignored.
        QTest::newRow("the only program comes after the first note")
            << file(0, 480, {on(0, 60) + off(480, 60) + program(0, 26) + on(0, 62) + off(480, 62)})
            << QStringList{instrument(26), "60,12", "62,12"};
        // The top note starts at 20, which is half a grid tick and would round to 1 by itself. The
        // expected full 12 shows that the three are joined into one chord at its first onset
        // before the grid matters.
        QTest::newRow("a rolled chord, 10 and 20 of 480 apart: its top note")
            << file(0, 480, {on(0, 60) + on(10, 64) + on(10, 67) + off(460, 60) + off(0, 64) + off(0, 67)})
            << QStringList{"67,12"};
        QTest::newRow("a rolled chord after a note")
            << file(0, 480, {on(0, 72) + off(480, 72) + on(0, 60) + on(12, 64) + on(12, 67) + off(456, 60)
                             + off(0, 64) + off(0, 67)})
            << QStringList{"72,12", "67,12"};
        // 30 of 480 is 0.75 of a grid tick and rounds to 1. This is too far apart for a rolled
        // chord, so the first note lasts until the second onset and the second takes the remaining
        // 11.
        QTest::newRow("a 64th apart: two notes")
            << file(0, 480, {on(0, 60) + on(30, 64) + off(450, 60) + off(0, 64)}) << QStringList{"60,1", "64,11"};
        // The last note has no next onset to be stretched to. It sounds 912 of 960 ticks and ends
        // at 46.8 on the grid, which would leave 23; it takes the quarters' grid instead and
        // becomes 24. The row with 104 percent comes down to 24 from the other side, and the 16th
        // between them must not be pulled up to a quarter.
        QTest::newRow("a half note held 95 % after quarters")
            << file(0, 480, {events(line({72, 74}, 480, 100) + line({76}, 960, 95, 0, 960))})
            << QStringList{"72,12", "74,12", "76,24"};
        QTest::newRow("a 16th after quarters stays a 16th")
            << file(0, 480, {events(line({72, 74, 76}, 480, 100) + line({77}, 120, 100, 0, 1440))})
            << QStringList{"72,12", "74,12", "76,12", "77,3"};
        QTest::newRow("the last note held over by a little")
            << file(0, 480, {events(line({72, 74}, 480, 100) + line({76}, 960, 104, 0, 960))})
            << QStringList{"72,12", "74,12", "76,24"};
        // The pickup follows from the total length: 7 quarters and a closing note of 3 make 10,
        // which is three bars of 3/4 and one quarter over, or 12 grid ticks.
        QTest::newRow("3/4 with a quarter's pickup and a full last bar")
            << file(0, 480, {time(3, 2) + events(line({67, 72, 71, 72, 74, 72, 71}, 480, 100)
                                                 + line({72}, 1440, 95, 0, 3360))})
            << QStringList{"time 3/4 pickup 12", "67,12", "72,12", "71,12", "72,12", "74,12", "72,12", "71,12", "72,36"};
        // Here the end-of-track mark gives the total. The last note ends at 2616, and 1464 more
        // make 4080, or 8.5 quarters: two bars of 4/4 and an eighth over, hence a pickup of 6. In
        // the next row 2400 and 1440 make 8 quarters, exactly two bars, so nothing is left over.
        QTest::newRow("4/4, an eighth's pickup up to the end of track")
            << file(0, 480, {time(4, 2) + events(line({60}, 240, 100) + line({65, 67, 69, 70}, 480, 100, 0, 240)
                                                 + line({72}, 480, 95, 0, 2160))},
                    1464)
            << QStringList{"time 4/4 pickup 6", "60,6", "65,12", "67,12", "69,12", "70,12", "72,12"};
        QTest::newRow("ending on beat 1 of a bar the end of track fills: no pickup")
            << file(0, 480, {time(4, 2) + events(line({60, 62, 64, 65, 67}, 480, 100))}, 1440)
            << QStringList{"time 4/4", "60,12", "62,12", "64,12", "65,12", "67,12"};
        QTest::newRow("shorter than a bar: no pickup")
            << file(0, 480, {time(3, 2) + events(line({67, 72}, 480, 100))})
            << QStringList{"time 3/4", "67,12", "72,12"};
        // Seven quarters in 3/4 leave one over, as a pickup would, but a tune that starts on a
        // rest keeps the bars of the file.
        QTest::newRow("starting on a rest: the file's bars are the tune's")
            << file(0, 480, {time(3, 2) + events(line({0, 0, 67, 72, 71, 72, 74}, 480, 100))})
            << QStringList{"time 3/4", "0,24", "67,12", "72,12", "71,12", "72,12", "74,12"};
    }

    void playedDetails()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        const MidiFileContent content = readMidiFile(bytes);
        QCOMPARE(content.error, QString());
        const std::optional<std::size_t> source = chooseMelody(content.sources).source;
        // The next line dereferences `source`, so a file with no proposal has to end the test
        // here.
        QVERIFY(source);
        // importedLines() puts the setting lines above the notes, which scoreLines() leaves out.
        // No row sets a tempo, and no tempo line is expected.
        QCOMPARE(importedLines(importMidiSource(content, *source, VoicePick::Highest), SettingWords::English), lines);
    }

    void melodyChoice_data()
    {
        QTest::addColumn<Sources>("sources");
        QTest::addColumn<int>("chosen"); // -1 for none
        QTest::addColumn<MelodyReason>("reason");

        const auto melody = tune({72, 74, 76, 74, 72, 71, 72, 74}, 2);
        // The same tune an octave lower, so that pitch is the only difference between the two
        // wherever neither a name nor a program speaks for one of them.
        const auto lowMelody = tune({60, 62, 64, 62, 60, 59, 60, 62}, 2);
        const auto triads = chords({{48, 52, 55}, {53, 57, 60}}, 8);
        const auto highTriads = chords({{79, 84, 88}, {77, 81, 86}}, 8);
        const auto bass = tune({36, 43, 41, 43}, 4);

        QTest::newRow("the melody, not its busier chords")
            << Sources{sourceOf(1, "Chords", 0, triads), sourceOf(0, "", 0, melody)} << 1 << MelodyReason::Register;
        QTest::newRow("chords above the melody are not it")
            << Sources{sourceOf(1, "", 48, highTriads), sourceOf(0, "", 0, lowMelody)} << 1 << MelodyReason::Register;
        // Three notes of the higher part stand against 16 of the lower one. Height counts only for
        // a part that has a fair share of the notes.
        QTest::newRow("a high line with few notes has no real share")
            << Sources{sourceOf(0, "", 0, lowMelody), sourceOf(1, "", 0, tune({84, 86, 88}))} << 0
            << MelodyReason::Register;
        QTest::newRow("as high: the one with more notes")
            << Sources{sourceOf(0, "", 0, tune({72, 74, 72, 74}, 2)), sourceOf(1, "", 0, tune({72, 74, 72, 74}, 3))}
            << 1 << MelodyReason::Register;
        QTest::newRow("a leaping bass is not the melody, however busy")
            << Sources{sourceOf(1, "", 32, tune({36, 43, 41, 43}, 10)), sourceOf(0, "", 0, lowMelody)} << 1
            << MelodyReason::Register;
        // The unnamed rule would take the first source, an octave higher; a telling name outranks
        // the register.
        QTest::newRow("named as a melody, though lower")
            << Sources{sourceOf(0, "Strings", 48, melody), sourceOf(1, "Melody", 0, lowMelody)} << 1
            << MelodyReason::Named;
        QTest::newRow("右手 over 左手")
            << Sources{sourceOf(0, "左手", 0, melody), sourceOf(1, "右手", 0, lowMelody)} << 1 << MelodyReason::Named;
        QTest::newRow("Japanese: メロディ")
            << Sources{sourceOf(0, "伴奏", 0, melody), sourceOf(1, "主旋律", 0, lowMelody)} << 1 << MelodyReason::Named;
        // Program 81, counted from 0, is a synth lead in General MIDI. It weighs like a name,
        // which is why the reason is Named although it is the program that speaks for the part.
        QTest::newRow("a lead instrument")
            << Sources{sourceOf(0, "", 0, melody), sourceOf(1, "", 81, lowMelody)} << 1 << MelodyReason::Named;
        // Both names would count as a voice's, so they cancel out and the register decides for the
        // higher part.
        QTest::newRow("every part named alike: the names tell nothing")
            << Sources{sourceOf(0, "Voice 1", 0, lowMelody), sourceOf(1, "Voice 2", 0, melody)} << 1
            << MelodyReason::Register;
        // The drum part has 80 notes, a high range and the best name, and is still passed over for
        // its channel. The bass is then the only candidate and is taken as such, with no judgement
        // on whether it looks like a melody.
        QTest::newRow("drums never, however many and high")
            << Sources{sourceOf(9, "Melody", 0, tune({81, 82, 81, 82}, 20)), sourceOf(0, "", 0, bass)} << 1
            << MelodyReason::OnlySource;
        QTest::newRow("only drums: none") << Sources{sourceOf(9, "", 0, tune({36, 38}, 4))} << -1
                                          << MelodyReason::None;
        QTest::newRow("nothing: none") << Sources{} << -1 << MelodyReason::None;
        QTest::newRow("none melodic: the highest of the busy ones")
            << Sources{sourceOf(0, "", 0, triads), sourceOf(1, "", 0, highTriads)} << 1 << MelodyReason::Register;
    }

    void melodyChoice()
    {
        QFETCH(Sources, sources);
        QFETCH(int, chosen);
        QFETCH(MelodyReason, reason);
        const MelodyChoice choice = chooseMelody(sources);
        // The -1 has to be caught before the conversion, since as a std::size_t it would be a huge
        // index and not the absence of one.
        QCOMPARE(choice.source, chosen < 0 ? std::nullopt : std::optional<std::size_t>(chosen));
        QCOMPARE(choice.reason, reason);
    }

    // A brass quartet, each part its instrument: the first trumpet's rests
    // stay rests, not filled with the notes of the parts below it.
    void separateInstrumentsKeepTheirRests_data()
    {
        QTest::addColumn<std::vector<int>>("programs");
        QTest::addColumn<bool>("topVoiceTaken");

        // In General MIDI, counted from 0, 56 is a trumpet, 57 a trombone and 60 a French horn.
        // The two trumpets share a program, yet the parts as a whole count as separate
        // instruments. In the last row -1 stands for no program, as the reader gives it for a
        // track without a program change.
        QTest::newRow("trumpets, horn and trombone") << std::vector<int>{56, 56, 60, 57} << false;
        QTest::newRow("one instrument, a voice a channel, as a chorale") << std::vector<int>{52, 52, 52, 52} << true;
        QTest::newRow("no instrument named") << std::vector<int>{-1, -1, -1, -1} << true;
    }

    void separateInstrumentsKeepTheirRests()
    {
        QFETCH(std::vector<int>, programs);
        QFETCH(bool, topVoiceTaken);
        std::vector<std::vector<int>> first;
        // Each bar is two notes, a rest and a note; the empty step is the rest. The third quarter
        // is where the two outcomes differ, because the second part sounds a 67 there.
        for (int bar = 0; bar < 4; ++bar)
            first.insert(first.end(), {{72}, {74}, {}, {76}});
        Sources sources{sourceOf(0, "", programs[0], first), sourceOf(1, "", programs[1], tune({67, 69, 67, 69}, 4)),
                        sourceOf(2, "", programs[2], tune({64, 62, 60, 62}, 4)),
                        sourceOf(3, "", programs[3], tune({48, 47, 45, 43}, 4))};
        const std::optional<MidiSource> all = topVoiceOfAll(sources);
        QVERIFY(all); // still offered, one click away
        // The merged source goes to the end, so the indices of the four parts stay as they were
        // and the merged one gets index 4.
        sources.push_back(*all);
        const MelodyChoice choice = chooseMelody(sources);
        QCOMPARE(choice.source, std::optional<std::size_t>(topVoiceTaken ? 4 : 0));
        QCOMPARE(choice.reason, topVoiceTaken ? MelodyReason::TopVoice : MelodyReason::Register);
        MidiFileContent content;
        content.division = 96;
        content.sources = sources;
        const QStringList lines = scoreLines(importMidiSource(content, *choice.source, VoicePick::Highest).score);
        // The first four quarters are enough: they hold the rest of the first part, which is
        // either kept as 0,12 or filled with the 67 of the part below.
        QCOMPARE(lines.mid(0, 4), (QStringList{"72,12", "74,12", topVoiceTaken ? "67,12" : "0,12", "76,12"}));
    }

    void topVoice_data()
    {
        QTest::addColumn<Sources>("sources");
        QTest::addColumn<bool>("offered");

        const auto soprano = tune({72, 74, 76, 74}, 4);
        const auto alto = tune({67, 67, 69, 67}, 4);
        const auto tenor = tune({64, 62, 60, 62}, 4);
        const auto bass = tune({48, 47, 45, 43}, 4);
        QTest::newRow("four voices, a channel each")
            << Sources{sourceOf(0, "", 0, soprano), sourceOf(1, "", 0, alto), sourceOf(2, "", 0, tenor),
                       sourceOf(3, "", 0, bass)}
            << true;
        QTest::newRow("a melody and a bass are two parts, not a texture")
            << Sources{sourceOf(0, "", 0, soprano), sourceOf(1, "", 0, bass)} << false;
        // Three parts are there, but the third plays two notes at a time, so it is not a single
        // voice and the parts are not taken as one texture.
        QTest::newRow("a part with chords")
            << Sources{sourceOf(0, "", 0, soprano), sourceOf(1, "", 0, alto),
                       sourceOf(2, "", 0, chords({{60, 64}, {62, 65}}, 8))}
            << false;
        // The third part covers 2 of the 16 quarters that the other two play.
        QTest::newRow("a part that sounds in a short stretch only")
            << Sources{sourceOf(0, "", 0, soprano), sourceOf(1, "", 0, alto), sourceOf(2, "", 0, tune({60, 62}))}
            << false;
        QTest::newRow("drums beside three voices do not count")
            << Sources{sourceOf(0, "", 0, soprano), sourceOf(1, "", 0, alto), sourceOf(2, "", 0, tenor),
                       sourceOf(9, "", 0, chords({{36, 42}}, 16))}
            << true;
    }

    void topVoice()
    {
        QFETCH(Sources, sources);
        QFETCH(bool, offered);
        const std::optional<MidiSource> all = topVoiceOfAll(sources);
        QCOMPARE(all.has_value(), offered);
        if (!all)
            return;
        sources.push_back(*all);
        const MelodyChoice choice = chooseMelody(sources);
        QCOMPARE(choice.source, std::optional<std::size_t>(sources.size() - 1));
        QCOMPARE(choice.reason, MelodyReason::TopVoice);
        std::size_t notes = 0;
        // `parts` holds indices into the list that topVoiceOfAll() was given. Appending to the end
        // of that list keeps them valid.
        for (const std::size_t part : all->parts)
            notes += sources[part].notes.size();
        QCOMPARE(all->notes.size(), notes);
        // 76 is the soprano's top note. The hand-made parts never had their `highest` set, so the
        // merge must have worked it out from the notes.
        QCOMPARE(all->highest, 76);
        // Its parts are in it, not left out of it.
        MidiFileContent content;
        content.division = 96;
        content.sources = sources;
        const ImportedScore imported = importMidiSource(content, sources.size() - 1, VoicePick::Highest);
        // Neither the merged source nor the parts it is made of count as left out. Only the row
        // with drums has a source beside them, giving 1. The size is tested first, so index 3 is
        // read only when it exists.
        QCOMPARE(imported.report.otherSources, sources.size() == 5 && sources[3].channel == 9 ? 1 : 0);
        QCOMPARE(scoreLines(imported.score).mid(0, 4), (QStringList{"72,12", "74,12", "76,12", "74,12"}));
    }

    // A few bytes can ask for years of notes: the score stops at the most
    // one import makes, and says so.
    void limits_data()
    {
        QTest::addColumn<QByteArray>("bytes");

        QByteArray tenNotes;
        // 0x0FFFFFFF is the longest delta time that four bytes can hold. With a division of 1 each
        // such tick is a quarter, so one note asks for 268435455 quarters, and ten of them add up
        // to more than a signed 32-bit number holds.
        for (int i = 0; i < 10; ++i)
            tenNotes += on(0, 60) + off(0x0FFFFFFF, 60);
        const QByteArray oneNote = file(0, 1, {on(0, 60) + off(0x0FFFFFFF, 60)});
        // 14 bytes of header, 8 of chunk header, 4 for the Note On, 7 for the Note Off with its
        // four-byte delta, and 4 for the end of track.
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
        // One of the two limits must be reached exactly. Staying under both would mean that the
        // score was cut sooner than it had to be.
        QVERIFY(ticks == kLongestImportTicks || std::size_t(lines.size()) == kMostImportLines);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");

        // These 12 bytes bring their own end-of-track event, since the rows put files together
        // from header() and chunk() to be able to break them. The file header takes 14 bytes and
        // the chunk header 8, so the first event's delta time is byte 22 and its status byte 23.
        const QByteArray track = on(0, 60) + off(96, 60) + meta(0, 0x2F, {});
        QTest::newRow("empty") << QByteArray() << "byte 0: the header runs past the end of the file";
        QTest::newRow("not a MIDI file") << QByteArray("RIFF\0\0\0\0WAVE", 12)
                                         << "byte 0: this is not a Standard MIDI File (no MThd header)";
        // The offset names the field that could not be read in full, not the end of the file: the
        // track count takes bytes 10 and 11, and only the first of them is left.
        QTest::newRow("header cut short") << header(0, 1, 96).left(11)
                                          << "byte 10: the header runs past the end of the file";
        QTest::newRow("format 2") << header(2, 1, 96) + chunk("MTrk", track)
                                  << "byte 8: format 2 (independent patterns) is not read: only formats 0 and 1";
        QTest::newRow("SMPTE division") << header(0, 1, 0xE728) + chunk("MTrk", track)
                                        << "byte 12: the division counts SMPTE frames, not ticks a quarter note: "
                                           "a file timed in seconds has no beat to put on the score's grid";
        QTest::newRow("division 0") << header(0, 1, 0) + chunk("MTrk", track)
                                    << "byte 12: the division is 0 ticks a quarter note";
        // One header of 14 bytes and one chunk of 8 and 12 make 34, the place where the second
        // track should start.
        QTest::newRow("a track missing") << header(1, 2, 96) + chunk("MTrk", track)
                                         << "byte 34: the header announces 2 tracks, the file ends after 1";
        QTest::newRow("a track chunk cut short") << (header(0, 1, 96) + chunk("MTrk", track)).chopped(3)
                                                 << "byte 14: the chunk of 12 bytes runs past the end of the file";
        // The first event fills bytes 22 to 25, then come a delta, a status and one data byte. The
        // offset 29 is where the second data byte would be. The meta event in the next row is
        // reported at 26, where its text begins, since the length announces 127 bytes and two are
        // there.
        QTest::newRow("an event past its chunk")
            << header(0, 1, 96) + chunk("MTrk", on(0, 60) + raw(96, {0x80, 60}))
            << "byte 29: a channel event runs past the end of the track";
        QTest::newRow("a meta event longer than its chunk")
            << header(0, 1, 96) + chunk("MTrk", raw(0, {0xFF, 0x03, 0x7F}) + "ab")
            << "byte 26: a meta event runs past the end of the track";
        QTest::newRow("a data byte first") << header(0, 1, 96) + chunk("MTrk", raw(0, {60, 100}))
                                           << "byte 23: a data byte comes where an event should start";
        // The first four bytes all have the top bit set, which says that another follows. The
        // offset is that of the first of them.
        QTest::newRow("a delta time of five bytes")
            << header(0, 1, 96) + chunk("MTrk", QByteArray("\x81\x81\x81\x81\x01\x90\x3C\x64", 8))
            << "byte 22: the delta time is longer than four bytes";
        // The wrong byte is at 25, but the message gives 23, the status byte of the event it
        // belongs to.
        QTest::newRow("a status byte as data") << header(0, 1, 96) + chunk("MTrk", raw(0, {0x90, 60, 0x90}))
                                               << "byte 23: a channel event holds a status byte as data";
    }

    void refusals()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        const MidiFileContent content = readMidiFile(bytes);
        QCOMPARE(content.error, error);
        // A refusal hands over no half-read sources, so a caller that looks at them before the
        // error finds nothing to import.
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
        // Four tracks give three sources: the first holds only tempo events, so index 0 is the
        // bass.
        QCOMPARE(content.sources.size(), std::size_t(3));
        const MidiSource &bass = content.sources[0];
        QCOMPARE(bass.name, QStringLiteral("Bass"));
        QCOMPARE(bass.program, 33);
        QCOMPARE(bass.lowest, 36);
        QCOMPARE(bass.highest, 38);
        QCOMPARE(content.sources[1].name, QStringLiteral("メロディ"));
        QCOMPARE(content.sources[2].name, QStringLiteral("ピアノ")); // Windows-31J
        QCOMPARE(content.sources[2].channel, 2);
        // The 60 and 64 struck together count as one overlap, and the 62 that starts as they end
        // adds none.
        QCOMPARE(content.sources[2].overlaps, 1);
        QCOMPARE(content.sources[2].program, -1);

        // Bass and melody have as many notes: the higher one is proposed.
        QCOMPARE(chooseMelody(content.sources).source, std::optional<std::size_t>(1));
        const ImportedScore melody = importMidiSource(content, 1, VoicePick::Highest);
        QCOMPARE(melody.program, std::optional<std::uint8_t>(73));
        QCOMPARE(melody.tempo, 120);
        // The first tempo is kept in `tempo`, and only later ones are in the map, placed in grid
        // ticks. The event at 384 is 4 quarters in, so tick 48, and 400000 microseconds a quarter
        // are 150 BPM.
        QCOMPARE(melody.tempoChanges, (TempoMap{{48, 150}}));
        QCOMPARE(melody.report.otherSources, 2);
        // The two notes of the bass and the three of the third source; the notes of the source
        // imported are not among them.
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
        // A tempo is 60000000 divided by the microseconds a quarter, so this asks for 400 BPM and
        // the next row for 40. They are brought to the limits of 300 and 60, and clamping is the
        // only loss in these files.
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
        // Notes of one pitch that touch must come back as separate notes, even the last pair of
        // 255 and 1, which could pass for one long note split in two.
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
        // Compared with the score as it sounds and not as written, because a file has no trace of
        // how a silence was divided or of pitches above 127.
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
        // Called only to fill `imported`; the lines themselves are the business of roundTrip().
        linesOf(midiFileOf(wordsOfRun(score, std::uint8_t(program)), tempo), VoicePick::Highest, &imported);
        QCOMPARE(imported.tempo, tempo);
        QVERIFY(!imported.report.lostSomething());
    }

    // A tune exported and imported again has the same setting lines above
    // its notes: the time signature written from the score comes back.
    void settingLinesRoundTrip_data()
    {
        QTest::addColumn<std::optional<Meter>>("meter");
        QTest::addColumn<QStringList>("settings");

        // The third number of Meter is the pickup in grid ticks. The score under test is 12 and 24
        // long, exactly one bar of 3/4 or of 6/8, so no remainder is left from which a pickup
        // could be told.
        QTest::newRow("3/4, its pickup lost") << std::optional(Meter{3, 4, 12})
                                              << QStringList{"tempo 96", QStringLiteral("instrument 73 フルート"), "time 3/4"};
        QTest::newRow("6/8") << std::optional(Meter{6, 8, 0})
                             << QStringList{"tempo 96", QStringLiteral("instrument 73 フルート"), "time 6/8"};
        QTest::newRow("no time signature") << std::optional<Meter>()
                                           << QStringList{"tempo 96", QStringLiteral("instrument 73 フルート")};
    }

    void settingLinesRoundTrip()
    {
        QFETCH(std::optional<Meter>, meter);
        QFETCH(QStringList, settings);
        const TaOnp score = scoreOf({{60, 12}, {62, 24}});
        ImportedScore imported;
        linesOf(midiFileOf(wordsOfRun(score, 73), 96, meter), VoicePick::Highest, &imported);
        // The instrument's name is the list's in the language applied: none here, so Japanese.
        QCOMPARE(importedSettingLines(imported, SettingWords::English), settings);
        QCOMPARE(importedLines(imported, SettingWords::English), (settings + QStringList{"60,12", "62,24"}));
    }

    // A score's tempo lines go out as Set Tempo events and come back as the
    // same lines, which export to the same file again.
    void tempoMapRoundTrip()
    {
        const QStringList written{"テンポ 120", "60,12", "62,12", "テンポ 90", "64,6",
                                  "65,6",      "テンポ 132", "0,6", "67,24"};
        const auto fileOf = [](const QStringList &lines) {
            TaOnp score;
            parseScore(lines, score);
            // The marks tie each tempo line to the score entry it stands above, and tempoMapOf()
            // turns those places into grid ticks. Here the 90 stands after two entries of 12, at
            // tick 24, and the 132 after two more of 6, at 36.
            const TempoMarks marks = tempoMarksOf(TempoLines(lines), entryLines(lines));
            return midiFileOf(wordsOfRun(score, 73), tempoMapOf(score, 120, marks));
        };
        const QByteArray bytes = fileOf(written);
        ImportedScore imported;
        linesOf(bytes, VoicePick::Highest, &imported);
        QCOMPARE(imported.tempo, 120);
        QCOMPARE(imported.tempoChanges, (TempoMap{{24, 90}, {36, 132}}));
        QVERIFY(!imported.report.lostSomething());
        const QStringList lines = importedLines(imported, SettingWords::Japanese);
        QCOMPARE(lines, (QStringList{"テンポ 120", QStringLiteral("音色 73 フルート"), "60,12", "62,12", "テンポ 90",
                                     "64,6", "65,6", "テンポ 132", "0,6", "67,24"}));
        // The lines read back have an instrument line that `written` lacks. The bytes still agree,
        // because fileOf() gives the program 73 itself and parses only the notes and tempo lines
        // out of the text.
        QCOMPARE(fileOf(lines), bytes);
    }

    // A ritardando a notation program wrote as a tempo event every 32nd,
    // a quarter BPM apart, comes in as a few lines between the notes: a
    // change within a sixteenth of the one kept takes its place, and one of
    // less than 1 BPM is none.
    void ritardandoInFewLines()
    {
        constexpr int kDivision = 96;
        QByteArray tempos = setTempo(0, 500000);
        const int steps = 32;
        // The first change comes two quarters in, at 192, and the others 12 ticks apart, a 32nd at
        // this division. The 32 steps of a quarter BPM go down from 120 to 112, and each tempo is
        // written as whole microseconds a quarter.
        for (int k = 0; k < steps; ++k)
            tempos += setTempo(k == 0 ? 4 * 48 : 12, quint32(std::lround(60e6 / (120.0 - 0.25 * (k + 1)))));
        QByteArray notes;
        for (int i = 0; i < 16; ++i)
            notes += on(0, 60 + i % 5) + off(48, 60 + i % 5);
        ImportedScore imported;
        const QStringList notesRead = linesOf(file(1, kDivision, {tempos, notes}), VoicePick::Highest, &imported);
        QCOMPARE(notesRead.size(), 16);

        const QStringList lines = importedLines(imported, SettingWords::English);
        QCOMPARE(lines.front(), QStringLiteral("tempo 120"));
        std::vector<int> changes;
        // The first line is the opening tempo checked above. It is left out so that `changes`
        // holds only what the ritardando brought in; readSettingLine() gives nothing for a note
        // line.
        for (const QString &line : lines.sliced(1)) {
            if (const auto setting = readSettingLine(line); setting && setting->kind == SettingKind::Tempo)
                changes.push_back(setting->value);
        }
        QVERIFY2(changes.size() >= 2 && changes.size() <= 8, qPrintable(QString::number(changes.size())));
        // Read from back to front the values must rise, so the tempo never goes up again on the
        // way. With the next check, which rules out equal neighbours, each line is slower than the
        // one before.
        QVERIFY(std::is_sorted(changes.rbegin(), changes.rend()));
        QVERIFY(std::adjacent_find(changes.begin(), changes.end()) == changes.end());
        // Thinning the events out may drop the very last one, so the end is allowed to be 1 BPM
        // off the 112 it aims at, but no more.
        QVERIFY2(std::abs(changes.back() - 112) <= 1, qPrintable(QString::number(changes.back())));
        // Every tempo line stands between notes: the notes are as they were.
        TaOnp score;
        parseScore(lines, score);
        QCOMPARE(scoreLines(score), notesRead);
    }
};

// The tests need no window system, so the main function sets up a QCoreApplication only. The
// include after it brings in moc's output for the Q_OBJECT class; as that class is defined in a
// .cpp file, the output has to be included here, below the class it refers to.
QTEST_GUILESS_MAIN(TestMidiImport)
#include "test_midiimport.moc"
