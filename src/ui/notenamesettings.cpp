#include "ui/notenamesettings.h"

#include <QSettings>

NoteNameSettings NoteNameSettings::read()
{
    const QSettings settings(QStringLiteral("velmora"), QStringLiteral("velmora"));
    NoteNameSettings chosen;
    if (settings.value(QStringLiteral("noteNames/naming")).toString() == QLatin1String("letters"))
        chosen.naming = NoteNaming::Letters;
    if (settings.value(QStringLiteral("noteNames/middleC")).toString() == QLatin1String("C3"))
        chosen.middleC = MiddleC::C3;
    return chosen;
}
