#pragma once

#include <QString>
#include <QStringList>

/// Whether `path` names no file only because Qt could not decode the real
/// name: its folder (or the first missing folder on the way) holds an entry
/// whose bytes are not valid UTF-8 and that reads as this name. Qt reads such
/// bytes as U+FFFD, so that file can be neither opened nor saved under the
/// name Qt gives it.
bool undecodableName(const QString &path);

/// The first of `folders` that exists, else the user's home: a file dialog
/// given a missing folder types its name into the name box and starts
/// elsewhere. Empty entries are passed over.
QString existingFolder(const QStringList &folders);
