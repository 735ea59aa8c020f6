// ABC tunes made into score lines: each construct in a small tune of its
// own, the tunes and voices of a book as sources, and the refusals.
#include "core/importexport/melodychoice.h"
#include "core/importexport/notation/abcread.h"
#include "core/importexport/scoreimport.h"
#include "core/score/instrumentnames.h"
#include "core/score/scoresettings.h"

#include <QtTest>

namespace {

// A tune in 4/4 with eighths as the unit length, C major, then `music`.
QString tune(const QString &music, const QString &header = QString())
{
    return QStringLiteral("X:1\nT:Test\nM:4/4\nL:1/8\n") + header + QStringLiteral("K:C\n") + music + u'\n';
}

// Picks the highest voice, so a chord comes out as its top note: [CEG] gives 67.
ImportedScore importedOf(const MidiFileContent &file, std::size_t source = 0)
{
    return importMidiSource(file, source, VoicePick::Highest);
}

QStringList linesOf(const QString &abc, std::size_t source = 0)
{
    const MidiFileContent file = readAbc(abc);
    // A refusal becomes the one line of the result, so a failing comparison prints the reader's
    // own message instead of an empty list.
    if (!file.error.isEmpty())
        return {file.error};
    if (file.sources.size() <= source)
        return {QStringLiteral("no source %1").arg(source)};
    return scoreLines(importedOf(file, source).score);
}

} // namespace

