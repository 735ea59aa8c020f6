#pragma once

#include "core/play/playalong.h"
#include "core/play/runscope.h"
#include "core/practice/passresult.h"
#include "core/practice/tempoladder.h"

#include <QObject>

#include <functional>
#include <optional>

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
/// on the roll's ruler, and a play-along with its keys and what it shows,
/// each pass of a looped one judged, and the tempo ladder that climbs on
/// them. The window still starts and stops the runs.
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
    /// run). A looped play-along starts the tempo ladder, when it is on.
    void prepare(TThMidi &player, PlayAlong mode, bool loop);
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
    /// A play-along's pass was judged: each turn of a loop, or the whole run.
    void passJudged(const PassResult &pass);

private:
    void askForBars();
    void barsClicked();
    void askForLadder();
    /// The ladder's speed for the next pass after `pass`.
    void climb(const PassResult &pass);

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
    std::optional<LadderRule> ladder_; ///< while a run climbs
};
