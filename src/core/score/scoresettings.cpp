/*
 * Reads a score's setting lines (tempo, instrument, meter, transposition) out of free text and
 * writes such lines back. readSettingLine first rules out notes and comments cheaply, then matches
 * the word, hands the value to the reader for its kind, and builds a mended line when the word,
 * digits, blank or instrument name has a slip. Offsets found in the raw line also serve for the
 * mended text, since mending swaps characters one for one. readScoreSettings runs this over a
 * whole score and keeps the first counting line of each kind. Meter converts between ticks and
 * bars.
 */
#include "core/score/scoresettings.h"

#include "core/language.h"
#include "core/play/tickgrid.h"
#include "core/score/scoretext.h"
#include "core/score/transposition.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// A word and the kind it sets. `english` decides whether case is ignored, whether near spellings
// are accepted, and which language a fix is written in.
struct SettingWord {
    const char16_t *text;
    SettingKind kind;
    bool english;
};

// The words as the program writes them, first the Japanese in the order of
// the kinds, then the English.
constexpr std::array<SettingWord, 8> kWords{{
    {u"テンポ", SettingKind::Tempo, false},
    {u"音色", SettingKind::Instrument, false},
    {u"拍子", SettingKind::Time, false},
    {u"移調", SettingKind::Transposition, false},
    {u"tempo", SettingKind::Tempo, true},
    {u"instrument", SettingKind::Instrument, true},
    {u"time", SettingKind::Time, true},
    {u"transpose", SettingKind::Transposition, true},
}};

// Japanese slips are readings typed without conversion, not near spellings:
// "音程 60" is a comment, not a misspelt 音色.
constexpr std::array<SettingWord, 6> kJapaneseSlips{{
    {u"てんぽ", SettingKind::Tempo, false},
    {u"ねいろ", SettingKind::Instrument, false},
    {u"おんしょく", SettingKind::Instrument, false},
    {u"ひょうし", SettingKind::Time, false},
    {u"はくし", SettingKind::Time, false},
    {u"いちょう", SettingKind::Transposition, false},
}};

constexpr QStringView kJapanesePickup = u"弱起";
constexpr QStringView kEnglishPickup = u"pickup";

// Edits (insertions, deletions, substitutions, swaps of neighbours) between
// two short words.
int editDistance(QStringView a, QStringView b)
{
    const qsizetype n = a.size(), m = b.size();
    // d[i][j] is the number of edits between the first i characters of `a` and the first j of `b`.
    // The first row and column are plain insertions or deletions, hence the extra row and column
    // for the empty prefix.
    std::vector<std::vector<int>> d(std::size_t(n + 1), std::vector<int>(std::size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i)
        d[std::size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j)
        d[0][std::size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const auto I = std::size_t(i), J = std::size_t(j);
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[I][J] = std::min({d[I - 1][J] + 1, d[I][J - 1] + 1, d[I - 1][J - 1] + cost});
            // Two neighbours swapped count as one edit, not two substitutions: "tepmo" is one away
            // from "tempo". The index test keeps the look back two characters inside both words.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[I][J] = std::min(d[I][J], d[I - 2][J - 2] + 1);
        }
    }
    return d[std::size_t(n)][std::size_t(m)];
}

// A recognised word, always as its entry in kWords. `slip` is set when it was typed otherwise, and
// makes readSettingLine put the entry's own text into the fix.
struct WordMatch {
    SettingWord word;
    bool slip;
};

