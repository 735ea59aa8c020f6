/*
 * Replaces each line that has a fix by that fix, and counts the fixes and the warnings that
 * remain.
 */
#include "core/scorefix.h"

#include "core/linereading.h"
#include "core/scoretext.h"

#include <algorithm>

ScoreFixCount fixScore(QStringList &lines)
{
    ScoreFixCount count;
    for (QString &line : lines) {
        LineReading reading = readLine(line);
        if (reading.hasFix()) {
            line = reading.fix;
            // Read again so that the warnings counted are those of the new text. A further fix is
            // not applied.
            reading = readLine(line);
            ++count.fixedLines;
        }
        count.warningsLeft += reading.warningCount;
    }
    TaOnp score;
    parseScore(lines, score);
    if (!anySounds(score))
        ++count.warningsLeft;
    return count;
}

bool anySounds(const TaOnp &score)
{
    return std::any_of(score.begin(), score.end(), sounds);
}
