/*
 * Checks how one line of a score is read: its class, its warnings with the piece each underlines,
 * the fix offered, and the sentences shown in Japanese and English. The tables feed lines to
 * readLine and warningMessages, and the results are held against parseScore, so a reading that
 * drifts from what the parser plays fails here. Further tests send fixed lines through the parser,
 * let fixScore rewrite a whole list, and compare entryLines with known positions. Apart from the
 * translation that one test applies and takes back, the tests share no state.
 */
#include "core/language.h"
#include "core/score/linereading.h"
#include "core/files/samplescore.h"
#include "core/score/scorefix.h"
#include "core/score/scoretext.h"

#include <QtTest>

// Lets the lineClass column of the table hold the enumeration, so that QFETCH can take it out
// again by type.
Q_DECLARE_METATYPE(LineClass)

namespace {

QString kindName(LineWarningKind kind)
{
    // There is no default label, so a compiler that checks switches can report a kind added
    // without a name here. At run time such a kind falls through to the empty string below, and
    // its key would begin with the blank before the bracket.
    switch (kind) {
    case LineWarningKind::PitchUnreadable: return QStringLiteral("pitch-unreadable");
    case LineWarningKind::PitchWrapped: return QStringLiteral("pitch-wrapped");
    case LineWarningKind::PitchSilent: return QStringLiteral("pitch-silent");
    case LineWarningKind::LengthUnreadable: return QStringLiteral("length-unreadable");
    case LineWarningKind::LengthZero: return QStringLiteral("length-zero");
    case LineWarningKind::LengthWrapped: return QStringLiteral("length-wrapped");
    case LineWarningKind::LooksLikeNote: return QStringLiteral("looks-like-note");
    case LineWarningKind::NoteName: return QStringLiteral("note-name");
    case LineWarningKind::ThirdPiece: return QStringLiteral("third-piece");
    case LineWarningKind::LineSeparator: return QStringLiteral("line-separator");
    case LineWarningKind::SettingMisspelt: return QStringLiteral("setting-misspelt");
    case LineWarningKind::SettingOutOfRange: return QStringLiteral("setting-out-of-range");
    case LineWarningKind::SettingUnreadable: return QStringLiteral("setting-unreadable");
    case LineWarningKind::SettingIgnored: return QStringLiteral("setting-ignored");
    }
    return {};
}

QString reasonName(Unreadable why)
{
    // The same pattern as in kindName: one case per reason and an empty string for a value outside
    // the list, which would leave a key ending in a bare slash.
    switch (why) {
    case Unreadable::Empty: return QStringLiteral("empty");
    case Unreadable::TrailingBlank: return QStringLiteral("trailing-blank");
    case Unreadable::Blank: return QStringLiteral("blank");
    case Unreadable::FullWidth: return QStringLiteral("full-width");
    case Unreadable::OutOfRange: return QStringLiteral("out-of-range");
    case Unreadable::NotANumber: return QStringLiteral("not-a-number");
    }
    return {};
}

// "kind" or "kind/reason", one per warning, with the underlined piece.
QStringList keysOf(const LineReading &reading, QStringView line)
{
    QStringList keys;
    // warningCount says how many entries of warnings are in use, so the loop stops there and not
    // at the end of the container. The keys keep the order of the warnings, and the tables depend
    // on that order because whole lists are compared.
    for (int i = 0; i < reading.warningCount; ++i) {
        const LineWarning &w = reading.warnings[std::size_t(i)];
        QString key = kindName(w.kind);
        // A reason is added for the two unreadable kinds alone. So "48 ,12" gives
        // "pitch-unreadable/trailing-blank [48 ]", while "300,12" gives just "pitch-wrapped
        // [300]".
        if (w.kind == LineWarningKind::PitchUnreadable || w.kind == LineWarningKind::LengthUnreadable)
            key += u'/' + reasonName(w.why);
        // start and length count UTF-16 units in the line as it was passed in, so the caller must
        // hand over the same text that was read. sliced requires the range to lie inside the line;
        // a warning that pointed past the end would break that precondition.
        keys << key + QStringLiteral(" [") + line.sliced(w.start, w.length).toString() + u']';
    }
    return keys;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot once per row
// of the slot with the same name and the suffix _data. A new table therefore needs both slots
// declared here, with matching names.
class TestLineReading : public QObject
{
    Q_OBJECT
private slots:
    void classes_data();
    void classes();
    void messages_data();
    void messages();
    void messagesInEnglish_data();
    void messagesInEnglish();
    void fixesPlayWhatWasMeant_data();
    void fixesPlayWhatWasMeant();
    void fixScoreCounts();
    void sampleScoreHasNoWarning();
    void entryLinesFollowTheParser();
};

// Each row gives the line, its class, the expected keys and the fixed line. The keys must stand in
// the order the reading reports them: pitch before length, and a line separator after both. An
// empty key list means that no warning at all may appear.
void TestLineReading::classes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<LineClass>("lineClass");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("fix"); // the line as fixed; empty: no certain fix

    const auto note = LineClass::Note;
    const auto differs = LineClass::NoteReadDifferently;
    const auto looks = LineClass::LooksLikeNote;
    const auto skipped = LineClass::Skipped;

    // The parser's own table of lines.
    QTest::newRow("note") << "48,12" << note << QStringList{} << QString();
    QTest::newRow("one trailing comma") << "48,12," << note << QStringList{} << QString();
    QTest::newRow("rest by empty pitch") << ",12" << note << QStringList{} << QString();
    // A trailing comma does not open another piece, so "48," has a pitch but no length and makes
    // no entry. "48,12," for the same reason is an ordinary note.
    QTest::newRow("one piece") << "48," << skipped << QStringList{} << QString();
    QTest::newRow("empty middle piece") << "48,,12" << looks << QStringList{"looks-like-note [48,,12]"}
        << "48,12";
    QTest::newRow("two trailing commas") << "48,12,," << looks << QStringList{"looks-like-note [48,12,,]"}
        << "48,12";
    QTest::newRow("empty line") << "" << skipped << QStringList{} << QString();
    QTest::newRow("lone comma") << "," << skipped << QStringList{} << QString();
    // Here the second comma closes an empty length, so the parser does make an entry, unlike for a
    // lone comma. The empty length has no character of its own to underline, so the warning covers
    // the commas around it.
    QTest::newRow("two commas") << ",," << differs << QStringList{"length-unreadable/empty [,,]"} << QString();
    QTest::newRow("blanks around both") << " 48 , 12 " << differs
        << QStringList{"pitch-unreadable/trailing-blank [ 48 ]", "length-unreadable/trailing-blank [ 12 ]"}
        << "48,12";
    // A space in front of a number is accepted, one behind it is not: " 12" reads as 12, but "12 "
    // is unreadable. The rows around this one hold both sides of that difference.
    QTest::newRow("leading blank") << "48, 12" << note << QStringList{} << QString();
    QTest::newRow("blank after pitch") << "48 ,12" << differs << QStringList{"pitch-unreadable/trailing-blank [48 ]"}
        << "48,12";
    QTest::newRow("blank after length") << "60,12 " << differs << QStringList{"length-unreadable/trailing-blank [12 ]"}
        << "60,12";
    // Quotes make the piece something other than a number, and no fix is offered, in contrast to
    // blanks and full-width digits.
    QTest::newRow("quoted pitch") << "\"48\",12" << differs << QStringList{"pitch-unreadable/not-a-number [\"48\"]"}
        << QString();
    QTest::newRow("full-width comma") << QStringLiteral("48，12") << looks << QStringList{"looks-like-note [48，12]"}
        << "48,12";
    QTest::newRow("full-width digits") << QStringLiteral("４８,12") << differs
        << QStringList{"pitch-unreadable/full-width [４８]"} << "48,12";
    // $, x and 0x all introduce hexadecimal: 3C is 60 and 0C is 12, both in range, so the line is
    // a plain note.
    QTest::newRow("dollar hex") << "$3C,$0C" << note << QStringList{} << QString();
    QTest::newRow("x and 0x hex") << "x3C,0x0C" << note << QStringList{} << QString();
    // The parser keeps the lower 8 bits: 300 - 256 = 44. The result is a pitch that sounds, though
    // not the one written, hence wrapped and not silent.
    QTest::newRow("pitch cut to 8 bits") << "300,12" << differs << QStringList{"pitch-wrapped [300]"} << QString();
    // The lower 8 bits of -1 are 255, which lies above 127, so the warning is that the pitch is
    // silent and not merely that it was cut.
    QTest::newRow("minus one never sounds") << "-1,12" << differs << QStringList{"pitch-silent [-1]"} << QString();
    // This is 2 to the power of 31, one more than a signed 32-bit integer holds. Such a pitch
    // counts as unreadable, whereas 300 is read and then cut.
    QTest::newRow("above int range") << "2147483648,12" << differs
        << QStringList{"pitch-unreadable/out-of-range [2147483648]"} << QString();
    QTest::newRow("zero length") << "60,0" << differs << QStringList{"length-zero [0]"} << QString();

    // Each cause on its own.
    QTest::newRow("rest") << "0,12" << note << QStringList{} << QString();
    QTest::newRow("highest pitch") << "127,255" << note << QStringList{} << QString();
    QTest::newRow("lowest length") << "60,1" << note << QStringList{} << QString();
    QTest::newRow("pitch 128") << "128,12" << differs << QStringList{"pitch-silent [128]"} << QString();
    // 256 leaves 0 in the lower 8 bits, which is a rest. It is reported as wrapped, because 0 is
    // within 0 to 127.
    QTest::newRow("pitch 256 is a rest") << "256,12" << differs << QStringList{"pitch-wrapped [256]"} << QString();
    // 456 - 256 = 200, still above 127. Where a pitch is both cut and silent, one warning appears,
    // and it is the silent one.
    QTest::newRow("pitch cut into 128-255") << "456,12" << differs << QStringList{"pitch-silent [456]"} << QString();
    // The value is 2 to the power of 32: the hexadecimal form obeys the same 32-bit limit as the
    // decimal one.
    QTest::newRow("hex nine digits") << "$100000000,12" << differs
        << QStringList{"pitch-unreadable/out-of-range [$100000000]"} << QString();
    QTest::newRow("tab before pitch") << "\t48,12" << differs << QStringList{"pitch-unreadable/blank [\t48]"}
        << "48,12";
    // A blank inside the number gets no fix, while blanks around it are simply taken off, as the
    // row with the tab shows.
    QTest::newRow("blank after sign") << "- 5,12" << differs << QStringList{"pitch-unreadable/blank [- 5]"}
        << QString();
    // The line already has its comma, so the point is not taken for a separator; it just spoils
    // the pitch. Without a comma, as in "60.12" further down, the same character is read as a slip
    // for one.
    QTest::newRow("decimal point") << "48.5,12" << differs << QStringList{"pitch-unreadable/not-a-number [48.5]"}
        << QString();
    QTest::newRow("full-width length") << QStringLiteral("48,１２") << differs
        << QStringList{"length-unreadable/full-width [１２]"} << "48,12";
    QTest::newRow("empty length") << "48,," << differs << QStringList{"length-unreadable/empty [,,]"} << QString();
    // 256 is cut to 0 and so reported as a zero length, just as a written 0 is. The next row, 300,
    // is cut to 44 and stays a length that sounds, so it is reported as wrapped.
    QTest::newRow("length 256") << "60,256" << differs << QStringList{"length-zero [256]"} << QString();
    QTest::newRow("length 300") << "60,300" << differs << QStringList{"length-wrapped [300]"} << QString();
    // -1 becomes 255, the longest length there is, so the note sounds and the warning is about
    // wrapping.
    QTest::newRow("negative length") << "60,-1" << differs << QStringList{"length-wrapped [-1]"} << QString();
    QTest::newRow("both wrong") << "300,0" << differs << QStringList{"pitch-wrapped [300]", "length-zero [0]"}
        << QString();

    // Skipped lines that look like notes, and those that do not.
    QTest::newRow("ideographic comma") << QStringLiteral("48、12") << looks << QStringList{"looks-like-note [48、12]"}
        << "48,12";
    QTest::newRow("semicolon") << "48;12" << looks << QStringList{"looks-like-note [48;12]"} << "48,12";
    QTest::newRow("full-width semicolon") << QStringLiteral("48；12") << looks
        << QStringList{"looks-like-note [48；12]"} << "48,12";
    QTest::newRow("all full-width") << QStringLiteral("４８，１２") << looks << QStringList{"looks-like-note [４８，１２]"}
        << "48,12";
    // The run of an ideographic space, two commas and a blank counts as one separator, and the fix
    // puts a single comma in its place.
    QTest::newRow("blanks and commas") << QStringLiteral("48\u3000,, 12") << looks
        << QStringList{"looks-like-note [48\u3000,, 12]"} << "48,12";
    QTest::newRow("title") << QStringLiteral("サビ") << skipped << QStringList{} << QString();
    QTest::newRow("comment with a comma") << QStringLiteral("ここから、ゆっくり") << skipped << QStringList{} << QString();
    // The warning underlines the third piece alone and not the whole line, and no fix is offered
    // for such a line, whatever the third piece holds.
    QTest::newRow("three numbers") << "48,12,6" << looks << QStringList{"third-piece [6]"} << QString();
    QTest::newRow("space between numbers") << "48 12" << looks << QStringList{"looks-like-note [48 12]"} << "48,12";
    // With nothing behind the separator there is no second number, so the line is an ordinary
    // comment and draws no warning.
    QTest::newRow("half a note") << QStringLiteral("48，") << skipped << QStringList{} << QString();

    // A separator that may have been meant as the comma.
    QTest::newRow("full stop") << "60.12" << looks << QStringList{"looks-like-note [60.12]"} << "60,12";
    QTest::newRow("full-width full stop") << QStringLiteral("６０．１２") << looks
        << QStringList{"looks-like-note [６０．１２]"} << "60,12";
    QTest::newRow("colon") << "60:12" << looks << QStringList{"looks-like-note [60:12]"} << "60,12";
    QTest::newRow("full-width colon") << QStringLiteral("60：12") << looks << QStringList{"looks-like-note [60：12]"}
        << "60,12";
    QTest::newRow("slash") << "60/12" << looks << QStringList{"looks-like-note [60/12]"} << "60,12";
    QTest::newRow("full-width slash") << QStringLiteral("60／12") << looks << QStringList{"looks-like-note [60／12]"}
        << "60,12";
    QTest::newRow("underscore") << "60_12" << looks << QStringList{"looks-like-note [60_12]"} << "60,12";
    // A hyphen between two numbers is a separator, while one in front of a number is its sign. The
    // row with "-1 $0C" holds the other case: the sign survives and the blank becomes the comma.
    QTest::newRow("hyphen") << "60-12" << looks << QStringList{"looks-like-note [60-12]"} << "60,12";
    QTest::newRow("a run of them") << "60 . 12" << looks << QStringList{"looks-like-note [60 . 12]"} << "60,12";
    QTest::newRow("tab") << "60\t12" << looks << QStringList{"looks-like-note [60\t12]"} << "60,12";
    QTest::newRow("signed pitch and hex") << "-1 $0C" << looks << QStringList{"looks-like-note [-1 $0C]"}
        << "-1,$0C";
    // A fix mends the way the line is written, not its values: 300 stays 300 and will still be cut
    // to 44 once the line is a note.
    QTest::newRow("fixed, but still cut") << "300.12" << looks << QStringList{"looks-like-note [300.12]"}
        << "300,12";
    QTest::newRow("third piece 0") << "60,12,0" << looks << QStringList{"third-piece [0]"} << QString();
    QTest::newRow("third piece, a word") << QStringLiteral("60,12,サビ") << looks
        << QStringList{"third-piece [サビ]"} << QString();
    // Two separators with a number between them do not look like a note, so dates and version-like
    // text stay comments. "60 . 12" above passes because its blanks and full stop form one
    // unbroken run.
    QTest::newRow("a date") << "2026.12.16" << skipped << QStringList{} << QString();
    QTest::newRow("two separators apart") << "60.12.5" << skipped << QStringList{} << QString();
    QTest::newRow("a number in a title") << QStringLiteral("第2楽章") << skipped << QStringList{} << QString();
    QTest::newRow("MML") << "t120 o4 l8 cdefedc4" << skipped << QStringList{} << QString();
    QTest::newRow("solfege without octaves") << QStringLiteral("ドレミファミレド") << skipped << QStringList{}
        << QString();
    QTest::newRow("decimal pitch stays a rest") << "1.5,," << differs
        << QStringList{"pitch-unreadable/not-a-number [1.5]", "length-unreadable/empty [,,]"} << QString();
    QTest::newRow("blank inside a number") << "4 8,12" << differs << QStringList{"pitch-unreadable/blank [4 8]"}
        << QString();
    // Taking the blanks off leaves an empty pitch, which is a rest without a warning. The fix
    // therefore keeps the rest and drops just the cause of the warning.
    QTest::newRow("blanks only as the pitch") << "  ,12" << differs
        << QStringList{"pitch-unreadable/trailing-blank [  ]"} << ",12";
    // The length 0 is readable, so it does not stand in the way of mending the pitch, and its own
    // warning remains after the fix.
    QTest::newRow("fixed pitch, length still 0") << QStringLiteral("４８,0") << differs
        << QStringList{"pitch-unreadable/full-width [４８]", "length-zero [0]"} << "48,0";
    // The pitch could be mended by itself, but x has no certain reading. A fix covers the whole
    // line or is not offered, so the pitch warning is not fixable here either.
    QTest::newRow("unfixable length keeps the line") << QStringLiteral("４８,x") << differs
        << QStringList{"pitch-unreadable/full-width [４８]", "length-unreadable/not-a-number [x]"} << QString();

    // A note name where the pitch belongs: a rest, or a skipped line.
    QTest::newRow("C4") << "C4,12" << differs << QStringList{"note-name [C4]"} << "60,12";
    // The pitch is 12 times the octave plus one, plus the semitones above C: for c#4 that is 12 *
    // 5 + 1 = 61. Small letters count as well as capitals.
    QTest::newRow("c#4") << "c#4,6" << differs << QStringList{"note-name [c#4]"} << "61,6";
    // B lies 11 semitones above C and the flat takes one off: 12 * 4 + 10 = 58.
    QTest::newRow("Bb3") << "Bb3,12" << differs << QStringList{"note-name [Bb3]"} << "58,12";
    QTest::newRow("ド4") << QStringLiteral("ド4,12") << differs << QStringList{"note-name [ド4]"} << "60,12";
    QTest::newRow("half-width ド4") << QStringLiteral("ﾄﾞ4,12") << differs << QStringList{"note-name [ﾄﾞ4]"}
        << "60,12";
    QTest::newRow("レ#5") << QStringLiteral("レ#5,3") << differs << QStringList{"note-name [レ#5]"} << "75,3";
    // The underlined piece is the name without the blanks around it, although an unreadable number
    // is underlined with its blanks. ファ is 5 semitones above ド, so the pitch is 65.
    QTest::newRow("name with blanks") << QStringLiteral("\u3000ファ4 ,12") << differs
        << QStringList{"note-name [ファ4]"} << "65,12";
    QTest::newRow("name, length 0") << "G4,0" << differs << QStringList{"note-name [G4]", "length-zero [0]"}
        << "67,0";
    QTest::newRow("name, no length") << "C4,x" << differs
        << QStringList{"note-name [C4]", "length-unreadable/not-a-number [x]"} << QString();
    // The full-width comma keeps the parser from making an entry, so the class is that of a
    // skipped line. The warning nevertheless speaks of the name, and the fix mends the name and
    // the comma together.
    QTest::newRow("name, skipped") << QStringLiteral("ド4，12") << looks << QStringList{"note-name [ド4]"} << "60,12";
    QTest::newRow("name and a blank") << QStringLiteral("ミ4 6") << looks << QStringList{"note-name [ミ4]"} << "64,6";
    // Pitch 0 is a rest: no line makes C-1 sound.
    QTest::newRow("name of pitch 0") << "C-1,12" << differs << QStringList{"note-name [C-1]"} << QString();
    // The name is recognised, but it stands for pitch 0, so offering "0,12" would turn it into a
    // rest. The warning stays without a fix, whether the line is skipped or not.
    QTest::newRow("name of pitch 0, skipped") << QStringLiteral("C-1，１２") << looks
        << QStringList{"note-name [C-1]"} << QString();
    QTest::newRow("name and a third piece") << "C4,12,0" << looks << QStringList{"third-piece [0]"} << QString();
    // G#9 would be 12 * 10 + 8 = 128, one above the highest pitch. It is then not treated as a
    // note name at all, but as text that is no number.
    QTest::newRow("name beyond 127") << "G#9,12" << differs << QStringList{"pitch-unreadable/not-a-number [G#9]"}
        << QString();
    QTest::newRow("two-digit octave") << "C10,12" << differs
        << QStringList{"pitch-unreadable/not-a-number [C10]"} << QString();
    QTest::newRow("name in a word") << "Cm7,12" << differs << QStringList{"pitch-unreadable/not-a-number [Cm7]"}
        << QString();

    // A line separator is warned about whatever the line's class.
    QTest::newRow("separator in a note") << QStringLiteral("48,12\u2028") << differs
        << QStringList{"length-unreadable/not-a-number [12\u2028]", "line-separator [48,12\u2028]"} << QString();
    // The separator belongs to the piece it stands in and makes that piece unreadable. A second
    // warning, for the separator itself, underlines the whole line and comes last.
    QTest::newRow("separator between notes") << QStringLiteral("48\u2028,12") << differs
        << QStringList{"pitch-unreadable/not-a-number [48\u2028]", "line-separator [48\u2028,12]"} << QString();
    QTest::newRow("separator in a title") << QStringLiteral("サビ\u2028") << skipped
        << QStringList{"line-separator [サビ\u2028]"} << QString();
    // U+2029 draws no warning, so a check that lumps it together with U+2028 would break this row.
    QTest::newRow("paragraph separator is plain text")
        << QStringLiteral("サビ\u2029") << skipped << QStringList{} << QString();

    // Setting lines: skipped by the parser, read as settings.
    const auto setting = LineClass::Setting;
    QTest::newRow("テンポ") << QStringLiteral("テンポ 96") << setting << QStringList{} << QString();
    QTest::newRow("tempo") << "tempo 96" << setting << QStringList{} << QString();
    QTest::newRow("Tempo capitalised") << "Tempo 96" << setting << QStringList{} << QString();
    // Text after the program number is allowed as a name for it. A tempo has no such name: "tempo
    // 96 fast" below is unreadable.
    QTest::newRow("音色 with a name") << QStringLiteral("音色 73 フルート") << setting << QStringList{} << QString();
    QTest::newRow("instrument") << "instrument 0" << setting << QStringList{} << QString();
    QTest::newRow("拍子 with a pickup") << QStringLiteral("拍子 3/4 弱起 12") << setting << QStringList{}
        << QString();
    QTest::newRow("time with a pickup") << "time 6/8 pickup 6" << setting << QStringList{} << QString();
    QTest::newRow("tab and ideographic space") << QStringLiteral("テンポ\t\u3000120") << setting << QStringList{}
        << QString();
    QTest::newRow("lowest tempo") << "tempo 60" << setting << QStringList{} << QString();
    QTest::newRow("highest tempo") << "tempo 300" << setting << QStringList{} << QString();
    // 59 and 301 lie just outside the range, 60 and 300 are its ends and pass; the four rows
    // together pin both limits.
    QTest::newRow("tempo below") << "tempo 59" << setting << QStringList{"setting-out-of-range [59]"} << QString();
    QTest::newRow("tempo above") << QStringLiteral("テンポ 301") << setting
        << QStringList{"setting-out-of-range [301]"} << QString();
    QTest::newRow("instrument 127") << QStringLiteral("音色 127") << setting << QStringList{} << QString();
    QTest::newRow("instrument 128") << QStringLiteral("音色 128") << setting
        << QStringList{"setting-out-of-range [128]"} << QString();
    // A value too large for 32 bits is still reported as out of range, unlike a pitch of that
    // size, which is unreadable.
    QTest::newRow("huge tempo") << "tempo 99999999999" << setting
        << QStringList{"setting-out-of-range [99999999999]"} << QString();
    // A pickup must be shorter than the bar. Three quarters of 12 units each make 36, so 36 is one
    // too many; the pickups of 12 in 3/4 and 6 in 6/8 above fit.
    QTest::newRow("pickup a whole bar") << "time 3/4 pickup 36" << setting
        << QStringList{"setting-out-of-range [3/4 pickup 36]"} << QString();
    QTest::newRow("beat unit 3") << QStringLiteral("拍子 3/3") << setting
        << QStringList{"setting-out-of-range [3/3]"} << QString();
    QTest::newRow("decimal tempo") << "tempo 96.5" << setting << QStringList{"setting-unreadable [96.5]"}
        << QString();
    QTest::newRow("tempo with a word after") << "tempo 96 fast" << setting
        << QStringList{"setting-unreadable [96]"} << QString();
    QTest::newRow("拍子 without a slash") << QStringLiteral("拍子 3") << setting
        << QStringList{"setting-unreadable [3]"} << QString();
    QTest::newRow("misspelt tempo") << "tmepo 96" << setting << QStringList{"setting-misspelt [tmepo 96]"}
        << "tempo 96";
    QTest::newRow("misspelt instrument") << "instrumnet 73" << setting
        << QStringList{"setting-misspelt [instrumnet 73]"} << "instrument 73";
    QTest::newRow("hiragana てんぽ") << QStringLiteral("てんぽ 96") << setting
        << QStringList{QStringLiteral("setting-misspelt [てんぽ 96]")} << QStringLiteral("テンポ 96");
    QTest::newRow("full-width digits") << QStringLiteral("拍子 ３／４") << setting
        << QStringList{QStringLiteral("setting-misspelt [拍子 ３／４]")} << QStringLiteral("拍子 3/4");
    // The word and its value need a blank between them, and the fix puts it in. Full-width digits
    // in a setting likewise count as misspelling, not as an unreadable value.
    QTest::newRow("no blank after the word") << QStringLiteral("テンポ96") << setting
        << QStringList{QStringLiteral("setting-misspelt [テンポ96]")} << QStringLiteral("テンポ 96");
    // With both a slip in the word and a bad value, the value is what gets reported. The fix still
    // corrects the word and leaves 400 as it is, so the fixed line keeps its warning.
    QTest::newRow("slip and out of range") << "tempi 400" << setting
        << QStringList{"setting-out-of-range [400]"} << "tempo 400";
    QTest::newRow("transposition") << QStringLiteral("移調 +14 テナーサックス") << setting << QStringList{}
        << QString();
    QTest::newRow("transposition by name") << "transpose alto sax" << setting << QStringList{} << QString();
    QTest::newRow("transposition out of range") << "transpose +25" << setting
        << QStringList{"setting-out-of-range [+25]"} << QString();
    // The fix writes the number of semitones in front of the corrected name, so the mended line
    // says both. A correct name by itself, as in "transpose alto sax", needs no number.
    QTest::newRow("misspelt transposition name") << QStringLiteral("移調 アルトサクス") << setting
        << QStringList{QStringLiteral("setting-misspelt [移調 アルトサクス]")} << QStringLiteral("移調 +9 アルトサックス");
    // Lookalikes stay comments.
    QTest::newRow("テンポ、速め") << QStringLiteral("テンポ、速め") << skipped << QStringList{} << QString();
    // A word in place of the value makes the line a comment. For a setting warning, the line has
    // to carry something closer to a value, as "tempo 96.5" does.
    QTest::newRow("テンポ and a word") << QStringLiteral("テンポ 速め") << skipped << QStringList{} << QString();
    QTest::newRow("a bare word") << "tempo" << skipped << QStringList{} << QString();
    QTest::newRow("time as a duration") << "time 2 min" << skipped << QStringList{} << QString();
    // One character differs, as in a slip, but 音程 is a word of its own, the one for pitch.
    // Matching that is too generous would turn this line into a setting.
    QTest::newRow("音程 is no slip of 音色") << QStringLiteral("音程 60") << skipped << QStringList{} << QString();
    QTest::newRow("a word sharing the start") << "timeline 3/4" << skipped << QStringList{} << QString();
    // The comma makes the parser produce an entry, and that comes before any reading as a setting:
    // "tempo 96" becomes a pitch with a blank inside, which is a rest.
    QTest::newRow("a comma makes a note") << "tempo 96,12" << differs
        << QStringList{"pitch-unreadable/blank [tempo 96]"} << QString();
}

void TestLineReading::classes()
{
    QFETCH(QString, line);
    QFETCH(LineClass, lineClass);
    QFETCH(QStringList, keys);
    QFETCH(QString, fix);

    const LineReading reading = readLine(line);
    // The comparisons go from the class through the warnings to the fix; QCOMPARE leaves the
    // function at the first mismatch, so a failure names the earliest stage that went wrong.
    QCOMPARE(reading.lineClass, lineClass);
    QCOMPARE(keysOf(reading, line), keys);
    QCOMPARE(reading.fix, fix);
    // hasFix must agree with the text of the fix, which lets an empty string in the table stand
    // for no fix.
    QCOMPARE(reading.hasFix(), !fix.isEmpty());
    // A fix is offered exactly by the warnings it mends.
    for (int i = 0; i < reading.warningCount; ++i) {
        const LineWarning &w = reading.warnings[std::size_t(i)];
        // Values that were cut, silent or zero, a third piece and a line separator are not mended
        // by a fix. For "４８,0" the pitch warning must be fixable and the length warning must not,
        // although both belong to a line that has a fix.
        const bool mendable = w.kind == LineWarningKind::PitchUnreadable || w.kind == LineWarningKind::LengthUnreadable
            || w.kind == LineWarningKind::NoteName || w.kind == LineWarningKind::LooksLikeNote
            || w.kind == LineWarningKind::SettingMisspelt || w.kind == LineWarningKind::SettingOutOfRange
            || w.kind == LineWarningKind::SettingUnreadable;
        QCOMPARE(w.fixable, reading.hasFix() && mendable);
    }

    // The reading agrees with the parser on the entry.
    TaOnp score;
    // The score starts empty and receives one line, so its size is 1 if the parser made an entry
    // and 0 if it skipped the line.
    parseScore({line}, score);
    QCOMPARE(reading.makesEntry(), score.size() == 1);
    // front may not be called on an empty score, so the values are compared after both sides agree
    // that there is an entry.
    if (reading.makesEntry()) {
        QCOMPARE(reading.entry.g, score.front().g);
        QCOMPARE(reading.entry.n, score.front().n);
    }
}

// The expected sentences are Japanese because no translation is applied in this test. Plain
// literals are stored as QString from UTF-8, which is why they can stand beside QStringLiteral in
// the same column.
void TestLineReading::messages_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("trailing blank on pitch") << "48 ,12" << "音程「48 」は末尾に空白があるため、休符になります";
    QTest::newRow("full-width pitch") << QStringLiteral("４８,12") << "音程「４８」は全角文字を含むため、休符になります";
    QTest::newRow("pitch wrapped") << "300,12" << "音程 300 は範囲外で、下位8ビットの 44 として鳴ります";
    // Three sentences cover a pitch that was cut: 300 plays as 44, 256 becomes the rest 0, and -1
    // becomes 255 and stays silent. 200 needs no cutting, so its sentence does not mention the
    // lower 8 bits.
    QTest::newRow("pitch wrapped to a rest") << "256,12" << "音程 256 は範囲外で、下位8ビットの 0 になるため休符になります";
    QTest::newRow("pitch silent") << "200,12" << "音程 200 は 0〜127 の範囲外のため、鳴りません";
    QTest::newRow("pitch cut and silent") << "-1,12" << "音程 -1 は下位8ビットの 255 になり、0〜127 の範囲外のため鳴りません";
    QTest::newRow("trailing blank on length") << "60,12 " << "長さ「12 」は末尾に空白があるため 0 になり、音が鳴りません";
    QTest::newRow("empty length") << ",," << "長さが空のため 0 になり、音が鳴りません";
    QTest::newRow("length zero") << "60,0" << "長さ 0 のため、音が鳴りません";
    // 512 is twice 256, so its lower 8 bits are 0. The sentence names the value as written and
    // what became of it, unlike the one for a written 0.
    QTest::newRow("length cut to zero") << "60,512" << "長さ 512 は下位8ビットの 0 になるため、音が鳴りません";
    QTest::newRow("length wrapped") << "60,300" << "長さ 300 は 1〜255 の範囲外で、下位8ビットの 44 になります";
    QTest::newRow("length too large") << "60,99999999999" << "長さ「99999999999」は32ビットに収まらないため 0 になり、音が鳴りません";
    QTest::newRow("full-width comma") << QStringLiteral("48，12") << "音符に見えますが、全角のカンマ「，」があるため読み飛ばされます";
    // The slips are listed by kind in the order in which they occur in the line: the digits, the
    // comma, then the blank.
    QTest::newRow("several slips") << QStringLiteral("４８、 12") << "音符に見えますが、全角数字、読点「、」、空白があるため読み飛ばされます";
    QTest::newRow("doubled comma") << "48,,12" << "音符に見えますが、連続したカンマがあるため読み飛ばされます";
    QTest::newRow("full stop") << "60.12" << "音符に見えますが、ピリオド「.」があるため読み飛ばされます";
    QTest::newRow("blank") << "60 12" << "音符に見えますが、空白があるため読み飛ばされます";
    // The first hyphen is the sign of the pitch and is not named as a slip; the full-width one
    // between the numbers is.
    QTest::newRow("signed, hyphen") << QStringLiteral("-60－12")
        << "音符に見えますが、全角のハイフン「－」があるため読み飛ばされます";
    QTest::newRow("third piece") << "60,12,0" << "音符に見えますが、3つ目の項目「0」があるため読み飛ばされます";
    QTest::newRow("note name, a rest") << "C4,12"
        << "音名「C4」は音程として読めないため休符になります。60,12 と書くと C4 (60) が鳴ります";
    QTest::newRow("note name, skipped") << QStringLiteral("ド4，12")
        << "音名「ド4」で始まる行は読み飛ばされ、何も鳴りません。60,12 と書くと ド4 (60) が鳴ります";
    // Because x cannot be mended there is no line to suggest, so the sentence gives the number for
    // the name instead. The second warning follows on a line of its own.
    QTest::newRow("note name without a fix") << "C4,x"
        << "音名「C4」は音程として読めないため休符になります。C4 は 60 と書きます\n"
           "長さ「x」は数値として読めないため 0 になり、音が鳴りません";
    QTest::newRow("note name of pitch 0") << "C-1,12"
        << "音名「C-1」は音程として読めないため休符になります。C-1 は音程 0 で、0 は休符のため鳴らす書き方はありません";
    QTest::newRow("note name of pitch 0, skipped") << "C-1 12"
        << "音名「C-1」で始まる行は読み飛ばされ、何も鳴りません。C-1 は音程 0 で、0 は休符のため鳴らす書き方はありません";
    QTest::newRow("separator") << QStringLiteral("サビ\u2028") << "行区切り文字 (U+2028) を含み、2行に見えますが1行として読まれます";
    QTest::newRow("two warnings, one line each") << "300,0"
        << "音程 300 は範囲外で、下位8ビットの 44 として鳴ります\n長さ 0 のため、音が鳴りません";
    QTest::newRow("setting out of range") << QStringLiteral("テンポ 400")
        << "設定の値「400」は範囲外のため使われません (テンポは 60〜300)";
    QTest::newRow("setting unreadable") << QStringLiteral("音色 7a")
        << "設定の値「7a」が読めないため使われません。音色 73 のように書きます";
    QTest::newRow("setting misspelt") << QStringLiteral("ひょうし 3/4") << "設定の書き方が違うため使われません。拍子 3/4 と書きます";
    // A line without warnings gives an empty string, so a caller can test for that.
    QTest::newRow("nothing to say") << "48,12" << "";
}

