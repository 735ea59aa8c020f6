#include "core/importexport/scoreimport.h"

#include "core/play/runwords.h"
#include "core/score/instrumentnames.h"
#include "core/score/transposition.h"

#include <algorithm>
#include <cmath>

bool ImportReport::lostSomething() const
{
    return voice.chordNotesDropped > 0 || voice.notesCut > 0 || voice.notesTooShort > 0
           || voice.notesOutOfRange > 0 || voice.longNotesSplit > 0 || voice.gapsClosed > 0
           || voice.largestShiftQuarters > 0 || voice.cut || tempoClamped || tempoChangesAfterFirst > 0
           || otherSources > 0 || lengthsRounded > 0 || !loopsCut.empty() || !skipped.empty() || nestedTooDeep;
}

namespace {

std::int32_t roundedTempo(double beatsPerMinute)
{
    return std::int32_t(std::lround(std::clamp(beatsPerMinute, 1.0, 1e6)));
}

} // namespace

std::int32_t tempoFor(double beatsPerMinute, ImportReport &report)
{
    report.sourceTempo = beatsPerMinute;
    const std::int32_t rounded = roundedTempo(beatsPerMinute);
    const std::int32_t tempo = std::clamp(rounded, kLowestTempo, kHighestTempo);
    report.tempoClamped = tempo != rounded;
    return tempo;
}

double beatsPerMinute(std::uint32_t microsPerQuarter)
{
    return 60e6 / double(std::max<std::uint32_t>(microsPerQuarter, 1));
}

namespace {

// A file has no pickup of its own: a tune written with one starts on its
// first note at tick 0 and leaves its last bar as short as the pickup is
// long, up to the file's end when that marks the bar line.
int guessedPickup(const TaOnp &score, std::int64_t fileEnd, const Meter &meter)
{
    if (score.empty() || score.front().g == 0)
        return 0;
    std::int64_t end = 0;
    for (const TOnp &entry : score)
        end += entry.n;
    const int bar = meter.barTicks();
    if (fileEnd > end && fileEnd - end < bar)
        end = fileEnd;
    // A tune shorter than a bar has no full bar to follow a pickup.
    return end > bar ? int(end % bar) : 0;
}

struct HeardTempo {
    std::int64_t tick; // on the score's grid
    double beatsPerMinute;
};

// What a listener tells apart of a tempo map: a change within a sixteenth
// of the one before takes its place (the later holds, as a ritardando's
// steps run into each other), and one of less than 1 BPM from the tempo
// before is none. The first is the start.
std::vector<HeardTempo> heardTempos(const std::vector<MidiTempo> &tempos, std::int64_t division)
{
    constexpr std::int64_t kSixteenth = kTicksPerBeat / 4;
    std::vector<HeardTempo> heard;
    for (const MidiTempo &tempo : tempos) {
        const HeardTempo change{gridTick(tempo.tick, division), beatsPerMinute(tempo.microsPerQuarter)};
        if (!heard.empty() && change.tick - heard.back().tick < kSixteenth) {
            heard.back().beatsPerMinute = change.beatsPerMinute;
            if (heard.size() > 1 && std::abs(heard.back().beatsPerMinute - heard[heard.size() - 2].beatsPerMinute) < 1.0)
                heard.pop_back();
        } else if (heard.empty() || std::abs(change.beatsPerMinute - heard.back().beatsPerMinute) >= 1.0) {
            heard.push_back(change);
        }
    }
    return heard;
}

} // namespace

ImportedScore importMidiSource(const MidiFileContent &file, std::size_t source, VoicePick pick)
{
    const MidiSource &chosen = file.sources.at(source);
    ImportedScore imported;
    ImportReport &report = imported.report;
    const std::vector<MidiTempo> &tempos = chosen.timeline ? chosen.timeline->tempos : file.tempos;
    const std::vector<MidiTimeSignature> &signatures
        = chosen.timeline ? chosen.timeline->timeSignatures : file.timeSignatures;
    const std::int64_t pickup = chosen.timeline ? chosen.timeline->pickup : file.pickup;
    if (const std::vector<HeardTempo> heard = heardTempos(tempos, file.division); !heard.empty()) {
        imported.tempo = tempoFor(heard.front().beatsPerMinute, report);
        for (auto change = heard.begin() + 1; change != heard.end(); ++change) {
            const std::int32_t tempo = std::clamp(roundedTempo(change->beatsPerMinute), kLowestTempo, kHighestTempo);
            const std::int32_t before = imported.tempoChanges.empty() ? imported.tempo : imported.tempoChanges.back().tempo;
            if (tempo != before)
                imported.tempoChanges.push_back({change->tick, tempo});
        }
    }
    if (chosen.program >= 0)
        imported.program = std::uint8_t(chosen.program);
    OneVoice voice = oneVoice(chosen.notes, file.division, pick);
    imported.score = std::move(voice.score);
    if (!signatures.empty()) {
        const MidiTimeSignature &first = signatures.front();
        // 1 to 16 as the lower number, as the score's time line takes it.
        Meter meter{first.beats, first.beatUnitPower <= 4 ? 1 << first.beatUnitPower : 0, 0};
        if (isValidMeter(meter)) {
            // A notation file states its pickup; a MIDI file's is guessed.
            meter.pickup = file.notation ? int(gridTick(pickup, file.division))
                                         : guessedPickup(imported.score, gridTick(file.end, file.division), meter);
            imported.meter = meter;
        }
    }
    imported.transpose = chosen.transpose;
    report.skipped = chosen.skipped;
    report.voice = voice.losses;
    report.largestShiftMs = voice.losses.largestShiftQuarters * 60000.0 / imported.tempo;
    for (std::size_t i = 0; i < file.sources.size(); ++i) {
        const bool inChosen = std::find(chosen.parts.begin(), chosen.parts.end(), i) != chosen.parts.end();
        // An ABC book's other tunes are not parts of this one.
        if (i != source && !inChosen && file.sources[i].parts.empty() && file.sources[i].tune == chosen.tune) {
            ++report.otherSources;
            report.otherNotes += int(file.sources[i].notes.size());
        }
    }
    return imported;
}

QStringList scoreLines(const TaOnp &score)
{
    QStringList lines;
    lines.reserve(qsizetype(score.size()));
    for (const TOnp &entry : score)
        lines.append(QString::number(entry.g) + QLatin1Char(',') + QString::number(entry.n));
    return lines;
}

QStringList importedSettingLines(const ImportedScore &imported, SettingWords words)
{
    QStringList lines;
    if (imported.report.sourceTempo)
        lines << tempoLine(imported.tempo, words);
    if (imported.program)
        lines << instrumentLine(*imported.program, instrumentName(*imported.program), words);
    if (imported.meter)
        lines << timeLine(*imported.meter, words);
    // The score keeps the sounding notes; the line lets the player read them
    // as the part was written.
    const int written = -imported.transpose;
    if (written != 0 && written >= kLowestTransposition && written <= kHighestTransposition)
        lines << transpositionLine(written, {}, words);
    return lines;
}

QStringList importedLines(const ImportedScore &imported, SettingWords words)
{
    QStringList lines = importedSettingLines(imported, words);
    const QStringList notes = scoreLines(imported.score);
    const TempoMarks marks = tempoMarksAt(imported.score, imported.tempoChanges);
    lines.reserve(lines.size() + notes.size() + qsizetype(marks.size()));
    auto mark = marks.begin();
    for (qsizetype i = 0; i < notes.size(); ++i) {
        if (mark != marks.end() && mark->entry == i)
            lines << tempoLine((mark++)->tempo, words);
        lines << notes.at(i);
    }
    return lines;
}
