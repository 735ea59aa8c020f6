/*
 * Finds the transposing instrument for a typed name or a General MIDI program, and words pitches
 * and intervals for display. A program is first turned into an English name, so both lookups end
 * in transposingInstrumentNamed(), which compares folded names with the table. The pointers
 * returned lead into kInstruments, which lasts as long as the program, so callers must not delete
 * them; null means no match.
 */
#include "core/score/transposition.h"

#include <QCoreApplication>

#include <array>
#include <cstdlib>

namespace {

// The intervals a transposing part is written at are the usual ones of
// orchestration and band books: a B♭ instrument a major second (or ninth)
// above what sounds, an E♭ one a major sixth (or thirteenth), one in F a
// fifth, and the octave instruments an octave either way.
const std::vector<TransposingInstrument> kInstruments{
    {2, "ソプラノサックス", "soprano sax", "ソプラノサクソフォン|soprano saxophone"},
    {9, "アルトサックス", "alto sax", "アルトサクソフォン|alto saxophone|e♭アルトサックス"},
    {14, "テナーサックス", "tenor sax", "テナーサクソフォン|tenor saxophone|b♭テナーサックス"},
    {21, "バリトンサックス", "baritone sax", "バリトンサクソフォン|baritone saxophone|bari sax|バリサク"},
    {2, "B♭クラリネット", "B♭ clarinet", "クラリネット|clarinet|clarinet in b♭"},
    {3, "Aクラリネット", "A clarinet", "clarinet in a"},
    {-3, "E♭クラリネット", "E♭ clarinet", "clarinet in e♭"},
    {14, "バスクラリネット", "bass clarinet", ""},
    {2, "B♭トランペット", "B♭ trumpet", "トランペット|trumpet|trumpet in b♭"},
    {2, "ミュートトランペット", "muted trumpet", ""},
    {2, "コルネット", "cornet", "b♭コルネット|cornet in b♭"},
    {2, "フリューゲルホルン", "flugelhorn", "flugel horn"},
    {7, "ホルン", "horn in F", "フレンチホルン|fホルン|french horn|f horn|horn"},
    {7, "イングリッシュホルン", "cor anglais", "コールアングレ|english horn"},
    {5, "アルトフルート", "alto flute", ""},
    {12, "ギター", "guitar", "アコースティックギター|エレキギター|acoustic guitar|electric guitar"},
    {12, "ベース", "bass guitar", "エレキベース|エレクトリックベース|electric bass|bass"},
    {12, "コントラバス", "double bass", "ウッドベース|contrabass|string bass|upright bass"},
    {12, "コントラファゴット", "contrabassoon", "contrafagotto"},
    {-12, "ピッコロ", "piccolo", ""},
    {-12, "ソプラノリコーダー", "soprano recorder", "descant recorder"},
    {-12, "シロフォン", "xylophone", "木琴"},
    {-12, "チェレスタ", "celesta", ""},
    {-24, "グロッケンシュピール", "glockenspiel", "鉄琴"},
};

// A range of programs, both ends included, counted from 0: 56 is the trumpet that General MIDI
// lists as 57. The name has to fold to the same text as one in kInstruments, or the lookup for
// these programs gives null.
struct ProgramInstrument {
    int from;
    int to;
    const char *instrument; // its English name in kInstruments
};

// The General MIDI programs whose players read transposed parts. The mallets
// and the recorder are left out: their players read as they please, and an
// offer would only be in the way.
constexpr std::array<ProgramInstrument, 14> kPrograms{{
    {24, 31, "guitar"},
    {32, 32, "double bass"}, // the acoustic bass
    {33, 37, "bass guitar"},
    {43, 43, "double bass"},
    {56, 56, "B♭ trumpet"},
    {59, 59, "muted trumpet"},
    {60, 60, "horn in F"},
    {64, 64, "soprano sax"},
    {65, 65, "alto sax"},
    {66, 66, "tenor sax"},
    {67, 67, "baritone sax"},
    {69, 69, "cor anglais"},
    {71, 71, "B♭ clarinet"},
    {72, 72, "piccolo"},
}};

// The index is the interval's size in semitones, so the order must not change: 7 is 完全5度, 14 is
// 長9度. The texts are only marked for translation here; intervalName() translates them when called,
// in the language then in use.
constexpr std::array<const char *, 25> kIntervals{{
    QT_TRANSLATE_NOOP("Transposition", "同度"),
    QT_TRANSLATE_NOOP("Transposition", "短2度"),
    QT_TRANSLATE_NOOP("Transposition", "長2度"),
    QT_TRANSLATE_NOOP("Transposition", "短3度"),
    QT_TRANSLATE_NOOP("Transposition", "長3度"),
    QT_TRANSLATE_NOOP("Transposition", "完全4度"),
    QT_TRANSLATE_NOOP("Transposition", "増4度"),
    QT_TRANSLATE_NOOP("Transposition", "完全5度"),
    QT_TRANSLATE_NOOP("Transposition", "短6度"),
    QT_TRANSLATE_NOOP("Transposition", "長6度"),
    QT_TRANSLATE_NOOP("Transposition", "短7度"),
    QT_TRANSLATE_NOOP("Transposition", "長7度"),
    QT_TRANSLATE_NOOP("Transposition", "1オクターブ"),
    QT_TRANSLATE_NOOP("Transposition", "短9度"),
    QT_TRANSLATE_NOOP("Transposition", "長9度"),
    QT_TRANSLATE_NOOP("Transposition", "短10度"),
    QT_TRANSLATE_NOOP("Transposition", "長10度"),
    QT_TRANSLATE_NOOP("Transposition", "完全11度"),
    QT_TRANSLATE_NOOP("Transposition", "増11度"),
    QT_TRANSLATE_NOOP("Transposition", "完全12度"),
    QT_TRANSLATE_NOOP("Transposition", "短13度"),
    QT_TRANSLATE_NOOP("Transposition", "長13度"),
    QT_TRANSLATE_NOOP("Transposition", "短14度"),
    QT_TRANSLATE_NOOP("Transposition", "長14度"),
    QT_TRANSLATE_NOOP("Transposition", "2オクターブ"),
}};

// Called after full-width forms have become ASCII, so the full-width hyphen and underscore are
// covered by the plain ones. The half-width dot lies outside that range and needs its own test,
// and isSpace() takes in the ideographic space.
bool isLeftOut(QChar c)
{
    return c.isSpace() || c == u'・' || c == u'･' || c == u'-' || c == u'_';
}

} // namespace

