#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalSocket;

#include <optional>

/// One copy of the program per user, so that no two copies save over each
/// other's text. The first copy holds a lock and listens on a local socket,
/// both in a folder of the user's own; a later start knocks there and ends.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        First,      ///< this is the only copy: it answers later starts
        Forwarded,  ///< another copy runs and was asked to come to the front
        Unanswered, ///< another copy holds the lock but did not answer
        Unchecked,  ///< no lock could be taken: another copy may be running
    };

    /// `folder` is where the lock and the socket live; none when empty.
    explicit SingleInstance(const QString &folder = defaultFolder(), QObject *parent = nullptr);

    /// The user's runtime folder ($XDG_RUNTIME_DIR). When Qt finds none that
    /// is the user's alone, <XDG state home>/velmora, created 0700 and
    /// checked to be the user's; empty when that is not usable either.
    static QString defaultFolder();

    /// Takes the lock, or knocks on the copy that holds it, handing it
    /// `file` to open when one is named. A copy that died leaves a lock and
    /// a socket that the next start takes over, also when it died before
    /// writing the lock's owner.
    Claim claim(const QString &file = {});

    /// Knocks that came before are told now, in order, and later ones at
    /// once: until the window is ready (a question at its start), they wait.
    void deliver();

signals:
    /// A later start knocked: this copy should come to the front, and open
    /// `file` unless it is empty.
    void activationRequested(const QString &file);

private:
    /// A lock whose owner cannot be read and whose socket does not answer is
    /// stale: removes it and takes the lock. False when that does not work.
    bool takeOverUnreadableLock();
    void listen();
    void answer(QLocalSocket *knock);
    void knocked(const QString &file);

    QString m_socketPath;
    std::optional<QLockFile> m_lock;
    QLocalServer m_server;
    bool m_delivering = false;
    QStringList m_held;
};
