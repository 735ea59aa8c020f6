/*
 * Reads one line of a score as a pitch and a length, and explains in Japanese where the outcome
 * differs from what the line seems to say. readLine() finds the first two commas in a single pass,
 * noteLengthEnd() tells from them whether the line is a note, and ReadingBuilder fills the entry
 * and collects warnings. A line that is no note is tried once more with its usual slips mended.
 * Warnings hold just kinds, positions and values; warningMessage() makes the text from them later
 * and needs the very same line for it.
 */
#include "core/linereading.h"

#include "core/scoretext.h"

#include <QVarLengthArray>

#include <optional>

namespace {

constexpr char16_t kLineSeparator = u'\u2028';
constexpr char16_t kIdeographicSpace = u'\u3000';

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == kIdeographicSpace;
}

bool isFullWidthDigit(char16_t c)
{
    return c >= u'\uFF10' && c <= u'\uFF19';
}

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

// The text has a number's shape (optional sign, digits or a hex prefix and
// hex digits), so it failed only for its size.
bool hasNumberShape(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    const QStringView rest = text.sliced(i);
    if (rest.isEmpty())
        return false;
    qsizetype digitsFrom = 0;
    bool hex = false;
    if (rest[0] == u'$' || rest[0] == u'x' || rest[0] == u'X') {
        digitsFrom = 1;
        hex = true;
    } else if (rest.size() >= 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X')) {
        digitsFrom = 2;
        hex = true;
    }
    // A bare $ or 0x has no digit after its prefix, so it is not a number that was merely too
    // large.
    if (digitsFrom == rest.size())
        return false;
    for (qsizetype k = digitsFrom; k < rest.size(); ++k) {
        if (hex ? !isHexDigit(rest[k].unicode()) : (rest[k] < u'0' || rest[k] > u'9'))
            return false;
    }
    return true;
}

// Meant for pieces that converted() could not read. The tests run from the particular to the
// general and the first that holds gives the reason: an ideographic space between digits is Blank
// rather than FullWidth, and 99999999999 passes them all and ends as OutOfRange.
Unreadable whyUnreadable(QStringView piece)
{
    if (piece.isEmpty())
        return Unreadable::Empty;
    if (isBlank(piece.back().unicode()))
        return Unreadable::TrailingBlank;
    qsizetype i = 0;
    // Plain spaces in front are no reason for failure; a tab or an ideographic space in front is,
    // and ends as Blank below.
    while (i < piece.size() && piece[i] == u' ')
        ++i;
    for (qsizetype k = i; k < piece.size(); ++k) {
        if (isBlank(piece[k].unicode()))
            return Unreadable::Blank;
    }
    for (const QChar c : piece) {
        if (isFullWidthForm(c.unicode()))
            return Unreadable::FullWidth;
    }
    return hasNumberShape(piece) ? Unreadable::OutOfRange : Unreadable::NotANumber;
}

// After mending the usual slips (full-width digits, look-alike commas,
// blanks, doubled commas) the line would split into two pieces that convert.
bool looksLikeNote(QStringView line)
{
    // Holds the mended copy, on the stack up to 64 characters. For example １２、、６ becomes 12,6: the
    // digits are mapped, the first 、 turns into a comma and the second is dropped.
    QVarLengthArray<char16_t, 64> mended;
    for (const QChar qc : line) {
        const char16_t c = qc.unicode();
        if (isBlank(c))
            continue;
        const char16_t mapped = isFullWidthDigit(c) ? char16_t(u'0' + (c - u'\uFF10'))
                                : isCommaLike(c)    ? u','
                                                    : c;
        // Compared after the mapping and with blanks already gone, so a comma, a space and a 、 in
        // a row also shrink to one comma.
        if (mapped == u',' && !mended.isEmpty() && mended.back() == u',')
            continue;
        mended.append(mapped);
    }
    const QStringView text(mended.constData(), mended.size());
    const qsizetype first = text.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : text.indexOf(u',', first + 1);
    const qsizetype lengthEnd = noteLengthEnd(text, first, second);
    if (lengthEnd < 0)
        return false;
    return converted(text.first(first)) && converted(text.sliced(first + 1, lengthEnd - first - 1));
}

// Fills a LineReading that the caller owns and that must outlive the builder. readPitch() and
// readLength() each add one warning at most, so calling them in this order lists the pitch's
// before the length's.
class ReadingBuilder
{
public:
    explicit ReadingBuilder(LineReading &reading)
        : reading_(reading)
    {
    }

    // The array needs room for three warnings, the most a line can raise: pitch, length and line
    // separator.
    void warn(LineWarning warning) { reading_.warnings[std::size_t(reading_.warningCount++)] = warning; }

