#include "core/files/samplescore.h"

#include <QCoreApplication>
#include <QFile>

QStringList sampleScoreLines()
{
    QFile file(QStringLiteral(":/sample-score.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The headings speak the window's language; the notes read the same in any.
    QStringList lines{QCoreApplication::translate("SampleScore", "サンプルのﾃﾞｰﾀです。"),
                      QCoreApplication::translate("SampleScore", "音程と長さのデータをカンマ区切りで入れていきます。")};
    // The trailing empty lines belong to the score, so nothing is trimmed.
    return lines + QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}
