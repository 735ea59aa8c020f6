#include "core/files/scorefile.h"

#include "core/files/filebytes.h"

#include <QFileInfo>
#include <QHash>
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
    return !encodingByMark(bytes) && decodeWithoutMark(bytes, back)
           && back.remove(QChar(u'\0')) == QString(text).remove(QChar(u'\0'));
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

// UTF-8 with and without its mark are the same bytes.
bool sameBytes(ScoreEncoding a, ScoreEncoding b)
{
    const auto utf8 = [](ScoreEncoding e) { return e == ScoreEncoding::Utf8 || e == ScoreEncoding::Utf8Unmarked; };
    return a == b || (utf8(a) && utf8(b));
}

bool isCp932Lead(uchar byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// The body (the bytes after the mark) cut where decodeScore() breaks its
// text: CR, LF, CR LF (NULs between them dropped as in the text) and U+2029.
// CR and LF are never part of another character in these encodings.
std::vector<LineBytes> cutAtBreaks(const QByteArray &body, ScoreEncoding encoding)
{
    const bool utf16 = encoding == ScoreEncoding::Utf16LE || encoding == ScoreEncoding::Utf16BE;
    const bool utf8 = sameBytes(encoding, ScoreEncoding::Utf8);
    const qsizetype unit = utf16 ? 2 : 1;
    const qsizetype size = body.size() - body.size() % unit;
    const auto at = [&](qsizetype i) -> char16_t {
        if (!utf16)
            return uchar(body[i]);
        const bool le = encoding == ScoreEncoding::Utf16LE;
        return char16_t(uchar(body[le ? i : i + 1]) | uchar(body[le ? i + 1 : i]) << 8);
    };
    std::vector<LineBytes> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; i += unit) {
        const char16_t c = at(i);
        qsizetype after = -1;
        if (c == u'\r') {
            qsizetype next = i + unit;
            while (next < size && at(next) == 0)
                next += unit;
            after = next < size && at(next) == u'\n' ? next + unit : i + unit;
        } else if (c == u'\n' || (utf16 && c == u'\u2029')) {
            after = i + unit;
        } else if (utf8 && QByteArrayView(body).sliced(i).startsWith("\xE2\x80\xA9")) {
            after = i + 3;
        }
        if (after < 0)
            continue;
        pieces.push_back({body.mid(start, i - start), body.mid(i, after - i)});
        start = after;
        i = after - unit;
    }
    pieces.push_back({body.mid(start), {}});
    return pieces;
}

// The bytes of each of `lines`; none unless every piece reads as its line.
std::vector<LineBytes> lineBytesOf(const QByteArray &body, ScoreEncoding encoding, const QStringList &lines)
{
    std::vector<LineBytes> pieces = cutAtBreaks(body, encoding);
    // A last break of another kind than the first ends the text without an
    // empty line after it; NULs after it go with the break.
    if (pieces.size() == std::size_t(lines.size()) + 1 && pieces.size() > 1
        && pieces.back().text.count('\0') == pieces.back().text.size()) {
        const QByteArray rest = pieces.back().text;
        pieces.pop_back();
        pieces.back().end += rest;
    }
    if (pieces.size() != std::size_t(lines.size()))
        return {};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        QString text;
        if (!decodeStrictly(encoding, pieces[i].text, text) || text.remove(QChar(u'\0')) != lines.at(qsizetype(i)))
            return {};
    }
    return pieces;
}

// Writes lines in one encoding; a line read before is written as the bytes
// it was read from.
class LineWriter
{
public:
    LineWriter(ScoreEncoding encoding, const DecodedScore *read)
        : m_encoding(encoding)
    {
        if (!read || read->lineBytes.empty() || !sameBytes(read->encoding, encoding))
            return;
        m_read = read;
        for (qsizetype i = read->lines.size() - 1; i >= 0; --i)
            m_byText.insert(read->lines.at(i), std::size_t(i));
    }

    // False when a character cannot be written in the encoding.
    bool write(qsizetype index, const QString &text, QByteArray &out)
    {
        if (const LineBytes *line = readAs(index, text)) {
            out += line->text;
            return true;
        }
        if (m_read && m_encoding == ScoreEncoding::Cp932)
            return writeInFileForms(text, out);
        QByteArray bytes;
        const bool written = encodeStrictly(m_encoding, text, bytes);
        out += bytes;
        return written;
    }

    // A break read in `encoding`: as it was, or in this encoding.
    void writeBreak(const QByteArray &end, ScoreEncoding encoding, QString &text, QByteArray &out) const
    {
        decodeStrictly(encoding, end, text);
        text.remove(QChar(u'\0'));
        if (m_read) {
            out += end;
        } else {
            QByteArray bytes;
            encodeStrictly(m_encoding, text, bytes);
            out += bytes;
        }
    }

private:
    const LineBytes *readAs(qsizetype index, const QString &text) const
    {
        if (!m_read)
            return nullptr;
        if (index < m_read->lines.size() && m_read->lines.at(index) == text)
            return &m_read->lineBytes[std::size_t(index)];
        const auto found = m_byText.constFind(text);
        return found == m_byText.cend() ? nullptr : &m_read->lineBytes[*found];
    }

