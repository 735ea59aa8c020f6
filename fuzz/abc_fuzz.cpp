// Feeds arbitrary text to the ABC reader: it never crashes or hangs, a
// refusal names a line and column, every note lies within its source's
// range, and the one voice made of each source is playable lines.
#include "core/importexport/notation/abcread.h"
#include "core/importexport/scoreimport.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MidiFileContent file = readAbcFile(bytes);
    if (!file.error.isEmpty()) {
        require(file.error.front().isDigit() && file.sources.empty());
        return 0;
    }
    for (std::size_t i = 0; i < file.sources.size(); ++i) {
        const MidiSource &source = file.sources[i];
        require(!source.notes.empty() && source.lowest <= source.highest);
        for (const SourceNote &note : source.notes)
            require(0 <= note.start && note.start <= note.end && note.pitch > 0 && note.pitch < 128);
        const ImportedScore imported = importMidiSource(file, i, VoicePick::Highest);
        require(imported.tempo >= kLowestTempo && imported.tempo <= kHighestTempo);
        for (const TOnp &entry : imported.score)
            require(entry.n > 0 && entry.g < 128);
        for (const SkippedText &item : imported.report.skipped)
            require(item.line >= 1 && item.column >= 1);
    }
    return 0;
}
