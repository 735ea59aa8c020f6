#include "core/importexport/scoreimport.h"

#include <algorithm>
#include <cmath>

namespace {

double averagePitch(const MidiSource &source)
{
    double sum = 0;
    for (const SourceNote &note : source.notes)
        sum += note.pitch;
    return source.notes.empty() ? 0 : sum / double(source.notes.size());
}

} // namespace

bool ImportReport::lostSomething() const
{
    return voice.chordNotesDropped > 0 || voice.notesCut > 0 || voice.notesTooShort > 0
           || voice.notesOutOfRange > 0 || voice.longNotesSplit > 0 || voice.largestShiftQuarters > 0
           || voice.cut || tempoClamped || tempoChangesAfterFirst > 0 || otherSources > 0 || lengthsRounded > 0
           || loopsCapped || !skipped.empty() || nestedTooDeep;
}

std::int32_t tempoFor(double beatsPerMinute, ImportReport &report)
{
    report.sourceTempo = beatsPerMinute;
    const auto rounded = std::int32_t(std::lround(std::clamp(beatsPerMinute, 1.0, 1e6)));
    const std::int32_t tempo = std::clamp(rounded, kLowestTempo, kHighestTempo);
    report.tempoClamped = tempo != rounded;
    return tempo;
}

double beatsPerMinute(std::uint32_t microsPerQuarter)
{
    return 60e6 / double(std::max<std::uint32_t>(microsPerQuarter, 1));
}

bool likelierMelody(const MidiSource &a, const MidiSource &b)
{
    const auto weight = [](const MidiSource &source) {
        return std::int64_t(source.notes.size()) - source.overlaps;
    };
    if (weight(a) != weight(b))
        return weight(a) > weight(b);
    return averagePitch(a) > averagePitch(b);
}

std::optional<std::size_t> likeliestMelody(const std::vector<MidiSource> &sources)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].channel != kPercussionChannel && (!best || likelierMelody(sources[i], sources[*best])))
            best = i;
    }
    return best;
}

ImportedScore importMidiSource(const MidiFileContent &file, std::size_t source, VoicePick pick)
{
    const MidiSource &chosen = file.sources.at(source);
    ImportedScore imported;
    ImportReport &report = imported.report;
    if (!file.tempos.empty()) {
        imported.tempo = tempoFor(beatsPerMinute(file.tempos.front().microsPerQuarter), report);
        for (std::size_t i = 1; i < file.tempos.size(); ++i) {
            if (file.tempos[i].microsPerQuarter != file.tempos[i - 1].microsPerQuarter)
                ++report.tempoChangesAfterFirst;
        }
    }
    if (chosen.program >= 0)
        imported.program = std::uint8_t(chosen.program);
    OneVoice voice = oneVoice(chosen.notes, file.division, chosen.end, pick);
    imported.score = std::move(voice.score);
    report.voice = voice.losses;
    report.largestShiftMs = voice.losses.largestShiftQuarters * 60000.0 / imported.tempo;
    for (std::size_t i = 0; i < file.sources.size(); ++i) {
        if (i != source) {
            ++report.otherSources;
            report.otherNotes += int(file.sources[i].notes.size());
        }
    }
    return imported;
}

ImportKind importKindOf(const QString &name, const QByteArray &bytes)
{
    const bool midiName = name.endsWith(QLatin1String(".mid"), Qt::CaseInsensitive)
                          || name.endsWith(QLatin1String(".midi"), Qt::CaseInsensitive);
    return midiName || bytes.startsWith("MThd") ? ImportKind::Midi : ImportKind::Mml;
}

QStringList scoreLines(const TaOnp &score)
{
    QStringList lines;
    lines.reserve(qsizetype(score.size()));
    for (const TOnp &entry : score)
        lines.append(QString::number(entry.g) + QLatin1Char(',') + QString::number(entry.n));
    return lines;
}
