#include "core/practice/practicelog.h"

#include "core/practice/practicewords.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFields = 20;

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

void tell(QString *error, const QString &what)
{
    if (error)
        *error = what;
}

// A path may hold any character but NUL; the header keeps it on one line.
QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

QByteArray optionalNumber(const std::optional<double> &value)
{
    return value ? QByteArray::number(*value, 'g', 10) : QByteArray();
}

// Empty for none; anything else must be a number.
bool optionalField(const QByteArray &field, std::optional<double> &value)
{
    if (field.isEmpty())
        return true;
    bool ok = false;
    value = field.toDouble(&ok);
    return ok;
}

} // namespace

QString PracticeLog::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/practice");
}

QString PracticeLog::keyOf(const QString &scorePath)
{
    const QFileInfo info(scorePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

PracticeLog::PracticeLog(const QString &scorePath, const QString &folder)
    : key_(keyOf(scorePath))
    , folder_(folder)
{
    const QByteArray hash = QCryptographicHash::hash(key_.toUtf8(), QCryptographicHash::Sha1).toHex();
    file_ = folder_ + QLatin1Char('/') + QString::fromLatin1(hash) + QStringLiteral(".log");
}

QByteArray PracticeLog::recordLine(const PassResult &pass)
{
    QByteArrayList bars;
    for (const int bar : pass.missedBars)
        bars += QByteArray::number(bar);
    const QByteArrayList fields{
        pass.ended.toUTC().toString(Qt::ISODateWithMs).toLatin1(),
        QByteArray::number(pass.firstLine),
        QByteArray::number(pass.lastLine),
        QByteArray::number(pass.firstBar),
        QByteArray::number(pass.lastBar),
        modeWord(pass.mode).toLatin1(),
        QByteArray::number(pass.speedPercent),
        QByteArray::number(pass.tempo, 'g', 10),
        inputWords(pass.inputs).toLatin1(),
        QByteArray::number(pass.notes),
        QByteArray::number(pass.right),
        QByteArray::number(pass.early),
        QByteArray::number(pass.late),
        QByteArray::number(pass.missed),
        QByteArray::number(pass.wrongKeys),
        optionalNumber(pass.meanOffsetMs),
        optionalNumber(pass.meanCents),
        QByteArray::number(pass.withinTenCents),
        pass.stopped ? "1" : "0",
        bars.join(','),
    };
    return fields.join('\t') + '\n';
}

std::optional<PassResult> PracticeLog::parseRecord(const QByteArray &line)
{
    const QByteArrayList f = line.split('\t');
    if (f.size() != kFields)
        return std::nullopt;
    bool ok = true;
    const auto integer = [&ok](const QByteArray &field) {
        bool good = false;
        const int value = field.toInt(&good);
        ok = ok && good;
        return value;
    };
    PassResult pass;
    pass.ended = QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODateWithMs);
    pass.firstLine = integer(f[1]);
    pass.lastLine = integer(f[2]);
    pass.firstBar = integer(f[3]);
    pass.lastBar = integer(f[4]);
    const std::optional<PlayAlong> mode = modeOfWord(QString::fromLatin1(f[5]));
    pass.speedPercent = integer(f[6]);
    bool tempoOk = false;
    pass.tempo = f[7].toDouble(&tempoOk);
    const std::optional<unsigned> inputs = inputsOfWords(QString::fromLatin1(f[8]));
    pass.notes = integer(f[9]);
    pass.right = integer(f[10]);
    pass.early = integer(f[11]);
    pass.late = integer(f[12]);
    pass.missed = integer(f[13]);
    pass.wrongKeys = integer(f[14]);
    pass.withinTenCents = integer(f[17]);
    if (!f[19].isEmpty()) {
        for (const QByteArray &bar : f[19].split(','))
            pass.missedBars.push_back(integer(bar));
    }
    if (!ok || !tempoOk || !pass.ended.isValid() || !mode || !inputs || !optionalField(f[15], pass.meanOffsetMs)
        || !optionalField(f[16], pass.meanCents) || (f[18] != "0" && f[18] != "1"))
        return std::nullopt;
    pass.mode = *mode;
    pass.inputs = *inputs;
    pass.stopped = f[18] == "1";
    return pass;
}

QByteArray PracticeLog::headerLine() const
{
    return QByteArray(kMagic) + '\t' + QByteArray::number(kVersion) + '\t' + escaped(key_) + '\n';
}

// The header goes in before anyone can append: written to a file of its
// own, then linked to the log's name, which fails when another copy has
// made the log meanwhile and leaves that one as it is.
bool PracticeLog::createWithHeader(QString *error) const
{
    if (!QDir().mkpath(folder_)) {
        tell(error, QStringLiteral("%1: cannot create the folder").arg(folder_));
        return false;
    }
    const QByteArray header = headerLine();
    QTemporaryFile fresh(folder_ + QStringLiteral("/new-XXXXXX.log"));
    if (!fresh.open() || fresh.write(header) != header.size() || !fresh.flush()) {
        tell(error, QStringLiteral("%1: %2").arg(folder_, fresh.errorString()));
        return false;
    }
    if (::link(QFile::encodeName(fresh.fileName()).constData(), QFile::encodeName(file_).constData()) == 0
        || errno == EEXIST)
        return true;
    // A file system without hard links: made exclusively, then headed.
    const int fd = ::open(QFile::encodeName(file_).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (errno == EEXIST)
            return true;
        tell(error, QStringLiteral("%1: %2").arg(file_, systemError(errno)));
        return false;
    }
    const bool written = ::write(fd, header.constData(), size_t(header.size())) == header.size();
    const int code = errno;
    ::close(fd);
    if (!written)
        tell(error, QStringLiteral("%1: %2").arg(file_, systemError(code)));
    return written;
}

bool PracticeLog::append(const PassResult &pass, QString *error) const
{
    if (!QFileInfo::exists(file_) && !createWithHeader(error))
        return false;
    const int fd = ::open(QFile::encodeName(file_).constData(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (fd < 0) {
        tell(error, QStringLiteral("%1: %2").arg(file_, systemError(errno)));
        return false;
    }
    QByteArray line = recordLine(pass);
    // A line torn by a kill would swallow this record's start: begin a
    // line of its own, and the torn one stays alone, to be skipped.
    struct stat info {};
    char last = '\n';
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        (void)::pread(fd, &last, 1, info.st_size - 1);
    if (last != '\n')
        line.prepend('\n');
    else if (info.st_size == 0) // emptied by hand: headed again
        line.prepend(headerLine());
    // One write: with O_APPEND the kernel puts it whole at the end, so a
    // second copy's lines go before or after it, never into it. Nothing is
    // buffered in this process, so a kill right after loses nothing.
    const ssize_t written = ::write(fd, line.constData(), size_t(line.size()));
    const int code = errno;
    ::close(fd);
    if (written == line.size())
        return true;
    tell(error, QStringLiteral("%1: %2").arg(file_, written < 0 ? systemError(code) : systemError(ENOSPC)));
    return false;
}

std::vector<PassResult> PracticeLog::read() const
{
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArrayList lines = file.readAll().split('\n');
    // What follows the last line feed is a torn line, or nothing.
    lines.removeLast();
    if (lines.isEmpty())
        return {};
    const QByteArrayList header = lines.takeFirst().split('\t');
    if (header.size() < 2 || header[0] != kMagic || header[1] != QByteArray::number(kVersion))
        return {};
    std::vector<PassResult> passes;
    for (const QByteArray &line : lines) {
        if (std::optional<PassResult> pass = parseRecord(line))
            passes.push_back(std::move(*pass));
    }
    return passes;
}
