// MML text in both dialects made into score lines, with what was skipped.
#include "core/importexport/mmlread.h"

#include <QtTest>

Q_DECLARE_METATYPE(MmlClue)

namespace {

// Writes each skipped piece as "line:column text", both counted from 1, so a whole report compares
// as one list of strings.
QStringList skippedOf(const ImportReport &report)
{
    QStringList items;
    for (const SkippedText &item : report.skipped)
        items.append(QStringLiteral("%1:%2 %3").arg(item.line).arg(item.column).arg(item.text));
    return items;
}

} // namespace

// Each table's rows go through importMml, or through the dialect and paste detectors, and the
// result is compared as plain strings and numbers. The dialect is a bool column because there are
// just two: true is Japanese.
class TestMmlImport : public QObject
{
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QString>("mml");
        QTest::addColumn<bool>("japanese");
        // A score line is "pitch,length": middle C is 60, pitch 0 is a rest, and a quarter lasts
        // 12, so an eighth is 6 and a whole note 48.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("skipped");

        const QStringList none;
        // The common dialect: o4c is 60, > goes up.
        QTest::newRow("scale") << "cdefgab>c" << false
                               << QStringList{"60,12", "62,12", "64,12", "65,12", "67,12", "69,12", "71,12", "72,12"}
                               << none;
        // o5 puts c at 72, so c+ and d- both give 73, and e# gives 77, the same as f.
        QTest::newRow("accidentals") << "o5 l8 c+ d- e# f" << false << QStringList{"73,6", "73,6", "77,6", "77,6"}
                                     << none;
        // A dot adds half the length: c4. is 12 + 6 = 18, and under l8 a dotted c is 6 + 3 = 9. A
        // length written on a note does not change the default.
        QTest::newRow("lengths and dots") << "c4. c8 c2 C1 c16 l8 c c." << false
                                          << QStringList{"60,18", "60,6", "60,24", "60,48", "60,3", "60,6", "60,9"}
                                          << none;
        // Both ^ and & join lengths, 12 + 6 = 18, but & joins only equal pitches: c4&d8 stays two
        // notes.
        QTest::newRow("ties") << "c4^8 c4&c8 c4&d8" << false << QStringList{"60,18", "60,18", "60,12", "62,6"}
                              << none;
        QTest::newRow("rests") << "r4 c r8 c r^4" << false
                               << QStringList{"0,12", "60,12", "0,6", "60,12", "0,24"} << none;
        // n gives the pitch directly, whatever the octave; the number after the comma is the
        // length, here an eighth.
        QTest::newRow("note numbers") << "n60 n72,8" << false << QStringList{"60,12", "72,6"} << none;
        QTest::newRow("octaves") << "o4 c < c > c >> c" << false << QStringList{"60,12", "48,12", "60,12", "84,12"}
                                 << none;
        // A dotted 16th is 4.5. The first ends at 4.5, rounded to 5; the second ends at 9, so it
        // gets 9 - 5 = 4. Rounding the end points keeps the error from adding up.
        QTest::newRow("dotted 16ths rounded, carried") << "l16 c.d." << false << QStringList{"60,5", "62,4"}
                                                       << none;
        // Each 32nd is 1.5, so the notes end at 1.5, 3, 4.5 and 6, rounded to 2, 3, 5 and 6. The
        // lengths are the differences 2, 1, 2, 1, and their sum is still 6.
        QTest::newRow("32nds rounded, still an eighth") << "c32d32e32f32" << false
                                                        << QStringList{"60,2", "62,1", "64,2", "65,1"} << none;
        QTest::newRow("loops") << "[cd]3 e" << false
                               << QStringList{"60,12", "62,12", "60,12", "62,12", "60,12", "62,12", "64,12"} << none;
        // A loop without a number runs twice, so the outer body, c and three d, appears two times.
        QTest::newRow("nested loops, a default count")
            << "[c[d]3]" << false
            << QStringList{"60,12", "62,12", "62,12", "62,12", "60,12", "62,12", "62,12", "62,12"} << none;
        // The slash ends only the last pass: c d, c d, then c alone.
        QTest::newRow("a loop's break") << "[c/d]3" << false
                                        << QStringList{"60,12", "62,12", "60,12", "62,12", "60,12"} << none;
        // The length after the closing quote holds for the whole chord, and the next note starts
        // after it.
        QTest::newRow("a chord keeps its top note") << "'ceg'2 c" << false << QStringList{"67,24", "60,12"} << none;
        // Whatever the order inside the chord, a tie lengthens the note kept.
        for (const char *chord : {"'ceg'", "'gec'"}) {
            // In 'gec' the note written last is c, yet the tie must lengthen the 67 that is kept:
            // 12 + 12 = 24.
            QTest::addRow("%s^: the kept note lengthened", chord)
                << QString(chord) + "4^4 c" << false << QStringList{"67,24", "60,12"} << none;
            QTest::addRow("%s&: the kept note tied", chord)
                << QString(chord) + "4&g4 c" << false << QStringList{"67,24", "60,12"} << none;
        }
        // The a is 69 and is not in the chord, so there is nothing to lengthen and it sounds as a
        // note of its own.
        QTest::newRow("a tie to a pitch the chord lacks strikes it")
            << "'ceg'4&a4" << false << QStringList{"67,12", "69,12"} << none;
        // The ] in the block comment must not close the first loop, nor the [ in the line comment
        // open one that swallows the f loop.
        QTest::newRow("brackets in comments pair with nothing")
            << "[c /* ] */ d]2 e // [\n[f]2" << false
            << QStringList{"60,12", "62,12", "60,12", "62,12", "64,12", "65,12", "65,12"} << none;
        QTest::newRow("volume and quantise skipped") << "c v100 q7\n  d" << false << QStringList{"60,12", "62,12"}
                                                     << QStringList{"1:3 v100", "1:8 q7"};
        // The semicolon ends the first track; from there to the end of the text, line break
        // included, is one skipped item.
        QTest::newRow("further tracks skipped") << "c;d\ne" << false << QStringList{"60,12"}
                                                << QStringList{"1:2 ;d\ne"};
        // o9 c is 120, so g is 127, the highest MIDI pitch, and a would be 129. The a is reported
        // and a rest takes its place, so the c after it keeps its time.
        QTest::newRow("out of range") << "o9 g a c" << false << QStringList{"127,12", "0,12", "120,12"}
                                      << QStringList{"1:6 a"};
        // Unlike a pitch out of range, a note without length leaves no rest behind: there is no
        // time to keep.
        QTest::newRow("a length of 0") << "c0 d" << false << QStringList{"62,12"} << QStringList{"1:1 c0"};
        QTest::newRow("comments and bar lines") << "c // e\n| d /* f */ |" << false << QStringList{"60,12", "62,12"}
                                                << none;
        QTest::newRow("a directive line") << "#TITLE x\nc" << false << QStringList{"60,12"}
                                          << QStringList{"1:1 #TITLE x"};
        // The body is played twice, but the report speaks of the text, so v9 is listed once.
        QTest::newRow("a skipped command once in a loop") << "[c v9]2" << false
                                                          << QStringList{"60,12", "60,12"} << QStringList{"1:4 v9"};

