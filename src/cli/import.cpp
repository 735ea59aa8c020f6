#include "cli/import.h"

#include "cli/standardstreams.h"

#include "core/files/filebytes.h"
#include "core/importexport/importsource.h"
#include "core/importexport/melodychoice.h"
#include "core/importexport/mmlread.h"
#include "core/importexport/printabletext.h"
#include "core/importexport/scoreimport.h"

#include <QCommandLineParser>

#include <cstdio>
#include <optional>

namespace {

const QString actionOption = QStringLiteral("import");
const QString trackOption = QStringLiteral("track");
const QString channelOption = QStringLiteral("channel");
const QString dialectOption = QStringLiteral("dialect");
const QString lowestOption = QStringLiteral("lowest");

// "1 note", "2 notes".
QString counted(qsizetype count, const char *thing)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(thing)).arg(count == 1 ? "" : "s");
}

// What the command line asked for besides the input.
struct ImportChoice {
    std::optional<int> track;   // from 1
    std::optional<int> channel; // from 1
    std::optional<MmlDialect> dialect;
    VoicePick pick = VoicePick::Highest;
};

std::optional<int> wholeNumber(const QCommandLineParser &parser, const QString &name, int lowest, int highest,
                               bool &ok)
{
    if (!parser.isSet(name))
        return std::nullopt;
    bool number = false;
    const int value = parser.value(name).toInt(&number, 10);
    if (!number || value < lowest || value > highest) {
        printError(QStringLiteral("--%1: '%2' is not a whole number from %3 to %4")
                       .arg(name, parser.value(name))
                       .arg(lowest)
                       .arg(highest));
        ok = false;
    }
    return value;
}

std::optional<ImportChoice> choiceOf(const QCommandLineParser &parser)
{
    bool ok = true;
    ImportChoice choice;
    choice.track = wholeNumber(parser, trackOption, 1, 65535, ok);
    choice.channel = wholeNumber(parser, channelOption, 1, 16, ok);
    if (parser.isSet(dialectOption)) {
        const QString dialect = parser.value(dialectOption);
        if (dialect == QLatin1String("common")) {
            choice.dialect = MmlDialect::Common;
        } else if (dialect == QLatin1String("ja")) {
            choice.dialect = MmlDialect::Japanese;
        } else {
            printError(QStringLiteral("--dialect: '%1' is neither 'common' nor 'ja'").arg(dialect));
            ok = false;
        }
    }
    if (parser.isSet(lowestOption))
        choice.pick = VoicePick::Lowest;
    return ok ? std::optional<ImportChoice>(choice) : std::nullopt;
}

std::optional<QByteArray> readInput(const QString &path, QString &error)
{
    return path == QLatin1String("-") ? readStandardInput(error) : readRegularFile(path, error);
}

// The score lines on standard output; false, and the reason told, when
// they did not arrive.
bool printScore(const ImportedScore &imported)
{
    QString reason;
    const QStringList lines = importedLines(imported, appliedSettingWords());
    if (imported.score.empty() || writeStandardOutput((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), reason))
        return true;
    printError(standardOutputError(reason));
    return false;
}

QString describe(const MidiSource &source)
{
    QString text = source.parts.empty()
                       ? QStringLiteral("track %1, channel %2").arg(source.track + 1).arg(source.channel + 1)
                       : QStringLiteral("the top voice of all %1 parts").arg(source.parts.size());
    if (!source.name.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(printableText(source.name));
    return text + QStringLiteral(": %1, %2 to %3, %4")
                      .arg(counted(qsizetype(source.notes.size()), "note"))
                      .arg(source.lowest)
                      .arg(source.highest)
                      .arg(counted(source.overlaps, "overlap"));
}

QString reasonOf(MelodyReason reason)
{
    switch (reason) {
    case MelodyReason::None:
        break;
    case MelodyReason::OnlySource:
        return QStringLiteral("the only source with notes");
    case MelodyReason::Named:
        return QStringLiteral("named as a melody");
    case MelodyReason::TopVoice:
        return QStringLiteral("one-voice parts sound together");
    case MelodyReason::Register:
        return QStringLiteral("the highest line with a real share of the notes");
    }
    return {};
}

QString clueOf(MmlClue clue)
{
    switch (clue) {
    case MmlClue::Solfege:
        return QStringLiteral("ドレミ words");
    case MmlClue::ProgramNumber:
        return QStringLiteral("the @ instrument numbering");
    case MmlClue::Octaves:
        return QStringLiteral("the octave numbering");
    case MmlClue::ReadsMore:
        return QStringLiteral("it skips less of the text");
    case MmlClue::Nothing:
        break;
    }
    return QStringLiteral("both dialects read it alike");
}

// The source the options name, else the melody; percussion only when its
// channel is asked for.
MelodyChoice chosenSource(const std::vector<MidiSource> &sources, const ImportChoice &choice)
{
    if (!choice.track && !choice.channel)
        return chooseMelody(sources);
    std::vector<std::size_t> among;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const MidiSource &source = sources[i];
        if ((choice.track && source.track + 1 != *choice.track)
            || (choice.channel && source.channel + 1 != *choice.channel)
            || (!choice.channel && source.channel == kPercussionChannel))
            continue;
        among.push_back(i);
    }
    return chooseMelody(sources, among);
}

