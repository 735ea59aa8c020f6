/*
 * Turns a score's text into a MIDI or WAV file, or into the same kind of data on standard output.
 * The option names live here once and are handed out through small getters, so the parser and the
 * table of actions agree on them. runExport settles tempo and program from the options, else the
 * score's own lines, else the defaults, fills one ScoreRun and passes it to the writer that
 * kindAsked picks. The checks on notes and destination come before that writer runs, so an export
 * refused by them leaves an existing file as it was.
 */
#include "cli/export.h"

#include "cli/scoreinput.h"
#include "cli/standardstreams.h"
#include "core/importexport/scoreexport.h"
#include "core/play/runscope.h"
#include "core/score/scoresettings.h"
#include "core/score/scoretimeline.h"
#include "core/score/scoretext.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

const QString midiOption = QStringLiteral("export-midi");
const QString wavOption = QStringLiteral("export-wav");
const QString tempoOption = QStringLiteral("tempo");
const QString instrumentOption = QStringLiteral("instrument");
const QString forceOption = QStringLiteral("force");

// A whole decimal number within [lowest, highest], or nothing.
std::optional<int> wholeNumber(const QString &text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    // A failed toInt gives 0, which lies inside a range such as 0 to 127, so ok has to be tested
    // as well as the bounds.
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// An empty result means a bad value whose message is already printed, so callers only have to
// stop. The fallback is returned as given: only a value typed by the user is held to the range.
std::optional<int> optionValue(const QCommandLineParser &parser, const QString &name, int fallback,
                               int lowest, int highest)
{
    if (!parser.isSet(name))
        return fallback;
    const QString text = parser.value(name);
    const std::optional<int> value = wholeNumber(text, lowest, highest);
    if (!value)
        printError(QStringLiteral("--%1: '%2' is not a whole number from %3 to %4")
                       .arg(name, text).arg(lowest).arg(highest));
    return value;
}

// Redraws one line on a terminal; says nothing into a pipe or a file.
class TerminalProgress
{
public:
    explicit TerminalProgress(const QString &path)
        : label_(QFileInfo(path).fileName())
        , shown_(isatty(STDERR_FILENO) == 1)
    {
    }

    ~TerminalProgress()
    {
        if (shown_ && percent_ >= 0)
            std::fputc('\n', stderr);
    }

    bool operator()(double done)
    {
        const int percent = int(done * 100);
        // The fraction is cut, not rounded: 0.426 and 0.429 both give 42, so the second call draws
        // nothing.
        if (shown_ && percent != percent_) {
            percent_ = percent;
            std::fprintf(stderr, "\rvelmora: rendering %s: %3d %%", qPrintable(label_), percent);
            std::fflush(stderr);
        }
        return true;
    }

private:
    QString label_;
    bool shown_;
    // Nothing drawn yet: -1 differs from 0, so a first call at 0 % still draws, and the destructor
    // adds no line break without one.
    int percent_ = -1;
};

bool isMidiFile(const QByteArray &head)
{
    return head.startsWith("MThd");
}

bool isWavFile(const QByteArray &head)
{
    // Bytes 4 to 7 hold the RIFF chunk size, which varies, so the type is compared from byte 8. A
    // head shorter than 12 bytes does not match.
    return head.startsWith("RIFF") && head.mid(8, 4) == "WAVE";
}

// /dev/null, a FIFO: written into as a stream, never replaced.
bool isStream(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode));
}

// A forgotten output name makes the score itself the output: an export
// replaces nothing but an empty file or one of the kind it writes.
bool replaceable(const QString &path, bool (*ofKind)(const QByteArray &head))
{
    const QFileInfo info(path);
    // Streams are let through before the open below, because opening a FIFO to read would wait for
    // a writer.
    if (!info.exists() || isStream(path))
        return true;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    return info.size() == 0 || ofKind(file.read(12));
}

ExportResult exportWav(const QString &path, const ScoreRun &request)
{
    TerminalProgress progress(path);
    // std::ref hands on this one object; a copy would keep its own percent_ and its destructor
    // could add a line break of its own.
    return exportWavFile(path, request, std::ref(progress));
}

struct ExportKind
{
    QString option;
    QString name;
    bool (*ofKind)(const QByteArray &head);
    ExportResult (*write)(const QString &path, const ScoreRun &request);
};