// Qt Test runs each slot named `..._data` first, then calls the slot without the suffix once per
// row. A new construct therefore needs just a new row.
class TestAbcImport : public QObject
{
    Q_OBJECT

private slots:
    // A line is "pitch,ticks": a MIDI pitch, 0 for a rest, and a length at 12 ticks a quarter.
    // With L:1/8 a plain note lasts 6 ticks.
    void constructs_data()
    {
        // The column names and types must match the QFETCH calls in constructs(), or the test
        // fails when it runs.
        QTest::addColumn<QString>("abc");
        QTest::addColumn<QStringList>("lines");

        // Marks add to the octave the letter's case gives: d is 74, so d' is 86, and c, falls back
        // to 60, the same key as C.
        QTest::newRow("notes and octave marks")
            << tune("C D E F G A B c d' C, c,")
            << QStringList{"60,6", "62,6", "64,6", "65,6", "67,6", "69,6", "71,6", "72,6", "86,6", "48,6", "60,6"};
        // A bare slash halves like /2: 6 ticks become 3. C3/2 is 6 * 3 / 2 = 9.
        QTest::newRow("lengths") << tune("C2 C/2 C3/2 C/ C4")
                                 << QStringList{"60,12", "60,3", "60,9", "60,3", "60,24"};
        // The sharp reaches the second C, but the C after the bar line is 60 again. Within the
        // next bar the natural replaces the flat from =B on.
        QTest::newRow("accidentals last to the bar line")
            << tune("^C C | C _B B =B B | B") << QStringList{"61,6", "61,6", "60,6", "70,6", "70,6", "71,6", "71,6", "71,6"};
        QTest::newRow("an accidental holds its own octave only") << tune("^c C c") << QStringList{"73,6", "60,6", "73,6"};
        QTest::newRow("double sharps and flats") << tune("^^C __E") << QStringList{"62,6", "62,6"};
        QTest::newRow("a key signature, every octave") << tune("F f F,").replace("K:C", "K:G")
                                                        << QStringList{"66,6", "78,6", "54,6"};
        // C minor has three flats, on B, E and A, so each letter here comes out a semitone lower.
        QTest::newRow("a minor key") << tune("B E A").replace("K:C", "K:Cm") << QStringList{"70,6", "63,6", "68,6"};
        // D Mixolydian has F sharp only. C tells it from D major, where it would be 61.
        QTest::newRow("a mode, written out") << tune("F C").replace("K:C", "K:D Mixolydian")
                                             << QStringList{"66,6", "60,6"};
        QTest::newRow("a mode, short") << tune("F B").replace("K:C", "K:Ador") << QStringList{"66,6", "71,6"};
        QTest::newRow("a flat key") << tune("B E A").replace("K:C", "K:Bb") << QStringList{"70,6", "63,6", "69,6"};
        // The accidentals are written with small letters, yet they also change the capital F and B
        // an octave below.
        QTest::newRow("explicit accidentals") << tune("F B c").replace("K:C", "K:C ^f _b")
                                              << QStringList{"66,6", "70,6", "72,6"};
        QTest::newRow("K:none") << tune("F").replace("K:C", "K:none") << QStringList{"65,6"};
        QTest::newRow("a natural against the key, to the bar line")
            << tune("=F F | F").replace("K:C", "K:G") << QStringList{"65,6", "65,6", "66,6"};
        QTest::newRow("broken rhythm") << tune("A>B A<B") << QStringList{"69,9", "71,3", "69,3", "71,9"};
        // The unit is 12 ticks here. Two marks move three quarters of the second note to the
        // first: 12 + 9 = 21 and 12 - 9 = 3.
        QTest::newRow("doubly broken") << tune("A>>B").replace("L:1/8", "L:1/4") << QStringList{"69,21", "71,3"};
        // Three notes take the time of two: 6 * 2 / 3 = 4. The d after them is back at 6.
        QTest::newRow("a triplet") << tune("(3ABc d") << QStringList{"69,4", "71,4", "72,4", "74,6"};
        // The third number limits the ratio to two notes, so c keeps its 6 ticks although the
        // ratio is that of a triplet.
        QTest::newRow("a tuplet over fewer notes") << tune("(3:2:2AB c") << QStringList{"69,4", "71,4", "72,6"};
        // Two notes take the time of three: 6 * 3 / 2 = 9.
        QTest::newRow("a duplet") << tune("(2AB") << QStringList{"69,9", "71,9"};
        QTest::newRow("a triplet in 6/8") << tune("(3ABc").replace("M:4/4", "M:6/8")
                                          << QStringList{"69,4", "71,4", "72,4"};
        QTest::newRow("a tie") << tune("A2-A2 A") << QStringList{"69,24", "69,6"};
        // The tied halves join over the bar line into 12 + 12 = 24. The untied A4 before them
        // stays a note of its own, though the pitch is the same.
        QTest::newRow("a tie across the bar line") << tune("A4 A2-|A2 B") << QStringList{"69,24", "69,24", "71,6"};
        QTest::newRow("a tie to another pitch strikes it") << tune("A-B") << QStringList{"69,6", "71,6"};
        QTest::newRow("a chord: its top note") << tune("[CEG]2 [c2EG]") << QStringList{"67,12", "72,12"};
        QTest::newRow("a chord tied") << tune("[CEG]-[CEG] A") << QStringList{"67,12", "69,6"};
        QTest::newRow("rests") << tune("z2 C x C") << QStringList{"0,12", "60,6", "0,6", "60,6"};
        // Z counts whole bars: two of 4/4 are 2 * 48 = 96 ticks. The closing Z leaves no line, as
        // a rest after the last note is dropped.
        QTest::newRow("multi-bar rests") << tune("Z2 C Z") << QStringList{"0,96", "60,6"};
        QTest::newRow("a repeat") << tune("|: C D :| E") << QStringList{"60,6", "62,6", "60,6", "62,6", "64,6"};
        QTest::newRow("first and second endings")
            << tune("|: C |1 D :|2 E |] F") << QStringList{"60,6", "62,6", "60,6", "64,6", "65,6"};
        QTest::newRow("endings in brackets")
            << tune("|: C [1 D :| [2 E || F") << QStringList{"60,6", "62,6", "60,6", "64,6", "65,6"};
        QTest::newRow("a double repeat") << tune("C |: D :: E :| F")
                                         << QStringList{"60,6", "62,6", "62,6", "64,6", "64,6", "65,6"};
        QTest::newRow("a repeat from the start") << tune("C D :| E")
                                                 << QStringList{"60,6", "62,6", "60,6", "62,6", "64,6"};
        // The second :| has no opening mark of its own. It goes back to D, where the first repeat
        // ended, and not to C.
        QTest::newRow("a second repeat from the first's end")
            << tune("|: C :| D :| E") << QStringList{"60,6", "60,6", "62,6", "62,6", "64,6"};
        // The first ending serves two passes, so C is played three times: C D, C D, C E.
        QTest::newRow("three endings") << tune("|: C |1,2 D :|3 E |")
                                       << QStringList{"60,6", "62,6", "60,6", "62,6", "60,6", "64,6"};
        QTest::newRow("inline fields") << tune("F [K:G] F [L:1/4] F")
                                       << QStringList{"65,6", "66,6", "66,12"};
        QTest::newRow("grace notes, decorations and chord symbols take no time")
            << tune("{g}A !trill!B \"Am\"c ~d .e +fermata+f Tg")
            << QStringList{"69,6", "71,6", "72,6", "74,6", "76,6", "77,6", "79,6"};
        // A parenthesis with no digit after it is a slur, not a tuplet, and leaves the lengths
        // alone.
        QTest::newRow("comments, continuations and slurs") << tune("(C D) % a comment\nE \\\nF")
                                                           << QStringList{"60,6", "62,6", "64,6", "65,6"};
        QTest::newRow("lyrics and words are not music") << tune("C D\nw: la la\nE\nW: the end")
                                                        << QStringList{"60,6", "62,6", "64,6"};
        // Without L: the meter sets the unit: 2/4 is less than three quarters of a whole note,
        // which gives sixteenths of 3 ticks.
        QTest::newRow("the unit length from the meter") << tune("C D").remove("L:1/8\n").replace("M:4/4", "M:2/4")
                                                        << QStringList{"60,3", "62,3"};
        QTest::newRow("CRLF line ends") << tune("C D").replace("\n", "\r\n") << QStringList{"60,6", "62,6"};
    }

