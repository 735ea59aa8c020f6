#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

/// The whole content of the regular file at `path`; none when it cannot be
/// read, with `reason` saying why.
std::optional<QByteArray> readRegularFile(const QString &path, QString &reason);

/// Replaces the file at `path` with `bytes` in one step, creating its folder,
/// and syncs the file and its folder so that the new content survives a
/// power cut. On failure the previous file stays and `reason` says why.
bool replaceFile(const QString &path, const QByteArray &bytes, QString &reason);
