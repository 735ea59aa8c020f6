#include "core/score/linereading.h"

#include "core/score/notenames.h"
#include "core/score/scoretext.h"
#include "core/score/transposition.h"

#include <QCoreApplication>
#include <QVarLengthArray>

#include <optional>

namespace {

// The warnings' texts, Japanese in the sources, English by translation.
class LineReadingText
{
    Q_DECLARE_TR_FUNCTIONS(LineReading)
};

constexpr char16_t kLineSeparator = u'\u2028';

bool isFullWidthForm(char16_t c)
{
    return (c >= u'\uFF01' && c <= u'\uFF5E') || c == kIdeographicSpace;
}

// Characters a user may have meant as the comma.
bool isCommaLike(char16_t c)
{
    return c == u'\uFF0C' || c == u'\u3001' || c == u'\uFF1B' || c == u';';
}

// toIntDef() with two fallbacks tells a failure from a real 0; the second
// call is needed only for the rare piece that reads 0.
std::optional<std::int32_t> converted(QStringView piece)
{
    const std::int32_t value = toIntDef(piece, 0);
    if (value == 0 && toIntDef(piece, 1) == 1)
        return std::nullopt;
    return value;
}

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

qsizetype skipSpaces(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

// The end of a number's text starting at `from` (a sign where allowed,
// decimal digits or a hex prefix and hex digits), or -1.
qsizetype numberEnd(QStringView text, qsizetype from, bool signAllowed)
{
    qsizetype i = from;
    if (signAllowed && i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const QStringView rest = text.sliced(i);
    const bool zeroX = rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X');
    const bool hex = zeroX || (!rest.isEmpty() && (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X'));
    if (hex)
        i += zeroX ? 2 : 1;
    const qsizetype digitsFrom = i;
    while (i < text.size()
           && (hex ? isHexDigit(text[i].unicode()) : (text[i] >= u'0' && text[i] <= u'9')))
        ++i;
    return i == digitsFrom ? -1 : i;
}

// The text has a number's shape, so it failed only for its size.
bool hasNumberShape(QStringView text)
{
    return numberEnd(text, skipSpaces(text, 0), true) == text.size();
}

Unreadable whyUnreadable(QStringView piece)
{
    if (piece.isEmpty())
        return Unreadable::Empty;
    if (isBlank(piece.back().unicode()))
        return Unreadable::TrailingBlank;
    for (qsizetype k = skipSpaces(piece, 0); k < piece.size(); ++k) {
        if (isBlank(piece[k].unicode()))
            return Unreadable::Blank;
    }
    for (const QChar c : piece) {
        if (isFullWidthForm(c.unicode()))
            return Unreadable::FullWidth;
    }
    return hasNumberShape(piece) ? Unreadable::OutOfRange : Unreadable::NotANumber;
}

// The mending reads a line as the user meant it: full-width forms as ASCII,
// every blank as a space, look-alike commas as the comma. One character
// stays one character, so positions carry over to the line.
char16_t mendedChar(char16_t c)
{
    if (c >= u'\uFF01' && c <= u'\uFF5E')
        c = char16_t(c - u'\uFF01' + u'!');
    if (isBlank(c))
        return u' ';
    return isCommaLike(c) ? u',' : c;
}

// On the stack: every skipped line is mended to see whether it looks like a note.
using MendedText = QVarLengthArray<char16_t, 64>;

MendedText mended(QStringView text)
{
    MendedText result(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = mendedChar(text[i].unicode());
    return result;
}

QStringView viewOf(const MendedText &text)
{
    return QStringView(text.constData(), text.size());
}

// What may stand between pitch and length where the comma was meant.
bool isSeparator(QChar c)
{
    return c == u',' || c == u'.' || c == u':' || c == u'/' || c == u'_' || c == u' ' || c == u'-';
}

// A note name in place of the pitch stands for its number, as written
// `semitones` above what sounds; the reading takes middle C as C4, the name
// most tools use.
std::optional<NoteNameMatch> noteNameAt(QStringView text, qsizetype from, int semitones)
{
    auto name = readNoteName(text.sliced(from), MiddleC::C4);
    if (!name)
        return std::nullopt;
    name->pitch = soundingPitch(name->pitch, semitones);
    if (name->pitch < 0 || name->pitch > 127)
        return std::nullopt;
    return name;
}

struct MendedPiece
{
    QString text;          // as the parser reads it
    qsizetype nameAt = -1; // where a note name stood, in the piece
    NoteNameMatch name{};
};

// One piece of a note line with its blanks at the ends taken off, in ASCII,
// a note name turned into its number; nothing when it still would not
// convert. An empty pitch stays empty: a rest by design.
std::optional<MendedPiece> mendPiece(QStringView piece, bool isPitch, int semitones)
{
    const MendedText buffer = mended(piece);
    const QStringView text = viewOf(buffer);
    const qsizetype from = skipSpaces(text, 0);
    qsizetype to = text.size();
    while (to > from && text[to - 1] == u' ')
        --to;
    const QStringView trimmed = text.sliced(from, to - from);
    if (isPitch && trimmed.isEmpty())
        return MendedPiece{};
    if (isPitch) {
        if (const auto name = noteNameAt(trimmed, 0, semitones); name && name->length == trimmed.size())
            return MendedPiece{QString::number(name->pitch), from, *name};
    }
    if (!converted(trimmed))
        return std::nullopt;
    return MendedPiece{trimmed.toString()};
}

// A skipped line read as the user meant it: a pitch (or a note name), one
// run of separators, a length, then nothing but blanks and commas.
struct MendedSkippedLine
{
    QString fix;
    qsizetype nameAt = -1;
    NoteNameMatch name{};
};

// Most skipped lines are titles, comments and blank lines: only one that
// starts as a number or a note name is worth mending.
bool startsAsNote(QStringView line, int semitones)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i].unicode()))
        ++i;
    if (i == line.size())
        return false;
    const char16_t c = mendedChar(line[i].unicode());
    const bool ascii = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'$' || c == u'x' || c == u'X'
        || (c >= u'A' && c <= u'G') || (c >= u'a' && c <= u'g');
    return ascii || noteNameAt(line, i, semitones);
}

std::optional<MendedSkippedLine> mendSkippedLine(QStringView line, int semitones)
{
    if (!startsAsNote(line, semitones))
        return std::nullopt;
    const MendedText buffer = mended(line);
    const QStringView text = viewOf(buffer);
    MendedSkippedLine result;
    QStringView pitch;
    qsizetype i = skipSpaces(text, 0);
    const qsizetype pitchFrom = i;
    if (const auto name = noteNameAt(text, i, semitones)) {
        result.nameAt = i;
        result.name = *name;
        i += name->length;
    } else {
        i = numberEnd(text, i, true);
        if (i < 0)
            return std::nullopt;
        pitch = text.sliced(pitchFrom, i - pitchFrom);
    }
    const qsizetype separatorFrom = i;
    while (i < text.size() && isSeparator(text[i]))
        ++i;
    if (i == separatorFrom)
        return std::nullopt;
    const qsizetype lengthEnd = numberEnd(text, i, false);
    if (lengthEnd < 0)
        return std::nullopt;
    const QStringView length = text.sliced(i, lengthEnd - i);
    for (qsizetype k = lengthEnd; k < text.size(); ++k) {
        if (text[k] != u' ' && text[k] != u',')
            return std::nullopt;
    }
    if ((result.nameAt < 0 && !converted(pitch)) || !converted(length))
        return std::nullopt;
    // A name for pitch 0 has no certain fix: 0 is a rest.
    if (result.nameAt >= 0 && result.name.pitch == 0)
        return result;
    const QString pitchText = result.nameAt >= 0 ? QString::number(result.name.pitch) : pitch.toString();
    result.fix = pitchText + QLatin1Char(',') + length.toString();
    return result;
}

class ReadingBuilder
{
public:
    ReadingBuilder(LineReading &reading, int semitones)
        : reading_(reading)
        , semitones_(semitones)
    {
    }

    void warn(LineWarning warning) { reading_.warnings[std::size_t(reading_.warningCount++)] = warning; }

    void readPitch(QStringView piece)
    {
        const auto value = converted(piece);
        reading_.entry.g = std::uint8_t(value.value_or(0));
        if (!value) {
            // An empty pitch is a rest by design.
            if (!piece.isEmpty())
                warn({LineWarningKind::PitchUnreadable, 0, piece.size(), 0, whyUnreadable(piece)});
            return;
        }
        if (*value >= 0 && *value <= 127)
            return;
        const auto kind = reading_.entry.g > 127 ? LineWarningKind::PitchSilent : LineWarningKind::PitchWrapped;
        warn({kind, 0, piece.size(), *value});
    }

    void readLength(QStringView line, qsizetype from, qsizetype end)
    {
        const QStringView piece = line.sliced(from, end - from);
        const auto value = converted(piece);
        reading_.entry.n = std::uint8_t(value.value_or(0));
        if (!value) {
            // An empty length has nothing to underline but its commas.
            const qsizetype start = piece.isEmpty() ? from - 1 : from;
            const qsizetype length = piece.isEmpty() ? line.size() - start : piece.size();
            warn({LineWarningKind::LengthUnreadable, start, length, 0, whyUnreadable(piece)});
            return;
        }
        if (*value >= 1 && *value <= 255)
            return;
        const auto kind = reading_.entry.n == 0 ? LineWarningKind::LengthZero : LineWarningKind::LengthWrapped;
        warn({kind, from, piece.size(), *value});
    }

    // A note line whose pieces only need their slips mended: blanks at their
    // ends, full-width forms, a note name for the pitch.
    void mendNoteLine(QStringView line, qsizetype first, qsizetype lengthEnd)
    {
        const auto pitch = mendPiece(line.first(first), true, semitones_);
        const auto length = mendPiece(line.sliced(first + 1, lengthEnd - first - 1), false, semitones_);
        for (int i = 0; i < reading_.warningCount; ++i) {
            LineWarning &warning = reading_.warnings[std::size_t(i)];
            if (warning.kind == LineWarningKind::PitchUnreadable && pitch && pitch->nameAt >= 0)
                warning = {LineWarningKind::NoteName, pitch->nameAt, pitch->name.length, pitch->name.pitch};
        }
        // A name for pitch 0 has no certain fix: 0 is a rest.
        if (!pitch || !length || (pitch->nameAt >= 0 && pitch->name.pitch == 0))
            return;
        const QString fix = pitch->text + QLatin1Char(',') + length->text;
        if (fix == line)
            return;
        bool mends = false;
        for (int i = 0; i < reading_.warningCount; ++i) {
            LineWarning &warning = reading_.warnings[std::size_t(i)];
            warning.fixable = warning.kind == LineWarningKind::PitchUnreadable
                || warning.kind == LineWarningKind::LengthUnreadable || warning.kind == LineWarningKind::NoteName;
            mends |= warning.fixable;
        }
        if (mends)
            reading_.fix = fix;
    }

    // A note line but for a third piece: where the third piece starts, or -1.
    qsizetype thirdPieceAt(QStringView line, qsizetype first, qsizetype second) const
    {
        if (second < 0 || second == line.size() - 1)
            return -1;
        if (!mendPiece(line.first(first), true, semitones_)
            || !mendPiece(line.sliced(first + 1, second - first - 1), false, semitones_))
            return -1;
        return second + 1;
    }

    void readSetting(QStringView line, const SettingLine &setting)
    {
        reading_.lineClass = LineClass::Setting;
        reading_.setting = setting;
        reading_.fix = setting.fix;
        const bool fixable = !setting.fix.isNull();
        switch (setting.problem) {
        case SettingProblem::None:
            break;
        case SettingProblem::Misspelt:
            warn({LineWarningKind::SettingMisspelt, 0, line.size(), 0, Unreadable::NotANumber, fixable});
            break;
        case SettingProblem::OutOfRange:
            warn({LineWarningKind::SettingOutOfRange, setting.valueStart, setting.valueLength, setting.value,
                  Unreadable::OutOfRange, fixable});
            break;
        case SettingProblem::Unreadable:
            warn({LineWarningKind::SettingUnreadable, setting.valueStart, setting.valueLength, 0,
                  Unreadable::NotANumber, fixable});
            break;
        }
    }

    void readSkippedLine(QStringView line, qsizetype first, qsizetype second)
    {
        if (first < 0) {
            if (const auto setting = readSettingLine(line)) {
                readSetting(line, *setting);
                return;
            }
        }
        if (const auto mendedLine = mendSkippedLine(line, semitones_)) {
            reading_.lineClass = LineClass::LooksLikeNote;
            reading_.fix = mendedLine->fix;
            if (mendedLine->nameAt >= 0)
                warn({LineWarningKind::NoteName, mendedLine->nameAt, mendedLine->name.length,
                      mendedLine->name.pitch, Unreadable::NotANumber, reading_.hasFix()});
            else
                warn({LineWarningKind::LooksLikeNote, 0, line.size(), 0, Unreadable::NotANumber, true});
        } else if (const qsizetype third = thirdPieceAt(line, first, second); third >= 0) {
            reading_.lineClass = LineClass::LooksLikeNote;
            warn({LineWarningKind::ThirdPiece, third, line.size() - third});
        }
    }

private:
    LineReading &reading_;
    int semitones_;
};

// Why a piece does not convert, as the middle of a sentence.
QString reasonText(Unreadable why)
{
    switch (why) {
    case Unreadable::Empty:
        return LineReadingText::tr("空の");
    case Unreadable::TrailingBlank:
        return LineReadingText::tr("末尾に空白がある");
    case Unreadable::Blank:
        return LineReadingText::tr("途中に空白がある");
    case Unreadable::FullWidth:
        return LineReadingText::tr("全角文字を含む");
    case Unreadable::OutOfRange:
        return LineReadingText::tr("32ビットに収まらない");
    case Unreadable::NotANumber:
        break;
    }
    return LineReadingText::tr("数値として読めない");
}

struct SeparatorName
{
    char16_t c;
    const char *name;
};

// The characters that may stand where the comma was meant, as the message
// names them.
constexpr std::array<SeparatorName, 14> kSeparatorNames{{
    {u'\uFF0C', QT_TRANSLATE_NOOP("LineReading", "全角のカンマ「，」")},
    {u'\u3001', QT_TRANSLATE_NOOP("LineReading", "読点「、」")},
    {u'\uFF1B', QT_TRANSLATE_NOOP("LineReading", "全角のセミコロン「；」")},
    {u';', QT_TRANSLATE_NOOP("LineReading", "セミコロン「;」")},
    {u'.', QT_TRANSLATE_NOOP("LineReading", "ピリオド「.」")},
    {u'\uFF0E', QT_TRANSLATE_NOOP("LineReading", "全角のピリオド「．」")},
    {u':', QT_TRANSLATE_NOOP("LineReading", "コロン「:」")},
    {u'\uFF1A', QT_TRANSLATE_NOOP("LineReading", "全角のコロン「：」")},
    {u'/', QT_TRANSLATE_NOOP("LineReading", "スラッシュ「/」")},
    {u'\uFF0F', QT_TRANSLATE_NOOP("LineReading", "全角のスラッシュ「／」")},
    {u'_', QT_TRANSLATE_NOOP("LineReading", "アンダースコア「_」")},
    {u'\uFF3F', QT_TRANSLATE_NOOP("LineReading", "全角のアンダースコア「＿」")},
    {u'-', QT_TRANSLATE_NOOP("LineReading", "ハイフン「-」")},
    {u'\uFF0D', QT_TRANSLATE_NOOP("LineReading", "全角のハイフン「－」")},
}};

QString slipsIn(QStringView line)
{
    bool fullWidthDigit = false, blank = false, doubledComma = false, digitSeen = false;
    std::array<bool, kSeparatorNames.size()> found{};
    QChar previous;
    for (const QChar c : line) {
        fullWidthDigit |= isFullWidthDigit(c.unicode());
        blank |= isBlank(c.unicode());
        doubledComma |= c == u',' && previous == u',';
        for (std::size_t k = 0; k < kSeparatorNames.size(); ++k) {
            // A minus before the first digit is the pitch's sign.
            const bool hyphen = kSeparatorNames[k].c == u'-' || kSeparatorNames[k].c == u'\uFF0D';
            found[k] = found[k] || (c == kSeparatorNames[k].c && (digitSeen || !hyphen));
        }
        digitSeen |= (c >= u'0' && c <= u'9') || isFullWidthDigit(c.unicode());
        previous = c;
    }
    QStringList slips;
    if (fullWidthDigit)
        slips << LineReadingText::tr("全角数字");
    for (std::size_t k = 0; k < kSeparatorNames.size(); ++k) {
        if (found[k])
            slips << QCoreApplication::translate("LineReading", kSeparatorNames[k].name);
    }
    if (doubledComma)
        slips << LineReadingText::tr("連続したカンマ");
    if (blank)
        slips << LineReadingText::tr("空白");
    return slips.join(LineReadingText::tr("、", "between the slips of a list"));
}

QString noteNameMessage(const LineWarning &warning, QStringView line, int semitones)
{
    const QString name = line.sliced(warning.start, warning.length).toString();
    const QString pitch = QString::number(warning.value);
    const LineReading reading = readLine(line, semitones);
    if (warning.value == 0) {
        if (reading.makesEntry())
            return LineReadingText::tr("音名「%1」は音程として読めないため休符になります。%1 は音程 0 で、0 は休符のため"
                                       "鳴らす書き方はありません")
                .arg(name);
        return LineReadingText::tr("音名「%1」で始まる行は読み飛ばされ、何も鳴りません。%1 は音程 0 で、0 は休符のため"
                                   "鳴らす書き方はありません")
            .arg(name);
    }
    if (reading.makesEntry()) {
        if (!reading.hasFix())
            return LineReadingText::tr("音名「%1」は音程として読めないため休符になります。%1 は %2 と書きます")
                .arg(name, pitch);
        return LineReadingText::tr("音名「%1」は音程として読めないため休符になります。%2 と書くと %1 (%3) が鳴ります")
            .arg(name, reading.fix, pitch);
    }
    if (!reading.hasFix())
        return LineReadingText::tr("音名「%1」で始まる行は読み飛ばされ、何も鳴りません。%1 は %2 と書きます")
            .arg(name, pitch);
    return LineReadingText::tr("音名「%1」で始まる行は読み飛ばされ、何も鳴りません。%2 と書くと %1 (%3) が鳴ります")
        .arg(name, reading.fix, pitch);
}

// How a setting of each kind is written, as the messages show it.
QString settingExample(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Tempo:
        return LineReadingText::tr("テンポ 96");
    case SettingKind::Instrument:
        return LineReadingText::tr("音色 73");
    case SettingKind::Transposition:
        return LineReadingText::tr("移調 +14 または 移調 テナーサックス");
    case SettingKind::Time:
        break;
    }
    return LineReadingText::tr("拍子 3/4 弱起 12");
}

QString settingRange(SettingKind kind)
{
    switch (kind) {
    case SettingKind::Tempo:
        return LineReadingText::tr("テンポは %1〜%2").arg(kSettingLowestTempo).arg(kSettingHighestTempo);
    case SettingKind::Instrument:
        return LineReadingText::tr("音色は 0〜127");
    case SettingKind::Transposition:
        return LineReadingText::tr("移調は %1〜+%2 半音").arg(kLowestTransposition).arg(kHighestTransposition);
    case SettingKind::Time:
        break;
    }
    return LineReadingText::tr("拍子の上の数は 1〜32、下の数は 1, 2, 4, 8, 16、弱起は1小節より短い長さ");
}

QString settingMessage(const LineWarning &warning, QStringView line)
{
    const LineReading reading = readLine(line);
    const SettingKind kind = reading.setting ? reading.setting->kind : SettingKind::Tempo;
    const QStringView piece = line.sliced(warning.start, warning.length);
    switch (warning.kind) {
    case LineWarningKind::SettingMisspelt:
        return LineReadingText::tr("設定の書き方が違うため使われません。%1 と書きます").arg(reading.fix);
    case LineWarningKind::SettingOutOfRange:
        return LineReadingText::tr("設定の値「%1」は範囲外のため使われません (%2)").arg(piece, settingRange(kind));
    case LineWarningKind::SettingUnreadable:
        return LineReadingText::tr("設定の値「%1」が読めないため使われません。%2 のように書きます")
            .arg(piece, settingExample(kind));
    default:
        break;
    }
    return LineReadingText::tr("同じ設定が前の行にあるため、この行は使われません");
}

} // namespace

