#pragma once

#include "core/importexport/midifileread.h"
#include "core/importexport/onevoice.h"
#include "core/play/tickgrid.h"
#include "core/score/scoresettings.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

/// General MIDI's percussion channel, counted from 0.
constexpr int kPercussionChannel = 9;

/// What importing a melody changed or left out, besides the score itself.
struct ImportReport {
    VoiceLosses voice;
    double largestShiftMs = 0; ///< the voice's largest shift at the tempo set
    std::optional<double> sourceTempo; ///< the first tempo, when the source has one
    bool tempoClamped = false;         ///< the first tempo lies outside 60 to 300
    int tempoChangesAfterFirst = 0; ///< MML tempo commands after the first, not kept
    int otherSources = 0; ///< (track, channel) pairs left out (MIDI)
    int otherNotes = 0;   ///< their notes
    int lengthsRounded = 0; ///< MML lengths off the grid
    /// The MML loops that stopped expanding at the cap, each at its `[`;
    /// reading went on after each.
    std::vector<SkippedText> loopsCut;
    std::vector<SkippedText> skipped; ///< MML commands and ABC music left out
    /// The MML `[` nested past the deepest loop read; nothing is imported.
    std::optional<SkippedText> nestedTooDeep;

    /// Whether the score differs from the source in anything it played.
    bool lostSomething() const;
};

/// A melody made into score lines, with the tempo and instrument it asks for.
struct ImportedScore {
    TaOnp score;
    std::int32_t tempo = 120;
    std::optional<std::uint8_t> program;
    std::optional<Meter> meter; ///< when the source states a time signature; a MIDI file's pickup is a guess
    /// Semitones a transposing part sounds above its written notes (the
    /// score holds the sounding ones); 0 for a part written as it sounds.
    int transpose = 0;
    /// The source's tempo changes after the first, on the score's grid, as
    /// far as a listener tells them apart; each becomes a tempo line.
    TempoMap tempoChanges;
    ImportReport report;
};

/// The tempo bar's range.
constexpr std::int32_t kLowestTempo = 60;
constexpr std::int32_t kHighestTempo = 300;

/// The tempo set for a source's `beatsPerMinute`: rounded and clamped to
/// the tempo bar's range; notes in `report` when clamped.
std::int32_t tempoFor(double beatsPerMinute, ImportReport &report);

/// Beats a minute of a Set Tempo event.
double beatsPerMinute(std::uint32_t microsPerQuarter);

/// The score of one source of `file`, with the first tempo, the source's
/// program in force at its first note, and the time signature and pickup
/// (a notation file's own, a MIDI file's guessed where the score starts on a
/// note and its last bar is short). The sources a top voice of all is made
/// of are not left out of it, nor counted are an ABC book's other tunes.
ImportedScore importMidiSource(const MidiFileContent &file, std::size_t source, VoicePick pick);

/// "pitch,length" lines of a score.
QStringList scoreLines(const TaOnp &score);

/// The setting lines an import writes above its notes: the tempo and the
/// instrument when the source gives them, the time signature when it
/// states one. The instrument's name follows in the current language.
QStringList importedSettingLines(const ImportedScore &imported, SettingWords words);

/// The score an import writes: its setting lines, then its notes.
QStringList importedLines(const ImportedScore &imported, SettingWords words);
