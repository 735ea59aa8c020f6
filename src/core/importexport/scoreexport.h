#pragma once

#include "core/play/UMidi.h"
#include "core/play/runwords.h"
#include "core/score/meters.h"
#include "core/score/scoresettings.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

/// A score with the tempo and instrument a run plays it at, and the time
/// signature it states, if it does.
struct ScoreRun {
    TaOnp score;
    std::int32_t tempo = 120; ///< at the start, unless a mark on the first entry says otherwise
    std::uint8_t program = 66;
    std::optional<Meters> meter;
    TempoMarks tempos; ///< the score's tempo lines, as RunScope::tempos

    TempoMap tempoMap() const { return tempoMapOf(score, tempo, tempos); }
};

struct ExportResult {
    enum class Status { Written, Cancelled, Failed };
    Status status = Status::Written;
    QString error; ///< says what failed, with the path
};

/// The path that sends an export to standard output.
inline const QString kStandardOutputPath = QStringLiteral("-");

/// Writes the run as a Standard MIDI File. The file is replaced only once it
/// is complete: on failure an earlier file stays as it was. Standard output
/// (kStandardOutputPath) and what is not a regular file (a device, a FIFO)
/// are written to as a stream, never replaced.
ExportResult exportMidiFile(const QString &path, const ScoreRun &request);

/// Told the fraction done now and then; false cancels the export.
using ExportProgress = std::function<bool(double done)>;

/// Renders the run through the built-in synthesizer into a WAV file, replaced
/// only once it is complete, as exportMidiFile(). A stream cannot be gone
/// back over, so its header gives the longest length a WAV file can have.
ExportResult exportWavFile(const QString &path, const ScoreRun &request, const ExportProgress &progress);
