#include "core/files/samplescore.h"

#include <QFile>

QStringList sampleScoreLines()
{
    QFile file(QStringLiteral(":/sample-score.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The trailing empty lines belong to the score, so nothing is trimmed.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}
