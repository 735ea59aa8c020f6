#pragma once

#include "core/play/UMidi.h"

#include <QString>
#include <QStringView>

#include <optional>

/// How pitches are named: ドレミ or CDE.
enum class NoteNaming { Solfege, Letters };

/// Which octave number middle C (60) carries.
enum class MiddleC { C4, C3 };

/// A note name with its octave read from the start of a text.
struct NoteNameMatch
{
    int pitch;         ///< the MIDI note number, 0-127
    qsizetype length;  ///< how many characters the name takes
};

/// Reads a note name and octave at the start of `text`: a letter A-G or a-g,
/// or ドレミファソラシ (katakana, hiragana or half-width), then one optional
/// accidental (# ♯ b ♭), then the octave (-1 to 9, one digit not followed by
/// another). Nothing when there is none or the pitch is outside 0-127.
std::optional<NoteNameMatch> readNoteName(QStringView text, MiddleC middleC);

/// The name of a pitch 0-127, with a sharp for a black key: ド4 or C4 for 60
/// where middle C is C4, ド#3 or C#3 for 61 where it is C3.
QString pitchName(int pitch, NoteNaming naming, MiddleC middleC);

/// The letter name of a pitch 0-127 with a flat for a black key, as
/// players of B♭ and E♭ instruments read them: B♭3, E♭4.
QString flatLetterName(int pitch, MiddleC middleC);

/// The name of a length in ticks (12 to a quarter note): 12 4分, 18 付点4分,
/// 8 3連4分; a tie of two such values (30 2分+8分); else 7tick. Translated
/// where a translation is installed (quarter, dotted quarter, 7 ticks).
QString lengthName(int ticks);

/// What an entry plays, as the score area's note column shows it: the pitch's
/// name (休 for a rest, 無音 for a pitch that never sounds) and the length's,
/// such as ド4 4分, 休 付点4分, 無音 8分. The pitch names stay as chosen;
/// 休 and 無音 are translated like the lengths. With `semitones`, the pitch
/// is named as written that far above the sounding one; a written note
/// beyond 0-127 keeps its sounding number.
QString entryName(const TOnp &entry, NoteNaming naming, MiddleC middleC, int semitones = 0);
