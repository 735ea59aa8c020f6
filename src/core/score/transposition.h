#pragma once

#include "core/score/notenames.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

/// How far a part is written from what sounds: the written note is
/// `semitones` above the sounding one (+14 for a tenor saxophone, -12 for a
/// piccolo). The score's numbers always stay the sounding pitch.
constexpr int kLowestTransposition = -24;
constexpr int kHighestTransposition = 24;

/// An instrument whose parts are usually written transposed.
struct TransposingInstrument {
    int semitones;         ///< written above sounding
    const char *japanese;  ///< the name the program writes in Japanese
    const char *english;   ///< and in English
    /// Further names it is known by, either language, as a user may type
    /// them, separated by '|'.
    const char *aliases;
};

/// The usual transposing instruments, the names the window writes first.
const std::vector<TransposingInstrument> &transposingInstruments();

/// A name folded for comparison: lower case, ASCII for full-width forms,
/// "b" for "♭", blanks and "・-_" left out. "B♭ クラリネット" and
/// "bbクラリネット" fold alike.
QString foldedInstrumentName(QStringView name);

/// The instrument a name stands for, in either language, any case.
const TransposingInstrument *transposingInstrumentNamed(QStringView name);

/// The instrument that General MIDI program `program` usually stands for,
/// when its parts are written transposed: none for a piano or a flute.
const TransposingInstrument *transposingInstrumentOf(int program);

/// The written pitch of a sounding one.
constexpr int writtenPitch(int sounding, int semitones)
{
    return sounding + semitones;
}
/// The sounding pitch of a written one.
constexpr int soundingPitch(int written, int semitones)
{
    return written - semitones;
}

/// Semitones as the program writes them: "+14", "-12", "0".
QString signedSemitones(int semitones);

/// The name of the written note for sounding pitch `sounding`, empty when
/// the written note lies outside 0-127.
QString writtenName(int sounding, int semitones, NoteNaming naming, MiddleC middleC);

/// The interval of `semitones` (either sign) as a musician names it:
/// 長9度 (major ninth), 完全5度, 1オクターブ. Translated.
QString intervalName(int semitones);
