/*
 * Table-driven tests for turning pitches and lengths into text and back. Names are read by
 * readNoteName and made by pitchName, and a sweep over the pitches 0 to 127 checks that the two
 * agree. Lengths in ticks go through lengthName. The column tests take a whole text line through
 * readLine and hand the resulting entry to entryName, first with the Japanese words and then under
 * the English translation. Each case depends on which octave number middle C carries, on the
 * naming style, or on both, except the plain lengths.
 */
#include "core/language.h"
#include "core/score/linereading.h"
#include "core/score/notenames.h"

#include <QtTest>

// addColumn and QFETCH identify a column's type through Qt's meta type system, which these
// declarations make the two enums known to.
Q_DECLARE_METATYPE(MiddleC)
Q_DECLARE_METATYPE(NoteNaming)

class TestNoteNames : public QObject
{
    Q_OBJECT
private slots:
    // QtTest pairs slots by name: the one ending in _data fills a table, then its partner runs
    // once per row. Renaming one without the other breaks the pair.
    void reading_data();
    void reading();
    void naming_data();
    void naming();
    void namesReadBack();
    void lengths_data();
    void lengths();
    void columnText_data();
    void columnText();
    void columnTextInEnglish_data();
    void columnTextInEnglish();
};

void TestNoteNames::reading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<MiddleC>("middleC");
    QTest::addColumn<int>("pitch"); // -1: no name
    QTest::addColumn<int>("length");

    // Pitch 60 is C4 under the first setting and C3 under the second. With the step counted from
    // C, the pitch is 12 * (octave + 1) + step under C4 and 12 * (octave + 2) + step under C3.
    const auto c4 = MiddleC::C4;
    const auto c3 = MiddleC::C3;
    QTest::newRow("C4") << "C4,12" << c4 << 60 << 2;
    QTest::newRow("lower case with sharp") << "c#4" << c4 << 61 << 3;
    QTest::newRow("B flat") << "Bb3" << c4 << 58 << 3;
    QTest::newRow("b flat, lower case") << "bb3" << c4 << 58 << 3;
    // Only the name at the start is read: 12 * 3 + 6 = 42 with length 3, and the E♭5 after the
    // blank is left alone.
    QTest::newRow("sharp and flat signs") << QStringLiteral("F♯2 E♭5") << c4 << 42 << 3;
    QTest::newRow("ド4") << QStringLiteral("ド4") << c4 << 60 << 2;
    QTest::newRow("ファ#5") << QStringLiteral("ファ#5") << c4 << 78 << 4;
    QTest::newRow("シ3") << QStringLiteral("シ3") << c4 << 59 << 2;
    QTest::newRow("hiragana") << QStringLiteral("そ4") << c4 << 67 << 2;
    // The length counts UTF-16 units, not visible letters: the half-width voicing mark is a unit
    // of its own, so this name takes 3 where ド4 takes 2.
    QTest::newRow("half-width ﾄﾞ") << QStringLiteral("ﾄﾞ4") << c4 << 60 << 3;
    QTest::newRow("half-width ﾌｧ") << QStringLiteral("ﾌｧ4") << c4 << 65 << 3;
    QTest::newRow("レ#5") << QStringLiteral("レ#5") << c4 << 75 << 3;
    QTest::newRow("lowest") << "C-1" << c4 << 0 << 3;
    QTest::newRow("highest") << "G9" << c4 << 127 << 2;
    QTest::newRow("middle C as C3") << "C3" << c3 << 60 << 2;
    QTest::newRow("ド3 as middle C") << QStringLiteral("ド3") << c3 << 60 << 2;
    QTest::newRow("lowest as C3") << "C-2" << c3 << 0 << 3;
    // The sharp is added after the octave is fixed: 12 * 0 + 11 + 1 = 12, the C of the next
    // octave.
    QTest::newRow("sharp across the octave") << "B#-2" << c3 << 12 << 4;
    // Cb-1 would come to 0 - 1 = -1 and G#9 to 12 * 10 + 8 = 128. Both lie outside 0 to 127 and
    // must give no name, not a clamped or wrapped pitch.
    QTest::newRow("Cb-1 below 0") << "Cb-1" << c4 << -1 << 0;
    QTest::newRow("G#9 above 127") << "G#9" << c4 << -1 << 0;
    // The whole text is refused; stopping after one digit would wrongly yield C1.
    QTest::newRow("two-digit octave") << "C10" << c4 << -1 << 0;
    QTest::newRow("no octave") << "C#" << c4 << -1 << 0;
    // The c is followed by neither an accidental nor an octave, and the c4 at the end must not be
    // searched for.
    QTest::newRow("MML") << "cdefedc4" << c4 << -1 << 0;
    QTest::newRow("H is not a name") << "H4" << c4 << -1 << 0;
    // The octave has to be an ASCII digit; QChar::isDigit alone would accept this one.
    QTest::newRow("full-width octave") << QStringLiteral("ド４") << c4 << -1 << 0;
    QTest::newRow("empty") << "" << c4 << -1 << 0;
}

