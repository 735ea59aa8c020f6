#include "cli/standardstreams.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Which of standard input, output and error the program was started without.
std::array<bool, 3> closedAtStart{};

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

void holdClosedStandardStreams()
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart[std::size_t(stream)] = true;
        // Read-only even for the outputs: a write fails rather than vanish.
        // The lowest free number is this one, as those below it are open.
        const int held = ::open("/dev/null", O_RDONLY);
        if (held >= 0 && held != stream) {
            ::dup2(held, stream);
            ::close(held);
        }
    }
}

bool standardOutputClosed()
{
    return closedAtStart[STDOUT_FILENO];
}

QString closedStreamReason()
{
    return QStringLiteral("it was closed when the program started");
}

std::optional<QByteArray> readStandardInput(QString &reason)
{
    if (closedAtStart[STDIN_FILENO]) {
        reason = closedStreamReason();
        return std::nullopt;
    }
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
    if (standardOutputClosed()) {
        reason = closedStreamReason();
        return false;
    }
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
