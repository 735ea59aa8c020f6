/*
 * Mends the lines of a score that have a certain fix, then prints the whole score or rewrites its
 * file. runFix reads the score, lets fixScore change the lines, and encodes them beside the text
 * they were read from. Messages and the closing count go to standard error, so standard output
 * carries nothing but the score.
 */
#include "cli/fix.h"

#include "cli/scoreinput.h"
#include "cli/standardstreams.h"
#include "core/files/filebytes.h"
#include "core/score/scorefix.h"

#include <QCommandLineParser>

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString actionOption = QStringLiteral("fix");
const QString inPlaceOption = QStringLiteral("in-place");

// Whether standard input is a pipe or a file, which a user may have meant
// to be read.
bool pipedInput()
{
    struct stat info {};
    // A terminal and /dev/null are character devices, so neither brings up the note in runFix.
    return ::fstat(STDIN_FILENO, &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISREG(info.st_mode));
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
    // Tested before any reading, so a refused call does not use up standard input.
    if (inPlace && (file.isEmpty() || file == QLatin1String("-"))) {
        printError(QStringLiteral("--in-place needs a FILE to rewrite"));
        return 2;
    }

    if (file.isEmpty() && pipedInput())
        printError(QStringLiteral("no FILE: fixing the saved score, not standard input; give - to read standard input"));
    ScoreInput input = readScoreInput(file);
    if (!input.error.isEmpty()) {
        printError(input.error);
        return 2;
    }

    const ScoreFixCount count = fixScore(input.lines);
    // Only the fixed lines change: the others keep their bytes and breaks,
    // and the file its encoding.
    Rewrite rewrite;
    // fixScore has changed input.lines, while input.read still holds the score as it was decoded;
    // the encoder needs both to tell which lines changed.
    rewrite.read = &input.read;
    rewrite.keepBreaks = true;
    rewrite.keepEncoding = true;
    const EncodedScore encoded = encodeScore(input.lines, input.read.encoding, input.read.lineEnd, rewrite);
    const QByteArray &fixed = encoded.bytes;
    QString reason;
    if (!inPlace) {
        if (!writeStandardOutput(fixed, reason)) {
            printError(standardOutputError(reason));
            return 1;
        }
    } else if (count.fixedLines > 0) {
        // With no line fixed the file is not written at all, whereas standard output gets the
        // whole score either way.
        if (!replaceFile(input.name, fixed, reason)) {
            printError(QStringLiteral("Cannot save \"%1\": %2").arg(input.name, reason));
            return 1;
        }
    }
    if (!encoded.readsBack)
        std::fprintf(stderr, "%s: kept in Windows-31J, but the text is now also valid UTF-8, as which it will be read\n",
                     qPrintable(input.name));
    std::fprintf(stderr, "%s: %s, %s\n", qPrintable(input.name),
                 qPrintable(counted(count.fixedLines, "line fixed", "lines fixed")),
                 qPrintable(counted(count.warningsLeft, "warning left", "warnings left")));
    // Warnings left give 1 even when the fixed score was written, so 1 alone does not mean a
    // failed save.
    return count.warningsLeft > 0 ? 1 : 0;
}
