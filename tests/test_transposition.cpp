/*
 * Checks how a score's transposition line is read, repaired and applied to pitches, and which
 * instruments and ranges belong to a program number. The semitone count is written pitch minus
 * sounding pitch: a tenor saxophone at +14 reads D5 (74) where C4 (60) sounds. Reading a line
 * yields that count; showing a note adds it, and turning a typed note name into a number takes it
 * off again. The tests share no state, and most are a data table with a slot that checks one row.
 */
#include "core/score/linereading.h"
#include "core/score/ranges.h"
#include "core/score/scorefix.h"
#include "core/score/scoresettings.h"
#include "core/score/transposition.h"

#include <QtTest>

Q_DECLARE_METATYPE(SettingProblem)
Q_DECLARE_METATYPE(RangeFit)

class TestTransposition : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void commentsStayComments_data();
    void commentsStayComments();
    void firstLineCountsAndWritesBack();
    void writtenNames_data();
    void writtenNames();
    void typedNamesReadAsWritten_data();
    void typedNamesReadAsWritten();
    void fixScoreFollowsTheScoresLine();
    void programsThatTranspose_data();
    void programsThatTranspose();
    void intervals_data();
    void intervals();
    void rangeLimits_data();
    void rangeLimits();
    void everyWindStringVoiceAndKeyboardHasARange();
};

void TestTransposition::lines_data()
{
    QTest::addColumn<QString>("line");
    // Out-of-range lines keep the number they were given, so it is compared for them too; in the
    // Unreadable rows the 0 is only a filler.
    QTest::addColumn<int>("semitones");
    QTest::addColumn<SettingProblem>("problem");
    // Only Misspelt rows have a fix. It is empty for a line that is fine, and for one whose number
    // is out of range or unreadable.
    QTest::addColumn<QString>("fix");

    const auto none = SettingProblem::None;
    const auto slip = SettingProblem::Misspelt;
    QTest::newRow("+14") << QStringLiteral("移調 +14") << 14 << none << QString();
    QTest::newRow("unsigned") << "transpose 9" << 9 << none << QString();
    QTest::newRow("down an octave") << "TRANSPOSE -12" << -12 << none << QString();
    QTest::newRow("zero") << QStringLiteral("移調 0") << 0 << none << QString();
    QTest::newRow("as the window writes it") << QStringLiteral("移調 +14 テナーサックス") << 14 << none << QString();
    // Both limits, -24 and +24, are themselves allowed.
    QTest::newRow("lowest") << "transpose -24" << -24 << none << QString();
    QTest::newRow("highest") << "transpose +24" << 24 << none << QString();
    // A name without a number stands for that instrument's own count.
    QTest::newRow("テナーサックス") << QStringLiteral("移調 テナーサックス") << 14 << none << QString();
    QTest::newRow("alto sax") << "transpose alto sax" << 9 << none << QString();
    QTest::newRow("Alto Saxophone") << "Transpose Alto Saxophone" << 9 << none << QString();
    QTest::newRow("B♭クラリネット") << QStringLiteral("移調 B♭クラリネット") << 2 << none << QString();
    QTest::newRow("Bb clarinet") << "transpose Bb clarinet" << 2 << none << QString();
    // The key in the name chooses between the clarinets: 3 for the one in A, 2 for the one in B♭.
    QTest::newRow("A clarinet") << "transpose clarinet in A" << 3 << none << QString();
    QTest::newRow("horn in F") << "transpose horn in F" << 7 << none << QString();
    QTest::newRow("フレンチ・ホルン") << QStringLiteral("移調 フレンチ・ホルン") << 7 << none << QString();
    QTest::newRow("guitar") << "transpose guitar" << 12 << none << QString();
    // Negative because a piccolo sounds an octave above what is written.
    QTest::newRow("piccolo") << QStringLiteral("移調 ピッコロ") << -12 << none << QString();
    QTest::newRow("baritone") << QStringLiteral("移調 バリトンサックス") << 21 << none << QString();
    QTest::newRow("trumpet") << "transpose trumpet" << 2 << none << QString();
    QTest::newRow("cor anglais") << QStringLiteral("移調 イングリッシュホルン") << 7 << none << QString();
    QTest::newRow("double bass") << "transpose double bass" << 12 << none << QString();
    // Full-width characters are understood, so the value is 14, but the line is still reported and
    // its fix uses plain ones.
    QTest::newRow("full-width sign and digits") << QStringLiteral("移調 ＋１４") << 14 << slip
                                                << QStringLiteral("移調 +14");
    QTest::newRow("minus sign") << QStringLiteral("移調 \u221212") << -12 << slip << QStringLiteral("移調 -12");
    // The fix stays in the language of the line: 移調 here, transpose for the English rows.
    QTest::newRow("hiragana いちょう") << QStringLiteral("いちょう +9") << 9 << slip << QStringLiteral("移調 +9");
    QTest::newRow("misspelt word") << "trasnpose +2" << 2 << slip << "transpose +2";
    // For a misspelt name the fix adds the number as well as the corrected name.
    QTest::newRow("misspelt name") << QStringLiteral("移調 テナーサクス") << 14 << slip
                                   << QStringLiteral("移調 +14 テナーサックス");
    QTest::newRow("misspelt English name") << "transpose tenor sxa" << 14 << slip << "transpose +14 tenor sax";
    QTest::newRow("both misspelt") << "transpoze alto sac" << 9 << slip << "transpose +9 alto sax";
    QTest::newRow("too high") << "transpose +25" << 25 << SettingProblem::OutOfRange << QString();
    QTest::newRow("too low") << QStringLiteral("移調 -36") << -36 << SettingProblem::OutOfRange << QString();
    // Not cut down to 1: a number that is not whole gives no value.
    QTest::newRow("a decimal") << "transpose 1.5" << 0 << SettingProblem::Unreadable << QString();
    QTest::newRow("a lone sign") << "transpose + 2" << 0 << SettingProblem::Unreadable << QString();
}