bool isAsciiLetters(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

// Full-width letters typed for the English words read as ASCII.
QString asciiLetters(QStringView word)
{
    QString result = word.toString();
    // One offset serves both cases, as the full-width block keeps the ASCII order: U+FF21 becomes
    // A and U+FF5A becomes z. The few signs between the two alphabets are converted as well, and
    // isAsciiLetters turns them away afterwards.
    for (QChar &c : result) {
        if (c >= u'\uFF21' && c <= u'\uFF5A')
            c = QChar(char16_t(c.unicode() - u'\uFF21' + u'A'));
    }
    return result.toLower();
}

std::optional<WordMatch> matchWord(QStringView word)
{
    for (const SettingWord &known : kWords) {
        if (known.english ? word.compare(QStringView(known.text), Qt::CaseInsensitive) == 0
                          : word == QStringView(known.text))
            return WordMatch{known, false};
    }
    // The kind serves as an index into kWords, so its first four entries must stay in the order of
    // SettingKind. That is how てんぽ leads to テンポ.
    for (const SettingWord &slip : kJapaneseSlips) {
        if (word == QStringView(slip.text))
            return WordMatch{kWords[std::size_t(slip.kind)], true};
    }
    const QString ascii = asciiLetters(word);
    if (ascii.size() < 3 || !isAsciiLetters(ascii))
        return std::nullopt;
    // The first word within its allowance wins, not the nearest. This is unambiguous while the
    // words lie far apart: "tempo" and "time" differ by three edits and allow one each. A word in
    // full-width letters arrives here with distance 0 and still counts as a slip, so that it gets
    // a fix in ASCII.
    for (const SettingWord &known : kWords) {
        const QStringView text(known.text);
        // A long word takes more slips; a short one only one.
        const int slips = text.size() >= 8 ? 2 : 1;
        if (known.english && std::abs(ascii.size() - text.size()) <= slips && editDistance(ascii, text) <= slips)
            return WordMatch{known, true};
    }
    return std::nullopt;
}

// Whether the line may start with a setting word: most lines are notes and
// comments that begin otherwise.
bool mayStartSetting(char16_t c)
{
    // This must admit the first character of every word in kWords and kJapaneseSlips; a word added
    // there with another initial would never reach matchWord.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'\uFF21' && c <= u'\uFF5A')
        || c == u'テ' || c == u'音' || c == u'拍' || c == u'て' || c == u'ね' || c == u'お' || c == u'ひ'
        || c == u'は' || c == u'移' || c == u'い';
}

// The line with full-width digits, slashes and signs in ASCII, one
// character for one; a minus sign as the hyphen it was meant as.
QString mendedDigits(QStringView line)
{
    QString result = line.toString();
    // The length must not change: readSettingLine applies positions measured in the raw line to
    // this result, and valueStart is used on the raw line again.
    for (QChar &c : result) {
        if (isFullWidthDigit(c.unicode()))
            c = QChar(char16_t(c.unicode() - u'\uFF10' + u'0'));
        else if (c == u'\uFF0F')
            c = QLatin1Char('/');
        else if (c == u'\uFF0B')
            c = QLatin1Char('+');
        else if (c == u'\uFF0D' || c == u'\u2212')
            c = QLatin1Char('-');
    }
    return result;
}

bool isSign(QChar c)
{
    return c == u'+' || c == u'-' || c == u'\uFF0B' || c == u'\uFF0D' || c == u'\u2212';
}

qsizetype skipBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && isBlank(text[i].unicode()))
        ++i;
    return i;
}

// Returns `i` itself at a blank or at the end of the text. The token is then empty, which number()
// refuses.
qsizetype tokenEnd(QStringView text, qsizetype i)
{
    while (i < text.size() && !isBlank(text[i].unicode()))
        ++i;
    return i;
}

