#pragma once

#include <QString>

/// Whether `path` names no file only because Qt could not decode the real
/// name: its folder (or the first missing folder on the way) holds an entry
/// whose bytes are not valid UTF-8 and that reads as this name. Qt reads such
/// bytes as U+FFFD, so that file can be neither opened nor saved under the
/// name Qt gives it.
bool undecodableName(const QString &path);
