// Feeds arbitrary bytes to the score-file decoder: it never crashes, every
// text it reads writes back to bytes that read as the same text, and the
// same lines written beside what they were read from are the same bytes.
#include "core/files/scorefile.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedScore decoded = decodeScore(bytes);
    if (!decoded.error.isEmpty())
        return 0;
    for (const QString &line : decoded.lines)
        require(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(u'\0'))
                && !line.contains(QChar::ParagraphSeparator));

    const EncodedScore encoded = encodeScore(decoded.lines, decoded.encoding, decoded.lineEnd);
    const bool unmarked = decoded.encoding == ScoreEncoding::Cp932
                          || decoded.encoding == ScoreEncoding::Utf8Unmarked;
    require(encoded.encoding == decoded.encoding
            || (unmarked && encoded.encoding == ScoreEncoding::Utf8));
    const DecodedScore reread = decodeScore(encoded.bytes);
    require(reread.error.isEmpty());
    // Windows-31J text that has become all ASCII reads as UTF-8.
    require(reread.encoding == encoded.encoding
            || (encoded.encoding == ScoreEncoding::Cp932 && reread.encoding == ScoreEncoding::Utf8Unmarked));
    // Without a break the line end is not in the bytes.
    require(reread.lineEnd == decoded.lineEnd || reread.lines.size() < 2);
    // A lone break reads as one empty line and is written as nothing, which
    // reads as no lines: the same empty area, so the texts are compared.
    require(reread.lines.join(u'\n') == decoded.lines.join(u'\n'));
    require(encodeScore(reread.lines, reread.encoding, reread.lineEnd).bytes == encoded.bytes);

    // Written back beside what they were read from, lines that did not
    // change are the bytes they were read from, breaks and NULs included.
    Rewrite rewrite;
    rewrite.read = &decoded;
    rewrite.keepBreaks = true;
    if (!decoded.lines.isEmpty())
        require(encodeScore(decoded.lines, decoded.encoding, decoded.lineEnd, rewrite).bytes == bytes);
    return 0;
}
