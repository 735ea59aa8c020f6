#include "cli/lint.h"

#include "cli/scoreinput.h"
#include "cli/standardstreams.h"
#include "core/score/linereading.h"
#include "core/score/scoretext.h"

#include <cstdio>
#include <numeric>

namespace {

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace

int runLint(const QString &file)
{
    const ScoreInput input = readScoreInput(file);
    if (!input.error.isEmpty()) {
        print(stderr, QStringLiteral("velmora: %1\n").arg(input.error));
        return 2;
    }

    QString out;
    int warnings = 0;
    for (qsizetype i = 0; i < input.lines.size(); ++i) {
        const QString &line = input.lines.at(i);
        const LineReading reading = readLine(line);
        for (int w = 0; w < reading.warningCount; ++w) {
            out += QStringLiteral("%1:%2: warning: %3\n")
                       .arg(input.name)
                       .arg(i + 1)
                       .arg(warningMessage(reading.warnings[std::size_t(w)], line));
            ++warnings;
        }
    }

    TaOnp score;
    parseScore(input.lines, score);
    if (!hasSoundingNote(score)) {
        out += QStringLiteral("%1: warning: no notes: nothing will play\n").arg(input.name);
        ++warnings;
    }
    const long ticks = std::accumulate(score.begin(), score.end(), 0L,
                                       [](long sum, const TOnp &entry) { return sum + entry.n; });
    out += QStringLiteral("%1: %2 entries, %3 ticks, %4 %5\n")
               .arg(input.name)
               .arg(score.size())
               .arg(ticks)
               .arg(warnings)
               .arg(warnings == 1 ? QStringLiteral("warning") : QStringLiteral("warnings"));
    QString reason;
    if (!writeStandardOutput(out.toUtf8(), reason)) {
        print(stderr, QStringLiteral("velmora: %1\n").arg(standardOutputError(reason)));
        return 1;
    }
    return warnings > 0 ? 1 : 0;
}
