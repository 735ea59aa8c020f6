#include "core/score/ranges.h"

namespace {

struct ProgramRange {
    int program;
    InstrumentRange range;
};

// Sounding ranges, middle C = 60. The orchestral instruments (strings, harp,
// timpani, woodwinds, brass, keyboards, mallets) follow the range charts of
// Samuel Adler, "The Study of Orchestration", 3rd edition (W. W. Norton,
// 2002): the extremes are its whole ranges, the ease its ranges short of the
// top notes it marks for professionals. Saxophones keep their keys as the
// ease (written B♭3 to F6) and reach a semitone lower with the bell closed
// and up to written C7 in the altissimo. Guitars and basses count 20 frets
// in standard tuning; voices span a choir from bass to soprano; the other
// folk and popular instruments take their common tunings and makers' ranges.
constexpr ProgramRange kRanges[] = {
    {0, {21, 21, 108, 108}},  // the pianos: the 88 keys
    {1, {21, 21, 108, 108}},
    {2, {21, 21, 108, 108}},
    {3, {21, 21, 108, 108}},
    {4, {28, 28, 103, 103}},  // the electric pianos: 73 keys
    {5, {28, 28, 103, 103}},
    {6, {29, 29, 89, 89}},    // harpsichord: F1-F6
    {7, {29, 29, 88, 88}},    // clavinet: F1-E6
    {8, {60, 60, 108, 108}},  // celesta: sounds C4-C8
    {9, {79, 79, 108, 108}},  // glockenspiel: sounds G5-C8
    {10, {60, 60, 96, 96}},   // music box
    {11, {53, 53, 89, 89}},   // vibraphone: F3-F6
    {12, {36, 45, 96, 96}},   // marimba: C2-C7, the low notes weak
    {13, {65, 65, 108, 108}}, // xylophone: sounds F4-C8
    {14, {60, 60, 77, 77}},   // tubular bells: C4-F5
    {15, {50, 50, 88, 88}},   // hammered dulcimer
    {16, {36, 36, 96, 96}},   // the organs: a 61-key manual, C2-C7
    {17, {36, 36, 96, 96}},
    {18, {36, 36, 96, 96}},
    {19, {24, 36, 96, 108}},  // church organ: the pedals' 16' and 2' stops
    {20, {41, 41, 89, 89}},   // reed organ: F2-F6
    {21, {53, 53, 93, 93}},   // accordion: the right hand's 41 keys, F3-A6
    {22, {60, 60, 96, 98}},   // harmonica: C4-C7, a chromatic one to D7
    {23, {35, 40, 88, 93}},   // bandoneon
    {24, {40, 40, 76, 83}},   // the guitars: E2, the ease to the 12th fret
    {25, {40, 40, 76, 83}},
    {26, {40, 40, 79, 86}},
    {27, {40, 40, 79, 86}},
    {28, {40, 40, 79, 86}},
    {29, {40, 40, 79, 86}},
    {30, {40, 40, 79, 86}},
    {31, {52, 52, 88, 88}},   // guitar harmonics
    {32, {28, 28, 55, 67}},   // acoustic (double) bass: E1, harmonics above
    {33, {28, 28, 55, 63}},   // the bass guitars: E1 to the 20th fret
    {34, {28, 28, 55, 63}},
    {35, {28, 28, 55, 63}},
    {36, {28, 28, 55, 63}},
    {37, {28, 28, 55, 63}},
    {40, {55, 55, 88, 103}},  // violin: G3, the ease to E6, the top G7
    {41, {48, 48, 81, 91}},   // viola: C3, the ease to A5, the top G6
    {42, {36, 36, 72, 84}},   // cello: C2, the ease to C5, the top C6
    {43, {28, 28, 55, 67}},   // double bass: E1, the ease to G3, the top G4
    {44, {28, 36, 88, 103}},  // the string sections: double bass to violin
    {45, {28, 36, 88, 103}},
    {46, {23, 24, 100, 104}}, // harp: C♭1-G♯7
    {47, {38, 40, 55, 60}},   // timpani: D2-C4, four drums E2-A3
    {48, {28, 36, 88, 103}},
    {49, {28, 36, 88, 103}},
    {52, {38, 41, 79, 86}},   // the voices: a choir, bass D2 to soprano D6
    {53, {38, 41, 79, 86}},
    {54, {38, 41, 79, 86}},
    {56, {52, 52, 79, 87}},   // trumpet: written F♯3, the ease to written A5
    {57, {34, 40, 70, 77}},   // trombone: pedal B♭1, E2, the ease to B♭4
    {58, {26, 28, 58, 65}},   // tuba: D1-F4, the ease E1-B♭3
    {59, {52, 52, 79, 84}},   // muted trumpet
    {60, {35, 41, 72, 77}},   // horn in F: sounds B1-F5, the ease F2-C5
    {61, {34, 40, 82, 87}},   // brass section: trombone to trumpet
    {64, {55, 56, 87, 94}},   // soprano sax: sounds a second below written
    {65, {48, 49, 80, 87}},   // alto sax: a sixth below
    {66, {43, 44, 75, 82}},   // tenor sax: a ninth below
    {67, {36, 36, 68, 75}},   // baritone sax: a thirteenth below, with low A
    {68, {58, 58, 88, 93}},   // oboe: B♭3-A6
    {69, {52, 52, 79, 84}},   // cor anglais: sounds E3-C6
    {70, {34, 34, 72, 76}},   // bassoon: B♭1-E5
    {71, {50, 50, 89, 94}},   // B♭ clarinet: sounds D3-B♭6
    {72, {74, 74, 103, 108}}, // piccolo: sounds D5-C8
    {73, {60, 60, 93, 98}},   // flute: C4-D7
    {74, {72, 72, 93, 98}},   // recorder, the soprano (descant): C5-D7
    {75, {55, 55, 91, 91}},   // pan flute
    {77, {62, 62, 86, 93}},   // shakuhachi, 1.8 shaku: D4
    {78, {71, 71, 96, 98}},   // whistle
    {79, {69, 69, 89, 89}},   // ocarina, the alto in C: A4-F6
    {104, {48, 48, 77, 84}},  // sitar
    {105, {48, 50, 76, 81}},  // banjo, five strings
    {106, {47, 47, 79, 84}},  // shamisen
    {107, {50, 50, 86, 86}},  // koto, 13 strings
    {108, {60, 60, 88, 88}},  // kalimba, 17 keys: C4-E6
    {109, {67, 67, 81, 81}},  // bagpipe: the chanter's nine notes
    {110, {55, 55, 88, 103}}, // fiddle: as the violin
    {111, {60, 60, 84, 86}},  // shehnai
};

} // namespace

std::optional<InstrumentRange> rangeOf(int program)
{
    for (const ProgramRange &row : kRanges) {
        if (row.program == program)
            return row.range;
    }
    return std::nullopt;
}

RangeFit fitInRange(const InstrumentRange &range, int pitch)
{
    if (pitch < range.lowest)
        return RangeFit::BelowLowest;
    if (pitch > range.highest)
        return RangeFit::AboveHighest;
    if (pitch < range.comfortLow)
        return RangeFit::Low;
    if (pitch > range.comfortHigh)
        return RangeFit::High;
    return RangeFit::Inside;
}
