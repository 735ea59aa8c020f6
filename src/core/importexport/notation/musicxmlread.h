#pragma once

#include "core/importexport/midifileread.h"

#include <QByteArray>

#include <cstdint>

/// Units a quarter note in the sources of a MusicXML file: every common
/// `<divisions>` (1 to 16, 24, 96, 256, 480, 960, 1024, 10080...) divides
/// it, so durations land on whole units.
constexpr std::int64_t kMusicXmlUnitsPerQuarter = 46'126'080;

/// Whether `bytes` are an XML document whose root is a MusicXML score.
bool looksLikeMusicXml(const QByteArray &bytes);

/// The parts of a partwise MusicXML score, each voice of each part a source
/// named by the part's name, channel and program from its MIDI instrument.
/// Read: `<divisions>` and its changes, `<backup>`, `<forward>`, `<chord>`,
/// `<rest>`, `<tie>`, `<transpose>` (the notes are the sounding pitches),
/// `<repeat>` and `<ending>` played out, `<sound tempo>`, `<time>` and the
/// first measure's pickup; grace and cue notes are passed over. `error` is
/// "LINE:COLUMN: reason" when the file is refused: not partwise MusicXML,
/// entity declarations, elements nested or repeated past any score, or
/// repeats that play out past the most one import makes.
MidiFileContent readMusicXml(const QByteArray &xml);

/// A compressed MusicXML file (.mxl): the root file that
/// META-INF/container.xml names, read as above. Refused when the archive
/// does not read or an entry inflates past kLargestZipEntry.
MidiFileContent readMxl(const QByteArray &zip);