// ASCII digits only, no sign; nine at most, so the value fits.
std::optional<std::int32_t> number(QStringView text)
{
    // Refusing empty text is what makes "3/" or a lone sign unreadable instead of zero.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    std::int32_t value = 0;
    for (const QChar c : text) {
        if (!isDigit(c.unicode()))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool isBeatUnit(std::int32_t unit)
{
    // Each of these divides the 48 ticks of a whole note, so a beat is a whole number of ticks; a
    // sixteenth has 3.
    return unit == 1 || unit == 2 || unit == 4 || unit == 8 || unit == 16;
}

constexpr std::int32_t kMostBeats = 32;
constexpr std::int32_t kHighestProgram = 127;

// The value of a tempo or instrument line: the token at `from`; a tempo
// line holds nothing after it.
void readValue(QStringView text, qsizetype from, SettingLine &setting)
{
    const qsizetype end = tokenEnd(text, from);
    setting.valueStart = from;
    setting.valueLength = end - from;
    const auto value = number(text.sliced(from, end - from));
    const bool nothingAfter = skipBlanks(text, end) == text.size();
    // A token too long for number() that starts with nine digits is reported as too large rather
    // than as no number: 1234567890 is out of range, 96.5 is unreadable.
    if (!value && end - from > 9 && number(text.sliced(from, 9))) {
        setting.problem = SettingProblem::OutOfRange;
        return;
    }
    // Text after the number is a comment on an instrument line ("音色 73 フルート") but spoils a tempo
    // line.
    if (!value || (setting.kind == SettingKind::Tempo && !nothingAfter)) {
        setting.problem = SettingProblem::Unreadable;
        return;
    }
    setting.value = *value;
    // number() yields no negative value, so a program needs only the upper bound. The value is
    // stored even when out of range; counts() is what tells callers not to use it.
    const bool inRange = setting.kind == SettingKind::Tempo
        ? *value >= kSettingLowestTempo && *value <= kSettingHighestTempo
        : *value <= kHighestProgram;
    if (!inRange)
        setting.problem = SettingProblem::OutOfRange;
}

// The instrument a name with a slip stands for: the nearest within one
// slip for a short name, two for a longer one.
const TransposingInstrument *instrumentNear(QStringView name)
{
    const QString folded = foldedInstrumentName(name);
    // With one slip allowed, a name of one or two characters would be close to too many others.
    if (folded.size() < 3)
        return nullptr;
    const TransposingInstrument *nearest = nullptr;
    int nearestSlips = 0;
    for (const TransposingInstrument &instrument : transposingInstruments()) {
        QStringList names = QString::fromUtf8(instrument.aliases).split(u'|', Qt::SkipEmptyParts);
        names << QString::fromUtf8(instrument.japanese) << QString::fromUtf8(instrument.english);
        for (const QString &known : names) {
            const QString foldedKnown = foldedInstrumentName(known);
            const int allowed = foldedKnown.size() >= 6 ? 2 : 1;
            // The lengths alone already need this many edits, so the costlier comparison can be
            // skipped.
            if (std::abs(folded.size() - foldedKnown.size()) > allowed)
                continue;
            const int slips = editDistance(folded, foldedKnown);
            // The strict comparison keeps the earlier instrument on a tie. nearestSlips means
            // nothing until `nearest` is set.
            if (slips <= allowed && (!nearest || slips < nearestSlips)) {
                nearest = &instrument;
                nearestSlips = slips;
            }
        }
    }
    return nearest;
}

// The value of a transposition line: a signed number, the rest of the line a
// comment, or an instrument's name. False when the value is neither, and the
// line a comment ("移調 について"). A name with a slip sets `fixedValue`.
bool readTransposition(QStringView text, qsizetype from, bool english, SettingLine &setting, QString &fixedValue)
{
    const qsizetype end = tokenEnd(text, from);
    const QStringView token = text.sliced(from, end - from);
    // The token must not be empty here; readSettingLine ensures it by returning early when nothing
    // follows the word.
    const bool sign = isSign(token.front());
    if (sign || isDigit(token.front().unicode())) {
        setting.valueStart = from;
        setting.valueLength = token.size();
        const auto value = number(sign ? token.sliced(1) : token);
        if (!value) {
            setting.problem = SettingProblem::Unreadable;
            return true;
        }
        // Only the ASCII hyphen needs testing, as mendedDigits has already replaced the other
        // minus signs.
        setting.value = token.front() == u'-' ? -*value : *value;
        if (setting.value < kLowestTransposition || setting.value > kHighestTransposition)
            setting.problem = SettingProblem::OutOfRange;
        return true;
    }
    // A name may contain blanks ("tenor sax"), so it runs to the end of the line, less trailing
    // blanks, and not just to the end of the token.
    qsizetype nameEnd = text.size();
    while (nameEnd > from && isBlank(text[nameEnd - 1].unicode()))
        --nameEnd;
    const QStringView name = text.sliced(from, nameEnd - from);
    setting.valueStart = from;
    setting.valueLength = name.size();
    if (const TransposingInstrument *instrument = transposingInstrumentNamed(name)) {
        setting.value = instrument->semitones;
        return true;
    }
    const TransposingInstrument *instrument = instrumentNear(name);
    if (!instrument)
        return false;
    setting.value = instrument->semitones;
    // The fix puts the number before the corrected name. Read again, the line takes the numeric
    // branch and the name becomes a comment. Trailing blanks are kept.
    fixedValue = signedSemitones(instrument->semitones) + QLatin1Char(' ')
        + QString::fromUtf8(english ? instrument->english : instrument->japanese) + text.sliced(nameEnd).toString();
    return true;
}

// "3/4", then perhaps "弱起 12" or "pickup 12".
void readMeter(QStringView text, qsizetype from, SettingLine &setting)
{
    const qsizetype end = tokenEnd(text, from);
    const QStringView token = text.sliced(from, end - from);
    setting.valueStart = from;
    // The value covers the rest of the line, pickup included, unlike the single token of the other
    // numeric settings.
    setting.valueLength = text.size() - from;
    // Split at the first slash; a second one lands in the unit and makes it unreadable, as in
    // "3/4/4".
    const qsizetype slash = token.indexOf(u'/');
    const auto beats = slash < 0 ? std::nullopt : number(token.first(slash));
    const auto unit = slash < 0 ? std::nullopt : number(token.sliced(slash + 1));
    if (!beats || !unit) {
        setting.problem = SettingProblem::Unreadable;
        return;
    }
    std::optional<std::int32_t> pickup;
    const qsizetype wordFrom = skipBlanks(text, end);
    if (wordFrom < text.size()) {
        const qsizetype wordEnd = tokenEnd(text, wordFrom);
        const QStringView word = text.sliced(wordFrom, wordEnd - wordFrom);
        const qsizetype pickupFrom = skipBlanks(text, wordEnd);
        const qsizetype pickupEnd = tokenEnd(text, pickupFrom);
        const bool pickupWord = word == kJapanesePickup || word.compare(kEnglishPickup, Qt::CaseInsensitive) == 0;
        pickup = number(text.sliced(pickupFrom, pickupEnd - pickupFrom));
        // Whatever follows the meter must be exactly a pickup word and a number. "3/4 弱起" lacks
        // the number and "3/4 弱起12" lacks the blank, so both are unreadable.
        if (!pickupWord || !pickup || skipBlanks(text, pickupEnd) != text.size()) {
            setting.problem = SettingProblem::Unreadable;
            return;
        }
    }
    // A pickup of 0 equals none. The range is judged on the whole meter, since the longest pickup
    // depends on the bar: 33/4 reads well and fails only here.
    setting.meter = {*beats, *unit, pickup.value_or(0)};
    if (!isValidMeter(setting.meter))
        setting.problem = SettingProblem::OutOfRange;
}

} // namespace

bool isValidMeter(const Meter &meter)
{
    // The order matters: barTicks() divides by the beat unit and multiplies the beats, so both are
    // checked first. This rules out division by zero, and an overflow from a nine-digit number of
    // beats.
    return meter.beats >= 1 && meter.beats <= kMostBeats && isBeatUnit(meter.beatUnit) && meter.pickup >= 0
        && meter.pickup < meter.barTicks();
}

int Meter::barTicks() const
{
    // With 12 ticks to a beat, 3/4 gives 3 * 48 / 4 = 36 ticks, and 6/8 gives 36 too.
    return beats * 4 * kTicksPerBeat / beatUnit;
}

int Meter::barOfTick(std::int64_t tick) const
{
    // Also catches negative ticks, which the division below would round towards zero. In 3/4 with
    // a pickup of 12, tick 11 is in bar 0, tick 12 in bar 1 and tick 48 in bar 2.
    if (tick < pickup)
        return firstBar();
    return 1 + int((tick - pickup) / barTicks());
}

std::int64_t Meter::tickOfBar(int bar) const
{
    if (bar <= 0)
        return 0;
    // Widened before multiplying, so a high bar number does not overflow an int. In 3/4 with a
    // pickup of 12, bar 3 starts at 12 + 2 * 36 = 84.
    return pickup + std::int64_t(bar - 1) * barTicks();
}

std::optional<SettingLine> readSettingLine(QStringView line)
{
    const qsizetype wordFrom = skipBlanks(line, 0);
    // A comma marks a line for the score parser, so it is never a setting, whatever word it starts
    // with.
    if (wordFrom == line.size() || !mayStartSetting(line[wordFrom].unicode()) || line.contains(u','))
        return std::nullopt;
    qsizetype wordEnd = wordFrom;
    // A digit ends the word as a blank does, so that "テンポ96" is recognised and can be given its
    // missing blank.
    while (wordEnd < line.size() && !isBlank(line[wordEnd].unicode()) && !isDigit(line[wordEnd].unicode())
           && !isFullWidthDigit(line[wordEnd].unicode()))
        ++wordEnd;
    // A value first: most lines that start with a word are comments. Only a
    // transposition takes a sign or a name.
    const qsizetype valueFrom = skipBlanks(line, wordEnd);
    if (valueFrom == line.size())
        return std::nullopt;
    const bool numberFirst = isDigit(line[valueFrom].unicode()) || isFullWidthDigit(line[valueFrom].unicode());
    const auto match = matchWord(line.sliced(wordFrom, wordEnd - wordFrom));
    if (!match || (!numberFirst && match->word.kind != SettingKind::Transposition))
        return std::nullopt;

    // Copied only now, when the word has matched, so that ordinary lines cost no allocation for
    // it. The positions found above stay valid in the copy.
    const QString text = mendedDigits(line);
    SettingLine setting;
    setting.kind = match->word.kind;
    // An English "time" followed by a number is more likely a comment ("time 2 min").
    if (setting.kind == SettingKind::Time && match->word.english
        && !text.sliced(valueFrom, tokenEnd(text, valueFrom) - valueFrom).contains(u'/'))
        return std::nullopt;
    QString fixedValue;
    if (setting.kind == SettingKind::Time)
        readMeter(text, valueFrom, setting);
    else if (setting.kind != SettingKind::Transposition)
        readValue(text, valueFrom, setting);
    else if (!readTransposition(text, valueFrom, match->word.english, setting, fixedValue))
        return std::nullopt;
    // Null unless readTransposition corrected an instrument's name; otherwise the fix takes the
    // value with its digits mended.
    if (fixedValue.isNull())
        fixedValue = text.sliced(valueFrom);

    const bool noBlank = valueFrom == wordEnd;
    // "てんぽ９６" becomes "テンポ 96": the word from the table, one blank put in, ASCII digits. Blanks
    // already present are kept. Capitals alone are no slip, so "TEMPO 96" counts as it stands, but
    // a fix made for another reason lowers them. valueStart and valueLength still refer to the
    // line as given, not to the fix.
    if (match->slip || noBlank || fixedValue != line.sliced(valueFrom)) {
        const QStringView gap = noBlank ? QStringView(u" ") : QStringView(line).sliced(wordEnd, valueFrom - wordEnd);
        const QString word = match->word.english ? line.sliced(wordFrom, wordEnd - wordFrom).toString().toLower()
                                                 : QString::fromUtf16(match->word.text);
        setting.fix = line.first(wordFrom).toString()
            + (match->slip ? QString::fromUtf16(match->word.text) : word) + gap.toString() + fixedValue;
        // A value that is out of range or unreadable keeps that problem, even though the fix mends
        // the word: "てんぽ 999" stays OutOfRange.
        if (setting.problem == SettingProblem::None)
            setting.problem = SettingProblem::Misspelt;
    }
    return setting;
}

// Hands out the slot itself, not a copy, so readScoreSettings can fill it through the reference.
std::optional<ScoreSetting> &ScoreSettings::of(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Tempo:
        return tempo;
    case SettingKind::Instrument:
        return instrument;
    case SettingKind::Time:
        return time;
    case SettingKind::Transposition:
        break;
    }
    return transposition;
}

