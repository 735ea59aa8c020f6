#pragma once

#include "core/play/playalong.h"
#include "core/play/runscope.h"

#include <QObject>

class LoopEdits;
class Microphone;
class MidiKeyboard;
class PianoRoll;
class PlayAlongKeys;
class PlayAlongView;
class PracticeMenu;
class RunStatus;
class ScoreEditor;
class SoundingLineFollower;
class StepEntry;
class TThMidi;

/// What practising adds to a run: the speed it plays at, a loop that hears
/// the edits of its lines on its next pass, loops chosen by bar numbers or
/// on the roll's ruler, and a play-along with its keys and what it shows.
/// The window still starts and stops the runs.
class PracticeRun : public QObject
{
    Q_OBJECT
public:
    PracticeRun(ScoreEditor *area, PianoRoll *roll, PracticeMenu *menu, SoundingLineFollower &soundingLine,
                QWidget *window);

    /// Sends the keys of the MIDI keyboard and of the computer's keyboard
    /// (step entry's map) to a play-along while one runs.
    void takeKeysFrom(MidiKeyboard *keyboard, StepEntry *step);
    /// Sends the notes `microphone` hears to a play-along while one runs,
    /// shows the one held in the status line and its pitch on the roll; the
    /// melody stays silent at the tempo while it listens.
    void listenTo(Microphone *microphone);

    /// The play-along the menu has chosen.
    PlayAlong playAlongMode() const;
    /// Sets a player's options and speed for a run of `mode` (Off: a plain
    /// run); a play-along goes through a selection once rather than looping.
    void prepare(TThMidi &player, PlayAlong mode, bool loop) const;
    /// `player` has started over `scope`. A play-along's keys play, so the
    /// score takes none until the run ends.
    void started(TThMidi *player, const RunScope &scope);
    /// The run has ended; call it before the player goes. The keys still
    /// held are released.
    void ended();
    /// Takes away the last play-along's result: another score has come.
    void forgetResults();

signals:
    /// 「合わせて弾く」 was chosen: a play-along from the caret starts, or the running one stops.
    void playAlongAsked();
    /// Bars were chosen to loop and are selected: their loop should play now.
    void loopChosen();

private:
    void askForBars();
    void barsClicked();

    ScoreEditor *area_;
    PracticeMenu *menu_;
    RunStatus *status_;
    LoopEdits *loopEdits_;
    PlayAlongView *view_;
    PlayAlongKeys *keys_ = nullptr;
    Microphone *microphone_ = nullptr;
    QWidget *window_;
    TThMidi *player_ = nullptr;
    PlayAlong mode_ = PlayAlong::Off;
};
