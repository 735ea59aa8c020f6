// Feeds arbitrary UTF-16 text to the line parser and checks it against a
// slow, regex-based reading of the same rules, and the explanation of each
// line against the parser.
#include "core/score/linereading.h"
#include "core/score/scoretext.h"

#include <QRegularExpression>

#include <cstdlib>
#include <optional>

namespace {

std::optional<std::int64_t> referenceValue(const QString &text)
{
    // \z, not $: a piece may end in a line feed when a lone surrogate has
    // kept the text from being split into lines, and $ matches before it.
    static const QRegularExpression hex(QStringLiteral("^ *([+-]?)(?:\\$|[xX]|0[xX])([0-9A-Fa-f]+)\\z"));
    static const QRegularExpression dec(QStringLiteral("^ *([+-]?)([0-9]+)\\z"));
    const auto significant = [](QString digits) {
        while (digits.size() > 1 && digits.startsWith(u'0'))
            digits.remove(0, 1);
        return digits;
    };
    if (const auto m = hex.match(text); m.hasMatch()) {
        const QString digits = significant(m.captured(2));
        if (digits.size() > 8)
            return std::nullopt;
        std::uint32_t bits = digits.toUInt(nullptr, 16);
        if (m.captured(1) == u"-")
            bits = 0u - bits;
        return std::int32_t(bits);
    }
    if (const auto m = dec.match(text); m.hasMatch()) {
        const QString digits = significant(m.captured(2));
        if (digits.size() > 10)
            return std::nullopt;
        const std::int64_t magnitude = digits.toLongLong();
        const std::int64_t value = m.captured(1) == u"-" ? -magnitude : magnitude;
        if (value < -2147483648LL || value > 2147483647LL)
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::uint8_t referenceByte(const QString &piece)
{
    return std::uint8_t(referenceValue(piece).value_or(0) & 0xFF);
}

TaOnp referenceParse(const QStringList &lines)
{
    TaOnp score;
    for (const QString &line : lines) {
        QStringList pieces = line.split(u',');
        if (pieces.size() > 1 && pieces.last().isEmpty())
            pieces.removeLast();
        else if (pieces.size() == 1 && pieces.first().isEmpty())
            pieces.clear();
        if (pieces.size() == 2)
            score.push_back({referenceByte(pieces[0]), referenceByte(pieces[1])});
    }
    return score;
}

// An entry exactly when the reading says "note", with the same g and n; a
// class that agrees with its warnings; warnings inside the line.
void checkReading(const QString &line)
{
    TaOnp score;
    parseScore({line}, score);
    const LineReading reading = readLine(line);
    if (reading.makesEntry() != (score.size() == 1))
        std::abort();
    if (reading.makesEntry() && (reading.entry.g != score.front().g || reading.entry.n != score.front().n))
        std::abort();
    if (reading.lineClass == LineClass::Note && reading.warned() && !line.contains(u'\u2028'))
        std::abort();
    if (reading.lineClass == LineClass::Note && (reading.entry.g > 127 || reading.entry.n == 0))
        std::abort();
    for (int i = 0; i < reading.warningCount; ++i) {
        const LineWarning &w = reading.warnings[std::size_t(i)];
        if (w.start < 0 || w.length < 0 || w.start + w.length > line.size())
            std::abort();
        if (warningMessage(w, line).isEmpty())
            std::abort();
        if (w.fixable && !reading.hasFix())
            std::abort();
    }
    // A fix makes a note line that no longer has the slips it mended.
    if (reading.hasFix()) {
        const LineReading fixed = readLine(reading.fix);
        if (!fixed.makesEntry() || fixed.hasFix())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(breaks);

    TaOnp score;
    parseScore(lines, score);
    const TaOnp expected = referenceParse(lines);
    if (score.size() != expected.size())
        std::abort();
    for (std::size_t i = 0; i < score.size(); ++i)
        if (score[i].g != expected[i].g || score[i].n != expected[i].n)
            std::abort();

    for (const QString &line : lines) {
        checkReading(line);
        const auto reference = referenceValue(line);
        if (toIntDef(line, 12345) != (reference ? *reference : 12345))
            std::abort();
    }
    return 0;
}
