#pragma once

#include "core/score/scoretimeline.h"
#include "ui/roll/rollgeometry.h"

#include <QColor>

class QPainter;

/// The roll's colours, one set for every layer so that layers which meet
/// (a key's row and its strip, a bar and its outline) agree.
struct RollColours {
    QColor background{0xff, 0xff, 0xff};
    QColor blackKeyRow{0xf0, 0xf2, 0xf6};
    QColor keyStrip{0xf3, 0xf5, 0xf8};
    QColor keyLabel{0x6b, 0x75, 0x84};
    // Rows the instrument plays with effort, and rows it cannot play at all.
    QColor outsideEase{0xff, 0xe6, 0xb0, 0x50};
    QColor outsideRange{0xd2, 0x3c, 0x3c, 0x30};
    QColor beatLine{0xe6, 0xe9, 0xee};
    QColor barLine{0xb8, 0xc0, 0xcc};
    QColor note{0x4a, 0x7b, 0xc8};
    QColor noteReadDifferently{0xe0, 0x7a, 0x00};
    QColor soundingNote{0xff, 0xc8, 0x2e};
    QColor caretOutline{0x1d, 0x2b, 0x3c};
    QColor loopBand{0x4a, 0x7b, 0xc8, 0x24};
    QColor playLine{0xd2, 0x3c, 0x3c};
    QColor dragPreview{0x1d, 0x2b, 0x3c, 0x60};
    QColor wrongKey{0xd2, 0x3c, 0x3c};
    QColor onTime{0x2e, 0x7d, 0x32};
    QColor early{0x1e, 0x88, 0xe5};
    QColor late{0xe0, 0x7a, 0x00};
    QColor missed{0x8a, 0x93, 0xa0};
    // Dark enough to read over a bar of any colour, and over the rows between.
    QColor pitchLine{0x9c, 0x1b, 0x5a};
};

/// What every layer of the roll draws with: where, what score, which colours.
struct RollPaintContext {
    QPainter &painter;
    const RollView &view;
    const ScoreTimeline &timeline;
    const RollColours &colours;
    /// Rows are named as written this many semitones above the sounding pitch.
    int semitones = 0;
};
