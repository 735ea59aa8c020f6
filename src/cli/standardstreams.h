#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>

/// All of standard input; none when it cannot be read (a folder, an I/O
/// error), with `reason` saying why.
std::optional<QByteArray> readStandardInput(QString &reason);

/// Writes `bytes` to standard output and flushes it; false, with `reason`,
/// when they did not all arrive (a full disk, a closed pipe).
bool writeStandardOutput(const QByteArray &bytes, QString &reason);

/// Writes `text` as UTF-8 to `stream`, for standard error, whose writes
/// nothing could report.
void print(std::FILE *stream, const QString &text);
/// "velmora: <message>" on a line of standard error.
void printError(const QString &message);

/// "cannot write to standard output: <reason>", for the exit status 1 that follows.
QString standardOutputError(const QString &reason);
