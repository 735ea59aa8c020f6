#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>

/// Tells when the file at a path may have changed on disk: written in
/// place, replaced by a rename, removed, renamed away or created. A burst of
/// events, as an editor saving in steps makes, comes as one a moment after
/// the last; what changed is for the listener to find out.
class FileWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSettle{150};

    explicit FileWatch(QObject *parent = nullptr);

    /// Watches `path` from now on, in place of what was watched before; also
    /// after a save, which may have made the file or its folder.
    void watch(const QString &path);

signals:
    void touched();

private:
    void rewatch();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QString path_;
};
