#include "cli/scoreinput.h"

#include "core/files/filebytes.h"
#include "core/files/samplescore.h"
#include "core/importexport/importsource.h"

#include <QFile>

namespace {

// `what` names the source in an error.
void decode(ScoreInput &input, const QString &what)
{
    DecodedScore decoded = decodeScore(input.bytes);
    if (!decoded.error.isEmpty())
        input.error = QStringLiteral("Cannot read %1: %2").arg(what, decoded.error);
    input.lines = std::move(decoded.lines);
    input.encoding = decoded.encoding;
}

} // namespace

ScoreInput readScoreInput(const QString &file)
{
    ScoreInput input;
    if (file == QLatin1String("-")) {
        input.name = QStringLiteral("<stdin>");
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            input.error = QStringLiteral("Cannot read standard input: %1").arg(in.errorString());
            return input;
        }
        input.bytes = in.readAll();
        decode(input, QStringLiteral("standard input"));
        return input;
    }

    const ScoreFile scoreFile(file.isEmpty() ? ScoreFile::defaultPath() : file);
    input.name = scoreFile.path();
    const QString what = QStringLiteral("the score file \"%1\"").arg(scoreFile.path());
    if (file.isEmpty() && !scoreFile.exists()) {
        input.bytes = sampleScoreLines().join(QLatin1Char('\n')).toUtf8();
    } else {
        QString reason;
        const auto bytes = readRegularFile(scoreFile.path(), reason);
        if (!bytes) {
            input.error = QStringLiteral("Cannot read %1: %2").arg(what, reason);
            return input;
        }
        input.bytes = *bytes;
        const FileKind kind = fileKindOf(scoreFile.path(), input.bytes);
        if (kind != FileKind::Score) {
            input.error = QStringLiteral("%1 is %2, not a score; import its melody with --import %1")
                              .arg(file, kind == FileKind::Midi ? QStringLiteral("a MIDI file")
                                                                : QStringLiteral("MML text"));
            return input;
        }
    }
    decode(input, what);
    return input;
}
