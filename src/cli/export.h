#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class QCommandLineParser;

/// --export-midi, --export-wav and the --tempo, --instrument and --force
/// they take.
void addExportOptions(QCommandLineParser &parser);

/// The action options, without their dashes.
QString midiExportOption();
QString wavExportOption();

/// The options an export takes beside its action.
QStringList exportSettings();

/// --instrument, which --lint takes too.
QString instrumentSettingOption();
/// The program --instrument gives, `fallback` without it; none, after a
/// message, when it is not 0 to 127.
std::optional<int> instrumentOptionValue(const QCommandLineParser &parser, int fallback);

/// Reads the score (the positional FILE) and writes the one export asked
/// for. An existing file is replaced only when it is empty or of the kind
/// written, or with --force. Returns 0 when written; 1 when the write
/// failed, the file was kept or the score has no note that sounds; 2 for a
/// bad value or an unreadable score.
int runExport(const QCommandLineParser &parser);
