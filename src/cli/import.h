#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

/// --import and the --track, --channel, --dialect and --lowest it takes.
void addImportOptions(QCommandLineParser &parser);

/// The action option, without its dashes.
QString importOption();

/// The options an import takes beside its action.
QStringList importSettings();

/// Reads a MIDI file or MML text (the value of --import, "-" for standard
/// input), prints the score lines on standard output and what was lost on
/// standard error. Returns 0 when nothing was lost, 1 when something was
/// (the score printed all the same), 2 for a bad option or an input that
/// cannot be read.
int runImport(const QCommandLineParser &parser);
