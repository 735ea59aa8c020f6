#include "core/files/scorefile.h"

#include "core/files/filebytes.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace {

QByteArray markOf(ScoreEncoding encoding)
{
    switch (encoding) {
    case ScoreEncoding::Utf8:
        return QByteArrayLiteral("\xEF\xBB\xBF");
    case ScoreEncoding::Utf16LE:
        return QByteArrayLiteral("\xFF\xFE");
    case ScoreEncoding::Utf16BE:
        return QByteArrayLiteral("\xFE\xFF");
    case ScoreEncoding::Cp932:
    case ScoreEncoding::Utf8Unmarked:
        break;
    }
    return {};
}

std::optional<ScoreEncoding> encodingByMark(const QByteArray &bytes)
{
    for (const ScoreEncoding encoding :
         {ScoreEncoding::Utf8, ScoreEncoding::Utf16LE, ScoreEncoding::Utf16BE}) {
        if (bytes.startsWith(markOf(encoding)))
            return encoding;
    }
    return std::nullopt;
}

// Stateless: a sequence cut off at the end is an error, not held back.
// ConvertInitialBom: a U+FEFF after our own mark is text, not a second mark.
constexpr auto decoderFlags =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

const char *codecName(ScoreEncoding encoding)
{
    switch (encoding) {
    case ScoreEncoding::Cp932:
        return "windows-31j";
    case ScoreEncoding::Utf16LE:
        return "UTF-16LE";
    case ScoreEncoding::Utf16BE:
        return "UTF-16BE";
    case ScoreEncoding::Utf8:
    case ScoreEncoding::Utf8Unmarked:
        break;
    }
    return "UTF-8";
}

QStringEncoder encoderFor(ScoreEncoding encoding)
{
    return QStringEncoder(codecName(encoding), QStringConverter::Flag::Stateless);
}

// ICU's windows-31j exchanges three control codes: it reads 0x1A as U+001C,
// 0x1C as U+007F and 0x7F as U+001A, and writes them back the same way.
// Undone on both sides, the bytes keep their ASCII meaning.
struct ExchangedControl
{
    char16_t ascii;
    char16_t icu;
};
constexpr ExchangedControl exchangedControls[] = {{0x1A, 0x1C}, {0x1C, 0x7F}, {0x7F, 0x1A}};

enum class Towards { Ascii, Icu };

QString exchangeControls(QString text, Towards towards)
{
    for (QChar &c : text) {
        for (const ExchangedControl &control : exchangedControls) {
            const char16_t from = towards == Towards::Ascii ? control.icu : control.ascii;
            if (c == from) {
                c = towards == Towards::Ascii ? control.ascii : control.icu;
                break;
            }
        }
    }
    return text;
}

// Replacement characters written back would destroy the text, so any
// decoding error fails.
bool decodeStrictly(ScoreEncoding encoding, const QByteArray &bytes, QString &text)
{
    QStringDecoder decoder(codecName(encoding), decoderFlags);
    text = decoder.decode(bytes);
    if (encoding == ScoreEncoding::Cp932)
        text = exchangeControls(std::move(text), Towards::Ascii);
    return !decoder.hasError();
}

// False when a character cannot be represented.
bool encodeStrictly(ScoreEncoding encoding, const QString &text, QByteArray &bytes)
{
    QStringEncoder encoder = encoderFor(encoding);
    bytes = encoding == ScoreEncoding::Cp932 ? encoder.encode(exchangeControls(text, Towards::Icu))
                                             : encoder.encode(text);
    return !encoder.hasError();
}

// Most Linux editors write UTF-8 without a mark, and plain ASCII is the same
// in both, while Windows-31J text with a non-ASCII character is practically
// never valid UTF-8.
std::optional<ScoreEncoding> decodeWithoutMark(const QByteArray &bytes, QString &text)
{
    if (decodeStrictly(ScoreEncoding::Utf8Unmarked, bytes, text))
        return ScoreEncoding::Utf8Unmarked;
    if (decodeStrictly(ScoreEncoding::Cp932, bytes, text))
        return ScoreEncoding::Cp932;
    return std::nullopt;
}

// Bytes without a mark are read by guessing, so they are kept only when the
// guess gives the text back.
bool readsBackWithoutMark(const QByteArray &bytes, const QString &text)
{
    QString back;
    return !encodingByMark(bytes) && decodeWithoutMark(bytes, back) && back == text;
}

QLatin1String breakText(LineEnd lineEnd)
{
    switch (lineEnd) {
    case LineEnd::Lf:
        return QLatin1String("\n");
    case LineEnd::Cr:
        return QLatin1String("\r");
    case LineEnd::CrLf:
        break;
    }
    return QLatin1String("\r\n");
}

