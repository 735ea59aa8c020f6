// Feeds arbitrary bytes to the Standard MIDI File reader: it never reads
// past the data, every note it finds ends by the file's last End of Track,
// and the one voice made of any source runs no further than a beat past it.
#include "core/importexport/midifileread.h"
#include "core/importexport/scoreimport.h"
#include "require.h"

#include <numeric>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const MidiFileContent file = readMidiFile(bytes);
    if (!file.error.isEmpty()) {
        require(file.error.startsWith(QLatin1String("byte ")) && file.sources.empty());
        return 0;
    }
    require(file.division > 0 && (file.format == 0 || file.format == 1));
    for (std::size_t i = 0; i < file.sources.size(); ++i) {
        const MidiSource &source = file.sources[i];
        require(!source.notes.empty() && source.lowest <= source.highest);
        for (const SourceNote &note : source.notes)
            require(0 <= note.start && note.start <= note.end && note.end <= file.end && note.pitch < 128);
        for (const VoicePick pick : {VoicePick::Highest, VoicePick::Lowest}) {
            const ImportedScore imported = importMidiSource(file, i, pick);
            require(imported.tempo >= kLowestTempo && imported.tempo <= kHighestTempo);
            const std::int64_t ticks = std::accumulate(imported.score.begin(), imported.score.end(), std::int64_t(0),
                                                       [](std::int64_t sum, const TOnp &entry) {
                                                           require(entry.n > 0 && entry.g < 128);
                                                           return sum + entry.n;
                                                       });
            require(ticks <= gridTick(file.end, file.division) + 12);
        }
    }
    return 0;
}