    void readPitch(QStringView piece)
    {
        const auto value = converted(piece);
        // The cast keeps the low 8 bits: 316 becomes 60 and -1 becomes 255. An unreadable pitch is
        // stored as 0, a rest.
        reading_.entry.g = std::uint8_t(value.value_or(0));
        if (!value) {
            // An empty pitch is a rest by design.
            if (!piece.isEmpty())
                warn({LineWarningKind::PitchUnreadable, 0, piece.size(), 0, whyUnreadable(piece)});
            return;
        }
        if (*value >= 0 && *value <= 127)
            return;
        // The stored byte decides, not the written value: 200 stays 200 and is silent, while 300
        // becomes 44 and sounds as that pitch.
        const auto kind = reading_.entry.g > 127 ? LineWarningKind::PitchSilent : LineWarningKind::PitchWrapped;
        warn({kind, 0, piece.size(), *value});
    }

    // Takes the whole line with positions instead of the piece alone, because a warning's start
    // counts from the beginning of the line.
    void readLength(QStringView line, qsizetype from, qsizetype end)
    {
        const QStringView piece = line.sliced(from, end - from);
        const auto value = converted(piece);
        reading_.entry.n = std::uint8_t(value.value_or(0));
        if (!value) {
            // An empty length has nothing to underline but its commas.
            const qsizetype start = piece.isEmpty() ? from - 1 : from;
            // Runs from the comma before the length to the end of the line: for 60, the start is 2
            // and the length 1.
            const qsizetype length = piece.isEmpty() ? line.size() - start : piece.size();
            warn({LineWarningKind::LengthUnreadable, start, length, 0, whyUnreadable(piece)});
            return;
        }
        if (*value >= 1 && *value <= 255)
            return;
        // 512 leaves the byte 0 and so no sound; 300 leaves 44 and -1 leaves 255, which are
        // wrapped lengths.
        const auto kind = reading_.entry.n == 0 ? LineWarningKind::LengthZero : LineWarningKind::LengthWrapped;
        warn({kind, from, piece.size(), *value});
    }

private:
    LineReading &reading_;
};

// Each text is a fragment that has to read on into the ため of the sentences in warningMessage(), so
// a new one must end in a form that fits there.
QString reasonText(Unreadable why)
{
    switch (why) {
    case Unreadable::Empty:
        return QStringLiteral("空の");
    case Unreadable::TrailingBlank:
        return QStringLiteral("末尾に空白がある");
    case Unreadable::Blank:
        return QStringLiteral("途中に空白がある");
    case Unreadable::FullWidth:
        return QStringLiteral("全角文字を含む");
    case Unreadable::OutOfRange:
        return QStringLiteral("32ビットに収まらない");
    case Unreadable::NotANumber:
        break;
    }
    return QStringLiteral("数値として読めない");
}

// Searches the unmended line for the slips that looksLikeNote() mends. Each kind is named once,
// however often it occurs, and in a fixed order rather than that of the line.
QString slipsIn(QStringView line)
{
    bool fullWidthDigit = false, fullWidthComma = false, ideographicComma = false;
    bool fullWidthSemicolon = false, semicolon = false, blank = false, doubledComma = false;
    QChar previous;
    for (const QChar c : line) {
        fullWidthDigit |= isFullWidthDigit(c.unicode());
        fullWidthComma |= c == u'\uFF0C';
        ideographicComma |= c == u'\u3001';
        fullWidthSemicolon |= c == u'\uFF1B';
        semicolon |= c == u';';
        blank |= isBlank(c.unicode());
        // Only two plain commas side by side count here; a look-alike next to a comma is reported
        // under its own name.
        doubledComma |= c == u',' && previous == u',';
        previous = c;
    }
    QStringList slips;
    if (fullWidthDigit)
        slips << QStringLiteral("全角数字");
    if (fullWidthComma)
        slips << QStringLiteral("全角のカンマ「，」");
    if (ideographicComma)
        slips << QStringLiteral("読点「、」");
    if (fullWidthSemicolon)
        slips << QStringLiteral("全角のセミコロン「；」");
    if (semicolon)
        slips << QStringLiteral("セミコロン「;」");
    if (doubledComma)
        slips << QStringLiteral("連続したカンマ");
    if (blank)
        slips << QStringLiteral("空白");
    return slips.join(QStringLiteral("、"));
}

} // namespace

