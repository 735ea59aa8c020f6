/*
 * Turns a MIDI, MusicXML, ABC or MML input into score lines on standard output and tells
 * everything else on standard error. runImport() settles the options, reads the input, learns its
 * kind from importSourceOf() and refuses options that do not fit that kind. MML text then goes to
 * importMmlText(), which first needs a dialect; the other kinds go to importSources(), which first
 * needs one source out of those in the file. Both print the score before the report of what was
 * lost, and their return value is the exit status: 0, 1 or 2.
 */
#include "cli/import.h"

#include "cli/standardstreams.h"

#include "core/files/filebytes.h"
#include "core/importexport/importsource.h"
#include "core/importexport/melodychoice.h"
#include "core/importexport/mmlread.h"
#include "core/importexport/printabletext.h"
#include "core/importexport/scoreimport.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

const QString actionOption = QStringLiteral("import");
const QString trackOption = QStringLiteral("track");
const QString channelOption = QStringLiteral("channel");
const QString dialectOption = QStringLiteral("dialect");
const QString lowestOption = QStringLiteral("lowest");
const QString tuneOption = QStringLiteral("tune");
const QString partOption = QStringLiteral("part");
const QString voiceOption = QStringLiteral("voice");

// "1 note", "2 notes".
QString counted(qsizetype count, const char *thing)
{
    // The plural is a plain added "s", so `thing` has to be a word that takes one; 0 counts as
    // plural, "0 notes".
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(thing)).arg(count == 1 ? "" : "s");
}

// What the command line asked for besides the input.
struct ImportChoice {
    std::optional<int> track;   // from 1
    std::optional<int> channel; // from 1
    std::optional<int> tune;    // an ABC tune's X: number
    std::optional<int> part;    // a MusicXML part, from 1
    std::optional<int> voice;   // a notation file's voice, from 1
    std::optional<MmlDialect> dialect;
    VoicePick pick = VoicePick::Highest;
};

