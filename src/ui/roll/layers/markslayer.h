#pragma once

#include "ui/roll/layers/paintcontext.h"

#include <vector>

/// What a play-along marks on a line: a wrong key struck while its
/// note was awaited, or how its note was played at the tempo.
struct RollPlayMark {
    enum class Kind { WrongKey, OnTime, Early, Late, Missed };
    qsizetype line;
    Kind kind;
    int value; ///< the key's pitch, or the note's offset in ms

    bool operator==(const RollPlayMark &other) const
    {
        return line == other.line && kind == other.kind && value == other.value;
    }
};

/// A cross for each wrong key, the offset in ms above each note played at the tempo.
void paintMarks(const RollPaintContext &context, const std::vector<RollPlayMark> &marks);
