#pragma once

#include "core/importexport/midifileread.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

/// What a file holds, as every way of opening one decides it.
enum class FileKind { Score, Midi, Mml, Abc, MusicXml };

/// A kind of file the program reads, and the endings of its names.
struct FileFormat {
    FileKind kind;
    QStringList suffixes; ///< lower case, without the dot
};

/// Every format the program reads, scores first: the one list that both
/// the checks of a name and the file dialogs' filters go by.
const std::vector<FileFormat> &readableFormats();

/// By the name's ending (.mid .midi, .mml, .abc, .musicxml .mxl, and .xml
/// when the bytes are MusicXML), else by the bytes: a Standard MIDI File, a
/// zip archive, a MusicXML document, an ABC tune; a score otherwise.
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

/// What a file is taken for when its name and bytes show no kind the
/// import knows: text given as MML (standard input, the MML item, a dialect
/// asked for), or nothing: refused with the formats the import reads, as
/// any text would read as some MML.
enum class UnknownKind { Refused, Mml };

ImportSource importSourceOf(const QString &name, const QByteArray &bytes, UnknownKind unknown);
ImportSource importSourceAt(const QString &path, UnknownKind unknown);
