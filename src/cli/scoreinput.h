#pragma once

#include "core/files/scorefile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

/// A score read for a command-line mode, with the name its diagnostics use.
struct ScoreInput
{
    QStringList lines;
    QString name;  ///< the file as given, "<stdin>" for standard input
    QString error; ///< empty when the score was read
    DecodedScore read; ///< as read, for a mode that writes the score back
};

/// Reads FILE with the score file's decoding rules: "-" is standard input,
/// an empty argument the saved score file (the sample score while there is
/// none, as the window shows it).
ScoreInput readScoreInput(const QString &file);