LineReading readLine(QStringView line)
{
    LineReading reading;
    ReadingBuilder builder(reading);

    qsizetype first = -1, second = -1;
    bool separator = false;
    // Lets a line with neither a comma nor a look-alike skip looksLikeNote() and its copy, since
    // mending could not split such a line in two.
    bool commaLike = false;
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
            // Digits, signs and spaces leave here. This holds only while each character tested
            // further down is a semicolon or higher, so a lower one would have to be tested before
            // this branch.
            continue;
        } else if (c == kLineSeparator) {
            separator = true;
        } else if (isCommaLike(c)) {
            commaLike = true;
        }
    }

    // A result of 0 or more has to mean that a first comma exists, because first is then used to
    // cut the line.
    const qsizetype lengthEnd = noteLengthEnd(line, first, second);
    if (lengthEnd >= 0) {
        builder.readPitch(line.first(first));
        builder.readLength(line, first + 1, lengthEnd);
        // Settled before the separator warning is added below, so a U+2028 alone does not make the
        // note one that is read differently.
        reading.lineClass = reading.warned() ? LineClass::NoteReadDifferently : LineClass::Note;
    } else if ((first >= 0 || commaLike) && looksLikeNote(line)) {
        reading.lineClass = LineClass::LooksLikeNote;
        // The entry keeps its initial value: the mended text serves to recognise the line, not to
        // read it.
        builder.warn({LineWarningKind::LooksLikeNote, 0, line.size()});
    }
    // The whole line: the separator itself shows as a break, not as a glyph.
    if (separator)
        builder.warn({LineWarningKind::LineSeparator, 0, line.size()});
    return reading;
}

QString warningMessage(const LineWarning &warning, QStringView line)
{
    // Start and length index into the line the warning was made from; with another line the cut
    // could fall outside it.
    const QStringView piece = line.sliced(warning.start, warning.length);
    // The same low 8 bits that the builder stored, worked out again because the warning carries
    // the full value.
    const std::uint8_t cut = std::uint8_t(warning.value);
    switch (warning.kind) {
    case LineWarningKind::PitchUnreadable:
        // One arg() call fills both places at once, so a %2 typed by the user inside the piece is
        // not taken for a placeholder.
        return QStringLiteral("音程「%1」は%2ため、休符になります").arg(piece, reasonText(warning.why));
    case LineWarningKind::PitchWrapped:
        if (cut == 0)
            return QStringLiteral("音程 %1 は範囲外で、下位8ビットの 0 になるため休符になります").arg(warning.value);
        return QStringLiteral("音程 %1 は範囲外で、下位8ビットの %2 として鳴ります").arg(warning.value).arg(cut);
    case LineWarningKind::PitchSilent:
        // Equal for 128 to 255, which fit the byte unchanged. For -1 the byte is 255, so the other
        // text names both numbers.
        if (warning.value == cut)
            return QStringLiteral("音程 %1 は 0〜127 の範囲外のため、鳴りません").arg(warning.value);
        return QStringLiteral("音程 %1 は下位8ビットの %2 になり、0〜127 の範囲外のため鳴りません")
            .arg(warning.value)
            .arg(cut);
    case LineWarningKind::LengthUnreadable:
        if (warning.why == Unreadable::Empty)
            return QStringLiteral("長さが空のため 0 になり、音が鳴りません");
        return QStringLiteral("長さ「%1」は%2ため 0 になり、音が鳴りません").arg(piece, reasonText(warning.why));
    case LineWarningKind::LengthZero:
        // A written 0 and a 256 cut down to 0 are equally soundless, but only the second needs the
        // cut explained.
        if (warning.value == 0)
            return QStringLiteral("長さ 0 のため、音が鳴りません");
        return QStringLiteral("長さ %1 は下位8ビットの 0 になるため、音が鳴りません").arg(warning.value);
    case LineWarningKind::LengthWrapped:
        return QStringLiteral("長さ %1 は 1〜255 の範囲外で、下位8ビットの %2 になります").arg(warning.value).arg(cut);
    case LineWarningKind::LooksLikeNote:
        return QStringLiteral("音符に見えますが、%1があるため読み飛ばされます").arg(slipsIn(line));
    case LineWarningKind::LineSeparator:
        // With no default label, a compiler's switch warning can point out a kind added later;
        // this one takes the text after the switch.
        break;
    }
    return QStringLiteral("行区切り文字 (U+2028) を含み、2行に見えますが1行として読まれます");
}

QString warningMessages(QStringView line)
{
    // Reading the line afresh makes the positions fit it. A line without warnings gives an empty
    // string, and several come one to a row in the order they were raised.
    const LineReading reading = readLine(line);
    QStringList messages;
    for (int i = 0; i < reading.warningCount; ++i)
        messages << warningMessage(reading.warnings[std::size_t(i)], line);
    return messages.join(QLatin1Char('\n'));
}