void TestTransposition::lines()
{
    QFETCH(QString, line);
    QFETCH(int, semitones);
    QFETCH(SettingProblem, problem);
    QFETCH(QString, fix);

    // Even an unreadable number must come back as a setting with a problem; an empty result would
    // mean the line is a comment.
    const auto setting = readSettingLine(line);
    QVERIFY(setting);
    QCOMPARE(setting->kind, SettingKind::Transposition);
    QCOMPARE(setting->problem, problem);
    if (problem != SettingProblem::Unreadable)
        QCOMPARE(setting->value, semitones);
    QCOMPARE(setting->fix, fix);
    if (!fix.isEmpty()) {
        // A fix has to be good input itself: read again, it must count and give the same semitones
        // as the line it replaces.
        const auto fixed = readSettingLine(fix);
        QVERIFY(fixed && fixed->counts());
        QCOMPARE(fixed->value, semitones);
    }
}

void TestTransposition::commentsStayComments_data()
{
    // A keyword alone is not enough. Without a number or a known instrument after it the line
    // gives no setting at all, unlike "transpose 1.5", which gives one marked Unreadable.
    QTest::addColumn<QString>("line");
    QTest::newRow("a word after 移調") << QStringLiteral("移調 について");
    QTest::newRow("a bare word") << "transpose";
    QTest::newRow("an unknown instrument") << "transpose kazoo";
    // Its first word is just one letter longer than the keyword, so tolerance for misspelling must
    // not be enough to claim the line.
    QTest::newRow("prose") << "transposed up a fourth for the singer";
    // The same words with a blank between them read as 14 in lines_data().
    QTest::newRow("no blank") << QStringLiteral("移調テナーサックス");
}

void TestTransposition::commentsStayComments()
{
    QFETCH(QString, line);
    QVERIFY(!readSettingLine(line));
}

