#pragma once

#include "core/importexport/onevoice.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

/// A Set Tempo event of a Standard MIDI File.
struct MidiTempo {
    std::int64_t tick;
    std::uint32_t microsPerQuarter;
};

/// A Time Signature event: the upper number, the lower as a power of two.
struct MidiTimeSignature {
    std::int64_t tick;
    int beats;
    int beatUnitPower;
};

/// A piece of a text file (MML, ABC) the import skipped, where it stands.
struct SkippedText {
    int line;   ///< from 1
    int column; ///< from 1, in characters
    QString text;
};

/// Tempos, time signatures and the pickup as a source counts them, in its
/// file's units.
struct SourceTimeline {
    std::vector<MidiTempo> tempos;
    std::vector<MidiTimeSignature> timeSignatures;
    std::int64_t pickup = 0; ///< before the first bar line, when shorter than a bar
};

/// The notes one channel plays in one track of a file; in a notation file
/// (MusicXML, ABC), one voice of a part or tune.
struct MidiSource {
    int track = 0;   ///< from 0, in file order
    int channel = 0; ///< from 0; 9 is General MIDI's percussion
    QString name;    ///< the track's name, empty when it has none
    /// The program in force at its first note: the last Program Change on
    /// its channel at or before that tick, from any track; else the first
    /// one after; -1 when there is none.
    int program = -1;
    std::vector<SourceNote> notes; ///< in file ticks, in onset order
    int lowest = 0;
    int highest = 0;
    int overlaps = 0; ///< onsets while another of its notes still sounds
    /// Empty for a track's channel; for the top voice of all (track and
    /// channel -1), the sources it is made of.
    std::vector<std::size_t> parts;
    int tune = 0;  ///< an ABC tune's X: number; 0 in other files
    int voice = 0; ///< a notation file's voice, from 1; 0 in a MIDI file
    /// Semitones a transposing part sounds above its written notes; the
    /// notes are already the sounding ones.
    int transpose = 0;
    /// An ABC tune's own tempos and meters: a book's tunes each have
    /// theirs. Unset: the file's.
    std::optional<SourceTimeline> timeline;
    std::vector<SkippedText> skipped; ///< what reading its text left out
};

/// What the notes of a Standard MIDI File are, or why it cannot be read.
struct MidiFileContent {
    int format = 0;
    int division = 0; ///< file ticks a quarter note
    std::vector<MidiTempo> tempos; ///< of every track, in time order
    std::vector<MidiTimeSignature> timeSignatures; ///< of every track, in time order
    std::int64_t end = 0; ///< the last End of Track, in file ticks
    std::int64_t pickup = 0; ///< a notation file's notes before its first bar line
    /// A score's parts (MusicXML, ABC), written melody first, rather than a
    /// MIDI file's tracks.
    bool notation = false;
    /// Every (track, channel) that holds notes, in file order, then the
    /// top voice of all when the file is written a voice a channel.
    std::vector<MidiSource> sources;
    QString error; ///< "byte N: reason" when the file cannot be read
};

/// Puts the notes of `source` in onset order and sets its range and overlaps.
void describeNotes(MidiSource &source);

/// Reads a format 0 or 1 Standard MIDI File with a division in ticks a
/// quarter note. A Note On with velocity 0 ends a note; a pitch started
/// twice is ended first-in, first-out; a note left sounding ends with its
/// track. Meta events but the tempo, the time signature and the track's
/// name are skipped, and SysEx events. Nothing is read past a chunk or the data.
MidiFileContent readMidiFile(const QByteArray &bytes);