    void constructs()
    {
        QFETCH(QString, abc);
        QFETCH(QStringList, lines);
        QCOMPARE(linesOf(abc), lines);
    }

    void settings_data()
    {
        QTest::addColumn<QString>("abc");
        QTest::addColumn<QStringList>("settings");

        QTest::newRow("tempo in quarters") << tune("C", "Q:1/4=96\n") << QStringList{"tempo 96", "time 4/4"};
        // The score's tempo counts quarters. A dotted quarter is one and a half of them, so 40 a
        // minute become 60.
        QTest::newRow("tempo in dotted quarters") << tune("C", "Q:3/8=40\n").replace("M:4/4", "M:6/8")
                                                  << QStringList{"tempo 60", "time 6/8"};
        QTest::newRow("tempo with words") << tune("C", "Q:\"Allegro\" 1/4=132\n") << QStringList{"tempo 132", "time 4/4"};
        // A bare number counts unit lengths: 240 eighths a minute are 120 quarters.
        QTest::newRow("tempo in the unit length") << tune("C", "Q:240\n") << QStringList{"tempo 120", "time 4/4"};
        QTest::newRow("the instrument") << tune("C", "%%MIDI program 73\n") << QStringList{"instrument 73 " + instrumentName(73), "time 4/4"};
        QTest::newRow("the meter: C is 4/4") << tune("C").replace("M:4/4", "M:C") << QStringList{"time 4/4"};
        // The C before the first bar line fills 6 of the 36 ticks of a 3/4 bar, hence a pickup of
        // 6.
        QTest::newRow("a pickup") << tune("C | D6 E2 |").replace("M:4/4", "M:3/4") << QStringList{"time 3/4 pickup 6"};
        QTest::newRow("no meter, no time line") << tune("C").replace("M:4/4", "M:none") << QStringList{};
        QTest::newRow("the header's meter, not a later one") << tune("C4 [M:3/4] C3") << QStringList{"time 4/4"};
    }

    void settings()
    {
        QFETCH(QString, abc);
        QFETCH(QStringList, settings);
        const MidiFileContent file = readAbc(abc);
        // Stops here on a refusal, which leaves no sources to import from.
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QCOMPARE(importedSettingLines(importedOf(file), SettingWords::English), settings);
    }

    void tunesAndVoices()
    {
        // The program line above the first X: holds for the whole book until a tune sets its own.
        // The last line returns to voice 1, so its A3 must be added to the notes already read for
        // that voice.
        const QString book = QStringLiteral("%%MIDI program 40\n\n"
                                            "X:1\nT:First\nM:2/4\nL:1/8\nQ:1/4=100\nK:G\nG A B c\n\n"
                                            "Some words between the tunes.\n\n"
                                            "X:7\nT:Second\nM:3/4\nL:1/4\n%%MIDI program 73\n"
                                            "V:1 name=\"Upper\"\nV:2 name=\"Lower\"\nK:D\n"
                                            "V:1\nf e d\nV:2\nD3\n[V:1] A3\n");
        const MidiFileContent file = readAbc(book);
        QVERIFY2(file.error.isEmpty(), qPrintable(file.error));
        QVERIFY(file.notation);
        // One source for the first tune and one for each voice of the second.
        QCOMPARE(file.sources.size(), std::size_t(3));
        QCOMPARE(file.sources[0].name, QStringLiteral("First"));
        QCOMPARE(file.sources[0].tune, 1);
        QCOMPARE(file.sources[0].program, 40);
        QCOMPARE(file.sources[1].name, QStringLiteral("Second (Upper)"));
        QCOMPARE(file.sources[2].name, QStringLiteral("Second (Lower)"));
        QCOMPARE(file.sources[1].tune, 7);
        QCOMPARE(file.sources[2].voice, 2);
        QCOMPARE(file.sources[1].program, 73);

        const ImportedScore first = importedOf(file, 0);
        QCOMPARE(scoreLines(first.score), (QStringList{"67,6", "69,6", "71,6", "72,6"}));
        QCOMPARE(first.tempo, 100);
        QCOMPARE(first.report.otherSources, 0); // the other tunes are not its parts
        const ImportedScore upper = importedOf(file, 1);
        // D major raises f to 78. With L:1/4 a plain note is 12 ticks, and the A3 from the inline
        // voice change ends the line with 36.
        QCOMPARE(scoreLines(upper.score), (QStringList{"78,12", "76,12", "74,12", "69,36"}));
        QVERIFY(!upper.report.sourceTempo); // the first tune's tempo is not the second's
        QCOMPARE(upper.meter, (Meter{3, 4, 0}));
        // The lower voice of the same tune counts as another part, while the first tune does not.
        QCOMPARE(upper.report.otherSources, 1);
        QCOMPARE(scoreLines(importedOf(file, 2).score), QStringList{"62,36"});
        const MelodyChoice choice = chooseMelody(file);
        QCOMPARE(choice.source, std::optional<std::size_t>(0));
        QCOMPARE(choice.reason, MelodyReason::FirstTune);
    }