bool onlyFirstLineCounts(SettingKind kind)
{
    return kind == SettingKind::Instrument || kind == SettingKind::Transposition;
}

ScoreSettings readScoreSettings(const QStringList &lines)
{
    ScoreSettings settings;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto setting = readSettingLine(lines.at(i));
        // A line with a problem takes no slot and overrules nothing: after "てんぽ 96", a later
        // "tempo 120" is the score's first tempo.
        if (!setting || !setting->counts())
            continue;
        std::optional<ScoreSetting> &slot = settings.of(setting->kind);
        // A later tempo or time line is neither stored nor listed as ignored, as it still takes
        // effect from its place on. `ignored` comes out in ascending order.
        if (!slot)
            slot = ScoreSetting{i, *setting};
        else if (onlyFirstLineCounts(setting->kind))
            settings.ignored.push_back(i);
    }
    return settings;
}

QString withSettingValue(QStringView line, const SettingLine &setting, std::int32_t value)
{
    // `setting` must have been read from this same line, as its offsets cut it. In "テンポ 96" the
    // value starts at 4 and is 2 long, so 120 gives "テンポ 120". A sign belongs to the replaced
    // text.
    return line.first(setting.valueStart).toString() + QString::number(value)
        + line.sliced(setting.valueStart + setting.valueLength).toString();
}

