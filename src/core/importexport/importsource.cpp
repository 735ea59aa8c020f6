/*
 * Decides what a file holds from its name and bytes, and reads one to be imported into an
 * ImportSource. fileKindOf() makes the decision for both routes: fileKindAt() gives it only the
 * start of a file, importSourceOf() all the bytes it was handed. importSourceOf() then picks the
 * reader for that kind and gathers its failure into `error`, so a caller checks one field whatever
 * the format.
 */
#include "core/importexport/importsource.h"

#include "core/files/filebytes.h"
#include "core/importexport/mmlread.h"
#include "core/importexport/notation/abcread.h"
#include "core/importexport/notation/musicxmlread.h"
#include "core/importexport/notation/ziparchive.h"

#include <QFile>

#include <algorithm>

namespace {

const QByteArray midiMark = QByteArrayLiteral("MThd");
// Enough of a file's start to see what it is: an XML prolog and doctype,
// or an ABC book's notes before its first tune.
constexpr qsizetype kSniffedBytes = 64 * 1024;

// The dot is part of the comparison: "Song.MID" is named as MIDI, "pyramid" is not.
bool namedAs(const QString &name, FileKind kind)
{
    for (const FileFormat &format : readableFormats()) {
        if (format.kind != kind)
            continue;
        for (const QString &suffix : format.suffixes) {
            if (name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}

} // namespace

const std::vector<FileFormat> &readableFormats()
{
    static const std::vector<FileFormat> formats{
        {FileKind::Score, {QStringLiteral("txt")}},
        {FileKind::Midi, {QStringLiteral("mid"), QStringLiteral("midi")}},
        {FileKind::Mml, {QStringLiteral("mml")}},
        {FileKind::Abc, {QStringLiteral("abc")}},
        {FileKind::MusicXml, {QStringLiteral("musicxml"), QStringLiteral("mxl"), QStringLiteral("xml")}},
    };
    return formats;
}

FileKind fileKindOf(const QString &name, const QByteArray &bytes)
{
    // The order of the tests is the rule: the MIDI mark outranks every name, so a MIDI file called
    // "tune.abc" is still Midi. The .mml and .abc endings in turn outrank what the remaining bytes
    // look like.
    if (bytes.startsWith(midiMark) || namedAs(name, FileKind::Midi))
        return FileKind::Midi;
    if (namedAs(name, FileKind::Mml))
        return FileKind::Mml;
    if (namedAs(name, FileKind::Abc))
        return FileKind::Abc;
    // Any XML may be called .xml: it is MusicXML only when its bytes say so,
    // as under any other name.
    if (isZipArchive(bytes) || looksLikeMusicXml(bytes)
        || (namedAs(name, FileKind::MusicXml) && !name.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive)))
        return FileKind::MusicXml;
    // A .txt ending settles nothing before this point, so "song.txt" whose text looks like ABC is
    // Abc, not Score.
    if (looksLikeAbc(bytes))
        return FileKind::Abc;
    return FileKind::Score;
}

FileKind fileKindAt(const QString &path)
{
    QFile file(path);
    // A failed open leaves no bytes, and the name alone has to decide.
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(kSniffedBytes) : QByteArray();
    return fileKindOf(path, start);
}

QString fileKindName(FileKind kind)
{
    switch (kind) {
    case FileKind::Score:
        break;
    case FileKind::Midi:
        return QStringLiteral("a MIDI file");
    case FileKind::Mml:
        return QStringLiteral("MML text");
    case FileKind::Abc:
        return QStringLiteral("an ABC file");
    case FileKind::MusicXml:
        return QStringLiteral("a MusicXML file");
    }
    return QStringLiteral("a score");
}

ImportSource importSourceOf(const QString &name, const QByteArray &bytes, UnknownKind unknown)
{
    ImportSource source;
    source.kind = fileKindOf(name, bytes);
    switch (source.kind) {
    case FileKind::Midi:
        source.midi = readMidiFile(bytes);
        break;
    case FileKind::Abc:
        source.midi = readAbcFile(bytes);
        break;
    case FileKind::MusicXml:
        // The bytes choose the reader here, not the ending: a .mxl file that is no zip archive is
        // read as plain MusicXML.
        source.midi = isZipArchive(bytes) ? readMxl(bytes) : readMusicXml(bytes);
        break;
    case FileKind::Score:
        if (unknown == UnknownKind::Refused) {
            source.error = QStringLiteral("not a file the import reads: MIDI (.mid, .midi), MusicXML (.musicxml, "
                                          ".mxl, .xml), ABC (.abc) or MML (.mml)");
            return source;
        }
        // The kind changes along with the field that gets filled, so a caller going by `kind`
        // looks in `mml`.
        source.kind = FileKind::Mml;
        [[fallthrough]];
    case FileKind::Mml:
        // mmlTextOf() reports through `source.error` itself. Returning here keeps the assignment
        // after the switch from replacing that reason with the unused `midi.error`.
        if (const std::optional<QString> text = mmlTextOf(bytes, source.error))
            source.mml = *text;
        return source;
    }
    source.error = source.midi.error;
    return source;
}

ImportSource importSourceAt(const QString &path, UnknownKind unknown)
{
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(path, reason);
    if (!bytes) {
        // `kind` stays at its default, Mml, so it means nothing until `error` has been found
        // empty.
        ImportSource source;
        source.error = reason;
        return source;
    }
    return importSourceOf(path, *bytes, unknown);
}
