// Feeds arbitrary bytes to the score-file decoder: it never crashes, and
// every text it reads writes back to bytes that read as the same text.
#include "core/scorefile.h"

#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const DecodedScore decoded = decodeScore(bytes);
    if (!decoded.error.isEmpty())
        return 0;
    for (const QString &line : decoded.lines)
        require(!line.contains(u'\r') && !line.contains(u'\n') && !line.contains(QChar(u'\0')));

    const EncodedScore encoded = encodeScore(decoded.lines, decoded.encoding);
    const bool unmarked = decoded.encoding == ScoreEncoding::Cp932
                          || decoded.encoding == ScoreEncoding::Utf8Unmarked;
    require(encoded.encoding == decoded.encoding
            || (unmarked && encoded.encoding == ScoreEncoding::Utf8));
    const DecodedScore reread = decodeScore(encoded.bytes);
    require(reread.error.isEmpty());
    // Unmarked UTF-8 that has become all ASCII reads as Windows-31J.
    require(reread.encoding == encoded.encoding
            || (encoded.encoding == ScoreEncoding::Utf8Unmarked
                && reread.encoding == ScoreEncoding::Cp932));
    // A lone break reads as one empty line and is written as nothing, which
    // reads as no lines: the same empty area, so the texts are compared.
    require(reread.lines.join(u'\n') == decoded.lines.join(u'\n'));
    require(encodeScore(reread.lines, reread.encoding).bytes == encoded.bytes);
    return 0;
}
