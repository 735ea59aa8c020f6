#pragma once

/// Whether the arguments ask for a mode without a window (an option in the
/// long form, or -h, -v, -?). Qt's own one-dash options leave the window.
bool wantsCommandLine(int argc, char **argv);

/// Runs the command-line mode and returns the exit code: 0 done, 1 the work
/// failed or found something, 2 bad arguments or an unreadable input.
int runCommandLine(int argc, char **argv);
