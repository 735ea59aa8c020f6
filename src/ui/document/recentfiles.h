#pragma once

#include <QString>
#include <QStringList>

/// The score files opened or saved last, newest first, kept in the
/// program's settings between runs.
class RecentFiles
{
public:
    static constexpr int kLimit = 8;

    QStringList paths() const;
    /// Puts `path` first, once; the oldest beyond the limit go.
    void add(const QString &path);
    void remove(const QString &path);

private:
    void store(const QStringList &paths);
};
