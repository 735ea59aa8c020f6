#pragma once

#include <QString>
#include <QStringList>

/// Whether the arguments ask for a mode without a window (an option in the
/// long form, or -h, -v, -?). Qt's own one-dash options leave the window.
bool wantsCommandLine(int argc, char **argv);

/// Runs the command-line mode and returns the exit code: 0 done, 1 the work
/// failed or found something, 2 bad arguments or an unreadable input.
int runCommandLine(int argc, char **argv);

/// The score file named for the window in `arguments` (the program's, Qt's
/// own options taken out), made absolute; empty when none is. Returns the
/// exit code when the window must not open (1: the file is there but cannot
/// be read; 2: bad arguments), after a message; 0 otherwise. A file refused
/// with 1 is still named in `file`, for a window already open to say why.
int windowScoreArgument(const QStringList &arguments, QString &file);
