#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

/// The most an entry of a zipped file may inflate to: a compressed score
/// runs to a few megabytes, and a few kilobytes of zip can claim gigabytes.
constexpr std::int64_t kLargestZipEntry = 50 * 1024 * 1024;

/// Whether `bytes` start as a zip archive does.
bool isZipArchive(const QByteArray &bytes);

/// One entry of the zip archive `zip`, read by its name; none, with
/// `error` saying why, when the archive does not read, lacks the entry, or
/// the entry inflates past kLargestZipEntry (refused before inflating when
/// its stated size says so, and while inflating when it lied).
std::optional<QByteArray> zipEntry(const QByteArray &zip, const QString &name, QString &error);

/// The names of the archive's entries, in its order; empty when it does not read.
QStringList zipEntryNames(const QByteArray &zip);
