#pragma once

#include "core/play/playalong.h"

#include <QDateTime>

#include <optional>
#include <vector>

/// Where a play-along's notes came from; a pass may take several at once.
enum class PlayInput : unsigned { Keys = 1u << 0, Midi = 1u << 1, Microphone = 1u << 2 };

/// One judged pass of a play-along: a whole run, or one turn of its loop.
/// What the status line shows, the tempo ladder climbs on, and the practice
/// log keeps.
struct PassResult {
    QDateTime ended;              ///< when the pass ended
    qsizetype firstLine = 0;      ///< the passage's lines in the text, from 0
    qsizetype lastLine = 0;
    int firstBar = 1;             ///< the bars those lines start in, from 1
    int lastBar = 1;
    PlayAlong mode = PlayAlong::Wait;
    int speedPercent = 100;
    double tempo = 120;           ///< the tempo it was played at, speed included
    unsigned inputs = 0;          ///< PlayInput flags of the inputs that played
    int notes = 0;                ///< the passage's notes; a stopped pass: those reached
    int right = 0;                ///< right first time (Wait), on time (Tempo)
    int early = 0;
    int late = 0;
    int missed = 0;
    int wrongKeys = 0;
    std::optional<double> meanOffsetMs; ///< at the tempo: the played notes' mean offset
    std::optional<double> meanCents;    ///< from the microphone: the notes' mean deviation
    int withinTenCents = 0;             ///< of the notes heard, those within ±10 cents
    bool stopped = false;               ///< ended before the passage did
    std::vector<int> missedBars;        ///< a bar for each note not right, for the heat band

    bool allRight() const { return notes > 0 && right == notes && wrongKeys == 0; }
};