void TestLineReading::messages()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    // warningMessages takes the bare line and does the reading itself; no LineReading has to be
    // passed in.
    QCOMPARE(warningMessages(line), message);
}

// A selection of the Japanese rows, chosen where the English has to reorder its parts, quote
// differently or join a list. Each line must give the same warnings as before, in the same order,
// merely worded anew.
void TestLineReading::messagesInEnglish_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("trailing blank on pitch") << "48 ,12" << "The pitch “48 ” ends with a blank, so this is a rest";
    QTest::newRow("pitch wrapped") << "300,12" << "The pitch 300 is out of range and plays as its lower 8 bits, 44";
    QTest::newRow("pitch cut and silent") << "-1,12"
        << "The pitch -1 becomes its lower 8 bits, 255, which is outside 0 to 127, so it never sounds";
    QTest::newRow("empty length") << ",," << "The length is empty, so it is 0 and nothing sounds";
    QTest::newRow("length too large") << "60,99999999999"
        << "The length “99999999999” does not fit in 32 bits, so it is 0 and nothing sounds";
    // The slips are named one by one and listed the English way.
    QTest::newRow("several slips") << QStringLiteral("４８、 12")
        << "Looks like a note but is skipped because of full-width digits, an ideographic comma “、”, blanks";
    QTest::newRow("third piece") << "60,12,0" << "Looks like a note but is skipped because of a third piece “0”";
    // The note name, the fix and the pitch stand in another order.
    QTest::newRow("note name, a rest") << "C4,12"
        << "The note name “C4” is not read as a pitch, so this is a rest. Write 60,12 to play C4 (60)";
    QTest::newRow("note name without a fix") << "C4,x"
        << "The note name “C4” is not read as a pitch, so this is a rest. Write C4 as 60\n"
           "The length “x” is not a number, so it is 0 and nothing sounds";
    QTest::newRow("note name, skipped") << QStringLiteral("ド4，12")
        << "A line starting with the note name “ド4” is skipped: nothing plays. Write 60,12 to play ド4 (60)";
    QTest::newRow("note name of pitch 0") << "C-1,12"
        << "The note name “C-1” is not read as a pitch, so this is a rest. C-1 is pitch 0, a rest: "
           "no way of writing it sounds";
    QTest::newRow("note name of pitch 0, skipped") << "C-1 12"
        << "A line starting with the note name “C-1” is skipped: nothing plays. C-1 is pitch 0, a rest: "
           "no way of writing it sounds";
    QTest::newRow("separator") << QStringLiteral("サビ\u2028")
        << "Holds a line separator (U+2028): looks like two lines but is read as one";
    // The allowed range is part of the sentence. 40 units exceed the 36 of a 3/4 bar, while the
    // signature itself is valid, and the whole value is quoted.
    QTest::newRow("setting out of range") << "time 3/4 pickup 40"
        << "The setting’s value “3/4 pickup 40” is out of range: not used (a time signature takes 1 to 32 over 1, "
           "2, 4, 8 or 16, and a pickup shorter than a bar)";
    QTest::newRow("a word for the value: a comment") << "tempo fast96"
        << "";
}

