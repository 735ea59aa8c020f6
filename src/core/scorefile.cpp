/*
 * Converts scores between a file's bytes and lines of text, and guards the file against being
 * overwritten unseen. decodeScore() goes by the mark at the front or, without one, guesses;
 * encodeScore() keeps the wanted encoding only if the text would survive being read back, and
 * otherwise turns to UTF-8 with a mark. ScoreFile remembers the encoding and the exact bytes of
 * its last successful load or save: save() writes in that encoding, and with m_keepChangesOnDisk
 * set it refuses when the file holds something else.
 */
#include "core/scorefile.h"

#include "core/filebytes.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {

// An empty result means the encoding is written without a mark, which encodeScore() takes as the
// sign that a reader will have to guess.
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

// The three marks differ in their first byte, so at most one can match and the order of trying is
// free.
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

// Codecs are chosen by name because Windows-31J is not among the encodings QStringConverter has an
// enum value for.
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

// Replacement characters written back would destroy the text, so any
// decoding error fails.
bool decodeStrictly(ScoreEncoding encoding, const QByteArray &bytes, QString &text)
{
    QStringDecoder decoder(codecName(encoding), decoderFlags);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Most Linux editors write UTF-8 without a mark, while Windows-31J text with
// a non-ASCII character is practically never valid UTF-8.
std::optional<ScoreEncoding> decodeWithoutMark(const QByteArray &bytes, QString &text)
{
    // Pure ASCII, and with it an empty file, passes over the UTF-8 guess and is read as Cp932.
    // Japanese text added later is then saved as Windows-31J where it can be.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(),
                                   [](char byte) { return uchar(byte) < 0x80; });
    if (!ascii && decodeStrictly(ScoreEncoding::Utf8Unmarked, bytes, text))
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
    // The mark is ruled out first because decodeScore() would go by it and never guess: text
    // starting with U+FEFF, written as unmarked UTF-8, begins with the very bytes of the UTF-8
    // mark. Only the text is compared, not which encoding was guessed.
    return !encodingByMark(bytes) && decodeWithoutMark(bytes, back) && back == text;
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // A CR and LF pair ends one line, not two; a lone CR or LF ends one as well.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    // Only a final CR LF leaves an empty last line: "a\r\n" gives "a" and "", while "a\n" gives
    // just "a". encodeScore() joins with CR LF, so an empty last line comes back after saving.
    if (text.endsWith(QLatin1String("\r\n")))
        lines << QString();
    return lines;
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
        // Tested before decoding so that an odd byte count gets a message of its own.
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
    // Zero characters can only go after decoding: in UTF-16 the bytes of plain ASCII letters
    // contain zeros that belong to the text.
    text.remove(QChar(u'\0'));
    result.lines = splitLines(text);
    return result;
}

EncodedScore encodeScore(const QStringList &lines, ScoreEncoding encoding)
{
    const QString text = lines.join(QLatin1String("\r\n"));
    if (markOf(encoding).isEmpty()) {
        QStringEncoder encoder = encoderFor(encoding);
        const QByteArray bytes = encoder.encode(text);
        // hasError() misses one-way mappings (U+F86F is written as the
        // bytes of №), so the text must also read back the same.
        if (!encoder.hasError() && readsBackWithoutMark(bytes, text))
            return {bytes, encoding};
        // The switch is reported through the returned encoding. save() keeps it, so later saves
        // stay in marked UTF-8 until a load finds another encoding.
        encoding = ScoreEncoding::Utf8;
    }
    // The encoder adds no mark unless given the WriteBom flag, so the mark is put in front by
    // hand.
    return {markOf(encoding) + QByteArray(encoderFor(encoding).encode(text)), encoding};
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
    // Assigned only once reading and decoding have both succeeded: a failed load leaves the
    // caller's lines, the encoding and m_onDisk as they were. The raw bytes are kept, not the
    // lines, because changedOnDisk() compares byte for byte.
    m_encoding = decoded.encoding;
    lines = std::move(decoded.lines);
    m_onDisk = *bytes;
    return true;
}

bool ScoreFile::save(const QStringList &lines, QString &error)
{
    const EncodedScore encoded = encodeScore(lines, m_encoding);
    QString reason;
    // The order matters: a change found on disk ends the condition before replaceFile() can
    // overwrite it. Whichever step fails has filled in `reason`.
    if ((m_keepChangesOnDisk && changedOnDisk(reason)) || !replaceFile(m_path, encoded.bytes, reason)) {
        error = QStringLiteral("Cannot save the score file \"%1\": %2").arg(m_path, reason);
        return false;
    }
    m_encoding = encoded.encoding;
    m_onDisk = encoded.bytes;
    return true;
}

bool ScoreFile::changedOnDisk(QString &reason) const
{
    // Stays empty when there is no file, so one deleted since it was loaded counts as changed. A
    // file that exists but cannot be read counts as changed too, with the reader's own reason.
    std::optional<QByteArray> now;
    if (QFileInfo::exists(m_path)) {
        now = readRegularFile(m_path, reason);
        if (!now)
            return true;
    }
    if (now == m_onDisk)
        return false;
    reason = QStringLiteral("it changed on disk since it was read; another copy of the program may have saved it");
    return true;
}
