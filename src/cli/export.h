#pragma once

class QCommandLineParser;

/// --export-midi, --export-wav and the --tempo and --instrument they take.
void addExportOptions(QCommandLineParser &parser);

/// Whether the parsed arguments ask for an export.
bool wantsExport(const QCommandLineParser &parser);

/// Reads the score (the positional FILE) and writes the exports asked for.
/// Returns 0 when written, 1 when a write failed, 2 for a bad value or an
/// unreadable score.
int runExport(const QCommandLineParser &parser);
