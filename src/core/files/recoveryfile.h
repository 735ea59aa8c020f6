#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

/// Keeps a copy of the score text on disk while the window is open, so that
/// a run that does not end normally loses at most the last pause's typing.
/// The copy is taken at most `kPause` after the first change not yet kept and
/// written by a worker thread, atomically, synced with its folder and readable
/// by the owner alone: a slow disk never holds up the main thread, which a
/// running player waits on at every beat.
class RecoveryFile : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPause{2000};

    /// <XDG state home>/velmora/recovery.txt
    static QString defaultPath();

    /// Whose recovery file a window keeps.
    enum class Scope {
        Shared,  ///< the one file of the copy that holds the lock
        Process, ///< one of its own, for a copy that could take no lock and
                 ///< so cannot tell whether another copy runs
    };
    /// defaultPath() for Shared; for Process, recovery-<pid>@<host>.txt
    /// beside it, named by this process.
    static QString pathFor(Scope scope);
    /// The recovery files a window of `scope` may offer at its start: the
    /// shared one to the copy that holds the lock, and those of processes of
    /// this machine that have ended. A file whose process lives, or that
    /// another machine wrote, is never among them.
    static QStringList leftBehind(Scope scope);
    /// The text the file at `path` holds; none when there is no file. A file
    /// that cannot be read gives none too, and `error` names the path and
    /// the reason.
    static std::optional<QString> read(const QString &path, QString &error);

    /// Puts `bytes` at `path` in one step; false with `reason` on failure.
    using Disk = std::function<bool(const QString &path, const QByteArray &bytes, QString &reason)>;

    /// `text` gives the text to keep; `disk` writes it (a stand-in in tests).
    RecoveryFile(QString path, std::function<QString()> text, QObject *parent = nullptr);
    RecoveryFile(QString path, std::function<QString()> text, Disk disk, QObject *parent = nullptr);
    ~RecoveryFile() override;

    const QString &path() const { return m_path; }

    /// The text has changed: it is kept at most `kPause` after the first
    /// change not yet kept, however many follow.
    void changed();
    /// Writes the text now, on this thread, after any write under way; for
    /// the close, when nothing plays. True when the file then holds exactly
    /// the text; otherwise `error` names the path and the reason.
    bool flush(QString &error);
    /// Forgets any waiting change and removes the file.
    void discard();

private:
    class Writer;

    QString m_path;
    std::function<QString()> m_text;
    QTimer m_pause;
    std::unique_ptr<Writer> m_writer;
};
