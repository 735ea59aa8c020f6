#include "cli/fix.h"

#include "cli/scoreinput.h"
#include "core/files/filebytes.h"
#include "core/score/scorefix.h"

#include <QCommandLineParser>

#include <cstdio>

namespace {

const QString actionOption = QStringLiteral("fix");
const QString inPlaceOption = QStringLiteral("in-place");

void printError(const QString &message)
{
    std::fprintf(stderr, "velmora: %s\n", qPrintable(message));
}

// The decoded lines have lost their ends; a fix puts each back as it was.
// CR and LF never occur inside a character of the 8-bit encodings; U+2029,
// which breaks a line too, is three bytes in UTF-8 and none in Windows-31J.
QStringList lineEnds(const QByteArray &bytes, ScoreEncoding encoding)
{
    static const QByteArray paragraphSeparator = QByteArrayLiteral("\xE2\x80\xA9");
    const bool utf16 = encoding == ScoreEncoding::Utf16LE || encoding == ScoreEncoding::Utf16BE;
    const bool utf8 = encoding == ScoreEncoding::Utf8 || encoding == ScoreEncoding::Utf8Unmarked;
    const int unitSize = utf16 ? 2 : 1;
    const auto unitAt = [&](qsizetype i) -> char16_t {
        if (!utf16)
            return char16_t(uchar(bytes[i]));
        const auto low = uchar(bytes[encoding == ScoreEncoding::Utf16LE ? i : i + 1]);
        const auto high = uchar(bytes[encoding == ScoreEncoding::Utf16LE ? i + 1 : i]);
        return char16_t(low | high << 8);
    };
    QStringList ends;
    const qsizetype units = bytes.size() / unitSize;
    for (qsizetype u = 0; u < units; ++u) {
        const char16_t c = unitAt(u * unitSize);
        if (c == u'\r' && u + 1 < units && unitAt((u + 1) * unitSize) == u'\n') {
            ends << QStringLiteral("\r\n");
            ++u;
        } else if (c == u'\r' || c == u'\n' || c == u'\u2029') {
            ends << QString(QChar(c));
        } else if (utf8 && bytes.mid(u, paragraphSeparator.size()) == paragraphSeparator) {
            ends << QString(QChar(u'\u2029'));
            u += paragraphSeparator.size() - 1;
        }
    }
    return ends;
}

QString joined(const QStringList &lines, const QStringList &ends)
{
    QString text;
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += lines.at(i) + ends.value(i);
    return text;
}

QString counted(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

void addFixOptions(QCommandLineParser &parser)
{
    parser.addOption({actionOption, QStringLiteral("Fix every line whose warning has a certain fix and print the score, "
                                                 "other lines unchanged.")});
    parser.addOption({inPlaceOption, QStringLiteral("With --fix: rewrite FILE in its own encoding instead.")});
}

QString fixOption()
{
    return actionOption;
}

QStringList fixSettings()
{
    return {inPlaceOption};
}

int runFix(const QCommandLineParser &parser)
{
    const bool inPlace = parser.isSet(inPlaceOption);
    const QString file = parser.positionalArguments().value(0);
    if (inPlace && (file.isEmpty() || file == QLatin1String("-"))) {
        printError(QStringLiteral("--in-place needs a FILE to rewrite"));
        return 2;
    }

    ScoreInput input = readScoreInput(file);
    if (!input.error.isEmpty()) {
        printError(input.error);
        return 2;
    }

    const QStringList ends = lineEnds(input.bytes, input.encoding);
    const ScoreFixCount count = fixScore(input.lines);
    // One line holding its own breaks: the encoding's line end never applies.
    const QByteArray fixed = encodeScore({joined(input.lines, ends)}, input.encoding, LineEnd::Lf).bytes;
    if (!inPlace) {
        std::fwrite(fixed.constData(), 1, std::size_t(fixed.size()), stdout);
        std::fflush(stdout);
    } else if (count.fixedLines > 0) {
        QString reason;
        if (!replaceFile(input.name, fixed, reason)) {
            printError(QStringLiteral("Cannot save \"%1\": %2").arg(input.name, reason));
            return 1;
        }
    }
    std::fprintf(stderr, "%s: %s, %s\n", qPrintable(input.name),
                 qPrintable(counted(count.fixedLines, "line fixed", "lines fixed")),
                 qPrintable(counted(count.warningsLeft, "warning left", "warnings left")));
    return count.warningsLeft > 0 ? 1 : 0;
}