QString tempoLine(std::int32_t tempo, SettingWords words)
{
    return (words == SettingWords::Japanese ? QStringLiteral("テンポ %1") : QStringLiteral("tempo %1")).arg(tempo);
}

QString instrumentLine(int program, const QString &name, SettingWords words)
{
    const QString line = (words == SettingWords::Japanese ? QStringLiteral("音色 %1") : QStringLiteral("instrument %1"))
                             .arg(program);
    // The name is appended after arg() has run, so a percent sign in it is not taken for a
    // placeholder. A blank name adds nothing, not even a trailing space.
    const QString comment = name.trimmed();
    return comment.isEmpty() ? line : line + QLatin1Char(' ') + comment;
}

QString timeLine(const Meter &meter, SettingWords words)
{
    const bool japanese = words == SettingWords::Japanese;
    QString line = (japanese ? QStringLiteral("拍子 %1/%2") : QStringLiteral("time %1/%2")).arg(meter.beats).arg(meter.beatUnit);
    // Left out at 0, which readMeter takes as the same meter.
    if (meter.pickup > 0)
        line += (japanese ? QStringLiteral(" 弱起 %1") : QStringLiteral(" pickup %1")).arg(meter.pickup);
    return line;
}

QString transpositionLine(int semitones, const QString &name, SettingWords words)
{
    // The number comes first because readTransposition stops at the first token when it is
    // numeric, leaving the name as a comment.
    const QString line = (words == SettingWords::Japanese ? QStringLiteral("移調 %1") : QStringLiteral("transpose %1"))
                             .arg(signedSemitones(semitones));
    return name.isEmpty() ? line : line + QLatin1Char(' ') + name;
}

SettingWords appliedSettingWords()
{
    // Every language other than English gets the Japanese words.
    return appliedLanguage() == Language::English ? SettingWords::English : SettingWords::Japanese;
}
