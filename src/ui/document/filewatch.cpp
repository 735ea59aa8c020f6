#include "ui/document/filewatch.h"

#include <QFileInfo>

FileWatch::FileWatch(QObject *parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kSettle);
    const auto settle = [this] { settle_.start(); };
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, settle);
    // The folder tells what the file's own watch misses: a file made where
    // there was none, or one renamed away.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, settle);
    connect(&settle_, &QTimer::timeout, this, [this] {
        rewatch();
        emit touched();
    });
}

void FileWatch::watch(const QString &path)
{
    const QStringList watched = watcher_.files() + watcher_.directories();
    if (!watched.isEmpty())
        watcher_.removePaths(watched);
    path_ = path;
    rewatch();
}

void FileWatch::rewatch()
{
    // A file replaced by a rename, as most editors and our own save do,
    // drops out of the watch: the new one is taken up again.
    if (QFileInfo(path_).isFile() && !watcher_.files().contains(path_))
        watcher_.addPath(path_);
    const QString folder = QFileInfo(path_).absolutePath();
    if (QFileInfo(folder).isDir() && !watcher_.directories().contains(folder))
        watcher_.addPath(folder);
}
