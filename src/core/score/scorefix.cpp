#include "core/score/scorefix.h"

#include "core/score/linereading.h"
#include "core/score/scoresettings.h"
#include "core/score/scoretext.h"

ScoreFixCount fixScore(QStringList &lines)
{
    ScoreFixCount count;
    for (QString &line : lines) {
        LineReading reading = readLine(line);
        if (reading.hasFix()) {
            line = reading.fix;
            reading = readLine(line);
            ++count.fixedLines;
        }
        count.warningsLeft += reading.warningCount;
    }
    count.warningsLeft += int(readScoreSettings(lines).ignored.size());
    TaOnp score;
    parseScore(lines, score);
    if (!hasSoundingNote(score))
        ++count.warningsLeft;
    return count;
}
