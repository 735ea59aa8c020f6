#pragma once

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

/// The name of a length in ticks (12 to a quarter note): 12 4分, 18 付点4分,
/// 8 3連4分; a tie of two such values (30 2分+8分); else 7tick.
QString lengthName(int ticks);
