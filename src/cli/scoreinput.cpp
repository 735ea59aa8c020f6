#include "cli/scoreinput.h"

#include "core/samplescore.h"
#include "core/scorefile.h"

#include <QFile>

namespace {

ScoreInput readStandardInput()
{
    ScoreInput input;
    input.name = QStringLiteral("<stdin>");
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) {
        input.error = QStringLiteral("Cannot read standard input: %1").arg(in.errorString());
        return input;
    }
    DecodedScore decoded = decodeScore(in.readAll());
    if (!decoded.error.isEmpty())
        input.error = QStringLiteral("Cannot read standard input: %1").arg(decoded.error);
    input.lines = std::move(decoded.lines);
    return input;
}

} // namespace

ScoreInput readScoreInput(const QString &file)
{
    if (file == QLatin1String("-"))
        return readStandardInput();

    ScoreInput input;
    ScoreFile scoreFile(file.isEmpty() ? ScoreFile::defaultPath() : file);
    input.name = scoreFile.path();
    if (file.isEmpty() && !scoreFile.exists()) {
        input.lines = sampleScoreLines();
        return input;
    }
    scoreFile.load(input.lines, input.error);
    return input;
}
