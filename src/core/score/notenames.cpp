/*
 * Translates between MIDI pitches and note names, and names lengths counted in ticks. Reading and
 * writing pitches share one octave offset, so both follow the same choice of middle C. Lengths are
 * looked up as single values first, then as a tie of two, and last given as a bare tick count.
 */
#include "core/score/notenames.h"

#include <QCoreApplication>

#include <array>

namespace {

// The names of lengths and of what never sounds, Japanese in the sources,
// English by translation; the pitch names are the user's own choice.
class NoteNameText
{
    // The context has to stay the same as in the QT_TRANSLATE_NOOP entries and in nameOf(), or
    // translations are not found.
    Q_DECLARE_TR_FUNCTIONS(NoteNames)
};

struct Spelling
{
    QStringView text;
    int step; // semitones above C
};

// The reader takes the first match; no spelling here is the start of another, so the order does
// not affect the result. Letters must be capitals, because the reader compares with an upper-cased
// first character.
constexpr std::array<Spelling, 28> kSpellings{{
    {u"C", 0}, {u"D", 2}, {u"E", 4}, {u"F", 5}, {u"G", 7}, {u"A", 9}, {u"B", 11},
    {u"ド", 0}, {u"レ", 2}, {u"ミ", 4}, {u"ファ", 5}, {u"ソ", 7}, {u"ラ", 9}, {u"シ", 11},
    {u"ど", 0}, {u"れ", 2}, {u"み", 4}, {u"ふぁ", 5}, {u"そ", 7}, {u"ら", 9}, {u"し", 11},
    {u"ﾄﾞ", 0}, {u"ﾚ", 2}, {u"ﾐ", 4}, {u"ﾌｧ", 5}, {u"ｿ", 7}, {u"ﾗ", 9}, {u"ｼ", 11},
}};

constexpr std::array<QStringView, 12> kSolfege{u"ド", u"ド#", u"レ", u"レ#", u"ミ", u"ファ",
                                                u"ファ#", u"ソ", u"ソ#", u"ラ", u"ラ#", u"シ"};
constexpr std::array<QStringView, 12> kLetters{u"C", u"C#", u"D", u"D#", u"E", u"F",
                                                u"F#", u"G", u"G#", u"A", u"A#", u"B"};

struct LengthNameEntry
{
    int ticks;
    const char *name;
};

// Largest first, as the tie of two is looked for.
constexpr std::array<LengthNameEntry, 13> kLengths{{
    {48, QT_TRANSLATE_NOOP("NoteNames", "全")},
    {36, QT_TRANSLATE_NOOP("NoteNames", "付点2分")},
    {24, QT_TRANSLATE_NOOP("NoteNames", "2分")},
    {18, QT_TRANSLATE_NOOP("NoteNames", "付点4分")},
    {16, QT_TRANSLATE_NOOP("NoteNames", "3連2分")},
    {12, QT_TRANSLATE_NOOP("NoteNames", "4分")},
    {9, QT_TRANSLATE_NOOP("NoteNames", "付点8分")},
    {8, QT_TRANSLATE_NOOP("NoteNames", "3連4分")},
    {6, QT_TRANSLATE_NOOP("NoteNames", "8分")},
    {4, QT_TRANSLATE_NOOP("NoteNames", "3連8分")},
    {3, QT_TRANSLATE_NOOP("NoteNames", "16分")},
    {2, QT_TRANSLATE_NOOP("NoteNames", "3連16分")},
    {1, QT_TRANSLATE_NOOP("NoteNames", "48分")},
}};

bool isTriplet(int ticks)
{
    return ticks == 16 || ticks == 8 || ticks == 4 || ticks == 2;
}

// A tie is written with two values of one kind, plain or dotted with plain
// or dotted, triplet with triplet; a 48th is too fine to tie.
bool tiesWith(int a, int b)
{
    return a != 1 && b != 1 && isTriplet(a) == isTriplet(b);
}

QString nameOf(int ticks)
{
    for (const LengthNameEntry &entry : kLengths) {
        if (entry.ticks == ticks)
            return QCoreApplication::translate("NoteNames", entry.name);
    }
    // An empty name tells lengthName() that no single value has this length.
    return {};
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int octaveOffset(MiddleC middleC)
{
    // Pitch 60 divided by 12 is 5, so taking off 1 gives C4 and taking off 2 gives C3.
    return middleC == MiddleC::C4 ? 1 : 2;
}

} // namespace

std::optional<NoteNameMatch> readNoteName(QStringView text, MiddleC middleC)
{
    qsizetype i = 0;
    int step = -1;
    if (text.isEmpty())
        return std::nullopt;
    // A first character that starts no spelling turns most texts away at once.
    const char16_t first = text[0].toUpper().unicode();
    for (const Spelling &spelling : kSpellings) {
        if (spelling.text[0] == first && text.startsWith(spelling.text, Qt::CaseInsensitive)) {
            step = spelling.step;
            i = spelling.text.size();
            break;
        }
    }
    // This test must come before the accidental, which can itself bring the step to -1, as in C♭.
    if (step < 0)
        return std::nullopt;
    if (i < text.size()) {
        const QChar c = text[i];
        if (c == u'#' || c == u'♯') {
            ++step;
            ++i;
        } else if (c == u'b' || c == u'♭') {
            --step;
            ++i;
        }
    }
    // A minus sign belongs to the octave: with middle C as C3, "C-2" is pitch 0.
    const bool below = i < text.size() && text[i] == u'-';
    if (below)
        ++i;
    if (i >= text.size() || !isDigit(text[i]))
        return std::nullopt;
    const int digit = text[i].unicode() - u'0';
    const int octave = below ? -digit : digit;
    ++i;
    // A second digit rejects the whole name, so "C41" is not taken as C4 with a 1 left over.
    if (i < text.size() && isDigit(text[i]))
        return std::nullopt;
    // A step of -1 or 12 carries into the neighbouring octave: with middle C as C4, C♭4 gives 5 *
    // 12 - 1 = 59 and B#4 gives 5 * 12 + 12 = 72.
    const int pitch = (octave + octaveOffset(middleC)) * 12 + step;
    if (pitch < 0 || pitch > 127)
        return std::nullopt;
    return NoteNameMatch{pitch, i};
}

QString pitchName(int pitch, NoteNaming naming, MiddleC middleC)
{
    const auto &names = naming == NoteNaming::Solfege ? kSolfege : kLetters;
    // The pitch must not be negative, since its remainder by 12 is used as an array index just
    // below.
    const int octave = pitch / 12 - octaveOffset(middleC);
    return names[std::size_t(pitch % 12)].toString() + QString::number(octave);
}

QString flatLetterName(int pitch, MiddleC middleC)
{
    static constexpr std::array<QStringView, 12> kFlatLetters{u"C", u"D♭", u"D", u"E♭", u"E", u"F",
                                                              u"G♭", u"G", u"A♭", u"A", u"B♭", u"B"};
    return kFlatLetters[std::size_t(pitch % 12)].toString() + QString::number(pitch / 12 - octaveOffset(middleC));
}

QString lengthName(int ticks)
{
    if (const QString name = nameOf(ticks); !name.isEmpty())
        return name;
    for (const LengthNameEntry &first : kLengths) {
        // The second value may equal the first but not exceed it, so the longer one is named
        // first. For 20 ticks, 18 + 2 is refused because only the 2 is a triplet, and 16 + 4 is
        // taken.
        const int rest = ticks - first.ticks;
        if (rest <= 0 || rest > first.ticks || !tiesWith(first.ticks, rest))
            continue;
        if (const QString second = nameOf(rest); !second.isEmpty())
            return NoteNameText::tr("%1+%2", "a tie of two lengths").arg(nameOf(first.ticks), second);
    }
    // Reached by 7, where 6 + 1 would need a 48th and 4 + 3 mixes kinds, and also by 0 and
    // anything above 96.
    return NoteNameText::tr("%1tick").arg(ticks);
}

QString entryName(const TOnp &entry, NoteNaming naming, MiddleC middleC, int semitones)
{
    const int written = entry.g + semitones;
    // Rests and silent pitches are told by the value before the shift, so a rest stays a rest
    // under any transposition. The check on the written pitch keeps pitchName() within its range:
    // 58 with +2 is named as 60, while 120 with +14 would be 134 and shows as "120".
    const QString pitch = entry.g == 0    ? NoteNameText::tr("休")
        : entry.g > 127                   ? NoteNameText::tr("無音")
        : written < 0 || written > 127    ? QString::number(entry.g)
                                          : pitchName(written, naming, middleC);
    return pitch + QLatin1Char(' ') + lengthName(entry.n);
}