void TestNoteNames::reading()
{
    QFETCH(QString, text);
    QFETCH(MiddleC, middleC);
    QFETCH(int, pitch);
    QFETCH(int, length);

    const auto name = readNoteName(text, middleC);
    // QCOMPARE returns from the test on a mismatch, so the block below runs only when a name was
    // both expected and found.
    QCOMPARE(name.has_value(), pitch >= 0);
    if (name) {
        QCOMPARE(name->pitch, pitch);
        QCOMPARE(name->length, qsizetype(length));
    }
}

void TestNoteNames::naming_data()
{
    QTest::addColumn<int>("pitch");
    QTest::addColumn<NoteNaming>("naming");
    QTest::addColumn<MiddleC>("middleC");
    QTest::addColumn<QString>("name");

    const auto doremi = NoteNaming::Solfege;
    const auto cde = NoteNaming::Letters;
    QTest::newRow("60") << 60 << doremi << MiddleC::C4 << QStringLiteral("ド4");
    QTest::newRow("60 CDE") << 60 << cde << MiddleC::C4 << QStringLiteral("C4");
    QTest::newRow("60 as C3") << 60 << doremi << MiddleC::C3 << QStringLiteral("ド3");
    // Black keys are written as sharps, never flats: 78 = 12 * 6 + 6 gives octave 6 - 1 = 5 and
    // F#.
    QTest::newRow("black key") << 78 << doremi << MiddleC::C4 << QStringLiteral("ファ#5");
    QTest::newRow("black key CDE") << 78 << cde << MiddleC::C4 << QStringLiteral("F#5");
    QTest::newRow("B below middle C") << 59 << cde << MiddleC::C4 << QStringLiteral("B3");
    QTest::newRow("lowest") << 0 << cde << MiddleC::C4 << QStringLiteral("C-1");
    QTest::newRow("lowest as C3") << 0 << doremi << MiddleC::C3 << QStringLiteral("ド-2");
    QTest::newRow("highest") << 127 << doremi << MiddleC::C4 << QStringLiteral("ソ9");
}

void TestNoteNames::naming()
{
    QFETCH(int, pitch);
    QFETCH(NoteNaming, naming);
    QFETCH(MiddleC, middleC);
    QFETCH(QString, name);
    QCOMPARE(pitchName(pitch, naming, middleC), name);
}

void TestNoteNames::namesReadBack()
{
    for (const MiddleC middleC : {MiddleC::C4, MiddleC::C3}) {
        for (const NoteNaming naming : {NoteNaming::Solfege, NoteNaming::Letters}) {
            for (int pitch = 0; pitch <= 127; ++pitch) {
                const QString name = pitchName(pitch, naming, middleC);
                const auto read = readNoteName(name, middleC);
                // The length must cover the whole name, or a reader that stopped early could pass.
                // Both calls need the same middleC; mixing the settings would shift the pitch by
                // an octave.
                QVERIFY2(read && read->pitch == pitch && read->length == name.size(), qPrintable(name));
            }
        }
    }
}

void TestNoteNames::lengths_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("name");

    // A whole note is 48 ticks. A dot adds half (12 + 6 = 18) and a triplet takes two thirds (12 *
    // 2 / 3 = 8).
    const QList<std::pair<int, QString>> named{
        {48, "全"}, {36, "付点2分"}, {24, "2分"}, {18, "付点4分"}, {16, "3連2分"}, {12, "4分"}, {9, "付点8分"},
        {8, "3連4分"}, {6, "8分"}, {4, "3連8分"}, {3, "16分"}, {2, "3連16分"}, {1, "48分"},
    };
    for (const auto &[ticks, name] : named)
        QTest::newRow(qPrintable(name)) << ticks << name;
    QTest::newRow("tie") << 30 << "2分+8分";
    // 36 + 24 also makes 60, but the pair starting with the largest length is expected.
    QTest::newRow("tie, larger first") << 60 << "全+4分";
    QTest::newRow("two wholes") << 96 << "全+全";
    QTest::newRow("dotted and plain") << 21 << "付点4分+16分";
    QTest::newRow("triplets") << 10 << "3連4分+3連16分";
    // 4 + 3 would mix a triplet with a plain length and 6 + 1 would need a 48th, so the bare tick
    // count remains.
    QTest::newRow("no tie of plain and triplet") << 7 << "7tick";
    QTest::newRow("no tie with a 48th") << 13 << "13tick";
    // Two names reach at most 48 + 48 = 96 ticks.
    QTest::newRow("too long for two") << 255 << "255tick";
    QTest::newRow("zero") << 0 << "0tick";
}

void TestNoteNames::lengths()
{
    QFETCH(int, ticks);
    QFETCH(QString, name);
    QCOMPARE(lengthName(ticks), name);
}

