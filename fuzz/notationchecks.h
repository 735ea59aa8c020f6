#pragma once

#include "core/importexport/scoreimport.h"
#include "require.h"

// What every notation reader's sources must give: notes within the MIDI
// range that end after they start, and a one-voice import of each that is
// playable lines at a tempo the player takes; with `placedSkips`, every
// text skipped named by its line and column.
inline void requirePlayableSources(const MidiFileContent &file, bool placedSkips)
{
    for (std::size_t i = 0; i < file.sources.size(); ++i) {
        for (const SourceNote &note : file.sources[i].notes)
            require(0 <= note.start && note.start <= note.end && note.pitch > 0 && note.pitch < 128);
        const ImportedScore imported = importMidiSource(file, i, VoicePick::Highest);
        require(imported.tempo >= kLowestTempo && imported.tempo <= kHighestTempo);
        for (const TOnp &entry : imported.score)
            require(entry.n > 0 && entry.g < 128);
        for (const SkippedText &item : imported.report.skipped)
            require(!placedSkips || (item.line >= 1 && item.column >= 1));
    }
}