void TestTransposition::firstLineCountsAndWritesBack()
{
    const ScoreSettings settings = readScoreSettings({QStringLiteral("移調 +40"), QStringLiteral("移調 アルトサックス"),
                                                      "60,12", "transpose +2"});
    QVERIFY(settings.transposition);
    QCOMPARE(settings.transposition->line, qsizetype(1));
    QCOMPARE(settings.semitones(), 9);
    QCOMPARE(settings.ignored, (std::vector<qsizetype>{3}));
    // With no transposition line the score is at concert pitch.
    QCOMPARE(readScoreSettings({"60,12"}).semitones(), 0);

    for (const int semitones : {-24, -12, 0, 2, 14, 24}) {
        for (const SettingWords words : {SettingWords::Japanese, SettingWords::English}) {
            // The name stays テナーサックス for every number, so a reader that preferred the name's 14 to
            // the number would fail on the other five values.
            const QString line = transpositionLine(semitones, QStringLiteral("テナーサックス"), words);
            const auto setting = readSettingLine(line);
            QVERIFY2(setting && setting->counts(), qPrintable(line));
            QCOMPARE(setting->value, semitones);
        }
    }
    QCOMPARE(transpositionLine(14, QStringLiteral("テナーサックス"), SettingWords::Japanese),
             QStringLiteral("移調 +14 テナーサックス"));
    // An empty name must leave no blank at the end of the line.
    QCOMPARE(transpositionLine(-12, {}, SettingWords::English), QStringLiteral("transpose -12"));
}

void TestTransposition::writtenNames_data()
{
    QTest::addColumn<int>("sounding");
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("solfege");

    QTest::newRow("concert C4") << 60 << 0 << "C4" << QStringLiteral("ド4");
    // 46 + 14 = 60, the written C4.
    QTest::newRow("tenor: B♭2 reads C4") << 46 << 14 << "C4" << QStringLiteral("ド4");
    QTest::newRow("tenor: C4 reads D5") << 60 << 14 << "D5" << QStringLiteral("レ5");
    QTest::newRow("alto: E♭3 reads C4") << 51 << 9 << "C4" << QStringLiteral("ド4");
    QTest::newRow("alto: C4 reads A4") << 60 << 9 << "A4" << QStringLiteral("ラ4");
    QTest::newRow("trumpet: C4 reads D4") << 60 << 2 << "D4" << QStringLiteral("レ4");
    QTest::newRow("horn: C4 reads G4") << 60 << 7 << "G4" << QStringLiteral("ソ4");
    QTest::newRow("baritone: E♭2 reads C4") << 39 << 21 << "C4" << QStringLiteral("ド4");
    QTest::newRow("piccolo: C6 reads C5") << 84 << -12 << "C5" << QStringLiteral("ド5");
    QTest::newRow("guitar: E2 reads E3") << 40 << 12 << "E3" << QStringLiteral("ミ3");
    // 61 + 2 = 63, which is named as a sharp, not as E♭4.
    QTest::newRow("black key") << 61 << 2 << "D#4" << QStringLiteral("レ#4");
    // 120 + 14 = 134 and, in the next row, 5 - 12 = -7 lie outside MIDI's 0 to 127 and get an
    // empty name.
    QTest::newRow("written above 127") << 120 << 14 << QString() << QString();
    QTest::newRow("written below 0") << 5 << -12 << QString() << QString();
}

void TestTransposition::writtenNames()
{
    QFETCH(int, sounding);
    QFETCH(int, semitones);
    QFETCH(QString, letters);
    QFETCH(QString, solfege);

    QCOMPARE(writtenName(sounding, semitones, NoteNaming::Letters, MiddleC::C4), letters);
    QCOMPARE(writtenName(sounding, semitones, NoteNaming::Solfege, MiddleC::C4), solfege);
    // Holds for the rows without a name too: 134 must come back as 120, so writtenPitch may not
    // clamp to the MIDI range.
    QCOMPARE(soundingPitch(writtenPitch(sounding, semitones), semitones), sounding);
}

void TestTransposition::typedNamesReadAsWritten_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("semitones");
    // The fix holds the sounding number, the typed note minus the semitones: D5 at 14 is 74 - 14 =
    // 60.
    QTest::addColumn<QString>("fix");

    QTest::newRow("concert") << "C4,12" << 0 << "60,12";
    QTest::newRow("tenor: written D5 sounds 60") << "D5,12" << 14 << "60,12";
    QTest::newRow("alto: written C4 sounds 51") << "C4,12" << 9 << "51,12";
    // 60 - 2 = 58; the full-width comma is also replaced by a plain one.
    QTest::newRow("trumpet: a skipped line") << QStringLiteral("ド4，12") << 2 << "58,12";
    // Taking off a negative count raises the note: 60 + 12 = 72. The blank becomes a comma.
    QTest::newRow("piccolo: written C4 sounds C5") << "C4 12" << -12 << "72,12";
    // C-1 is note 0, and 0 - 14 has no MIDI number to offer.
    QTest::newRow("a written note below MIDI: no fix") << "C-1,12" << 14 << QString();
}