    void tempoChangesKept()
    {
        const MidiFileContent file = readAbc(tune("C4 [Q:1/4=60] D4 |", "Q:1/4=120\n"));
        QCOMPARE(file.sources.at(0).timeline->tempos.size(), std::size_t(2));
        // The timeline counts in the reader's own units, the score in ticks: the half note C4 is
        // two quarters, which are 24 ticks in the map below.
        QCOMPARE(file.sources[0].timeline->tempos[1].tick, std::int64_t(2 * kAbcUnitsPerQuarter));
        const ImportedScore imported = importedOf(file);
        QCOMPARE(imported.tempo, 120);
        // The map holds only the change; the tempo at the start is in `tempo`.
        QCOMPARE(imported.tempoChanges, (TempoMap{{24, 60}}));
        QCOMPARE(importedLines(imported, SettingWords::Japanese),
                 (QStringList{"テンポ 120", "拍子 4/4", "60,24", "テンポ 60", "62,24"}));
    }

    void skippedWhereTheyStand()
    {
        const MidiFileContent file = readAbc(tune("C ? D\nE & F"));
        const ImportedScore imported = importedOf(file);
        QCOMPARE(scoreLines(imported.score), (QStringList{"60,6", "62,6", "64,6", "65,6"}));
        QStringList skipped;
        for (const SkippedText &item : imported.report.skipped)
            skipped << QStringLiteral("%1:%2 %3").arg(item.line).arg(item.column).arg(item.text);
        // Lines and columns count from 1 in the whole text. Five header lines come before the
        // music, so its first line is 6.
        QCOMPARE(skipped, (QStringList{"6:3 ?", "7:3 &"}));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("abc");
        QTest::addColumn<QString>("error");

        QTest::newRow("no tune") << "Just some words.\nAnd more.\n" << "1:1: no tune";
        // 1000 bars of 48 ticks over 64 passes would come to about three million ticks. The
        // position points at the Z in column 4.
        QTest::newRow("repeats past the import's limit")
            << tune("|: Z1000 |1-64 C :|") << "6:4: the repeats play out past the most one import makes";
        // Each pass lasts just 4000 * 1.5 = 6000 ticks, but 64 passes make 256,000 notes. The
        // expected text leaves the position open, since refusals() looks for a part of the
        // message.
        QTest::newRow("many endings of short notes")
            << tune("|: " + QString("C/4").repeated(4000) + " |1-64 D :|") << ": the repeats play out past";
    }

    void refusals()
    {
        QFETCH(QString, abc);
        QFETCH(QString, error);
        const MidiFileContent file = readAbc(abc);
        QVERIFY2(file.error.contains(error), qPrintable(file.error));
        QVERIFY(file.sources.empty());
    }

    void detection()
    {
        QVERIFY(looksLikeAbc(tune("C").toUtf8()));
        QVERIFY(looksLikeAbc("% a book\nX:1\nT:a\nK:C\nC\n"));
        // An X: line alone does not make a tune; the K: field has to be there too.
        QVERIFY(!looksLikeAbc("X:1 without a key\nC D E\n"));
        QVERIFY(!looksLikeAbc("cdefg\n"));
    }

    void latin1Titles()
    {
        // The lone byte E9 is not valid UTF-8, so the title comes out right only if the reader
        // falls back to Latin-1. This needs readAbcFile(), which takes the raw bytes; readAbc()
        // gets text already decoded.
        const MidiFileContent file = readAbcFile("X:1\nT:Caf\xe9\nK:C\nC\n");
        QCOMPARE(file.sources.at(0).name, QStringLiteral("Café"));
    }
};

QTEST_GUILESS_MAIN(TestAbcImport)
#include "test_abcimport.moc"
