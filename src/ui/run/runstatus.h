#pragma once

#include <QLabel>

class ScoreEditor;

/// A strip along the bottom of the score area, under its lines, for what
/// shapes the runs: the speed when it is not 100 %, and a play-along's
/// progress or result. Shown only while it has something to say; a long
/// line wraps rather than being cut at the area's edge.
class RunStatus : public QLabel
{
    Q_OBJECT
public:
    explicit RunStatus(ScoreEditor *area);

    void setSpeed(int percent);
    /// A play-along's line; empty takes it away.
    void setPlayAlong(const QString &text);

private:
    void showText();

    ScoreEditor *area_;
    int speed_;
    QString playAlong_;
};