const std::vector<TransposingInstrument> &transposingInstruments()
{
    return kInstruments;
}

QString foldedInstrumentName(QStringView name)
{
    QString folded;
    folded.reserve(name.size());
    for (QChar c : name) {
        // The full-width forms run in the same order as ASCII "!" to "~", so one offset converts
        // them: "Ｂ" (U+FF22) becomes "B" (U+0042). This has to come before the tests below, which
        // look for the ASCII characters.
        if (c.unicode() >= u'\uFF01' && c.unicode() <= u'\uFF5E')
            c = QChar(char16_t(c.unicode() - u'\uFF01' + u'!'));
        if (isLeftOut(c))
            continue;
        // With ♭ written as "b", "B♭ Clarinet" and "Bb clarinet" both end up as "bbclarinet".
        folded += c == u'♭' ? QChar(u'b') : c.toLower();
    }
    return folded;
}

const TransposingInstrument *transposingInstrumentNamed(QStringView name)
{
    const QString folded = foldedInstrumentName(name);
    // A name made only of blanks, dots or dashes folds to nothing and stands for no instrument.
    if (folded.isEmpty())
        return nullptr;
    // The first match in table order wins, so a name given to two instruments would only ever
    // reach the upper one.
    for (const TransposingInstrument &instrument : kInstruments) {
        if (foldedInstrumentName(QString::fromUtf8(instrument.japanese)) == folded
            || foldedInstrumentName(QString::fromUtf8(instrument.english)) == folded)
            return &instrument;
        // An alias has to match as a whole: "horn" is found because it is listed, "sax" alone is
        // not. SkipEmptyParts leaves nothing to compare for an instrument without aliases.
        for (const QString &alias : QString::fromUtf8(instrument.aliases).split(u'|', Qt::SkipEmptyParts)) {
            if (foldedInstrumentName(alias) == folded)
                return &instrument;
        }
    }
    return nullptr;
}

const TransposingInstrument *transposingInstrumentOf(int program)
{
    for (const ProgramInstrument &range : kPrograms) {
        // The ranges do not overlap, so their order is free. A program between them, such as 38,
        // falls through to null.
        if (program >= range.from && program <= range.to)
            return transposingInstrumentNamed(QString::fromUtf8(range.instrument));
    }
    return nullptr;
}

QString signedSemitones(int semitones)
{
    // QString::number() writes the minus itself, and 0 stays without a sign.
    return semitones > 0 ? QStringLiteral("+%1").arg(semitones) : QString::number(semitones);
}

QString writtenName(int sounding, int semitones, NoteNaming naming, MiddleC middleC)
{
    const int written = writtenPitch(sounding, semitones);
    // Sounding 120 at +14 would be written as 134, which is no MIDI pitch, so the name stays
    // empty.
    if (written < 0 || written > 127)
        return {};
    return pitchName(written, naming, middleC);
}

QString intervalName(int semitones)
{
    // The direction is dropped: -12 and 12 both give 1オクターブ. Anything beyond 24 semitones has no
    // name here and gives an empty string.
    const auto size = std::size_t(std::abs(semitones));
    if (size >= kIntervals.size())
        return {};
    return QCoreApplication::translate("Transposition", kIntervals[size]);
}
