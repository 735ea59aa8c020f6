// Feeds arbitrary text to the MML reader in both dialects: it never
// crashes or hangs, every line it makes is a playable note or rest, and
// every skipped piece is placed within the text.
#include "core/importexport/mmlread.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const int lines = int(text.count(u'\n')) + 1;
    for (const MmlDialect dialect : {MmlDialect::Common, MmlDialect::Japanese}) {
        const ImportedScore imported = importMml(text, dialect, VoicePick::Highest);
        require(imported.tempo >= kLowestTempo && imported.tempo <= kHighestTempo);
        for (const TOnp &entry : imported.score)
            require(entry.n > 0 && entry.g < 128);
        for (const SkippedText &item : imported.report.skipped)
            require(item.line >= 1 && item.line <= lines && item.column >= 1);
    }
    return 0;
}
