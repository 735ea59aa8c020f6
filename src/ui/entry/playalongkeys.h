#pragma once

#include <QObject>

#include <functional>
#include <map>

class StepEntry;
class TThMidi;
class QWidget;

/// The computer's keyboard as a piano for a play-along: while one runs, the
/// step-entry keys (and Z, X for the octave) go to the player, wherever the
/// focus is in the window, and type nothing. Every note struck ends: at its
/// key's release, whatever the modifiers then, and when the window loses
/// the focus, whose releases it would never hear.
class PlayAlongKeys : public QObject
{
    Q_OBJECT
public:
    /// `player` gives the running play-along's player, or null.
    PlayAlongKeys(QWidget *window, StepEntry *step, std::function<TThMidi *()> player);

    /// Ends the note of every key still held; for the run's end, while its
    /// player is still there.
    void releaseAll();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    StepEntry *step_;
    std::function<TThMidi *()> player_;
    std::map<int, int> held_; // key -> the pitch it struck
};
