#pragma once

#include "core/importexport/scoreimport.h"

#include <QString>

#include <optional>

/// Loops nested deeper are an error (ImportReport::nestedTooDeep).
constexpr int kDeepestMmlLoops = 32;

/// The two ways MML is written. Common: o4c is middle C (60), `>` an octave
/// up, `@0` the first instrument, `t`/`T`/`tempo` the tempo. Japanese (the
/// text-music tools): o5c is 60, `<` an octave up, `@1` the first instrument,
/// `Tempo`/`BPM`/`T` the tempo (a lowercase `t` is not), `%` lengths in
/// 96ths of a quarter note, and ドレミ words for the notes.
enum class MmlDialect { Common, Japanese };

/// Japanese when the text holds ドレミ words or the Japanese tools' words
/// (`Tempo`, `BPM`, `Track`...) or `%` lengths; common otherwise.
MmlDialect guessMmlDialect(const QString &text);

/// Whether pasted text is plainly MML rather than score lines: no note line,
/// an octave, length or tempo command, and a run of note letters.
bool looksLikeMml(const QString &text);

/// The text of an MML file, decoded as a score file is; none when it
/// cannot be, with `error` saying why.
std::optional<QString> mmlTextOf(const QByteArray &bytes, QString &error);

/// The first track of `text` as one voice. Notes with their accidentals,
/// lengths and dots, `l`, `o`, `<`, `>`, `r`, `n`, ties (`&`, `^`), the
/// tempo, `@`, chords ('ceg') and loops (`[ ... ]n`, expanded up to a cap)
/// are read; everything else is skipped and reported where it stands.
ImportedScore importMml(const QString &text, MmlDialect dialect, VoicePick pick);