void printReport(const QString &name, const ImportedScore &imported, VoicePick pick)
{
    const ImportReport &report = imported.report;
    const VoiceLosses &voice = report.voice;
    auto say = [&name](const QString &text) { print(stderr, QStringLiteral("%1: %2\n").arg(name, text)); };
    for (const SkippedText &item : report.skipped)
        print(stderr,
              QStringLiteral("%1:%2:%3: skipped: %4\n")
                  .arg(name)
                  .arg(item.line)
                  .arg(item.column)
                  .arg(printableText(item.text)));
    if (voice.chordNotesDropped > 0)
        say(QStringLiteral("%1 under or beside a kept note dropped (the %2 kept)")
                .arg(counted(voice.chordNotesDropped, "note"))
                .arg(pick == VoicePick::Highest ? QStringLiteral("highest") : QStringLiteral("lowest")));
    if (voice.notesCut > 0)
        say(QStringLiteral("%1 cut at the next onset").arg(counted(voice.notesCut, "note")));
    if (voice.notesTooShort > 0)
        say(QStringLiteral("%1 shorter than a tick dropped").arg(counted(voice.notesTooShort, "note")));
    if (voice.notesOutOfRange > 0)
        say(QStringLiteral("%1 of pitch 0 dropped").arg(counted(voice.notesOutOfRange, "note")));
    if (voice.longNotesSplit > 0)
        say(QStringLiteral("%1 longer than 255 ticks written as several lines (each a new attack)")
                .arg(counted(voice.longNotesSplit, "note")));
    if (voice.gapsClosed > 0)
        say(QStringLiteral("%1 given to the note before, not made rests").arg(counted(voice.gapsClosed, "short gap")));
    if (report.lengthsRounded > 0)
        say(QStringLiteral("%1 off the grid rounded").arg(counted(report.lengthsRounded, "length")));
    if (voice.largestShiftQuarters > 0)
        say(QStringLiteral("times moved onto the grid by up to %1 ms").arg(report.largestShiftMs, 0, 'f', 1));
    if (report.tempoClamped)
        say(QStringLiteral("tempo %1 clamped to %2").arg(*report.sourceTempo, 0, 'f', 1).arg(imported.tempo));
    if (report.tempoChangesAfterFirst > 0)
        say(QStringLiteral("%1 after the first left out").arg(counted(report.tempoChangesAfterFirst, "tempo change")));
    if (report.otherSources > 0)
        say(QStringLiteral("%1 of other tracks or channels (%2) left out")
                .arg(counted(report.otherNotes, "note"), counted(report.otherSources, "source")));
    for (const SkippedText &loop : report.loopsCut)
        print(stderr, QStringLiteral("%1:%2:%3: loop expanded only up to a cap, read on after it: %4\n")
                          .arg(name)
                          .arg(loop.line)
                          .arg(loop.column)
                          .arg(printableText(loop.text)));
    if (voice.cut)
        say(QStringLiteral("cut at the most one import makes (%1 lines, %2 ticks)")
                .arg(kMostImportLines)
                .arg(kLongestImportTicks));
    QString settings = QStringLiteral("--tempo %1").arg(imported.tempo);
    if (imported.program)
        settings += QStringLiteral(" --instrument %1").arg(*imported.program);
    say(QStringLiteral("plays at %1").arg(settings));
}