LineWarning ignoredSettingWarning(QStringView line)
{
    return {LineWarningKind::SettingIgnored, 0, line.size(), 0, Unreadable::NotANumber, false};
}

LineReading readLine(QStringView line, int semitones)
{
    LineReading reading;
    ReadingBuilder builder(reading, semitones);

    qsizetype first = -1, second = -1;
    bool separator = false;
    const char16_t *const text = line.utf16();
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char16_t c = text[i];
        // Digits and commas first: they make up nearly every note line.
        if (c == u',') {
            if (first < 0)
                first = i;
            else if (second < 0)
                second = i;
        } else if (c < u';') {
            continue;
        } else if (c == kLineSeparator) {
            separator = true;
        }
    }

    const qsizetype lengthEnd = noteLengthEnd(line, first, second);
    if (lengthEnd >= 0) {
        builder.readPitch(line.first(first));
        builder.readLength(line, first + 1, lengthEnd);
        if (reading.warned())
            builder.mendNoteLine(line, first, lengthEnd);
        reading.lineClass = reading.warned() ? LineClass::NoteReadDifferently : LineClass::Note;
    } else {
        builder.readSkippedLine(line, first, second);
    }
    // The whole line: the separator itself shows as a break, not as a glyph.
    if (separator)
        builder.warn({LineWarningKind::LineSeparator, 0, line.size()});
    return reading;
}

