/*
 * Ties the practice menu, the play-along view, loop edits and the input devices to the run now
 * playing. A run passes through prepare(), which fills the player's options and may arm the
 * ladder, then started(), which keeps the player and locks the score for a play-along, then
 * ended(), which undoes both. Between them, player_ and mode_ decide whether speed changes, keys
 * and heard notes reach a player. Judged passes come back from the view, are relayed to listeners
 * and drive the ladder.
 */
#include "ui/run/practicerun.h"

#include "core/play/UMidi.h"
#include "core/play/barloop.h"
#include "core/score/scoresettings.h"
#include "ui/document/scoredocument.h"
#include "ui/editor/scoreeditor.h"
#include "ui/entry/microphone.h"
#include "ui/entry/midikeyboard.h"
#include "ui/entry/playalongkeys.h"
#include "ui/run/playalongview.h"
#include "ui/roll/pianoroll.h"
#include "ui/run/caretscope.h"
#include "ui/run/ladderdialog.h"
#include "ui/run/loopedits.h"
#include "ui/run/practicemenu.h"
#include "ui/run/runstatus.h"
#include "ui/run/soundingline.h"

#include <QAction>
#include <QInputDialog>
#include <QMessageBox>

#include <algorithm>

PracticeRun::PracticeRun(ScoreEditor *area, PianoRoll *roll, PracticeMenu *menu, SoundingLineFollower &soundingLine,
                         QWidget *window)
    : QObject(window)
    , area_(area)
    , menu_(menu)
    , status_(new RunStatus(area))
    , loopEdits_(new LoopEdits(area, this))
    , view_(new PlayAlongView(area, roll, status_, this))
    , window_(window)
{
    // A change of speed reaches the status strip at any time, and the player only while one runs.
    connect(menu, &PracticeMenu::speedChanged, this, [this](int percent) {
        status_->setSpeed(percent);
        if (player_)
            player_->setSpeed(percent);
    });
    connect(menu, &PracticeMenu::playAlongAsked, this, &PracticeRun::playAlongAsked);
    connect(menu, &PracticeMenu::loopBarsAsked, this, &PracticeRun::askForBars);
    connect(menu, &PracticeMenu::ladderAsked, this, &PracticeRun::askForLadder);
    // Relayed before climb() is connected: Qt calls slots in the order of connection, so direct
    // listeners hear of a pass before the ladder changes the speed.
    connect(view_, &PlayAlongView::passJudged, this, &PracticeRun::passJudged);
    connect(view_, &PlayAlongView::passJudged, this, &PracticeRun::climb);
    connect(roll, &PianoRoll::barsSelected, this, &PracticeRun::barsClicked);
    // soundingLine is captured by reference and must outlive this object's connection. The line
    // follower and the roll get the same lines, so that both map the next pass alike.
    connect(loopEdits_, &LoopEdits::passQueued, this, [roll, &soundingLine](const std::vector<qsizetype> &lines) {
        soundingLine.nextPass(lines);
        roll->nextPass(lines);
    });
}

void PracticeRun::takeKeysFrom(MidiKeyboard *keyboard, StepEntry *step)
{
    // Asked afresh on each call rather than holding a player, so the keys find none before a run,
    // after it or during a plain one.
    const auto playingAlong = [this] { return mode_ != PlayAlong::Off ? player_ : nullptr; };
    keyboard->setPlayAlong(playingAlong);
    keys_ = new PlayAlongKeys(window_, step, playingAlong);
}

void PracticeRun::listenTo(Microphone *microphone)
{
    microphone_ = microphone;
    microphone->setPlayAlong([this] { return mode_ != PlayAlong::Off ? player_ : nullptr; });
    view_->listenTo(microphone);
}

PlayAlong PracticeRun::playAlongMode() const
{
    return menu_->playAlongMode();
}

void PracticeRun::prepare(TThMidi &player, PlayAlong mode, bool loop)
{
    // Replaces the options as a whole, so the loop and play-along fields must be set after it.
    player.options = menu_->options();
    player.options.loop = loop;
    player.options.playAlong = mode;
    ladder_.reset();
    if (const LadderChoice ladder = LadderChoice::saved(); ladder.on && loop && mode != PlayAlong::Off) {
        ladder_ = ladder.rule;
        // Set through the menu, which snaps the start to its steps; the player then takes the
        // snapped value from the menu below.
        menu_->setSpeed(ladder.rule.start);
    }
    player.setSpeed(menu_->speed());
    // The melody, however soft, would come back into the microphone as the
    // player's own notes: while it listens, only the click sounds.
    if (microphone_ && microphone_->isOpen()) {
        player.options.quietMelody = false;
        if (mode != PlayAlong::Off)
            player.options.listenAfter = microphone_->listenForRun();
    }
}

