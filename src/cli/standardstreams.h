#pragma once

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <optional>

/// Puts /dev/null in the place of each standard stream the program was
/// started without (`>&-`), so that no file opened later takes its number
/// and receives what was meant for the stream; reading or writing such a
/// stream then fails with the reason that it is closed. First thing in main.
void holdClosedStandardStreams();
/// Whether standard output was closed when the program started.
bool standardOutputClosed();

/// All of standard input; none when it cannot be read (a folder, an I/O
/// error, closed), with `reason` saying why.
std::optional<QByteArray> readStandardInput(QString &reason);

/// Writes `bytes` to standard output and flushes it; false, with `reason`,
/// when they did not all arrive (a full disk, a closed pipe, closed at start).
bool writeStandardOutput(const QByteArray &bytes, QString &reason);

/// Writes `text` as UTF-8 to `stream`, for standard error, whose writes
/// nothing could report.
void print(std::FILE *stream, const QString &text);
/// "velmora: <message>" on a line of standard error.
void printError(const QString &message);

/// "cannot write to standard output: <reason>", for the exit status 1 that follows.
QString standardOutputError(const QString &reason);
/// The reason given for a stream closed at start.
QString closedStreamReason();
