#pragma once

#include "core/importexport/midifileread.h"

#include <QByteArray>
#include <QString>

/// What a file holds, as every way of opening one decides it.
enum class FileKind { Score, Midi, Mml, Abc, MusicXml };

/// By the name's extension (.mid .midi, .mml, .abc, .musicxml .mxl, and
/// .xml when the bytes are MusicXML), else by the bytes: a Standard MIDI
/// File, a zip archive, a MusicXML document, an ABC tune; a score otherwise.
FileKind fileKindOf(const QString &name, const QByteArray &bytes);

/// The kind of the file at `path`, from its name and first bytes. A file
/// that cannot be read is a score, unless its name says what it is:
/// opening it tells why.
FileKind fileKindAt(const QString &path);

/// "a MIDI file", "an ABC file": what `kind` is, for messages.
QString fileKindName(FileKind kind);

/// A file to import, read: the sources of a MIDI, ABC or MusicXML file, or
/// MML text, or why it cannot be.
struct ImportSource {
    FileKind kind = FileKind::Mml;
    MidiFileContent midi; ///< for FileKind::Midi, Abc and MusicXml
    QString mml;          ///< for FileKind::Mml
    QString error;        ///< empty when read
};

/// A file whose name and bytes say nothing of its kind is MML when it
/// reads as MML (notes, and no more skipped than read); otherwise it is
/// refused with the formats the import reads.
ImportSource importSourceOf(const QString &name, const QByteArray &bytes);
ImportSource importSourceAt(const QString &path);
