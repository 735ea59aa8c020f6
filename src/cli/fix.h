#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

/// --fix and the --in-place it takes.
void addFixOptions(QCommandLineParser &parser);

/// The action option, without its dashes.
QString fixOption();

/// The options a fix takes beside its action.
QStringList fixSettings();

/// Fixes every line of the score (the positional FILE, "-" for standard
/// input) that has a certain fix: prints the score to standard output, or
/// with --in-place rewrites FILE, in its own encoding and line ends; then a
/// summary on standard error. Returns 0 when no warning is left, 1 when some
/// are or the file cannot be written, 2 when the score cannot be read.
int runFix(const QCommandLineParser &parser);
