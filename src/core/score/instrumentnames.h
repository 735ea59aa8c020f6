#pragma once

#include <QString>

/// The instrument list's entry for General MIDI program `program` (0-127),
/// in the current language.
QString instrumentName(int program);
