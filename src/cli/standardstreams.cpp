#include "cli/standardstreams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

std::optional<QByteArray> readStandardInput(QString &reason)
{
    QByteArray bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got == 0)
            return bytes;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            reason = systemError();
            return std::nullopt;
        }
        bytes.append(buffer, qsizetype(got));
    }
}

bool writeStandardOutput(const QByteArray &bytes, QString &reason)
{
    // The error of a buffered write shows only when the buffer is flushed.
    if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size())
        && std::fflush(stdout) == 0)
        return true;
    reason = systemError();
    return false;
}

void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

void printError(const QString &message)
{
    print(stderr, QStringLiteral("velmora: %1\n").arg(message));
}

QString standardOutputError(const QString &reason)
{
    return QStringLiteral("cannot write to standard output: %1").arg(reason);
}
