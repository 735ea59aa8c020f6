#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <optional>

/// The whole content of the regular file at `path`; none when it cannot be
/// read, with `reason` saying why.
std::optional<QByteArray> readRegularFile(const QString &path, QString &reason);

/// Who may read and write the file that replaces another.
enum class FileAccess {
    Kept,      ///< as the previous file had it; a new file as the umask allows
    OwnerOnly, ///< the owner alone (0600)
};

/// Replaces the file at `path` with `bytes` in one step, creating its folder,
/// and syncs the file and its folder so that the new content survives a
/// power cut. On failure the previous file stays and `reason` says why.
bool replaceFile(const QString &path, const QByteArray &bytes, QString &reason,
                 FileAccess access = FileAccess::Kept);