// Expects prepare() to have run on the same player, since the mode is read from its options and
// ladder_ was chosen there. A looped scope must have at least one entry line, as its first and
// last are taken.
void PracticeRun::started(TThMidi *player, const RunScope &scope)
{
    player_ = player;
    mode_ = player->options.playAlong;
    view_->clear();
    if (player->options.loop)
        loopEdits_->watch(player, {scope.entryLines.front(), scope.entryLines.back()}, scope.entries, scope.tempos);
    if (mode_ != PlayAlong::Off) {
        // Any key typed would go to the line the run awaits: one stray
        // Backspace merges two notes. The caret still moves and selects.
        area_->setReadOnly(true);
        // Must follow setReadOnly(), which sets the interaction flags itself and would overwrite
        // these.
        area_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // Entries whose g is 0 are left out of the count: with g of 4, 0 and 4 the view is told of
        // 2 notes.
        const auto notes = int(std::count_if(scope.entries.begin(), scope.entries.end(),
                                             [](const TOnp &entry) { return entry.g != 0; }));
        ScoreTimeline timeline;
        timeline.replace(0, 0, linesOf(*area_));
        view_->follow(player, mode_, scope.entryLines, barsOfLines(timeline, scope.entryLines, timeline.meters()),
                      notes);
        if (ladder_)
            view_->setRemark(tr("段階的に速く: 目標 %1 %").arg(ladder_->goal));
    }
}

void PracticeRun::ended()
{
    // Tested before mode_ is cleared below, or the keys would stay held and the score locked.
    if (mode_ != PlayAlong::Off) {
        if (keys_)
            keys_->releaseAll();
        // Also brings back the full editing flags that started() had narrowed.
        area_->setReadOnly(false);
    }
    // Comes before the ladder and the player are dropped, because finishing can still judge a
    // pass, which goes to climb().
    view_->finish();
    loopEdits_->stop();
    ladder_.reset();
    mode_ = PlayAlong::Off;
    player_ = nullptr;
}

void PracticeRun::forgetResults()
{
    view_->clear();
}

// Cancelling ends quietly, while unreadable text or bars without notes give a warning; in these
// cases the selection stays as it was.
void PracticeRun::askForBars()
{
    bool ok = false;
    const QString text = QInputDialog::getText(window_, tr("ループ"), tr("ループする小節 (例: 5-8):"), QLineEdit::Normal,
                                               QString(), &ok);
    if (!ok)
        return;
    const auto bars = parseBarRange(text);
    if (!bars) {
        QMessageBox::warning(window_, window_->windowTitle(),
                             tr("「%1」は小節の番号として読めません。例: 5-8、または 5").arg(text));
        return;
    }
    const QStringList lines = linesOf(*area_);
    ScoreTimeline timeline;
    timeline.replace(0, 0, lines);
    const std::optional<LineSpan> span =
        linesOfBars(timeline, bars->first, bars->second, timeline.meters());
    if (!span) {
        QMessageBox::warning(window_, window_->windowTitle(),
                             tr("%1〜%2小節には音符がありません。").arg(bars->first).arg(bars->second));
        return;
    }
    // Selected before the signal, so that the receiver finds the bars to loop already in place.
    selectLines(*area_, *span);
    emit loopChosen();
}

void PracticeRun::barsClicked()
{
    // A loop already playing moves to the bars clicked; a play-along goes on.
    if (player_ && mode_ == PlayAlong::Off)
        emit loopChosen();
}

// Only saves the choice. prepare() reads it for the next run, and a run under way keeps the rule
// it started with.
void PracticeRun::askForLadder()
{
    LadderDialog dialog(LadderChoice::saved(), window_);
    if (dialog.exec() == QDialog::Accepted)
        dialog.choice().save();
}

void PracticeRun::climb(const PassResult &pass)
{
    // A pass broken off leaves the speed alone.
    if (!ladder_ || pass.stopped)
        return;
    // Setting the menu's speed also reaches the running player through speedChanged. The remark
    // then reads the speed back from the menu, since snapping may have altered what nextSpeed()
    // gave.
    menu_->setSpeed(nextSpeed(*ladder_, menu_->speed(), pass));
    view_->setRemark(menu_->speed() >= ladder_->goal ? tr("目標 %1 % に到達").arg(ladder_->goal)
                                                     : tr("段階的に速く: 目標 %1 %").arg(ladder_->goal));
}