// Under the English translation every sentence is English; taken away, the
// Japanese comes back as it was.
void TestLineReading::messagesInEnglish()
{
    QFETCH(QString, line);
    QFETCH(QString, message);

    // The Japanese text has to be taken before the translation is applied, since warningMessages
    // answers in whatever language is installed at the time of the call.
    const QString japanese = warningMessages(line);
    Translations translations(Translations::QtTexts::Leave);
    translations.apply(Language::English);
    QCOMPARE(warningMessages(line), message);
    QCOMPARE(noNotesMessage(), QStringLiteral("No notes: nothing will play"));
    // Going back to Japanese is part of the check and also leaves the texts as the other tests
    // expect them.
    translations.apply(Language::Japanese);
    QCOMPARE(warningMessages(line), japanese);
}

// The rows give numbers and not a fixed text, so they hold even if a fix is spelt differently, as
// long as it plays the same.
void TestLineReading::fixesPlayWhatWasMeant_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("length");

    QTest::newRow("full-width") << QStringLiteral("６４，１２") << 64 << 12;
    QTest::newRow("full stop") << "60.12" << 60 << 12;
    QTest::newRow("ド4") << QStringLiteral("ド4,12") << 60 << 12;
    QTest::newRow("blank turning the pitch into a rest") << "48 ,12" << 48 << 12;
    QTest::newRow("trailing blank") << "60,12 " << 60 << 12;
    // Once the ideographic space is gone the pitch is empty, which the parser reads as 0, a rest.
    QTest::newRow("a rest stays a rest") << QStringLiteral("\u3000,１２") << 0 << 12;
    // The fix changes the separator and keeps the notation: $3C is 60 and $0C is 12.
    QTest::newRow("hex kept") << QStringLiteral("$3C．$0C") << 60 << 12;
    // The slash becomes a comma, and the parser then cuts 300 to 44. The expected pitch is what
    // plays, not what is written.
    QTest::newRow("still cut to 8 bits") << "300/12" << 44 << 12;
    // ﾌｧ# is 6 semitones above C and the octave is 3, so the pitch is 12 * 4 + 6 = 54.
    QTest::newRow("half-width name, full-width comma") << QStringLiteral("ﾌｧ#3，６") << 54 << 6;
}

