#pragma once

#include <QObject>

#include <functional>
#include <map>

class StepEntry;
class TThMidi;
class QWidget;

/// The computer's keyboard as a piano for a play-along: while one runs, the
/// step-entry keys (and Z, X for the octave) go to the player, wherever the
/// focus is in the window, and type nothing.
class PlayAlongKeys : public QObject
{
    Q_OBJECT
public:
    /// `player` gives the running play-along's player, or null.
    PlayAlongKeys(QWidget *window, StepEntry *step, std::function<TThMidi *()> player);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    StepEntry *step_;
    std::function<TThMidi *()> player_;
    std::map<int, int> held_; // key -> the pitch it struck
};
