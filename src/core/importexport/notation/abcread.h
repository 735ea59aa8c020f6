#pragma once

#include "core/importexport/midifileread.h"

#include <QByteArray>
#include <QString>

/// Units a quarter note in the sources of an ABC file: every length from a
/// whole note to a 64th, dotted, broken and in tuplets of 3, 5, 7 and 9,
/// falls on a whole unit.
constexpr int kAbcUnitsPerQuarter = 5040;

/// Whether `bytes` read as ABC: a line that starts a tune (`X:`) and one
/// that gives its key (`K:`).
bool looksLikeAbc(const QByteArray &bytes);

/// Every tune of an ABC file, each voice of each tune a source named by the
/// tune's title (and the voice's name when it has several), with the
/// tune's own tempos, meters and pickup. Read: the fields X: T: M: L: Q: K:
/// V: (also inline), notes with their accidentals (to the bar line),
/// octave marks and lengths, broken rhythm, tuplets, ties, chords (their
/// top note), rests and multi-bar rests, repeats and endings played out,
/// `%%MIDI program`; grace notes, decorations, chord symbols, slurs and
/// comments are passed over. What else the music holds is skipped and
/// noted where it stands. `error` is "LINE:COLUMN: reason" when the file
/// is refused: it holds no tune, or its repeats play out past the most one
/// import makes.
MidiFileContent readAbc(const QString &text);

/// The text of an ABC file (UTF-8, else Latin-1 as older files are), read.
MidiFileContent readAbcFile(const QByteArray &bytes);
