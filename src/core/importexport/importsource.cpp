#include "core/importexport/importsource.h"

#include "core/files/filebytes.h"
#include "core/importexport/mmlread.h"

#include <QFile>

namespace {

const QByteArray midiMark = QByteArrayLiteral("MThd");

} // namespace

const std::vector<FileFormat> &readableFormats()
{
    static const std::vector<FileFormat> formats{
        {FileKind::Score, {QStringLiteral("txt")}},
        {FileKind::Midi, {QStringLiteral("mid"), QStringLiteral("midi")}},
        {FileKind::Mml, {QStringLiteral("mml")}},
    };
    return formats;
}

FileKind fileKindOf(const QString &name, const QByteArray &bytes)
{
    if (bytes.startsWith(midiMark))
        return FileKind::Midi;
    // Any other name is a score's: a score file may be called anything.
    for (const FileFormat &format : readableFormats()) {
        for (const QString &suffix : format.suffixes) {
            if (name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive))
                return format.kind;
        }
    }
    return FileKind::Score;
}

FileKind fileKindAt(const QString &path)
{
    QFile file(path);
    const QByteArray start = file.open(QIODevice::ReadOnly) ? file.read(midiMark.size()) : QByteArray();
    return fileKindOf(path, start);
}

ImportSource importSourceOf(const QString &name, const QByteArray &bytes)
{
    ImportSource source;
    if (fileKindOf(name, bytes) == FileKind::Midi) {
        source.kind = FileKind::Midi;
        source.midi = readMidiFile(bytes);
        source.error = source.midi.error;
    } else if (const std::optional<QString> text = mmlTextOf(bytes, source.error)) {
        source.mml = *text;
    }
    return source;
}

ImportSource importSourceAt(const QString &path)
{
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(path, reason);
    if (!bytes) {
        ImportSource source;
        source.error = reason;
        return source;
    }
    return importSourceOf(path, *bytes);
}
