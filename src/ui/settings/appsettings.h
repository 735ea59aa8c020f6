#pragma once

#include <QSettings>

/// The program's settings file (~/.config/velmora/velmora.conf), where the
/// window keeps the user's choices.
inline QSettings appSettings()
{
    return QSettings(QStringLiteral("velmora"), QStringLiteral("velmora"));
}
