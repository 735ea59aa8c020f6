/*
 * Tells a missing file from one whose name Qt cannot spell, by reading raw directory entries, and
 * picks an existing folder from a list.
 */
#include "core/files/filename.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>

bool undecodableName(const QString &path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling one is caught by isSymLink().
    if (info.exists() || info.isSymLink())
        return false;
    const QString parent = info.absolutePath();
    // Climbs to the first missing folder; the root, its own parent, ends the recursion.
    if (parent != info.absoluteFilePath() && !QFileInfo::exists(parent))
        return undecodableName(parent);
    const QString name = info.fileName();
    // QDir lists names already decoded: only the folder's own bytes tell.
    DIR *folder = ::opendir(QFile::encodeName(parent).constData());
    if (!folder)
        return false;
    bool found = false;
    while (const dirent *entry = ::readdir(folder)) {
        const QByteArray bytes(entry->d_name);
        // A lone byte FF decodes to U+FFFD but encodes back as EF BF BD; a name truly holding
        // U+FFFD round-trips and is passed over.
        if (QFile::decodeName(bytes) == name && QFile::encodeName(name) != bytes) {
            found = true;
            break;
        }
    }
    ::closedir(folder);
    return found;
}

QString existingFolder(const QStringList &folders)
{
    for (const QString &folder : folders) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}