QString warningMessage(const LineWarning &warning, QStringView line, int semitones)
{
    const QStringView piece = line.sliced(warning.start, warning.length);
    const std::uint8_t cut = std::uint8_t(warning.value);
    switch (warning.kind) {
    case LineWarningKind::PitchUnreadable:
        return LineReadingText::tr("音程「%1」は%2ため、休符になります").arg(piece, reasonText(warning.why));
    case LineWarningKind::PitchWrapped:
        if (cut == 0)
            return LineReadingText::tr("音程 %1 は範囲外で、下位8ビットの 0 になるため休符になります").arg(warning.value);
        return LineReadingText::tr("音程 %1 は範囲外で、下位8ビットの %2 として鳴ります").arg(warning.value).arg(cut);
    case LineWarningKind::PitchSilent:
        if (warning.value == cut)
            return LineReadingText::tr("音程 %1 は 0〜127 の範囲外のため、鳴りません").arg(warning.value);
        return LineReadingText::tr("音程 %1 は下位8ビットの %2 になり、0〜127 の範囲外のため鳴りません")
            .arg(warning.value)
            .arg(cut);
    case LineWarningKind::LengthUnreadable:
        if (warning.why == Unreadable::Empty)
            return LineReadingText::tr("長さが空のため 0 になり、音が鳴りません");
        return LineReadingText::tr("長さ「%1」は%2ため 0 になり、音が鳴りません").arg(piece, reasonText(warning.why));
    case LineWarningKind::LengthZero:
        if (warning.value == 0)
            return LineReadingText::tr("長さ 0 のため、音が鳴りません");
        return LineReadingText::tr("長さ %1 は下位8ビットの 0 になるため、音が鳴りません").arg(warning.value);
    case LineWarningKind::LengthWrapped:
        return LineReadingText::tr("長さ %1 は 1〜255 の範囲外で、下位8ビットの %2 になります").arg(warning.value).arg(cut);
    case LineWarningKind::LooksLikeNote:
        return LineReadingText::tr("音符に見えますが、%1があるため読み飛ばされます").arg(slipsIn(line));
    case LineWarningKind::NoteName:
        return noteNameMessage(warning, line, semitones);
    case LineWarningKind::ThirdPiece:
        return LineReadingText::tr("音符に見えますが、3つ目の項目「%1」があるため読み飛ばされます").arg(piece);
    case LineWarningKind::SettingMisspelt:
    case LineWarningKind::SettingOutOfRange:
    case LineWarningKind::SettingUnreadable:
    case LineWarningKind::SettingIgnored:
        return settingMessage(warning, line);
    case LineWarningKind::LineSeparator:
        break;
    }
    return LineReadingText::tr("行区切り文字 (U+2028) を含み、2行に見えますが1行として読まれます");
}

QString noNotesMessage()
{
    return LineReadingText::tr("音符がありません: 何も鳴りません");
}

QString warningMessages(QStringView line, int semitones)
{
    const LineReading reading = readLine(line, semitones);
    QStringList messages;
    for (int i = 0; i < reading.warningCount; ++i)
        messages << warningMessage(reading.warnings[std::size_t(i)], line, semitones);
    return messages.join(QLatin1Char('\n'));
}
