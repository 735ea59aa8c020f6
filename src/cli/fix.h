#pragma once

class QCommandLineParser;

/// --fix and the --in-place it takes.
void addFixOptions(QCommandLineParser &parser);

/// Whether the parsed arguments ask for a fix (or give --in-place).
bool wantsFix(const QCommandLineParser &parser);

/// Fixes every line of the score (the positional FILE, "-" for standard
/// input) that has a certain fix: prints the score to standard output, or
/// with --in-place rewrites FILE, in its own encoding and line ends; then a
/// summary on standard error. Returns 0 when no warning is left, 1 when some
/// are or the file cannot be written, 2 when the score cannot be read.
int runFix(const QCommandLineParser &parser);