    // A character with two codes (the NEC and IBM rows) keeps the one the
    // file wrote it with; others get the standard one.
    bool writeInFileForms(const QString &text, QByteArray &out)
    {
        const QHash<char16_t, QByteArray> &forms = fileForms();
        bool written = true;
        QString run;
        const auto flush = [&] {
            if (run.isEmpty())
                return;
            QByteArray bytes;
            written = encodeStrictly(m_encoding, run, bytes) && written;
            out += bytes;
            run.clear();
        };
        for (const QChar c : text) {
            const auto form = forms.constFind(c.unicode());
            if (form == forms.cend()) {
                run += c;
            } else {
                flush();
                out += *form;
            }
        }
        flush();
        return written;
    }

    // Built once, and only when a changed line needs it.
    const QHash<char16_t, QByteArray> &fileForms()
    {
        if (m_forms)
            return *m_forms;
        m_forms.emplace();
        QStringDecoder decoder(codecName(ScoreEncoding::Cp932), decoderFlags);
        for (const LineBytes &line : m_read->lineBytes) {
            const QByteArray &bytes = line.text;
            for (qsizetype i = 0; i < bytes.size();) {
                const uchar lead = uchar(bytes[i]);
                const qsizetype width = isCp932Lead(lead) && i + 1 < bytes.size() ? 2 : 1;
                if (lead >= 0x80) {
                    const QByteArray code = bytes.mid(i, width);
                    const QString c = decoder.decode(code);
                    if (c.size() == 1 && !m_forms->contains(c.at(0).unicode()))
                        m_forms->insert(c.at(0).unicode(), code);
                }
                i += width;
            }
        }
        return *m_forms;
    }

    ScoreEncoding m_encoding;
    const DecodedScore *m_read = nullptr;
    QHash<QString, std::size_t> m_byText; // the first line of each text
    std::optional<QHash<char16_t, QByteArray>> m_forms;
};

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
    result.lineBytes = lineBytesOf(bytes.mid(markOf(result.encoding).size()), result.encoding, result.lines);
    return result;
}

EncodedScore encodeScore(const QStringList &lines, ScoreEncoding encoding, LineEnd lineEnd, const Rewrite &rewrite)
{
    const DecodedScore *read = rewrite.read;
    const bool keepBreaks = rewrite.keepBreaks && read && read->lineBytes.size() == std::size_t(lines.size());
    // The text the bytes must read back as, beside the bytes.
    const auto write = [&](ScoreEncoding target, QByteArray &bytes, QString &text) {
        LineWriter writer(target, read);
        QByteArray lineBreak;
        encodeStrictly(target, breakText(lineEnd), lineBreak);
        bool written = true;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            written = writer.write(i, lines.at(i), bytes) && written;
            text += lines.at(i);
            if (keepBreaks) {
                QString end;
                writer.writeBreak(read->lineBytes[std::size_t(i)].end, read->encoding, end, bytes);
                text += end;
            } else if (i + 1 < lines.size()) {
                bytes += lineBreak;
                text += breakText(lineEnd);
            }
        }
        return written;
    };
    if (markOf(encoding).isEmpty()) {
        // The error flag misses one-way mappings (U+F86F is written as the
        // bytes of №), so the text must also read back the same.
        QByteArray bytes;
        QString text;
        if (write(encoding, bytes, text)) {
            const bool readsBack = readsBackWithoutMark(bytes, text);
            if (readsBack || (rewrite.keepEncoding && encoding == ScoreEncoding::Cp932))
                return {bytes, encoding, readsBack};
        }
        encoding = ScoreEncoding::Utf8;
    }
    // UTF-8 and UTF-16 hold every character.
    QByteArray bytes;
    QString text;
    write(encoding, bytes, text);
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
    lines = decoded.lines;
    m_read = std::move(decoded);
    m_onDisk = *bytes;
    return true;
}

bool ScoreFile::save(const QStringList &lines, QString &error)
{
    const EncodedScore encoded = encodeScore(lines, m_encoding, m_lineEnd, {&m_read});
    QString reason;
    if (!replaceFile(m_path, encoded.bytes, reason)) {
        error = QStringLiteral("Cannot save the score file \"%1\": %2").arg(m_path, reason);
        return false;
    }
    m_encoding = encoded.encoding;
    m_onDisk = encoded.bytes;
    m_read = decodeScore(encoded.bytes);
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