// Through the parser: the fixed line plays what the line seemed to say.
void TestLineReading::fixesPlayWhatWasMeant()
{
    QFETCH(QString, line);
    QFETCH(int, pitch);
    QFETCH(int, length);

    const LineReading reading = readLine(line);
    // QVERIFY returns on failure, so the parser is not handed an empty fix, which would fail later
    // with a less telling message.
    QVERIFY(reading.hasFix());
    TaOnp score;
    parseScore({reading.fix}, score);
    // Must come before the two comparisons below, which read the first entry and need it to exist.
    QCOMPARE(score.size(), std::size_t(1));
    QCOMPARE(int(score.front().g), pitch);
    QCOMPARE(int(score.front().n), length);
}

void TestLineReading::fixScoreCounts()
{
    // fixScore rewrites this list in place. "60.12" and "48 ,12" get a fix; the title and "62,6"
    // need none, and the two lines without a certain fix must come back unchanged.
    QStringList lines{QStringLiteral("サビ"), "60.12", "60,12,0", "48 ,12", "300,0", "62,6"};
    const ScoreFixCount count = fixScore(lines);
    QCOMPARE(lines, (QStringList{QStringLiteral("サビ"), "60,12", "60,12,0", "48,12", "300,0", "62,6"}));
    QCOMPARE(count.fixedLines, 2);
    QCOMPARE(count.warningsLeft, 3); // the third piece, the pitch and the length of 300,0

    // Neither line has a warning of its own: one is a plain rest, the other a comment. The single
    // warning counted is for the score as a whole.
    QStringList silent{"0,12", "t120 o4 cde"};
    QCOMPARE(fixScore(silent).warningsLeft, 1); // nothing sounds
}