void TestTransposition::typedNamesReadAsWritten()
{
    QFETCH(QString, line);
    QFETCH(int, semitones);
    QFETCH(QString, fix);
    QCOMPARE(readLine(line, semitones).fix, fix);
}

void TestTransposition::fixScoreFollowsTheScoresLine()
{
    QStringList lines{QStringLiteral("移調 +14 テナーサックス"), "D5,12", "E5,12"};
    // The count comes from the score's own first line, not from an argument. That line is left as
    // it is and not counted as fixed.
    QCOMPARE(fixScore(lines).fixedLines, 2);
    QCOMPARE(lines, (QStringList{QStringLiteral("移調 +14 テナーサックス"), "60,12", "62,12"}));
    // The message pairs the written name with the sounding number, hence D5 (60), although D5 at
    // concert pitch is 74.
    QCOMPARE(warningMessages(QStringLiteral("D5,12"), 14),
             QStringLiteral("音名「D5」は音程として読めないため休符になります。60,12 と書くと D5 (60) が鳴ります"));
}

void TestTransposition::programsThatTranspose_data()
{
    // Programs count from 0, as in MIDI messages, so the piano is 0 and the last program 127.
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("semitones"); // 0: none offered

    QTest::newRow("piano") << 0 << 0;
    QTest::newRow("nylon guitar") << 24 << 12;
    QTest::newRow("guitar harmonics") << 31 << 12;
    QTest::newRow("acoustic bass") << 32 << 12;
    QTest::newRow("violin") << 40 << 0;
    QTest::newRow("contrabass") << 43 << 12;
    QTest::newRow("trumpet") << 56 << 2;
    QTest::newRow("trombone") << 57 << 0;
    QTest::newRow("French horn") << 60 << 7;
    QTest::newRow("soprano sax") << 64 << 2;
    QTest::newRow("alto sax") << 65 << 9;
    QTest::newRow("tenor sax") << 66 << 14;
    QTest::newRow("baritone sax") << 67 << 21;
    QTest::newRow("oboe") << 68 << 0;
    QTest::newRow("cor anglais") << 69 << 7;
    QTest::newRow("clarinet") << 71 << 2;
    QTest::newRow("piccolo") << 72 << -12;
    QTest::newRow("flute") << 73 << 0;
    QTest::newRow("gunshot") << 127 << 0;
}

void TestTransposition::programsThatTranspose()
{
    QFETCH(int, program);
    QFETCH(int, semitones);
    const TransposingInstrument *instrument = transposingInstrumentOf(program);
    // A null pointer means that no transposing instrument belongs to the program; it is compared
    // as 0.
    QCOMPARE(instrument ? instrument->semitones : 0, semitones);
}

void TestTransposition::intervals_data()
{
    QTest::addColumn<int>("semitones");
    QTest::addColumn<QString>("name");
    // 14 is an octave and a major second, hence a major ninth; likewise 21 is 12 + 9, a major
    // thirteenth.
    QTest::newRow("tenor") << 14 << QStringLiteral("長9度");
    QTest::newRow("alto") << 9 << QStringLiteral("長6度");
    QTest::newRow("B♭") << 2 << QStringLiteral("長2度");
    QTest::newRow("F") << 7 << QStringLiteral("完全5度");
    // The name gives the size only: the minus sign does not show.
    QTest::newRow("piccolo") << -12 << QStringLiteral("1オクターブ");
    QTest::newRow("baritone") << 21 << QStringLiteral("長13度");
    QTest::newRow("two octaves") << 24 << QStringLiteral("2オクターブ");
    // One semitone past the widest allowed transposition there is no name.
    QTest::newRow("beyond") << 25 << QString();
}

void TestTransposition::intervals()
{
    QFETCH(int, semitones);
    QFETCH(QString, name);
    QCOMPARE(intervalName(semitones), name);
}

