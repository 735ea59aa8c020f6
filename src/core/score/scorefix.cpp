/*
 * Mends a score's lines in place and counts the lines changed and the warnings that remain.
 */
#include "core/score/scorefix.h"

#include "core/score/linereading.h"
#include "core/score/scoresettings.h"
#include "core/score/scoretext.h"

ScoreFixCount fixScore(QStringList &lines)
{
    ScoreFixCount count;
    const int semitones = readScoreSettings(lines).semitones();
    for (QString &line : lines) {
        LineReading reading = readLine(line, semitones);
        if (reading.hasFix()) {
            line = reading.fix;
            // Read again so that only the warnings the fix leaves behind are counted.
            reading = readLine(line, semitones);
            ++count.fixedLines;
        }
        count.warningsLeft += reading.warningCount;
    }
    // Settings are read anew, since a mended setting line counts only now and can change which
    // lines are ignored.
    count.warningsLeft += int(readScoreSettings(lines).ignored.size());
    TaOnp score;
    parseScore(lines, score);
    if (!hasSoundingNote(score))
        ++count.warningsLeft;
    return count;
}