// Gives nothing for an absent option. A bad value is told on standard error and clears `ok`, but
// is still returned, so the caller has to look at `ok` before using a result. `ok` is never set to
// true here, which lets one flag gather the outcome of several calls.
std::optional<int> wholeNumber(const QCommandLineParser &parser, const QString &name, int lowest, int highest,
                               bool &ok)
{
    if (!parser.isSet(name))
        return std::nullopt;
    bool number = false;
    // Base 10 is fixed, so "010" is ten and "0x10" is refused. The range test alone would not do:
    // toInt() gives 0 on failure, and 0 is a valid --tune.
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
    // One flag for all the options: a command line with two bad values gets both messages in one
    // run, and the choice is dropped at the end.
    bool ok = true;
    ImportChoice choice;
    choice.track = wholeNumber(parser, trackOption, 1, 65535, ok);
    choice.channel = wholeNumber(parser, channelOption, 1, 16, ok);
    choice.tune = wholeNumber(parser, tuneOption, 0, 1'000'000'000, ok);
    choice.part = wholeNumber(parser, partOption, 1, 65535, ok);
    choice.voice = wholeNumber(parser, voiceOption, 1, 99, ok);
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

// "in.abc:3:4: error: reason" for a reason placed at a line and column of
// the file, as editors link it; "velmora: in.mid: byte 14: reason" otherwise.
void printSourceError(const QString &name, const QString &error)
{
    // For "3:4: bad note" the capture is "3:4" and the match runs through the colon and space
    // after it, so mid(capturedEnd()) leaves "bad note". A reason starting "byte 14: " does not
    // match, as it does not begin with a digit.
    static const QRegularExpression placed(QStringLiteral("^(\\d+:\\d+): "));
    const QRegularExpressionMatch match = placed.match(error);
    if (match.hasMatch())
        print(stderr, QStringLiteral("%1:%2: error: %3\n").arg(name, match.captured(1), error.mid(match.capturedEnd())));
    else
        printError(QStringLiteral("%1: %2").arg(name, error));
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
    // An empty score writes nothing and counts as success; without that test at least a newline
    // would go out. join() puts line ends only between the lines, so the last one gets its own.
    if (imported.score.empty() || writeStandardOutput((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), reason))
        return true;
    printError(standardOutputError(reason));
    return false;
}

// Tracks, parts and channels are held from 0 and shown from 1, as the options take them: track 1,
// channel 9 reads "track 2, channel 10". Tune and voice numbers are shown as held.
QString describe(const MidiSource &source, FileKind kind)
{
    QString text;
    // A source with `parts` stands for several parts, so no single track or voice could name it;
    // this test has to come before those by kind.
    if (!source.parts.empty())
        text = QStringLiteral("the top voice of all %1 parts").arg(source.parts.size());
    else if (kind == FileKind::Abc)
        text = QStringLiteral("tune %1, voice %2").arg(source.tune).arg(source.voice);
    else if (kind == FileKind::MusicXml)
        text = QStringLiteral("part %1, voice %2").arg(source.track + 1).arg(source.voice);
    else
        text = QStringLiteral("track %1, channel %2").arg(source.track + 1).arg(source.channel + 1);
    if (!source.name.isEmpty())
        text += QStringLiteral(" \"%1\"").arg(printableText(source.name));
    // The arguments are filled into the new literal before it is joined to `text`, so a "%1"
    // within a source's name is not taken for a place marker.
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
        return QStringLiteral("one-voice parts of one instrument sound together");
    case MelodyReason::FirstPart:
        return QStringLiteral("the score's first part");
    case MelodyReason::FirstTune:
        return QStringLiteral("the first tune; choose another with --tune");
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

// Tests presence, not value, so --tune 0 counts. The dialect and the pick are left out because
// neither picks out a source.
bool namesSource(const ImportChoice &choice)
{
    return choice.track || choice.channel || choice.tune || choice.part || choice.voice;
}

// The source the options name, else the melody; percussion only when its
// channel is asked for.
MelodyChoice chosenSource(const MidiFileContent &file, const ImportChoice &choice)
{
    if (!namesSource(choice))
        return chooseMelody(file);
    // Positions in file.sources, not copies: chooseMelody() picks among them and importSources()
    // uses its answer as an index into the same list.
    std::vector<std::size_t> among;
    for (std::size_t i = 0; i < file.sources.size(); ++i) {
        const MidiSource &source = file.sources[i];
        const int part = source.track + 1; // a MIDI file's track, a MusicXML file's part
        // Every option given has to match, and one not given lets all pass. With --track 2
        // --channel 3 just the sources held as track 1, channel 2 remain. The last test keeps
        // percussion out of --track 2 alone, even if that track holds nothing else.
        if ((choice.track && part != *choice.track) || (choice.part && part != *choice.part)
            || (choice.channel && source.channel + 1 != *choice.channel)
            || (choice.tune && source.tune != *choice.tune) || (choice.voice && source.voice != *choice.voice)
            || (!choice.channel && source.channel == kPercussionChannel))
            continue;
        among.push_back(i);
    }
    return chooseMelody(file.sources, among, file.notation);
}

// Only losses that happened get a line; the closing settings line is printed always. `pick` has to
// be the one the import ran with, since here it just words the message about dropped notes.
void printReport(const QString &name, const ImportedScore &imported, VoicePick pick, bool notation)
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
    // sourceTempo is dereferenced untested: whoever sets tempoClamped has to set it too.
    if (report.tempoClamped)
        say(QStringLiteral("tempo %1 clamped to %2").arg(*report.sourceTempo, 0, 'f', 1).arg(imported.tempo));
    if (report.tempoChangesAfterFirst > 0)
        say(QStringLiteral("%1 after the first left out").arg(counted(report.tempoChangesAfterFirst, "tempo change")));
    if (report.otherSources > 0)
        say(QStringLiteral("%1 of other %2 (%3) left out")
                .arg(counted(report.otherNotes, "note"),
                     notation ? QStringLiteral("parts or voices") : QStringLiteral("tracks or channels"),
                     counted(report.otherSources, "source")));
    // The sign goes from written to sounding pitch. At -2 the part sounds two semitones lower than
    // written, so the message says it is written 2 semitones above its sound.
    if (imported.transpose != 0)
        say(QStringLiteral("the part is written %1 semitones %2 its sound: imported at the sounding pitch")
                .arg(std::abs(imported.transpose))
                .arg(imported.transpose < 0 ? QStringLiteral("above") : QStringLiteral("below")));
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
    // Worded as options that can be typed back; --instrument is left out when the import has no
    // program.
    QString settings = QStringLiteral("--tempo %1").arg(imported.tempo);
    if (imported.program)
        settings += QStringLiteral(" --instrument %1").arg(*imported.program);
    say(QStringLiteral("plays at %1").arg(settings));
}

int importSources(const QString &name, FileKind kind, const MidiFileContent &file, const ImportChoice &choice)
{
    const MelodyChoice chosen = chosenSource(file, choice);
    const std::optional<std::size_t> source = chosen.source;
    if (file.sources.size() > 1 || !source) {
        for (std::size_t i = 0; i < file.sources.size(); ++i) {
            const QString imported = namesSource(choice)
                                         ? QStringLiteral(" (imported)")
                                         : QStringLiteral(" (imported: %1)").arg(reasonOf(chosen.reason));
            // An empty `source` equals no index, so without a chosen source the list has no
            // "(imported)" mark.
            print(stderr, QStringLiteral("%1: %2%3\n")
                              .arg(name, describe(file.sources[i], kind), source == i ? imported : QString()));
        }
    }
    // Three ways to have no source, and the order of the tests sets the status. Options that match
    // nothing give 2, also for a file without notes. Without such options, a file without sources
    // gives 0, since nothing was lost, and one with sources but no melody gives 1.
    if (!source) {
        if (namesSource(choice)) {
            printError(QStringLiteral("%1: no notes on the %2 asked for")
                           .arg(name, kind == FileKind::Midi ? QStringLiteral("track and channel")
                                                             : QStringLiteral("tune, part or voice")));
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
    // No report follows a failed write, so it never speaks of a score that did not arrive.
    if (!printScore(imported))
        return 1;
    printReport(name, imported, choice.pick, file.notation);
    return imported.report.lostSomething() ? 1 : 0;
}

int importMmlText(const QString &name, const QString &text, const ImportChoice &choice)
{
    MmlDialect dialect;
    // An explicit --dialect skips the guess and its message. A guess is told with its clue because
    // a wrong one shifts the octaves: pitch 60 is o4c in the common dialect and o5c in the
    // Japanese one.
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
    // Tested before printing, so that a text refused for its loops puts no score lines on standard
    // output. Unlike the losses in the report, this gives 2.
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
    printReport(name, imported, choice.pick, false);
    return imported.report.lostSomething() ? 1 : 0;
}

} // namespace

void addImportOptions(QCommandLineParser &parser)
{
    parser.addOptions({
        {actionOption,
         QStringLiteral("Print the melody of a MIDI, MusicXML or ABC file or MML text as score lines."),
         QStringLiteral("IN.mid|IN.musicxml|IN.mxl|IN.abc|IN.mml|-")},
        {trackOption, QStringLiteral("Import the notes of this track of a MIDI file, from 1."), QStringLiteral("N")},
        {channelOption, QStringLiteral("Import the notes of this channel of a MIDI file, 1 to 16."),
         QStringLiteral("C")},
        {tuneOption, QStringLiteral("Import the ABC tune of this X: number."), QStringLiteral("X")},
        {partOption, QStringLiteral("Import this part of a MusicXML file, from 1."), QStringLiteral("N")},
        {voiceOption, QStringLiteral("Import this voice of a MusicXML part or an ABC tune, from 1."),
         QStringLiteral("N")},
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
    // Kept by hand in step with addImportOptions(): an option added there has to be added here as
    // well, and read in choiceOf().
    return {trackOption, channelOption, tuneOption, partOption, voiceOption, dialectOption, lowestOption};
}

int runImport(const QCommandLineParser &parser)
{
    // A file beside the value of --import, as in "--import in.mid song", would otherwise be passed
    // over in silence.
    if (!parser.positionalArguments().isEmpty()) {
        printError(QStringLiteral("--import reads one input, given as its value; see --help"));
        return 2;
    }
    // Checked before the input is read, so a bad option ends the run without waiting on standard
    // input.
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
    // Standard input has no name to tell its kind, and a dialect asks for MML.
    const UnknownKind unknown
        = path == QLatin1String("-") || choice->dialect ? UnknownKind::Mml : UnknownKind::Refused;
    const ImportSource source = importSourceOf(path, *bytes, unknown);
    if (!source.error.isEmpty()) {
        printSourceError(name, source.error);
        return 2;
    }
    // The kind is known only from here on, so the checks for options that do not fit it come after
    // the reading. Each refuses with 2 rather than ignore an option the user relies on.
    const FileKind kind = source.kind;
    const QString what = fileKindName(kind);
    if (kind != FileKind::Mml && choice->dialect) {
        printError(QStringLiteral("--dialect is for MML text; %1 is %2").arg(name, what));
        return 2;
    }
    if (kind != FileKind::Midi && (choice->track || choice->channel)) {
        printError(QStringLiteral("--track and --channel are for MIDI files; %1 is %2").arg(name, what));
        return 2;
    }
    if (kind != FileKind::Abc && choice->tune) {
        printError(QStringLiteral("--tune is for ABC files; %1 is %2").arg(name, what));
        return 2;
    }
    if (kind != FileKind::MusicXml && choice->part) {
        printError(QStringLiteral("--part is for MusicXML files; %1 is %2").arg(name, what));
        return 2;
    }
    if (kind != FileKind::MusicXml && kind != FileKind::Abc && choice->voice) {
        printError(QStringLiteral("--voice is for MusicXML and ABC files; %1 is %2").arg(name, what));
        return 2;
    }
    // Which member of `source` holds the content depends on the kind: `mml` for MML text, `midi`
    // for the rest, MusicXML and ABC included.
    return kind == FileKind::Mml ? importMmlText(name, source.mml, *choice)
                                 : importSources(name, kind, source.midi, *choice);
}
