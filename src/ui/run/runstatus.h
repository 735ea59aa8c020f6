#pragma once

#include <QLabel>

class QAbstractScrollArea;

/// A line in the bottom left corner of the score area for what shapes the
/// runs: the speed when it is not 100 %, and a play-along's progress or
/// result. It lets the mouse through to the area.
class RunStatus : public QLabel
{
    Q_OBJECT
public:
    explicit RunStatus(QAbstractScrollArea *area);

    void setSpeed(int percent);
    /// A play-along's line; empty takes it away.
    void setPlayAlong(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showText();

    QAbstractScrollArea *area_;
    int speed_;
    QString playAlong_;
};
