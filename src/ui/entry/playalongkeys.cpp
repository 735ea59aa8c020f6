/*
 * Turns key events from anywhere in the application into notes for a play-along's player. The
 * filter asks for the player at each key event: without one it forgets the held keys and lets the
 * event through. With one, a press in the watched window gets its pitch from step entry, and held_
 * keeps that pitch until the release.
 */
#include "ui/entry/playalongkeys.h"

#include "core/play/UMidi.h"
#include "ui/entry/stepentry.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

PlayAlongKeys::PlayAlongKeys(QWidget *window, StepEntry *step, std::function<TThMidi *()> player)
    : QObject(window)
    , window_(window)
    , step_(step)
    , player_(std::move(player))
{
    qApp->installEventFilter(this);
}

void PlayAlongKeys::releaseAll()
{
    if (TThMidi *player = player_()) {
        for (const auto &[key, pitch] : held_)
            player->keyUp(std::uint8_t(pitch));
    }
    held_.clear();
}

bool PlayAlongKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowDeactivate && watched == window_) {
        releaseAll();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    TThMidi *player = player_();
    if (!player) {
        // The run's end released them.
        held_.clear();
        return false;
    }
    if (!widget || widget->window() != window_)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const auto held = held_.find(key->key());
    if (key->isAutoRepeat())
        return held != held_.end();
    // Before the modifiers are looked at: Shift pressed while the key was
    // down must not leave its note sounding.
    if (type == QEvent::KeyRelease) {
        if (held == held_.end())
            return false;
        player->keyUp(std::uint8_t(held->second));
        held_.erase(held);
        return true;
    }
    // The keypad flag does not count as a modifier; a press with Shift, Ctrl or Alt goes on to the
    // window.
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const std::optional<int> pitch = step_->playedPitch(key->key());
    // playedPitch() has already moved the octave for Z and X, so they are swallowed here though
    // they give no pitch.
    if (!pitch)
        return key->key() == Qt::Key_Z || key->key() == Qt::Key_X;
    player->keyDown(std::uint8_t(*pitch));
    // The release must end the pitch struck, not one worked out anew: A strikes 60 untransposed, X
    // moves the octave to 72, and letting go of A still ends 60.
    held_[key->key()] = *pitch;
    return true;
}
