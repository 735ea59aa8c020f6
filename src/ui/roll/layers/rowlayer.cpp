/*
 * Row arithmetic for the layers that paint by pitch.
 */
#include "ui/roll/layers/rowlayer.h"

bool isBlackKey(int pitch)
{
    // Adding 12 keeps negative pitches in range: -1 becomes 11.
    switch ((pitch % 12 + 12) % 12) {
    case 1: case 3: case 6: case 8: case 10:
        return true;
    default:
        return false;
    }
}

std::vector<int> visiblePitches(const RollView &view)
{
    std::vector<int> pitches;
    // The additional row covers one cut off at the bottom.
    const int rows = view.visibleRows() + 1;
    for (int row = 0; row <= rows; ++row) {
        const int pitch = view.topPitch - row;
        if (pitch >= 0 && pitch <= 127)
            pitches.push_back(pitch);
    }
    return pitches;
}
