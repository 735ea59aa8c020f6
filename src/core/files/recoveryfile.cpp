#include "core/files/recoveryfile.h"

#include "core/files/filebytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QSysInfo>

#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <utility>

#include <signal.h>

// Takes copies of the text from the main thread and writes them on its own.
// A copy still waiting is replaced by a newer one: only the newest matters.
class RecoveryFile::Writer
{
public:
    Writer(QString path, Disk disk) : m_path(std::move(path)), m_disk(std::move(disk))
    {
        m_thread = std::thread([this] { run(); });
    }

    ~Writer()
    {
        {
            const std::lock_guard lock(m_queue);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void post(QString text)
    {
        {
            const std::lock_guard lock(m_queue);
            m_waiting = std::move(text);
        }
        m_wake.notify_one();
    }

    // Waits for a write under way, so that no older copy lands after this one.
    bool writeNow(const QString &text, QString &error)
    {
        const std::lock_guard writing(m_writing);
        dropWaiting();
        return store(text, error);
    }

    void remove()
    {
        const std::lock_guard writing(m_writing);
        dropWaiting();
        QFile::remove(m_path);
        m_onDisk.reset();
    }

private:
    void run()
    {
        for (;;) {
            std::unique_lock queue(m_queue);
            m_wake.wait(queue, [this] { return m_waiting || m_stopping; });
            if (m_stopping)
                return;
            queue.unlock();
            // Taken under m_writing: a writeNow that came first has dropped it.
            const std::lock_guard writing(m_writing);
            queue.lock();
            std::optional<QString> text = std::exchange(m_waiting, std::nullopt);
            queue.unlock();
            QString error;
            if (text && !store(*text, error) && !m_failureReported) {
                // Once per failing spell: the next change tries again, and typing goes on.
                std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
                m_failureReported = true;
            }
        }
    }

    void dropWaiting()
    {
        const std::lock_guard queue(m_queue);
        m_waiting.reset();
    }

    // Under m_writing.
    bool store(const QString &text, QString &error)
    {
        if (m_onDisk == text)
            return true;
        QString reason;
        if (!m_disk(m_path, text.toUtf8(), reason)) {
            error = QStringLiteral("Cannot write the recovery file \"%1\": %2").arg(m_path, reason);
            return false;
        }
        m_onDisk = text;
        m_failureReported = false;
        return true;
    }

    const QString m_path;
    const Disk m_disk;

    std::mutex m_queue;
    std::condition_variable m_wake;
    std::optional<QString> m_waiting;
    bool m_stopping = false;

    std::mutex m_writing;
    std::optional<QString> m_onDisk; // what the file holds, when this run wrote it
    bool m_failureReported = false;

    std::thread m_thread;
};

QString RecoveryFile::defaultPath()
{
    // The XDG rule: an unset or relative value means the default.
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/velmora/recovery.txt");
}

namespace {

const QString processFilePrefix = QStringLiteral("recovery-");

// Another machine's process cannot be asked about; its file is left alone.
QString processFileName(qint64 pid)
{
    return processFilePrefix + QString::number(pid) + QLatin1Char('@') + QSysInfo::machineHostName()
           + QStringLiteral(".txt");
}

bool processLives(qint64 pid)
{
    // EPERM: it lives, as another user's.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace

QString RecoveryFile::pathFor(Scope scope)
{
    if (scope == Scope::Shared)
        return defaultPath();
    return QFileInfo(defaultPath()).dir().filePath(processFileName(QCoreApplication::applicationPid()));
}

QStringList RecoveryFile::leftBehind(Scope scope)
{
    QStringList paths;
    if (scope == Scope::Shared)
        paths << defaultPath();
    const QDir folder = QFileInfo(defaultPath()).dir();
    const QFileInfoList files = folder.entryInfoList({processFilePrefix + QStringLiteral("*.txt")}, QDir::Files,
                                                     QDir::Time);
    for (const QFileInfo &file : files) {
        bool isNumber = false;
        const QString pidText = file.fileName().section(QLatin1Char('@'), 0, 0).mid(processFilePrefix.size());
        const qint64 pid = pidText.toLongLong(&isNumber);
        // The whole name must be as this machine writes it.
        if (isNumber && pid > 0 && file.fileName() == processFileName(pid) && !processLives(pid))
            paths << file.filePath();
    }
    return paths;
}

RecoveryFile::RecoveryFile(QString path, std::function<QString()> text, QObject *parent)
    : RecoveryFile(std::move(path), std::move(text),
                   [](const QString &path, const QByteArray &bytes, QString &reason) {
                       // It holds the user's unsaved work.
                       return replaceFile(path, bytes, reason, FileAccess::OwnerOnly);
                   },
                   parent)
{
}

RecoveryFile::RecoveryFile(QString path, std::function<QString()> text, Disk disk, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
    , m_text(std::move(text))
    , m_writer(std::make_unique<Writer>(m_path, std::move(disk)))
{
    m_pause.setSingleShot(true);
    m_pause.setTimerType(Qt::PreciseTimer);
    m_pause.setInterval(kPause);
    connect(&m_pause, &QTimer::timeout, this, [this] { m_writer->post(m_text()); });
}

RecoveryFile::~RecoveryFile() = default;

std::optional<QString> RecoveryFile::read(const QString &path, QString &error)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(path, reason);
    if (bytes) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(*bytes);
        if (!decoder.hasError())
            return text;
        reason = QStringLiteral("it is not valid UTF-8");
    }
    error = QStringLiteral("Cannot read the recovery file \"%1\": %2").arg(path, reason);
    return std::nullopt;
}

void RecoveryFile::changed()
{
    // Not restarted by later changes: steady typing would never be kept.
    if (!m_pause.isActive())
        m_pause.start();
}

bool RecoveryFile::flush(QString &error)
{
    m_pause.stop();
    return m_writer->writeNow(m_text(), error);
}

void RecoveryFile::discard()
{
    m_pause.stop();
    m_writer->remove();
}
