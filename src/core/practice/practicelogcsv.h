#pragma once

#include "core/practice/passresult.h"

#include <QByteArray>
#include <QString>

#include <vector>

/// `field` as RFC 4180 wants it: quoted, its quotes doubled, when it holds
/// a comma, a quote or a line break.
QString csvField(const QString &field);

/// The passes as CSV in UTF-8: a header row, then a row a pass in the
/// order given, each ended by CR LF.
QByteArray passesCsv(const std::vector<PassResult> &passes);

/// Writes passesCsv() to `path` safely (a failed write leaves the old file
/// as it was); false, with `error` saying why, when it could not.
bool saveCsv(const QString &path, const std::vector<PassResult> &passes, QString *error);
