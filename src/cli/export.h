#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

/// --export-midi, --export-wav and the --tempo, --instrument and --force
/// they take.
void addExportOptions(QCommandLineParser &parser);

/// The action options, without their dashes.
QString midiExportOption();
QString wavExportOption();

/// The options an export takes beside its action.
QStringList exportSettings();

/// Reads the score (the positional FILE) and writes the one export asked
/// for. An existing file is replaced only when it is empty or of the kind
/// written, or with --force. Returns 0 when written; 1 when the write
/// failed, the file was kept or the score has no note that sounds; 2 for a
/// bad value or an unreadable score.
int runExport(const QCommandLineParser &parser);
