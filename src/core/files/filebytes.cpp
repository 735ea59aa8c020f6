#include "core/files/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The rename that put the file in place is only durable once its folder is.
bool syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

std::optional<QByteArray> readRegularFile(const QString &path, QString &reason)
{
    // Checked first: opening a pipe or a device could block or never end.
    // A missing file is left to open(), which says so.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        reason = QStringLiteral("it is not a regular file");
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        reason = file.errorString();
        return std::nullopt;
    }
    return bytes;
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString &reason, FileAccess access)
{
    const auto fail = [&](QString why) {
        reason = why.isEmpty() ? QStringLiteral("the file could not be replaced") : std::move(why);
        return false;
    };
    // Not examined: when the folder cannot be made, open() below says why.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    // Unbuffered, so that write() itself meets a full disk and reports it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    // Before the first byte is written, so nobody else can read any of it.
    if (access == FileAccess::OwnerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(file.errorString());
    if (file.write(bytes) != bytes.size())
        return fail(file.errorString());
    if (::fsync(file.handle()) != 0)
        return fail(systemError());
    if (!file.commit())
        return fail(file.errorString());
    // Through a link the file replaced is the link's target, in its folder.
    if (!syncFolder(QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath()))
        return fail(systemError());
    return true;
}
