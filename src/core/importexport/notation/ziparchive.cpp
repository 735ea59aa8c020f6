/*
 * Reads zip archives held in memory through libzip. Both readers open the archive anew on each
 * call and release it on return, so no state is kept between calls. An entry is located by name,
 * checked against its stated size, then inflated in chunks with the limit checked again. Failures
 * come back as an empty result, with the reason in the error string.
 */
#include "core/importexport/notation/ziparchive.h"

#include <QStringList>

#include <zip.h>

#include <memory>

namespace {

struct ArchiveCloser {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct FileCloser {
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// The archive read in place from memory; null, with the reason, when it does not read.
Archive openArchive(const QByteArray &zip, QString &error)
{
    zip_error_t failure;
    zip_error_init(&failure);
    // The 0 leaves the buffer with the caller: libzip reads from it without freeing it, so `zip`
    // must outlive the returned archive.
    zip_source_t *source = zip_source_buffer_create(zip.constData(), zip_uint64_t(zip.size()), 0, &failure);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &failure) : nullptr;
    if (!archive) {
        error = QStringLiteral("the zip archive does not read: %1").arg(QString::fromUtf8(zip_error_strerror(&failure)));
        // A successful open hands the source to the archive; after a failed one it is still ours
        // to free.
        if (source)
            zip_source_free(source);
    }
    zip_error_fini(&failure);
    return Archive(archive);
}

} // namespace

bool isZipArchive(const QByteArray &bytes)
{
    // The second signature is the end record, with which an archive without entries starts.
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

std::optional<QByteArray> zipEntry(const QByteArray &zip, const QString &name, QString &error)
{
    const Archive archive = openArchive(zip, error);
    if (!archive)
        return std::nullopt;
    const zip_int64_t index = zip_name_locate(archive.get(), name.toUtf8().constData(), 0);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(archive.get(), zip_uint64_t(index), 0, &stat) != 0) {
        error = QStringLiteral("the zip archive has no %1").arg(name);
        return std::nullopt;
    }
    const QString tooLarge = QStringLiteral("%1 inflates past %2 MB: refused").arg(name).arg(kLargestZipEntry >> 20);
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(kLargestZipEntry)) {
        error = tooLarge;
        return std::nullopt;
    }
    // Declared after the archive, so it is closed before the archive is discarded.
    const std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!file) {
        error = QStringLiteral("%1 does not read: %2").arg(name, QString::fromUtf8(zip_strerror(archive.get())));
        return std::nullopt;
    }
    QByteArray bytes;
    constexpr qsizetype kChunk = 64 * 1024;
    while (true) {
        // Grow by a chunk, read, then trim to what came. An entry of exactly 50 MB fills 800
        // chunks and ends on a read of 0; one byte more is refused in the 801st.
        const qsizetype at = bytes.size();
        bytes.resize(at + kChunk);
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + at, zip_uint64_t(kChunk));
        if (read < 0) {
            error = QStringLiteral("%1 does not inflate: %2")
                        .arg(name, QString::fromUtf8(zip_error_strerror(zip_file_get_error(file.get()))));
            return std::nullopt;
        }
        bytes.resize(at + qsizetype(read));
        if (read == 0)
            break;
        if (bytes.size() > kLargestZipEntry) {
            error = tooLarge;
            return std::nullopt;
        }
    }
    return bytes;
}

QStringList zipEntryNames(const QByteArray &zip)
{
    QString error;
    const Archive archive = openArchive(zip, error);
    QStringList names;
    if (!archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // An entry whose name cannot be had is passed over.
        if (const char *name = zip_get_name(archive.get(), zip_uint64_t(i), 0))
            names << QString::fromUtf8(name);
    }
    return names;
}
