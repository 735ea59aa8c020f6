#pragma once

#include <QString>
#include <QStringView>

#include <optional>

/// `line`, a note line, with its pitch piece made to read `pitch`; the
/// comma, the length and the blanks before the number stay as they are, and
/// a hexadecimal pitch stays hexadecimal with its prefix. Nothing when the
/// line is not a note line.
std::optional<QString> withPitch(QStringView line, int pitch);

/// The same for the length piece.
std::optional<QString> withLength(QStringView line, int length);
