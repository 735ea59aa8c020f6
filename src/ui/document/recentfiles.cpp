/*
 * Keeps a bounded list of paths in the settings, reading it afresh before a change and writing it
 * back whole.
 */
#include "ui/document/recentfiles.h"

#include "ui/settings/appsettings.h"

namespace {

const QString kKey = QStringLiteral("recentFiles");

} // namespace

QStringList RecentFiles::paths() const
{
    return appSettings().value(kKey).toStringList();
}

void RecentFiles::add(const QString &path)
{
    QStringList list = paths();
    // Taking out old entries first makes a path added again move to the front.
    list.removeAll(path);
    list.prepend(path);
    store(list.mid(0, kLimit));
}

void RecentFiles::remove(const QString &path)
{
    QStringList list = paths();
    list.removeAll(path);
    store(list);
}

void RecentFiles::store(const QStringList &paths)
{
    QSettings settings = appSettings();
    settings.setValue(kKey, paths);
    settings.sync();
}
