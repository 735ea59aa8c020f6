/*
 * Reads a score for a command-line mode from standard input, a named file or the saved score file,
 * and decodes it the same way each time. A failure is told only through `error`, so a caller has
 * to test that before using the lines.
 */
#include "cli/scoreinput.h"

#include "cli/standardstreams.h"

#include "core/files/filebytes.h"
#include "core/files/samplescore.h"
#include "core/importexport/importsource.h"

namespace {

// `what` names the source in an error.
void decode(ScoreInput &input, const QByteArray &bytes, const QString &what)
{
    input.read = decodeScore(bytes);
    if (!input.read.error.isEmpty())
        input.error = QStringLiteral("Cannot read %1: %2").arg(what, input.read.error);
    input.lines = input.read.lines;
}

} // namespace

ScoreInput readScoreInput(const QString &file)
{
    ScoreInput input;
    if (file == QLatin1String("-")) {
        input.name = QStringLiteral("<stdin>");
        QString reason;
        const std::optional<QByteArray> bytes = readStandardInput(reason);
        if (!bytes) {
            input.error = QStringLiteral("Cannot read standard input: %1").arg(reason);
            return input;
        }
        decode(input, *bytes, QStringLiteral("standard input"));
        return input;
    }

    const ScoreFile scoreFile(file.isEmpty() ? ScoreFile::defaultPath() : file);
    input.name = scoreFile.path();
    const QString what = QStringLiteral("the score file \"%1\"").arg(scoreFile.path());
    // Only an empty argument falls back to the sample; a named file that does not exist goes on to
    // the read below and fails there.
    if (file.isEmpty() && !scoreFile.exists()) {
        decode(input, sampleScoreLines().join(QLatin1Char('\n')).toUtf8(), what);
        return input;
    }
    QString reason;
    const auto bytes = readRegularFile(scoreFile.path(), reason);
    if (!bytes) {
        input.error = QStringLiteral("Cannot read %1: %2").arg(what, reason);
        return input;
    }
    // Tested before decoding, so that a file of another kind gets a hint to import it; standard
    // input skips this test.
    const FileKind kind = fileKindOf(scoreFile.path(), *bytes);
    if (kind != FileKind::Score) {
        input.error = QStringLiteral("%1 is %2, not a score; import its melody with --import %1")
                          .arg(file, fileKindName(kind));
        return input;
    }
    decode(input, *bytes, what);
    return input;
}
