// Feeds arbitrary bytes to the MusicXML reader, as an .mxl when they start
// as a zip archive: it never crashes, hangs or inflates past its limit, and
// the one voice made of each source is playable lines.
#include "core/importexport/notation/musicxmlread.h"
#include "core/importexport/notation/ziparchive.h"
#include "notationchecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MidiFileContent file = isZipArchive(bytes) ? readMxl(bytes) : readMusicXml(bytes);
    if (!file.error.isEmpty()) {
        require(file.sources.empty());
        return 0;
    }
    requirePlayableSources(file, false);
    return 0;
}
