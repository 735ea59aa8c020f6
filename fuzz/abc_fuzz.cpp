// Feeds arbitrary text to the ABC reader: it never crashes or hangs, a
// refusal names a line and column, every note lies within its source's
// range, and the one voice made of each source is playable lines.
#include "core/importexport/notation/abcread.h"
#include "notationchecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MidiFileContent file = readAbcFile(bytes);
    if (!file.error.isEmpty()) {
        require(file.error.front().isDigit() && file.sources.empty());
        return 0;
    }
    for (const MidiSource &source : file.sources)
        require(!source.notes.empty() && source.lowest <= source.highest);
    requirePlayableSources(file, true);
    return 0;
}