        // The Japanese tools' dialect: o5c is 60, < goes up.
        QTest::newRow("ja: scale") << "o5 cde" << true << QStringList{"60,12", "62,12", "64,12"} << none;
        QTest::newRow("ja: ドレミ") << "ドレミファソ" << true
                                    << QStringList{"60,12", "62,12", "64,12", "65,12", "67,12"} << none;
        // With no octave command the starting octave is the one whose c is 60, as in the common
        // dialect, though here < raises it.
        QTest::newRow("ja: octaves") << "c < c > c" << true << QStringList{"60,12", "72,12", "60,12"} << none;
        // Note words alone: each in the octave nearest the one before; any
        // command makes it MML, read as written.
        QTest::newRow("ja: ドレミ up to the octave") << "ドレミファソラシド" << true
                                                   << QStringList{"60,12", "62,12", "64,12", "65,12", "67,12",
                                                                  "69,12", "71,12", "72,12"}
                                                   << none;
        // From 60 the nearest シ is 59, not 71; then ラ is 57, and the last ド is 60, three semitones
        // up, rather than 48.
        QTest::newRow("ja: ドシラ down from the octave") << "ド シ ラ ド" << true
                                                        << QStringList{"60,12", "59,12", "57,12", "60,12"} << none;
        QTest::newRow("CDE words up to the octave") << "C D E F G A B C" << false
                                                    << QStringList{"60,12", "62,12", "64,12", "65,12", "67,12",
                                                                   "69,12", "71,12", "72,12"}
                                                    << none;
        // 66 and 54 are both six semitones from 60, and the upper one is taken. From 66 the c- at
        // 71 is five away and the one at 59 seven, so the line goes on up.
        QTest::newRow("sharps and flats by the nearest step") << "c f+ c-" << false
                                                                       << QStringList{"60,12", "66,12", "71,12"}
                                                                       << none;
        // The same letters as the row above them, but l4 is a command, so the last c stays in the
        // written octave at 60 instead of reaching 72.
        QTest::newRow("MML as written") << "l4 cdefgabc" << false
                                        << QStringList{"60,12", "62,12", "64,12", "65,12", "67,12", "69,12",
                                                       "71,12", "60,12"}
                                        << none;
        // After % the number counts steps of which 96 make a quarter, eight to one score unit: 24
        // / 8 = 3 and 48 / 8 = 6.
        QTest::newRow("ja: % lengths") << "l%24 c d%48" << true << QStringList{"60,3", "62,6"} << none;
        // 36 / 8 is 4.5, rounded to 5; the second note ends at 4.5 + 7.5 = 12 and so gets 7.
        QTest::newRow("ja: % off the grid") << "c%36 d%60" << true << QStringList{"60,5", "62,7"} << none;
        // Track(1) only opens the track that is read and is not reported; Track(2) and what
        // follows it are.
        QTest::newRow("ja: further tracks") << "Track(1) c\nTrack(2) e" << true << QStringList{"60,12"}
                                            << QStringList{"2:1 Track(2) e"};
        // @v90 must not be taken for an instrument number, although it starts with the same sign.
        QTest::newRow("ja: other words skipped") << "Volume(100) c @v90 d" << true << QStringList{"60,12", "62,12"}
                                                 << QStringList{"1:1 Volume(100)", "1:15 @v90"};
    }

    void lines()
    {
        QFETCH(QString, mml);
        QFETCH(bool, japanese);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, skipped);
        const ImportedScore imported
            = importMml(mml, japanese ? MmlDialect::Japanese : MmlDialect::Common, VoicePick::Highest);
        QCOMPARE(scoreLines(imported.score), lines);
        // Checked in the rows that skip nothing as well, so a command dropped by mistake shows up
        // there.
        QCOMPARE(skippedOf(imported.report), skipped);
    }

    void report_data()
    {
        QTest::addColumn<QString>("mml");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<int>("tempo");
        // -1 stands for a text that names no instrument.
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("tempoChanges");
        QTest::addColumn<int>("lengthsRounded");
        QTest::addColumn<int>("chordNotes");
        QTest::addColumn<bool>("lost");

        QTest::newRow("plain") << "cde" << false << 120 << -1 << 0 << 0 << 0 << false;
        // The common dialect counts instruments from 0 and takes @5 as it is; the Japanese one
        // counts from 1, so @1 below gives 0.
        QTest::newRow("tempo and instrument from 0") << "t140 @5 c" << false << 140 << 5 << 0 << 0 << 0 << false;
        // The first tempo is the one kept. The later one is counted as a change, and that makes
        // the import lossy.
        QTest::newRow("tempo word, a change") << "T90 c tempo 100 c" << false << 90 << -1 << 1 << 0 << 0 << true;
        // 400 is brought down to 300; no counter here moves, but the loss still has to be told.
        QTest::newRow("tempo clamped") << "t400 c" << false << 300 << -1 << 0 << 0 << 0 << true;
        QTest::newRow("ja: instrument from 1") << "Tempo(90) @1 c" << true << 90 << 0 << 0 << 0 << 0 << false;
        QTest::newRow("ja: BPM") << "BPM=150 c" << true << 150 << -1 << 0 << 0 << 0 << false;
        QTest::newRow("ja: T") << "T(75) c" << true << 75 << -1 << 0 << 0 << 0 << false;
        // The four lengths come out as 5, 4, 5 and 4 instead of 4.5. All four count as rounded,
        // although the total of 18 is exact.
        QTest::newRow("dotted 16ths") << "l16 c.d.e.f." << false << 120 << -1 << 0 << 4 << 0 << true;
        // One of the three notes is kept, so two are counted as dropped.
        QTest::newRow("a chord") << "'ceg'" << false << 120 << -1 << 0 << 0 << 2 << true;
    }

    void report()
    {
        QFETCH(QString, mml);
        QFETCH(bool, japanese);
        QFETCH(int, tempo);
        QFETCH(int, program);
        QFETCH(int, tempoChanges);
        QFETCH(int, lengthsRounded);
        QFETCH(int, chordNotes);
        QFETCH(bool, lost);
        const ImportedScore imported
            = importMml(mml, japanese ? MmlDialect::Japanese : MmlDialect::Common, VoicePick::Highest);
        QCOMPARE(imported.tempo, tempo);
        QCOMPARE(imported.program ? int(*imported.program) : -1, program);
        QCOMPARE(imported.report.tempoChangesAfterFirst, tempoChanges);
        QCOMPARE(imported.report.lengthsRounded, lengthsRounded);
        QCOMPARE(imported.report.voice.chordNotesDropped, chordNotes);
        QCOMPARE(imported.report.lostSomething(), lost);
    }

    // The chord that gives 67 under Highest gives its bottom note here, so the pick really
    // decides.
    void lowest()
    {
        const ImportedScore imported = importMml(QStringLiteral("'ceg'"), MmlDialect::Common, VoicePick::Lowest);
        QCOMPARE(scoreLines(imported.score), QStringList{"60,12"});
    }

    // What one import may make is bounded, whatever the text asks for; the
    // loop cap counts the commands run, not the blanks and comments between.
    void limits_data()
    {
        QTest::addColumn<QString>("mml");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<int>("loopsCut");
        QTest::addColumn<bool>("cut");
        // For lines and ticks, -1 means the row does not check that number.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("ticks");

        const int longest = int(kLongestImportTicks);
        // The nest asks for 1000 to the fourth power rests. The cut is counted once for the whole
        // nest, not once for each level.
        QTest::newRow("loops past the cap") << "c [[[[r128]1000]1000]1000]1000" << false << 1 << false << -1 << -1;
        // The product of the two counts is near 10 to the 18th, so this row finishes only if an
        // empty body is not really run that often.
        QTest::newRow("an empty body ends") << "c [[]999999999]999999999" << false << 0 << false << 1 << 12;
        // Here the length of the score stops the import, not the loop cap: no loop is reported as
        // cut, and the total is exactly the longest allowed.
        QTest::newRow("loops as long as ten hours at 60")
            << "[[[[c]1000]1000]1000]1000" << false << 0 << true << -1 << longest;
        // One pass lasts 100000 / 8 = 12500, and the whole loop asks for about 6.2 billion, more
        // than a 32-bit int holds.
        QTest::newRow("26 bytes of long notes") << "T120 [c%100000]499999" << true << 0 << true << -1 << longest;
        // The 5000 passes step over some three million characters of blanks and comment, but run
        // one command each, so nothing is cut.
        QTest::newRow("blanks in a loop are free")
            << "[c" + QString(300, u' ') + "/*" + QString(300, u'x') + "*/]5000" << false << 0 << false << 5000
            << 5000 * 12;
        // A 64th is only 0.75 long, so here the number of score lines is the bound that is
        // reached.
        QTest::newRow("no loop, many notes")
            << QStringLiteral("c64 ").repeated(480000) << false << 0 << true << int(kMostImportLines) << -1;
        // Each past its own cap, and together past the cap of all loops.
        QTest::newRow("many loops past the cap")
            << QStringLiteral("[r16").append(QStringLiteral(" l4").repeated(1000)).append("]9999 ").repeated(30)
            << false << 30 << false << -1 << -1;
    }

    void limits()
    {
        QFETCH(QString, mml);
        QFETCH(bool, japanese);
        QFETCH(int, loopsCut);
        QFETCH(bool, cut);
        QFETCH(int, lines);
        QFETCH(int, ticks);
        const ImportedScore imported
            = importMml(mml, japanese ? MmlDialect::Japanese : MmlDialect::Common, VoicePick::Highest);
        QCOMPARE(int(imported.report.loopsCut.size()), loopsCut);
        QCOMPARE(imported.report.voice.cut, cut);
        // Either kind of cut has to count as a loss, and these texts give no other reason for one.
        QVERIFY(imported.report.lostSomething() == (loopsCut > 0 || cut));
        QVERIFY(!imported.score.empty());
        QVERIFY(imported.score.size() <= kMostImportLines);
        if (lines >= 0)
            QCOMPARE(int(imported.score.size()), lines);
        if (ticks >= 0) {
            // Summed in 64 bits, so a score that broke the bound would show its real total instead
            // of overflowing.
            std::int64_t total = 0;
            for (const TOnp &entry : imported.score)
                total += entry.n;
            QCOMPARE(total, std::int64_t(ticks));
        }
    }

    // A loop stopped at the cap is told where it stands, and reading goes on
    // after it; a loop that makes no note costs nothing, however often it
    // runs, and still moves the octave each time.
    void loopCut_data()
    {
        QTest::addColumn<QString>("mml");
        QTest::addColumn<QStringList>("lastLines");
        QTest::addColumn<QStringList>("cuts");

        // Ten commands a pass, a million passes: ten million commands. The r16 makes a rest in
        // each pass, so the body is not one of the free ones, and l4 leaves the default length a
        // quarter for the notes after it.
        const QString pastTheCap = "[r16" + QStringLiteral(" l4").repeated(9) + "]1000000";
        QTest::newRow("a loop that makes no note, then notes")
            << "c [l4]1000001 d e f" << QStringList{"60,12", "62,12", "64,12", "65,12"} << QStringList();
        QTest::newRow("a loop of blanks, then a note") << "[ ]1000001 c" << QStringList{"60,12"} << QStringList();
        QTest::newRow("nested loops without a note") << "[[o5]999999999]999999999 c" << QStringList{"72,12"}
                                                      << QStringList();
        // A million and one octaves up and a million down leave one up: 60 + 12 = 72. Three more
        // give 72 + 36 = 108. Skipping the passes without counting their octaves would lose this.
        QTest::newRow("octaves moved by a loop without a note")
            << "[>]1000001 [<]1000000 c [>]3 c" << QStringList{"72,12", "108,12"} << QStringList();
        // The loop opens on the second line after one blank, hence 2:2.
        QTest::newRow("past the cap, then notes") << "c\n " + pastTheCap + " d e" << QStringList{"62,12", "64,12"}
                                                  << QStringList{"2:2"};
        // The inner loop runs only 10 × 1000 commands at a time; the cap is passed over the outer
        // passes, so the place told is the outer bracket at column 3.
        QTest::newRow("the outermost loop cut")
            << "c [[r16" + QStringLiteral(" l4").repeated(9) + "]1000]1000 d" << QStringList{"62,12"}
            << QStringList{"1:3"};
        QTest::newRow("the next loop has a cap of its own")
            << pastTheCap + " [c]2 d" << QStringList{"60,12", "60,12", "62,12"} << QStringList{"1:1"};
    }

    void loopCut()
    {
        QFETCH(QString, mml);
        QFETCH(QStringList, lastLines);
        QFETCH(QStringList, cuts);
        const ImportedScore imported = importMml(mml, MmlDialect::Common, VoicePick::Highest);
        const QStringList lines = scoreLines(imported.score);
        // Only the end of the score is compared, since the number of rests a cut loop leaves
        // before it is not fixed here.
        QCOMPARE(lines.mid(lines.size() - lastLines.size()), lastLines);
        QStringList places;
        for (const SkippedText &loop : imported.report.loopsCut)
            places.append(QStringLiteral("%1:%2").arg(loop.line).arg(loop.column));
        QCOMPARE(places, cuts);
        QVERIFY(imported.report.voice.chordNotesDropped == 0);
        QCOMPARE(imported.report.lostSomething(), !cuts.isEmpty());
    }

    // Loops nested past the deepest read are an error at the bracket, not
    // a recursion that ends the program.
    void nesting_data()
    {
        QTest::addColumn<QString>("mml");
        QTest::addColumn<QString>("tooDeep"); // line:column, empty when read

        const int deepest = kDeepestMmlLoops;
        // Each loop has the count 1, so reaching the full depth still gives a single c.
        QTest::newRow("as deep as read") << QString(deepest, u'[') + "c" + QStringLiteral("]1").repeated(deepest)
                                         << QString();
        // The brackets start at column 2, so the first one too many, number deepest + 1, stands at
        // column deepest + 2.
        QTest::newRow("one deeper") << "c\n " + QString(deepest + 1, u'[') + "c" + QString(deepest + 1, u']')
                                    << QStringLiteral("2:%1").arg(deepest + 2);
        // The place told is the first bracket past the limit, not the innermost of the 60000.
        QTest::newRow("120 KB of brackets") << QString(60000, u'[') + "c" + QString(60000, u']')
                                            << QStringLiteral("1:%1").arg(deepest + 1);
    }

    void nesting()
    {
        QFETCH(QString, mml);
        QFETCH(QString, tooDeep);
        const ImportedScore imported = importMml(mml, MmlDialect::Common, VoicePick::Highest);
        const auto &deep = imported.report.nestedTooDeep;
        QCOMPARE(deep ? QStringLiteral("%1:%2").arg(deep->line).arg(deep->column) : QString(), tooDeep);
        // Nesting too deep gives up the whole import: even the c ahead of the brackets in the
        // second row is not kept.
        QCOMPARE(imported.score.empty(), deep.has_value());
        QCOMPARE(imported.report.lostSomething(), deep.has_value());
    }

    void dialect_data()
    {
        QTest::addColumn<QString>("mml");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<MmlClue>("clue");

        // Without any clue the guess falls to the common dialect.
        QTest::newRow("letters alone") << "cdefg" << false << MmlClue::Nothing;
        QTest::newRow("ドレミ") << "ドレミ" << true << MmlClue::Solfege;
        // A program 0 exists only when counting starts at 0, and this outweighs the o5 that would
        // point to the Japanese dialect.
        QTest::newRow("@0") << "o5 @0 cde" << false << MmlClue::ProgramNumber;
        // 128 exists only when counting starts at 1, as MIDI has 128 programs; again the number
        // wins over the octave, here o4.
        QTest::newRow("@128") << "o4 @128 cde" << true << MmlClue::ProgramNumber;
        QTest::newRow("o4 in the middle: common") << "t120 o4 l8 cdefg" << false << MmlClue::Octaves;
        QTest::newRow("o5 in the middle: Japanese") << "o5 l8 cdefg > c" << true << MmlClue::Octaves;
        // A % length alone would suggest the Japanese dialect, but O4 as the middle octave counts
        // for more.
        QTest::newRow("% lengths in common MML: the octaves decide") << "t120 O4 L8 c%24 d e" << false
                                                                    << MmlClue::Octaves;
        // Both dialects read Tempo, so it does not separate them, while BPM and Track below do.
        QTest::newRow("Tempo alone tells nothing") << "Tempo(120) cde" << false << MmlClue::Nothing;
        QTest::newRow("BPM: read only by the Japanese") << "BPM=120 cde" << true << MmlClue::ReadsMore;
        QTest::newRow("Track: read only by the Japanese") << "Track(1) cde" << true << MmlClue::ReadsMore;
    }

    void dialect()
    {
        QFETCH(QString, mml);
        QFETCH(bool, japanese);
        QFETCH(MmlClue, clue);
        const MmlGuess guess = guessMmlDialect(mml);
        QCOMPARE(guess.dialect == MmlDialect::Japanese, japanese);
        QCOMPARE(guess.clue, clue);
    }

    // Capitals read as the small letters, in both dialects.
    void anyCase_data()
    {
        QTest::addColumn<QString>("mml");
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("tempo");
        QTest::addColumn<QStringList>("skipped");

        // Three eighths from middle C and a quarter rest. The rows write O4 or O5 according to the
        // dialect, so the pitches agree.
        const QStringList cde{"60,6", "62,6", "64,6", "0,12"};
        QTest::newRow("common") << "T100 O4 L8 CDE R4" << false << cde << 100 << QStringList();
        QTest::newRow("Japanese") << "T100 O5 L8 CDE R4" << true << cde << 100 << QStringList();
        QTest::newRow("Japanese, a small t") << "t100 o5 l8 cde r4" << true << cde << 100 << QStringList();
        // Words are recognised before letters: BPM sets the tempo and Volume is skipped whole,
        // neither being read as notes.
        QTest::newRow("Japanese words stay words")
            << "Volume(100) BPM(100) O5 L8 CDE R4" << true << cde << 100 << QStringList{"1:1 Volume(100)"};
    }

    void anyCase()
    {
        QFETCH(QString, mml);
        QFETCH(bool, japanese);
        QFETCH(QStringList, lines);
        QFETCH(int, tempo);
        QFETCH(QStringList, skipped);
        const ImportedScore imported
            = importMml(mml, japanese ? MmlDialect::Japanese : MmlDialect::Common, VoicePick::Highest);
        QCOMPARE(scoreLines(imported.score), lines);
        QCOMPARE(imported.tempo, tempo);
        QCOMPARE(skippedOf(imported.report), skipped);
    }

    void pasted_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mml");

        QTest::newRow("MML") << "t120 o4 l8 cdefgab>c" << true;
        QTest::newRow("Japanese MML") << "Tempo(120) ドレミファソ" << true;
        QTest::newRow("score lines") << "60,12\n62,12" << false;
        // A single line in the form of a score line is enough to refuse the whole text as MML.
        QTest::newRow("MML beside a note line") << "o4 l8 cdefg\n60,12" << false;
        QTest::newRow("notes alone") << "cdefg2" << true;
        QTest::newRow("ドレミ alone") << "ドレミファミレド" << true;
        QTest::newRow("capitals") << "O4 L8 CDEFG" << true;
        // Two note letters are too little evidence; the rows with five or more pass without any
        // command.
        QTest::newRow("too few notes") << "c d" << false;
        QTest::newRow("prose") << "a title for the 2nd verse" << false;
        // Most of these letters are note names, but words such as "said" hold letters that are
        // not, and that marks the text as prose.
        QTest::newRow("prose of note letters and others") << "a bad egg, said Ed" << false;
    }

    void pasted()
    {
        QFETCH(QString, text);
        QFETCH(bool, mml);
        QCOMPARE(looksLikeMml(text), mml);
    }
};

QTEST_GUILESS_MAIN(TestMmlImport)
#include "test_mmlimport.moc"
