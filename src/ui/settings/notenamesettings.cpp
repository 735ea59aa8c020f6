/*
 * Turns the two kept texts into a NoteNameSettings and back; read() starts from the struct's
 * defaults and changes only what the settings or the language call for.
 */
#include "ui/settings/notenamesettings.h"

#include "core/language.h"
#include "ui/settings/appsettings.h"

namespace {

const QString kNamingKey = QStringLiteral("noteColumn/naming");
const QString kMiddleCKey = QStringLiteral("noteColumn/middleC");

} // namespace

NoteNameSettings NoteNameSettings::read()
{
    const QSettings settings = appSettings();
    NoteNameSettings chosen;
    const QVariant naming = settings.value(kNamingKey);
    // Only a missing key lets the language decide: a kept text other than "cde" gives Solfege, in
    // English too.
    if (naming.isValid())
        chosen.naming = naming.toString() == QLatin1String("cde") ? NoteNaming::Letters : NoteNaming::Solfege;
    else if (appliedLanguage() == Language::English)
        chosen.naming = NoteNaming::Letters;
    // A missing key or another text leaves middle C at C4.
    if (settings.value(kMiddleCKey).toString() == QLatin1String("C3"))
        chosen.middleC = MiddleC::C3;
    return chosen;
}

void NoteNameSettings::keepNaming(NoteNaming naming)
{
    appSettings().setValue(kNamingKey,
                           naming == NoteNaming::Letters ? QStringLiteral("cde") : QStringLiteral("doremi"));
}

void NoteNameSettings::keepMiddleC(MiddleC middleC)
{
    appSettings().setValue(kMiddleCKey, middleC == MiddleC::C3 ? QStringLiteral("C3") : QStringLiteral("C4"));
}