ExportKind kindAsked(const QCommandLineParser &parser)
{
    // WAV is the answer whenever the MIDI option is absent, which holds because the action table
    // runs runExport only for one of the two.
    if (parser.isSet(midiOption))
        return {midiOption, QStringLiteral("MIDI"), isMidiFile, exportMidiFile};
    return {wavOption, QStringLiteral("WAV"), isWavFile, exportWav};
}

} // namespace

void addExportOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {midiOption, QStringLiteral("Write the score as a Standard MIDI File."), QStringLiteral("OUT.mid")},
        {wavOption, QStringLiteral("Render the score through the built-in synthesizer into a WAV file."),
         QStringLiteral("OUT.wav")},
        {tempoOption, QStringLiteral("Tempo of an export in beats a minute, 60 to 300 (default: the score's tempo line, else 120)."),
         QStringLiteral("T")},
        {instrumentOption, QStringLiteral("General MIDI program of an export, 0 to 127 (default: the score's instrument line, else 66); "
                        "with --lint, the instrument whose range the notes are checked against."),
         QStringLiteral("P")},
        {forceOption, QStringLiteral("Let an export replace an existing file that is not of its kind.")},
    });
}

QString midiExportOption()
{
    return midiOption;
}

QString wavExportOption()
{
    return wavOption;
}

QStringList exportSettings()
{
    return {tempoOption, instrumentOption, forceOption};
}

QString instrumentSettingOption()
{
    return instrumentOption;
}

std::optional<int> instrumentOptionValue(const QCommandLineParser &parser, int fallback)
{
    return optionValue(parser, instrumentOption, fallback, 0, 127);
}

int runExport(const QCommandLineParser &parser)
{
    const ScoreInput input = readScoreInput(parser.positionalArguments().value(0));
    if (!input.error.isEmpty()) {
        printError(input.error);
        return 2;
    }
    // The score's own settings, unless the options overrule them.
    const ScoreSettings settings = readScoreSettings(input.lines);
    const ScoreRun defaults;
    // The tempo lines change the tempo as the score goes; --tempo sets where it starts.
    TempoMarks tempos = tempoMarksOf(TempoLines(input.lines), entryLines(input.lines));
    // A mark on entry 0 is the starting tempo, not a change. With marks of 90 at entry 0 and 150
    // at entry 8, --tempo 140 starts at 140 and keeps the change to 150; without the option the
    // start is 90.
    const bool startMarked = !tempos.empty() && tempos.front().entry == 0;
    const std::optional<int> tempo =
        optionValue(parser, tempoOption, startMarked ? tempos.front().tempo : defaults.tempo, 60, 300);
    // The start now travels in request.tempo; left in the list, the mark on entry 0 would
    // contradict a --tempo value.
    if (startMarked)
        tempos.erase(tempos.begin());
    const std::optional<int> program =
        instrumentOptionValue(parser, settings.instrument ? settings.instrument->setting.value : defaults.program);
    // Tested after both options are read, so two bad values give two messages in one call.
    if (!tempo || !program)
        return 2;

    ScoreRun request;
    parseScore(input.lines, request.score);
    if (!hasSoundingNote(request.score)) {
        printError(QStringLiteral("%1: no notes to export").arg(input.name));
        return 1;
    }
    request.tempo = *tempo;
    request.tempos = std::move(tempos);
    request.program = std::uint8_t(*program);
    ScoreTimeline timeline;
    timeline.replace(0, 0, input.lines);
    request.meter = timeline.statedMeters();
    const ExportKind kind = kindAsked(parser);
    const QString path = parser.value(kind.option);
    const bool toStandardOutput = path == kStandardOutputPath;
    if (toStandardOutput && standardOutputClosed()) {
        printError(standardOutputError(closedStreamReason()));
        return 1;
    }
    if (toStandardOutput && isatty(STDOUT_FILENO) == 1) {
        printError(QStringLiteral("a %1 file is not for a terminal; redirect standard output or name a file")
                       .arg(kind.name));
        return 2;
    }
    // Standard output has no old file to protect, and --force skips the look at the old content
    // altogether.
    if (!toStandardOutput && !parser.isSet(forceOption) && !replaceable(path, kind.ofKind)) {
        printError(QStringLiteral("%1 exists and is not a %2 file; not replaced (use --force to replace it)")
                       .arg(path, kind.name));
        return 1;
    }
    const ExportResult result = kind.write(path, request);
    if (result.status != ExportResult::Status::Written) {
        printError(result.error);
        return 1;
    }
    return 0;
}
