/*
 * Stores the two note-name choices as words under two settings keys and turns them back into enum
 * values, so the stored form does not depend on the enums' numbers.
 */
#include "ui/notenamesettings.h"

#include <QSettings>

namespace {

const QString kNamingKey = QStringLiteral("noteColumn/naming");
const QString kMiddleCKey = QStringLiteral("noteColumn/middleC");

QSettings appSettings()
{
    return QSettings(QStringLiteral("velmora"), QStringLiteral("velmora"));
}

} // namespace

NoteNameSettings NoteNameSettings::read()
{
    const QSettings settings = appSettings();
    // Starts from the struct's defaults, so a missing or unknown word leaves Solfege and C4 in
    // place.
    NoteNameSettings chosen;
    if (settings.value(kNamingKey).toString() == QLatin1String("cde"))
        chosen.naming = NoteNaming::Letters;
    if (settings.value(kMiddleCKey).toString() == QLatin1String("C3"))
        chosen.middleC = MiddleC::C3;
    return chosen;
}

void NoteNameSettings::write() const
{
    QSettings settings = appSettings();
    settings.setValue(kNamingKey, naming == NoteNaming::Letters ? QStringLiteral("cde") : QStringLiteral("doremi"));
    settings.setValue(kMiddleCKey, middleC == MiddleC::C3 ? QStringLiteral("C3") : QStringLiteral("C4"));
}
