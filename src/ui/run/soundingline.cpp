/*
 * Polls the player's position on a timer and highlights the matching line in the editor. follow()
 * resets the state and starts the timer, nextPass() stores lines for later, and stop() ends the
 * polling and drops the player.
 */
#include "ui/run/soundingline.h"

#include "core/play/UMidi.h"
#include "ui/editor/scoreeditor.h"

namespace {

// About a frame: often enough for the shortest notes at common tempos.
constexpr int kPollMs = 15;

} // namespace

SoundingLineFollower::SoundingLineFollower(QObject *parent)
    : QObject(parent)
{
    timer_.setInterval(kPollMs);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SoundingLineFollower::poll);
}

void SoundingLineFollower::follow(const TThMidi *player, ScoreEditor *editor, std::vector<qsizetype> entryLines)
{
    player_ = player;
    editor_ = editor;
    entryLines_ = std::move(entryLines);
    passesTaken_ = 0;
    sounding_ = -1;
    timer_.start();
}

void SoundingLineFollower::nextPass(std::vector<qsizetype> entryLines)
{
    // Kept aside, because the current pass still sounds the old entries; poll() swaps them in when
    // the player's pass count changes.
    nextLines_ = std::move(entryLines);
}

void SoundingLineFollower::stop()
{
    timer_.stop();
    player_ = nullptr;
    if (editor_) {
        editor_->clearSoundingLine();
        // The run may have taken the view far from where the user works.
        editor_->ensureCursorVisible();
    }
}

void SoundingLineFollower::poll()
{
    if (!player_ || !editor_)
        return;
    const std::int32_t entry = player_->playing();
    if (const std::int32_t taken = player_->passesTaken(); taken != passesTaken_) {
        passesTaken_ = taken;
        entryLines_ = nextLines_;
    }
    // An entry outside the list leaves the last highlight standing.
    if (entry < 0 || std::size_t(entry) >= entryLines_.size())
        return;
    const qsizetype line = entryLines_[std::size_t(entry)];
    editor_->setSoundingLine(int(line));
    // Emitted only when the line changes; sounding_ starts at -1, so the first line found is
    // announced.
    if (line != sounding_)
        emit lineSounding(sounding_ = line);
}
