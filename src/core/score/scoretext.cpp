/*
 * Turns the text lines of a score into entries of pitch and length, and converts the numbers in
 * them. parseNoteLine() finds a line's commas, noteLengthEnd() decides whether they make a note,
 * and toIntDef() reads the two pieces, with 0 for one that does not convert. parseScore() and
 * entryLines() both go through parseNoteLine(), so for the same lines their results match one to
 * one.
 */
#include "core/score/scoretext.h"

#include <algorithm>
#include <optional>

namespace {

int hexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// At least one digit, at most 8 significant ones; the bit pattern is kept.
std::optional<std::uint32_t> parseHex(const char16_t *p, const char16_t *end)
{
    if (p == end)
        return std::nullopt;
    std::uint32_t value = 0;
    int significant = 0;
    for (; p != end; ++p) {
        const int digit = hexDigit(*p);
        if (digit < 0)
            return std::nullopt;
        // Leading zeros are not counted: "$000000001F" reads as 31, while the nine significant
        // digits of "$1FFFFFFFF" are refused before the shift can lose any.
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 8)
            return std::nullopt;
        value = (value << 4) | std::uint32_t(digit);
    }
    return value;
}

// At least one ASCII digit and no more than `limit`; no wrap-around.
std::optional<std::uint32_t> parseDecimal(const char16_t *p, const char16_t *end, std::uint32_t limit)
{
    if (p == end)
        return std::nullopt;
    std::uint64_t value = 0;
    for (; p != end; ++p) {
        if (*p < u'0' || *p > u'9')
            return std::nullopt;
        value = value * 10 + std::uint64_t(*p - u'0');
        // Checked after each digit, so the 64-bit value stays near ten times the limit at most and
        // cannot overflow, however long the text.
        if (value > limit)
            return std::nullopt;
    }
    return std::uint32_t(value);
}

std::optional<std::int32_t> parseInt(QStringView text)
{
    // Only spaces before the sign are skipped. A tab, a space after the sign or one at the end
    // makes the conversion fail.
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p != end && *p == u' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == u'-' || *p == u'+')) {
        negative = *p == u'-';
        ++p;
    }
    if (p == end)
        return std::nullopt;

    const bool prefixed = *p == u'$' || *p == u'x' || *p == u'X';
    const bool zeroX = *p == u'0' && end - p >= 2 && (p[1] == u'x' || p[1] == u'X');
    // "0x" or "$" with nothing behind it comes in here too and fails on parseHex()'s empty range.
    if (prefixed || zeroX) {
        const auto pattern = parseHex(p + (zeroX ? 2 : 1), end);
        if (!pattern)
            return std::nullopt;
        // Unsigned negation wraps, so "$FFFFFFFF" and "-$1" both give -1.
        const std::uint32_t bits = negative ? 0u - *pattern : *pattern;
        return std::int32_t(bits);
    }

    // The negative side reaches one further: "-2147483648" converts, "2147483648" does not.
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    const auto magnitude = parseDecimal(p, end, limit);
    if (!magnitude)
        return std::nullopt;
    return std::int32_t(negative ? 0u - *magnitude : *magnitude);
}

} // namespace

std::int32_t toIntDef(QStringView text, std::int32_t fallback)
{
    return parseInt(text).value_or(fallback);
}

// A line is a note exactly when it splits into two pieces: one comma with
// text after it, or two commas of which the second ends the line.
qsizetype noteLengthEnd(QStringView line, qsizetype firstComma, qsizetype secondComma)
{
    if (firstComma < 0)
        return -1;
    // "60,480" ends its length at 6, the line's size; "60," has no length piece and gives -1.
    if (secondComma < 0)
        return firstComma == line.size() - 1 ? -1 : line.size();
    return secondComma == line.size() - 1 ? secondComma : -1;
}

namespace {

std::optional<TOnp> parseNoteLine(QStringView line)
{
    const qsizetype first = line.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u',', first + 1);
    const qsizetype lengthEnd = noteLengthEnd(line, first, second);
    if (lengthEnd < 0)
        return std::nullopt;
    const auto g = toIntDef(line.first(first), 0);
    const auto n = toIntDef(line.sliced(first + 1, lengthEnd - first - 1), 0);
    // The casts keep the low eight bits: a length of 300 becomes 44, a pitch of -1 becomes 255.
    return TOnp{std::uint8_t(g), std::uint8_t(n)};
}

} // namespace

void parseScore(const QStringList &lines, TaOnp &score)
{
    for (const QString &line : lines) {
        if (const auto entry = parseNoteLine(line))
            score.push_back(*entry);
    }
}

bool sounds(const TOnp &entry)
{
    return entry.g >= 1 && entry.g <= 127 && entry.n > 0;
}

bool hasSoundingNote(const TaOnp &score)
{
    return std::any_of(score.begin(), score.end(), sounds);
}

std::vector<qsizetype> entryLines(const QStringList &lines)
{
    std::vector<qsizetype> result;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (parseNoteLine(lines.at(i)))
            result.push_back(i);
    }
    return result;
}
