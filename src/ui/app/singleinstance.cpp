#include "ui/app/singleinstance.h"

#include "core/files/recoveryfile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cstdio>
#include <utility>

#include <unistd.h>

namespace {

// The holder takes the lock before it listens, so a knock may come early.
constexpr int kKnockMs = 1500;
constexpr int kKnockRetryMs = 50;

void report(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent)
{
    if (!folder.isEmpty()) {
        m_socketPath = folder + QStringLiteral("/velmora.socket");
        m_lock.emplace(folder + QStringLiteral("/velmora.lock"));
        // Stale only when its process is gone, however long the holder has run.
        m_lock->setStaleLockTime(0);
    }
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *knock = m_server.nextPendingConnection())
            answer(knock);
    });
}

QString SingleInstance::defaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    // Not in a shared folder such as /tmp: another user could take the name first.
    const QString folder = QFileInfo(RecoveryFile::defaultPath()).path();
    QDir().mkpath(QFileInfo(folder).path());
    // Neither examined: the check below tells whether the folder is usable.
    QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo info(folder);
    return info.isDir() && info.ownerId() == ::geteuid() ? folder : QString();
}

SingleInstance::Claim SingleInstance::claim(const QString &file)
{
    if (!m_lock) {
        report(QStringLiteral("Found no folder of the user's own for the lock; cannot check for another "
                              "running copy; starting anyway"));
        return Claim::Unchecked;
    }
    if (m_lock->tryLock(0)) {
        listen();
        return Claim::First;
    }
    if (m_lock->error() != QLockFile::LockFailedError) {
        // Better two copies than none: the user can still work.
        report(QStringLiteral("Cannot check for another running copy in \"%1\"; starting anyway")
                   .arg(m_lock->fileName()));
        return Claim::Unchecked;
    }
    const QDeadlineTimer deadline(kKnockMs);
    do {
        QLocalSocket knock;
        knock.connectToServer(m_socketPath);
        if (knock.waitForConnected(kKnockRetryMs)) {
            // The file's path, then the end of the stream: the whole message.
            knock.write(file.toUtf8());
            knock.disconnectFromServer();
            if (knock.state() != QLocalSocket::UnconnectedState)
                knock.waitForDisconnected(kKnockMs);
            return Claim::Forwarded;
        }
        QThread::msleep(kKnockRetryMs);
    } while (!deadline.hasExpired());
    if (takeOverUnreadableLock())
        return Claim::First;
    report(QStringLiteral("Another copy is running but does not answer on \"%1\"").arg(m_socketPath));
    return Claim::Unanswered;
}

bool SingleInstance::takeOverUnreadableLock()
{
    // A start that died between creating the lock and writing its owner
    // leaves it empty; with nobody answering either, nobody holds it. The
    // removal itself fails while a living copy has the file locked.
    qint64 pid = 0;
    QString hostname;
    QString application;
    if (m_lock->getLockInfo(&pid, &hostname, &application) || !m_lock->removeStaleLockFile() || !m_lock->tryLock(0))
        return false;
    report(QStringLiteral("Removed the lock \"%1\", whose owner could not be read").arg(m_lock->fileName()));
    listen();
    return true;
}

void SingleInstance::answer(QLocalSocket *knock)
{
    // The message is complete when the later start has closed its end.
    const auto read = [this, knock] {
        knocked(QString::fromUtf8(knock->readAll()));
        knock->deleteLater();
    };
    if (knock->state() == QLocalSocket::UnconnectedState) {
        read();
        return;
    }
    connect(knock, &QLocalSocket::disconnected, this, read);
}

void SingleInstance::knocked(const QString &file)
{
    if (m_delivering)
        emit activationRequested(file);
    else
        m_held << file;
}

void SingleInstance::deliver()
{
    m_delivering = true;
    for (const QString &file : std::exchange(m_held, {}))
        emit activationRequested(file);
}

void SingleInstance::listen()
{
    // A socket left by a copy that died; the lock says none is listening.
    QLocalServer::removeServer(m_socketPath);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server.listen(m_socketPath))
        report(QStringLiteral("Cannot listen on \"%1\": %2; a second copy will not find this one")
                   .arg(m_socketPath, m_server.errorString()));
}
