#pragma once

#include "core/importexport/midifileread.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

/// What a file holds, as every way of opening one decides it.
enum class FileKind { Score, Midi, Mml };

/// A kind of file the program reads, and the endings of its names.
struct FileFormat {
    FileKind kind;
    QStringList suffixes; ///< lower case, without the dot
};

/// Every format the program reads, scores first: the one list that both
/// the checks of a name and the file dialogs' filters go by.
const std::vector<FileFormat> &readableFormats();

/// MIDI when the bytes start as a Standard MIDI File does; otherwise the
/// format whose ending `name` has (.mid, .midi, .mml); a score otherwise.
FileKind fileKindOf(const QString &name, const QByteArray &bytes);

/// The kind of the file at `path`, from its name and first bytes. A file
/// that cannot be read is a score, unless its name says MIDI or MML:
/// opening it tells why.
FileKind fileKindAt(const QString &path);

/// A file to import, read: a MIDI file's notes or MML text (a file that is
/// not MIDI is read as MML), or why it cannot be.
struct ImportSource {
    FileKind kind = FileKind::Mml;
    MidiFileContent midi; ///< for FileKind::Midi
    QString mml;          ///< for FileKind::Mml
    QString error;        ///< empty when read
};

ImportSource importSourceOf(const QString &name, const QByteArray &bytes);
ImportSource importSourceAt(const QString &path);