void TestTransposition::rangeLimits_data()
{
    QTest::addColumn<int>("program");
    // A sounding pitch, not the written one.
    QTest::addColumn<int>("pitch");
    QTest::addColumn<RangeFit>("fit");

    // Tenor saxophone: keys from written B♭3 (sounding A♭2, 44) to written
    // F6 (E♭5, 75); the bell's A and the altissimo to written C7 (B♭5, 82).
    QTest::newRow("tenor, lowest key") << 66 << 44 << RangeFit::Inside;
    // Low and High mean playable but outside the comfortable part: 43 is the lowest note and 44
    // the first comfortable one, so 42 is already BelowLowest.
    QTest::newRow("tenor, the bell's A") << 66 << 43 << RangeFit::Low;
    QTest::newRow("tenor, below anything") << 66 << 42 << RangeFit::BelowLowest;
    QTest::newRow("tenor, top key") << 66 << 75 << RangeFit::Inside;
    QTest::newRow("tenor, altissimo") << 66 << 82 << RangeFit::High;
    QTest::newRow("tenor, above anything") << 66 << 83 << RangeFit::AboveHighest;
    // Flute C4-D7, the ease to A6.
    QTest::newRow("flute, B3") << 73 << 59 << RangeFit::BelowLowest;
    // With B3 already BelowLowest, the flute has no Low zone: its lowest note is also its first
    // comfortable one.
    QTest::newRow("flute, C4") << 73 << 60 << RangeFit::Inside;
    QTest::newRow("flute, A6") << 73 << 93 << RangeFit::Inside;
    QTest::newRow("flute, B♭6") << 73 << 94 << RangeFit::High;
    QTest::newRow("flute, E♭7") << 73 << 99 << RangeFit::AboveHighest;
    // Violin G3 up; a piano's keys are all at ease.
    QTest::newRow("violin, G3") << 40 << 55 << RangeFit::Inside;
    QTest::newRow("violin, F♯3") << 40 << 54 << RangeFit::BelowLowest;
    QTest::newRow("violin, G7") << 40 << 103 << RangeFit::High;
    QTest::newRow("piano, A0") << 0 << 21 << RangeFit::Inside;
    QTest::newRow("piano, C8") << 0 << 108 << RangeFit::Inside;
    // Straight from Inside at 108 to AboveHighest, as the comfortable part reaches the last key.
    QTest::newRow("piano, C♯8") << 0 << 109 << RangeFit::AboveHighest;
    // Trombone: pedal B♭1 below the ease.
    QTest::newRow("trombone, pedal") << 57 << 34 << RangeFit::Low;
    QTest::newRow("trombone, E2") << 57 << 40 << RangeFit::Inside;
}

void TestTransposition::rangeLimits()
{
    QFETCH(int, program);
    QFETCH(int, pitch);
    QFETCH(RangeFit, fit);
    const auto range = rangeOf(program);
    // Must come before the range is dereferenced below.
    QVERIFY(range);
    QCOMPARE(fitInRange(*range, pitch), fit);
}

void TestTransposition::everyWindStringVoiceAndKeyboardHasARange()
{
    // First and last program of each family, both included.
    const std::vector<std::pair<int, int>> families{
        {0, 7}, {16, 37}, {40, 49}, {52, 54}, {56, 61}, {64, 75}, {77, 79}, {104, 111}};
    for (const auto &[from, to] : families) {
        for (int program = from; program <= to; ++program) {
            const auto range = rangeOf(program);
            QVERIFY2(range, qPrintable(QString::number(program)));
            // The comfortable part lies within the playable one. Their ends may meet, as on the
            // piano, but the comfortable part must span more than one pitch.
            QVERIFY(range->lowest <= range->comfortLow && range->comfortLow < range->comfortHigh
                    && range->comfortHigh <= range->highest);
        }
    }
    // 38 and 80 come right after families that end at 37 and 79, so a range table running one too
    // far is caught.
    for (const int none : {38, 80, 118, 127})
        QVERIFY(!rangeOf(none));
}

QTEST_GUILESS_MAIN(TestTransposition)
#include "test_transposition.moc"
