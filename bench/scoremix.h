#pragma once

#include <QRandomGenerator>
#include <QStringList>

/// A realistic score of `count` lines: mostly notes, some rests, comments,
/// blanks and typos, the same for every run.
inline QStringList makeScore(int count)
{
    const QStringList other = {
        QStringLiteral("サビ"), QString(), QStringLiteral("48，12"), QStringLiteral("60,,12"),
        QStringLiteral(" 7 , x"), QStringLiteral("$3C,$0C"), QStringLiteral("0,12"),
    };
    QRandomGenerator random(42);
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const quint32 kind = random.bounded(10u);
        if (kind < 7)
            lines << QStringLiteral("%1,%2").arg(36 + random.bounded(60)).arg(1 + random.bounded(24));
        else
            lines << other.at(random.bounded(other.size()));
    }
    return lines;
}
