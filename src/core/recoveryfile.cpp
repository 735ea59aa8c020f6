/*
 * Saves the score text to a recovery file shortly after typing stops, and reads it back. changed()
 * only restarts a timer; the text is fetched through the callback when write() runs, so the newest
 * text is saved. Destroying the object drops a waiting change, so flush() must come first to keep
 * it.
 */
#include "core/recoveryfile.h"

#include "core/filebytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

QString RecoveryFile::defaultPath()
{
    // The XDG rule: an unset or relative value means the default.
    QString stateHome = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(stateHome))
        stateHome = QDir::homePath() + QStringLiteral("/.local/state");
    return stateHome + QStringLiteral("/velmora/recovery.txt");
}

RecoveryFile::RecoveryFile(QString path, std::function<QString()> text, QObject *parent)
    : QObject(parent), m_path(std::move(path)), m_text(std::move(text))
{
    // Single shot, so one pause gives one write; each start() in changed() begins the full
    // interval again.
    m_pause.setSingleShot(true);
    m_pause.setTimerType(Qt::PreciseTimer);
    m_pause.setInterval(kPause);
    connect(&m_pause, &QTimer::timeout, this, &RecoveryFile::write);
}

std::optional<QString> RecoveryFile::read(QString &error) const
{
    const QFileInfo info(m_path);
    // exists() follows links, so a dangling link looks absent; the second test sends it on to be
    // reported as an error.
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(m_path, reason);
    if (bytes) {
        // Stateless makes a sequence cut off at the end of the file count as an error instead of
        // being held for more input.
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(*bytes);
        if (!decoder.hasError())
            return text;
        reason = QStringLiteral("it is not valid UTF-8");
    }
    error = QStringLiteral("Cannot read the recovery file \"%1\": %2").arg(m_path, reason);
    return std::nullopt;
}

void RecoveryFile::changed()
{
    m_pause.start();
}

void RecoveryFile::flush()
{
    if (m_pause.isActive()) {
        m_pause.stop();
        write();
    }
}

void RecoveryFile::discard()
{
    // Stopped first, or a waiting change would later write the file anew.
    m_pause.stop();
    QFile::remove(m_path);
}

void RecoveryFile::write()
{
    QString reason;
    if (replaceFile(m_path, m_text().toUtf8(), reason)) {
        // A success ends the failing spell, so a later failure is reported again.
        m_failureReported = false;
        return;
    }
    // Once per failing spell: the next change tries again, and typing goes on.
    if (!m_failureReported) {
        std::fprintf(stderr, "Cannot write the recovery file \"%s\": %s\n",
                     QFile::encodeName(m_path).constData(), reason.toLocal8Bit().constData());
        m_failureReported = true;
    }
}