void TestNoteNames::columnText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<NoteNaming>("naming");
    QTest::addColumn<MiddleC>("middleC");
    QTest::addColumn<QString>("text"); // empty: nothing shown

    const auto doremi = NoteNaming::Solfege;
    const auto cde = NoteNaming::Letters;
    const auto c4 = MiddleC::C4;
    QTest::newRow("note") << "60,12" << doremi << c4 << QStringLiteral("ド4 4分");
    QTest::newRow("black key, eighth") << "78,6" << doremi << c4 << QStringLiteral("ファ#5 8分");
    QTest::newRow("CDE") << "60,12" << cde << c4 << QStringLiteral("C4 4分");
    QTest::newRow("CDE, black key") << "78,6" << cde << c4 << QStringLiteral("F#5 8分");
    QTest::newRow("middle C as C3") << "60,12" << doremi << MiddleC::C3 << QStringLiteral("ド3 4分");
    QTest::newRow("dotted rest") << "0,18" << doremi << c4 << QStringLiteral("休 付点4分");
    QTest::newRow("empty pitch is a rest") << ",24" << doremi << c4 << QStringLiteral("休 2分");
    QTest::newRow("tie") << "$3C,30" << doremi << c4 << QStringLiteral("ド4 2分+8分");
    QTest::newRow("odd length") << "60,7" << cde << c4 << QStringLiteral("C4 7tick");
    QTest::newRow("never sounds") << "200,12" << doremi << c4 << QStringLiteral("無音 4分");
    // What the line really plays.
    QTest::newRow("blank makes a rest") << "64 ,12" << doremi << c4 << QStringLiteral("休 4分");
    QTest::newRow("wrong octave") << "76,12" << doremi << c4 << QStringLiteral("ミ5 4分");
    // The pitch keeps only its low 8 bits: 316 - 256 = 60.
    QTest::newRow("pitch cut") << "316,12" << cde << c4 << QStringLiteral("C4 4分");
    // The blank after the 12 turns the length into 0, while the pitch still stands.
    QTest::newRow("length 0") << "60,12 " << doremi << c4 << QStringLiteral("ド4 0tick");
    QTest::newRow("note name read as a rest") << QStringLiteral("ド4,12") << doremi << c4 << QStringLiteral("休 4分");
    // A line that makes no entry leaves the column empty, unlike a rest, which is an entry and
    // gets a text.
    QTest::newRow("skipped") << "60.12" << doremi << c4 << QString();
    QTest::newRow("title") << QStringLiteral("サビ") << doremi << c4 << QString();
}

void TestNoteNames::columnText()
{
    QFETCH(QString, line);
    QFETCH(NoteNaming, naming);
    QFETCH(MiddleC, middleC);
    QFETCH(QString, text);

    const LineReading reading = readLine(line);
    // The entry is named only if the line makes one; otherwise the empty string stands for a blank
    // column.
    QCOMPARE(reading.makesEntry() ? entryName(reading.entry, naming, middleC) : QString(), text);
}

void TestNoteNames::columnTextInEnglish_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<NoteNaming>("naming");
    QTest::addColumn<QString>("text");

    const auto doremi = NoteNaming::Solfege;
    const auto cde = NoteNaming::Letters;
    // The pitch names are the user's choice and stay.
    QTest::newRow("ドレミ stay") << "60,12" << doremi << QStringLiteral("ド4 quarter");
    QTest::newRow("CDE") << "78,6" << cde << "F#5 eighth";
    QTest::newRow("whole") << "60,48" << cde << "C4 whole";
    QTest::newRow("dotted half") << "60,36" << cde << "C4 dotted half";
    QTest::newRow("dotted eighth") << "60,9" << cde << "C4 dotted eighth";
    QTest::newRow("half triplet") << "60,16" << cde << "C4 half triplet";
    QTest::newRow("eighth triplet") << "60,4" << cde << "C4 eighth triplet";
    QTest::newRow("16th triplet") << "60,2" << cde << "C4 16th triplet";
    QTest::newRow("48th") << "60,1" << cde << "C4 48th";
    // English puts blanks around the plus sign and before "ticks", where the Japanese texts have
    // none.
    QTest::newRow("tie") << "60,30" << cde << "C4 half + eighth";
    QTest::newRow("tie of triplets") << "60,10" << cde << "C4 quarter triplet + 16th triplet";
    QTest::newRow("ticks") << "60,7" << cde << "C4 7 ticks";
    QTest::newRow("zero ticks") << "60,12 " << cde << "C4 0 ticks";
    QTest::newRow("rest") << "0,18" << cde << "rest dotted quarter";
    QTest::newRow("silent") << "200,3" << doremi << "silent 16th";
}

// Under the English translation; taken away, the Japanese comes back as it was.
void TestNoteNames::columnTextInEnglish()
{
    QFETCH(QString, line);
    QFETCH(NoteNaming, naming);
    QFETCH(QString, text);

    const TOnp entry = readLine(line).entry;
    // Taken before any translation is applied, as the reference for the last comparison.
    const QString japanese = entryName(entry, naming, MiddleC::C4);
    Translations translations(Translations::QtTexts::Leave);
    translations.apply(Language::English);
    QCOMPARE(entryName(entry, naming, MiddleC::C4), text);
    translations.apply(Language::Japanese);
    QCOMPARE(entryName(entry, naming, MiddleC::C4), japanese);
}

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestNoteNames)
#include "test_notenames.moc"
