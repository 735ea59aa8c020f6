/*
 * Checks a score and prints one block of diagnostics on standard output. runLint() reads the
 * settings of the whole score first, since the transposition and the instrument bear on every
 * line, then goes through the lines, and last parses the score as a whole for its totals. All
 * diagnostics gather in one string that is written at the end, and the two counters that ran along
 * give both the summary and the exit status.
 */
#include "cli/lint.h"

#include "cli/scoreinput.h"
#include "cli/standardstreams.h"
#include "core/score/linereading.h"
#include "core/score/rangewarnings.h"
#include "core/score/scoresettings.h"
#include "core/score/scoretext.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

// The settings that count, each with its line: "tempo 96 (line 1), time 3/4 (line 3)".
QString settingsRead(const ScoreSettings &settings)
{
    // Line numbers are held from 0 and shown from 1. The order is fixed, whatever the order in the
    // score, and no setting at all gives an empty string.
    QStringList read;
    if (settings.tempo)
        read << QStringLiteral("%1 (line %2)")
                    .arg(tempoLine(settings.tempo->setting.value, SettingWords::English))
                    .arg(settings.tempo->line + 1);
    if (settings.instrument)
        read << QStringLiteral("%1 (line %2)")
                    .arg(instrumentLine(settings.instrument->setting.value, {}, SettingWords::English))
                    .arg(settings.instrument->line + 1);
    if (settings.time)
        read << QStringLiteral("%1 (line %2)")
                    .arg(timeLine(settings.time->setting.meter, SettingWords::English))
                    .arg(settings.time->line + 1);
    if (settings.transposition)
        read << QStringLiteral("%1 (line %2)")
                    .arg(transpositionLine(settings.semitones(), {}, SettingWords::English))
                    .arg(settings.transposition->line + 1);
    return read.join(QStringLiteral(", "));
}

} // namespace

int runLint(const QString &file, std::optional<int> program)
{
    const ScoreInput input = readScoreInput(file);
    if (!input.error.isEmpty()) {
        printError(input.error);
        return 2;
    }

    const ScoreSettings settings = readScoreSettings(input.lines);
    // The caller's program goes before the score's instrument line; -1 stands for neither.
    const RangeCheck range{program.value_or(settings.instrument ? settings.instrument->setting.value : -1),
                           settings.semitones()};
    QString out;
    int warnings = 0;
    int errors = 0;
    for (qsizetype i = 0; i < input.lines.size(); ++i) {
        const QString &line = input.lines.at(i);
        const LineReading reading = readLine(line, settings.semitones());
        // Only the first warningCount entries of the reading's warnings count; a vector leaves
        // room for the one added below.
        std::vector<LineWarning> lineWarnings(reading.warnings.begin(), reading.warnings.begin() + reading.warningCount);
        // binary_search() needs `ignored` in ascending order of line indexes from 0.
        if (std::binary_search(settings.ignored.begin(), settings.ignored.end(), i))
            lineWarnings.push_back(ignoredSettingWarning(line));
        for (const LineWarning &warning : lineWarnings) {
            out += QStringLiteral("%1:%2: warning: %3\n")
                       .arg(input.name)
                       .arg(i + 1)
                       .arg(warningMessage(warning, line, settings.semitones()));
            ++warnings;
        }
        if (const auto outside = reading.makesEntry() ? range.of(reading.entry) : std::nullopt) {
            out += QStringLiteral("%1:%2: %3: %4\n")
                       .arg(input.name)
                       .arg(i + 1)
                       .arg(outside->isError() ? QStringLiteral("error") : QStringLiteral("warning"))
                       .arg(range.message(*outside));
            // The conditional names one of the two counters itself, not a copy, so ++ changes it.
            ++(outside->isError() ? errors : warnings);
        }
    }
    if (const QString read = settingsRead(settings); !read.isEmpty())
        out += QStringLiteral("%1: settings: %2\n").arg(input.name, read);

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
    // `out` ends with a line end here, so size() - 1 is the place just before it: "1 warning"
    // becomes "1 warning, 2 errors" on the same line.
    if (errors > 0)
        out.insert(out.size() - 1, QStringLiteral(", %1 %2").arg(errors).arg(errors == 1 ? "error" : "errors"));
    QString reason;
    // A failed write gives 1 even for a score without warnings.
    if (!writeStandardOutput(out.toUtf8(), reason)) {
        printError(standardOutputError(reason));
        return 1;
    }
    return warnings + errors > 0 ? 1 : 0;
}
