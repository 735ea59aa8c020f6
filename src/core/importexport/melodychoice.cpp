#include "core/importexport/melodychoice.h"

#include "core/importexport/scoreimport.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// General MIDI's "Lead 1 (square)" to "Lead 8 (bass + lead)".
constexpr int kFirstLead = 80;
constexpr int kLastLead = 87;
// The largest move of a stepwise line, in semitones: a whole tone.
constexpr int kStep = 2;
// The least share of a melody's moves that are steps, and the most of its
// notes that may sound with another.
constexpr double kStepwiseShare = 1.0 / 3;
constexpr double kSimultaneousShare = 1.0 / 4;
// A part of a texture is one voice: at most this share of simultaneous notes.
constexpr double kOneVoiceShare = 1.0 / 20;
constexpr std::size_t kTexturePartsAtLeast = 3;

const QStringList &melodyWords()
{
    static const QStringList words{
        QStringLiteral("melod"),    QStringLiteral("lead"),      QStringLiteral("vocal"),
        QStringLiteral("voice"),    QStringLiteral("vox"),       QStringLiteral("solo"),
        QStringLiteral("right hand"), QStringLiteral("soprano"), QStringLiteral("theme"),
        QStringLiteral("メロディ"), QStringLiteral("旋律"),      QStringLiteral("歌"),
        QStringLiteral("ボーカル"), QStringLiteral("ヴォーカル"), QStringLiteral("右手"),
        QStringLiteral("ソプラノ"), QStringLiteral("リード"),
    };
    return words;
}

// The share of notes that start while another note of the source goes on
// sounding for more than a quarter of them: a legato overlap is not one.
double simultaneousShare(const MidiSource &source)
{
    if (source.notes.empty())
        return 0;
    int simultaneous = 0;
    std::int64_t soundingUntil = 0;
    for (const SourceNote &note : source.notes) {
        if ((soundingUntil - note.start) * 4 > note.end - note.start)
            ++simultaneous;
        soundingUntil = std::max(soundingUntil, note.end);
    }
    return double(simultaneous) / double(source.notes.size());
}

// The share of moves from note to note (repeats left out) of a step at most.
double stepwiseShare(const MidiSource &source)
{
    int moves = 0;
    int steps = 0;
    for (std::size_t i = 1; i < source.notes.size(); ++i) {
        const int move = std::abs(source.notes[i].pitch - source.notes[i - 1].pitch);
        if (move == 0)
            continue;
        ++moves;
        if (move <= kStep)
            ++steps;
    }
    return moves == 0 ? 0 : double(steps) / double(moves);
}

// Whether `parts` play one instrument (a chorale's voices, a choir), not
// separate ones (a quartet), whose top voice of all mixes their lines.
bool oneInstrument(const std::vector<MidiSource> &sources, const std::vector<std::size_t> &parts)
{
    return std::all_of(parts.begin(), parts.end(),
                       [&](std::size_t i) { return sources[i].program == sources[parts.front()].program; });
}

long registerOf(const MidiSource &source)
{
    double sum = 0;
    for (const SourceNote &note : source.notes)
        sum += note.pitch;
    return source.notes.empty() ? 0 : std::lround(sum / double(source.notes.size()));
}

// Higher in register; as high, more notes.
bool higher(const MidiSource &a, const MidiSource &b)
{
    if (registerOf(a) != registerOf(b))
        return registerOf(a) > registerOf(b);
    return a.notes.size() > b.notes.size();
}

std::size_t highestOf(const std::vector<MidiSource> &sources, const std::vector<std::size_t> &pool)
{
    std::size_t busiest = 0;
    for (const std::size_t i : pool)
        busiest = std::max(busiest, sources[i].notes.size());
    std::vector<std::size_t> eligible;
    std::vector<std::size_t> melodic;
    for (const std::size_t i : pool) {
        const MidiSource &source = sources[i];
        if (source.notes.size() * 4 < busiest)
            continue;
        eligible.push_back(i);
        if (simultaneousShare(source) <= kSimultaneousShare && stepwiseShare(source) >= kStepwiseShare)
            melodic.push_back(i);
    }
    const std::vector<std::size_t> &ranked = melodic.empty() ? eligible : melodic;
    return *std::min_element(ranked.begin(), ranked.end(),
                             [&](std::size_t a, std::size_t b) { return higher(sources[a], sources[b]); });
}

} // namespace

