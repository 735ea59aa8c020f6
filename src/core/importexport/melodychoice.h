#pragma once

#include "core/importexport/midifileread.h"

#include <QString>

#include <optional>
#include <vector>

/// Why a source was taken as the melody.
enum class MelodyReason {
    None,       ///< no source but percussion holds notes
    OnlySource, ///< the one source that holds notes
    Named,      ///< its track or instrument is named as a melody
    TopVoice,   ///< one-voice parts of one instrument sound together: their top voice
    FirstPart,  ///< a score's first part, where scores put the melody
    FirstTune,  ///< an ABC book's first tune: the others are a click away
    Register,   ///< the highest line among the sources with a real share of the notes
};

struct MelodyChoice {
    std::optional<std::size_t> source; ///< into the sources ranked
    MelodyReason reason = MelodyReason::None;
};

/// Whether a track name reads as the melody's ("Melody", "Lead", "Vocal",
/// "右手", "メロディ"...), or the program is one of General MIDI's leads.
bool namedAsMelody(const QString &name, int program);

/// The source most likely the melody among `among` (indices into
/// `sources`), by these rules in turn: a source named as a melody (when
/// not every one is); in a score (`notation`), its first part, of the
/// first tune; the top voice of all (see topVoiceOfAll()) when its parts
/// play one instrument, as a chorale's voices do, not separate ones; the
/// highest in register of those holding at least a quarter of the busiest
/// one's notes, with few simultaneous notes and a mostly stepwise line
/// (any of them when none is); of two as high, the one with more notes.
MelodyChoice chooseMelody(const std::vector<MidiSource> &sources, const std::vector<std::size_t> &among,
                          bool notation = false);

/// As above, among every source of `file` but percussion, which is never proposed.
MelodyChoice chooseMelody(const MidiFileContent &file);
MelodyChoice chooseMelody(const std::vector<MidiSource> &sources);

/// One source that holds the notes of every source of `sources` when they
/// are several one-voice parts sounding together (a voice a channel, as a
/// chorale is written); its `parts` name them. None otherwise.
std::optional<MidiSource> topVoiceOfAll(const std::vector<MidiSource> &sources);