void TestLineReading::sampleScoreHasNoWarning()
{
    for (const QString &line : sampleScoreLines()) {
        const LineReading reading = readLine(line);
        QVERIFY2(!reading.warned(), qPrintable(line));
        // The sample may hold notes and comments but no setting line, which a check for warnings
        // alone would let through.
        QVERIFY(reading.lineClass == LineClass::Note || reading.lineClass == LineClass::Skipped);
    }
}

void TestLineReading::entryLinesFollowTheParser()
{
    const QStringList sample = sampleScoreLines();
    const std::vector<qsizetype> lines = entryLines(sample);
    QCOMPARE(lines.size(), std::size_t(122));
    // The positions are indexes into the list, counted from 0, so 3 is the fourth line.
    QCOMPARE(lines.front(), qsizetype(3)); // after the two headings and an empty line
    QCOMPARE(sample.at(lines.back()), QStringLiteral("10,3"));

    const QStringList mixed{"サビ", "48,12", "", "48，12", " 48 , 12 ", ",,", "48,", "60,3,"};
    // An entry need not be a clean note. " 48 , 12 " and ",," count because the parser makes
    // entries of them, while "48，12" and "48," do not.
    QCOMPARE(entryLines(mixed), (std::vector<qsizetype>{1, 4, 5, 7}));
}

QTEST_GUILESS_MAIN(TestLineReading)
#include "test_linereading.moc"