bool namedAsMelody(const QString &name, int program)
{
    if (program >= kFirstLead && program <= kLastLead)
        return true;
    const QString words = name.simplified().toCaseFolded();
    return std::any_of(melodyWords().begin(), melodyWords().end(),
                       [&words](const QString &word) { return words.contains(word); });
}

MelodyChoice chooseMelody(const std::vector<MidiSource> &sources, const std::vector<std::size_t> &among,
                          bool notation)
{
    std::vector<std::size_t> own;
    std::vector<std::size_t> named;
    std::optional<std::size_t> topVoice;
    std::optional<int> firstTune;
    bool otherTunes = false;
    for (const std::size_t i : among) {
        const MidiSource &source = sources[i];
        if (source.notes.empty())
            continue;
        // An ABC book's tunes are not parts of one piece: the first tune's are.
        if (notation && source.parts.empty() && firstTune.value_or(source.tune) != source.tune) {
            otherTunes = true;
            continue;
        }
        if (source.parts.empty())
            firstTune = source.tune;
        if (!source.parts.empty()) {
            topVoice = i;
            continue;
        }
        own.push_back(i);
        if (namedAsMelody(source.name, source.program))
            named.push_back(i);
    }
    if (own.empty())
        return {};
    if (own.size() == 1)
        return {own.front(), otherTunes ? MelodyReason::FirstTune : MelodyReason::OnlySource};
    if (!named.empty() && named.size() < own.size())
        return {highestOf(sources, named), MelodyReason::Named};
    if (notation)
        return {own.front(), MelodyReason::FirstPart};
    if (topVoice && oneInstrument(sources, sources[*topVoice].parts))
        return {topVoice, MelodyReason::TopVoice};
    return {highestOf(sources, own), MelodyReason::Register};
}

MelodyChoice chooseMelody(const std::vector<MidiSource> &sources)
{
    std::vector<std::size_t> among;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (sources[i].channel != kPercussionChannel)
            among.push_back(i);
    }
    return chooseMelody(sources, among);
}

MelodyChoice chooseMelody(const MidiFileContent &file)
{
    std::vector<std::size_t> among;
    for (std::size_t i = 0; i < file.sources.size(); ++i) {
        if (file.sources[i].channel != kPercussionChannel)
            among.push_back(i);
    }
    return chooseMelody(file.sources, among, file.notation);
}

std::optional<MidiSource> topVoiceOfAll(const std::vector<MidiSource> &sources)
{
    MidiSource all;
    all.track = -1;
    all.channel = -1;
    std::int64_t first = 0;
    std::int64_t last = 0;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const MidiSource &source = sources[i];
        if (source.channel == kPercussionChannel || source.notes.empty())
            continue;
        if (!source.parts.empty() || simultaneousShare(source) > kOneVoiceShare)
            return std::nullopt;
        first = all.parts.empty() ? source.notes.front().start : std::min(first, source.notes.front().start);
        for (const SourceNote &note : source.notes)
            last = std::max(last, note.end);
        all.parts.push_back(i);
    }
    if (all.parts.size() < kTexturePartsAtLeast)
        return std::nullopt;
    // Together: each part sounds for at least half of the whole.
    for (const std::size_t i : all.parts) {
        std::int64_t sounding = 0;
        for (const SourceNote &note : sources[i].notes)
            sounding += note.end - note.start;
        if (sounding * 2 < last - first)
            return std::nullopt;
    }
    for (const std::size_t i : all.parts) {
        const MidiSource &part = sources[i];
        all.notes.insert(all.notes.end(), part.notes.begin(), part.notes.end());
        if (all.program < 0)
            all.program = part.program;
    }
    describeNotes(all);
    return all;
}
