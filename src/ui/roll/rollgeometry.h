#pragma once

#include "core/score/scoresettings.h"
#include "core/score/scoretimeline.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

/// Where the piano roll shows what: time runs left to right from
/// `firstTick`, pitch bottom to top with `topPitch` in the top row; the
/// row labels take the strip left of `notesLeft`.
struct RollView {
    double firstTick = 0;
    double tickWidth = 3;
    int topPitch = 84;
    double rowHeight = 12;
    double notesLeft = 44;
    QSizeF size{400, 200};

    double xOfTick(double tick) const { return notesLeft + (tick - firstTick) * tickWidth; }
    double tickAtX(double x) const { return firstTick + (x - notesLeft) / tickWidth; }
    double yOfPitch(int pitch) const { return (topPitch - pitch) * rowHeight; }
    /// The row under `y`, which may lie outside 0-127.
    int pitchAtY(double y) const;
    /// The ticks the notes' area shows.
    double visibleTicks() const { return (size.width() - notesLeft) / tickWidth; }
    int visibleRows() const { return int(size.height() / rowHeight); }
};

/// One note as the roll draws it.
struct RollBar {
    qsizetype line;
    QRectF rect;
    bool readDifferently;

    bool operator==(const RollBar &other) const
    {
        return line == other.line && rect == other.rect && readDifferently == other.readDifferently;
    }
};

/// The bars of the notes that sound and touch the view, in line order:
/// rests and pitches that never sound leave gaps. Reads only the lines in view.
std::vector<RollBar> rollBars(const ScoreTimeline &timeline, const RollView &view);

/// The bar of the note on `line`, wherever it lies; nothing when the line
/// holds no note that sounds.
std::optional<QRectF> barOfLine(const ScoreTimeline &timeline, const RollView &view, qsizetype line);

/// The line of the note under `point`, if one is there.
std::optional<qsizetype> lineAt(const ScoreTimeline &timeline, const RollView &view, QPointF point);

/// A bar line: where bar `bar` starts. Bar 0 is the pickup.
struct BarLine {
    int bar;
    std::int64_t tick;
    double x;

    bool operator==(const BarLine &other) const { return bar == other.bar && tick == other.tick && x == other.x; }
};

/// The bar lines of `meter` that fall in the notes' area, left to right.
std::vector<BarLine> barLines(const Meters &meters, const RollView &view);

/// The beats that fall in the notes' area and start no bar, as ticks:
/// counted from bar 1, so a pickup's beats end on its bar line.
std::vector<std::int64_t> beatTicks(const Meters &meters, const RollView &view);

/// The bar under `x` (the ruler's numbering), or nothing left of the notes.
std::optional<int> barAtX(const Meters &meters, const RollView &view, double x);
