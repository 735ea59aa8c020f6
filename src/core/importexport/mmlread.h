#pragma once

#include "core/importexport/scoreimport.h"

#include <QString>

#include <optional>

/// Loops nested deeper are an error (ImportReport::nestedTooDeep).
constexpr int kDeepestMmlLoops = 32;

/// The two ways MML is written; both read commands and notes without regard
/// to case. Common: o4c is middle C (60), `>` an octave up, `@0` the first
/// instrument, `t`/`tempo` the tempo. Japanese (the text-music tools): o5c
/// is 60, `<` an octave up, `@1` the first instrument, `Tempo`/`BPM`/`T` the
/// tempo, `%` lengths in 96ths of a quarter note, and ドレミ words for the notes.
enum class MmlDialect { Common, Japanese };

/// What decided a guess of the dialect.
enum class MmlClue {
    Solfege,       ///< ドレミ words, which only the Japanese dialect reads
    ProgramNumber, ///< `@0` (common, from 0) or past `@127` (Japanese, from 1)
    Octaves,       ///< the octave numbers read in one put the melody nearer the middle
    ReadsMore,     ///< one dialect skips less of the text
    Nothing,       ///< both read it alike: the common dialect
};

struct MmlGuess {
    MmlDialect dialect;
    MmlClue clue;
};

/// The dialect of `text`, weighing only what tells the dialects apart, in
/// this order: ドレミ words, the instrument numbering, the octave numbering
/// (the reading whose notes lie nearer G4), then which reads more of it.
MmlGuess guessMmlDialect(const QString &text);

/// Whether pasted text is MML rather than score lines: no line is a note,
/// and read in its guessed dialect it gives at least three notes and skips
/// nothing.
bool looksLikeMml(const QString &text);

/// The text of an MML file, decoded as a score file is; none when it
/// cannot be, with `error` saying why.
std::optional<QString> mmlTextOf(const QByteArray &bytes, QString &error);

/// The first track of `text` as one voice. Notes with their accidentals,
/// lengths and dots, `l`, `o`, `<`, `>`, `r`, `n`, ties (`&`, `^`), the
/// tempo, `@`, chords ('ceg') and loops (`[ ... ]n`) are read; everything
/// else is skipped and reported where it stands. An outermost loop that
/// runs too many commands stops expanding there, is reported, and reading
/// goes on after it; a loop that makes no note costs nothing. Note words
/// alone, without any command (ドレミファソラシド, C D E F), take each note
/// in the octave nearest the one before, the first in the middle octave.
ImportedScore importMml(const QString &text, MmlDialect dialect, VoicePick pick);
