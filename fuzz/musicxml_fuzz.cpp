// Feeds arbitrary bytes to the MusicXML reader, as an .mxl when they start
// as a zip archive: it never crashes, hangs or inflates past its limit, and
// the one voice made of each source is playable lines.
#include "core/importexport/notation/musicxmlread.h"
#include "core/importexport/notation/ziparchive.h"
#include "core/importexport/scoreimport.h"
#include "require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MidiFileContent file = isZipArchive(bytes) ? readMxl(bytes) : readMusicXml(bytes);
    if (!file.error.isEmpty()) {
        require(file.sources.empty());
        return 0;
    }
    for (std::size_t i = 0; i < file.sources.size(); ++i) {
        const MidiSource &source = file.sources[i];
        for (const SourceNote &note : source.notes)
            require(0 <= note.start && note.start <= note.end && note.pitch > 0 && note.pitch < 128);
        const ImportedScore imported = importMidiSource(file, i, VoicePick::Highest);
        require(imported.tempo >= kLowestTempo && imported.tempo <= kHighestTempo);
        for (const TOnp &entry : imported.score)
            require(entry.n > 0 && entry.g < 128);
    }
    return 0;
}