int importMidi(const QString &name, const MidiFileContent &file, const ImportChoice &choice)
{
    const MelodyChoice chosen = chosenSource(file.sources, choice);
    const std::optional<std::size_t> source = chosen.source;
    if (file.sources.size() > 1 || !source) {
        for (std::size_t i = 0; i < file.sources.size(); ++i) {
            const QString imported = choice.track || choice.channel
                                         ? QStringLiteral(" (imported)")
                                         : QStringLiteral(" (imported: %1)").arg(reasonOf(chosen.reason));
            print(stderr, QStringLiteral("%1: %2%3\n")
                              .arg(name, describe(file.sources[i]), source == i ? imported : QString()));
        }
    }
    if (!source) {
        if (choice.track || choice.channel) {
            printError(QStringLiteral("%1: no notes on the track and channel asked for").arg(name));
            return 2;
        }
        if (file.sources.empty()) {
            print(stderr, QStringLiteral("%1: no notes\n").arg(name));
            return 0;
        }
        print(stderr, QStringLiteral("%1: only channel 10 (percussion) has notes; choose it with --channel 10\n")
                          .arg(name));
        return 1;
    }
    const ImportedScore imported = importMidiSource(file, *source, choice.pick);
    if (!printScore(imported))
        return 1;
    printReport(name, imported, choice.pick);
    return imported.report.lostSomething() ? 1 : 0;
}

int importMmlText(const QString &name, const QString &text, const ImportChoice &choice)
{
    MmlDialect dialect;
    if (choice.dialect) {
        dialect = *choice.dialect;
    } else {
        const MmlGuess guess = guessMmlDialect(text);
        dialect = guess.dialect;
        print(stderr, QStringLiteral("%1: read as %2 MML (%3); choose with --dialect\n")
                          .arg(name, dialect == MmlDialect::Japanese ? QStringLiteral("Japanese")
                                                                     : QStringLiteral("common"),
                               clueOf(guess.clue)));
    }
    const ImportedScore imported = importMml(text, dialect, choice.pick);
    if (const auto &deep = imported.report.nestedTooDeep) {
        print(stderr, QStringLiteral("%1:%2:%3: error: loops nested more than %4 deep\n")
                          .arg(name)
                          .arg(deep->line)
                          .arg(deep->column)
                          .arg(kDeepestMmlLoops));
        return 2;
    }
    if (!printScore(imported))
        return 1;
    printReport(name, imported, choice.pick);
    return imported.report.lostSomething() ? 1 : 0;
}

} // namespace

void addImportOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {actionOption, QStringLiteral("Print the melody of a MIDI file or MML text as score lines."),
         QStringLiteral("IN.mid|IN.mml|-")},
        {trackOption, QStringLiteral("Import the notes of this track of a MIDI file, from 1."), QStringLiteral("N")},
        {channelOption, QStringLiteral("Import the notes of this channel of a MIDI file, 1 to 16."),
         QStringLiteral("C")},
        {dialectOption, QStringLiteral("Read the MML as 'common' (o4c = 60) or 'ja' (o5c = 60); guessed otherwise."),
         QStringLiteral("common|ja")},
        {lowestOption, QStringLiteral("Where notes sound together, keep the lowest, not the highest.")},
    });
}

QString importOption()
{
    return actionOption;
}

QStringList importSettings()
{
    return {trackOption, channelOption, dialectOption, lowestOption};
}

int runImport(const QCommandLineParser &parser)
{
    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("--import reads one input, given as its value; see --help"));
        return 2;
    }
    const std::optional<ImportChoice> choice = choiceOf(parser);
    if (!choice)
        return 2;
    const QString path = parser.value(actionOption);
    const QString name = path == QLatin1String("-") ? QStringLiteral("<stdin>") : path;
    QString error;
    const std::optional<QByteArray> bytes = readInput(path, error);
    if (!bytes) {
        printError(QStringLiteral("Cannot read %1: %2").arg(name, error));
        return 2;
    }
    const ImportSource source = importSourceOf(path, *bytes);
    if (!source.error.isEmpty()) {
        printError(QStringLiteral("%1: %2").arg(name, source.error));
        return 2;
    }
    const bool midi = source.kind == FileKind::Midi;
    if (midi && choice->dialect) {
        printError(QStringLiteral("--dialect is for MML text; %1 is a MIDI file").arg(name));
        return 2;
    }
    if (!midi && (choice->track || choice->channel)) {
        printError(QStringLiteral("--track and --channel are for MIDI files; %1 is MML text").arg(name));
        return 2;
    }
    return midi ? importMidi(name, source.midi, *choice) : importMmlText(name, source.mml, *choice);
}