// U+2029 breaks a line as the text area does, but the file's line end is
// taken from the first CR, LF or CR LF.
void splitLines(const QString &text, DecodedScore &decoded)
{
    std::optional<LineEnd> first;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n' && c != QChar::ParagraphSeparator)
            continue;
        decoded.lines << text.mid(start, i - start);
        const bool crLf = c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n';
        if (!first && c != QChar::ParagraphSeparator)
            first = crLf ? LineEnd::CrLf : c == u'\r' ? LineEnd::Cr : LineEnd::Lf;
        if (crLf)
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        decoded.lines << text.mid(start);
    decoded.lineEnd = first.value_or(LineEnd::CrLf);
    if (text.endsWith(QLatin1String("\r\n")) || text.endsWith(breakText(decoded.lineEnd)))
        decoded.lines << QString();
}

} // namespace

DecodedScore decodeScore(const QByteArray &bytes)
{
    DecodedScore result;
    QString text;
    if (const std::optional<ScoreEncoding> marked = encodingByMark(bytes)) {
        result.encoding = *marked;
        const QByteArray body = bytes.mid(markOf(*marked).size());
        const bool utf8 = *marked == ScoreEncoding::Utf8;
        if (!utf8 && body.size() % 2 != 0) {
            result.error = QStringLiteral("the text after the UTF-16 mark ends in a single byte");
            return result;
        }
        if (!decodeStrictly(*marked, body, text)) {
            result.error = utf8 ? QStringLiteral("the text after the UTF-8 mark is not valid UTF-8")
                                : QStringLiteral("the text after the UTF-16 mark is not valid UTF-16");
            return result;
        }
    } else if (const std::optional<ScoreEncoding> guessed = decodeWithoutMark(bytes, text)) {
        result.encoding = *guessed;
    } else {
        result.error = QStringLiteral("the text has no mark and is neither valid UTF-8 nor valid Windows-31J");
        return result;
    }
    text.remove(QChar(u'\0'));
    splitLines(text, result);
    return result;
}

EncodedScore encodeScore(const QStringList &lines, ScoreEncoding encoding, LineEnd lineEnd)
{
    const QString text = lines.join(breakText(lineEnd));
    QByteArray bytes;
    if (markOf(encoding).isEmpty()) {
        // The error flag misses one-way mappings (U+F86F is written as the
        // bytes of №), so the text must also read back the same.
        if (encodeStrictly(encoding, text, bytes) && readsBackWithoutMark(bytes, text))
            return {bytes, encoding};
        encoding = ScoreEncoding::Utf8;
    }
    // UTF-8 and UTF-16 hold every character.
    encodeStrictly(encoding, text, bytes);
    return {markOf(encoding) + bytes, encoding};
}

QString ScoreFile::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
           + QStringLiteral("/velmora/Velmora.txt");
}

ScoreFile::ScoreFile(QString path) : m_path(std::move(path)) {}

bool ScoreFile::exists() const
{
    const QFileInfo info(m_path);
    return info.exists() && !info.isDir();
}

bool ScoreFile::load(QStringList &lines, QString &error)
{
    const auto fail = [&](const QString &reason) {
        error = QStringLiteral("Cannot read the score file \"%1\": %2").arg(m_path, reason);
        return false;
    };
    QString reason;
    const std::optional<QByteArray> bytes = readRegularFile(m_path, reason);
    if (!bytes)
        return fail(reason);
    DecodedScore decoded = decodeScore(*bytes);
    if (!decoded.error.isEmpty())
        return fail(decoded.error);
    m_encoding = decoded.encoding;
    m_lineEnd = decoded.lineEnd;
    lines = std::move(decoded.lines);
    m_onDisk = *bytes;
    return true;
}

bool ScoreFile::save(const QStringList &lines, QString &error)
{
    const EncodedScore encoded = encodeScore(lines, m_encoding, m_lineEnd);
    QString reason;
    if (!replaceFile(m_path, encoded.bytes, reason)) {
        error = QStringLiteral("Cannot save the score file \"%1\": %2").arg(m_path, reason);
        return false;
    }
    m_encoding = encoded.encoding;
    m_onDisk = encoded.bytes;
    return true;
}

ScoreFile::DiskState ScoreFile::diskState() const
{
    if (!exists())
        return m_onDisk ? DiskState::Gone : DiskState::AsKnown;
    const QFileInfo info(m_path);
    // The size tells most changes without reading the file.
    if (!m_onDisk || info.size() != m_onDisk->size())
        return DiskState::Changed;
    QString reason;
    return readRegularFile(m_path, reason) == m_onDisk ? DiskState::AsKnown : DiskState::Changed;
}
