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

bool PlayAlongKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    TThMidi *player = player_();
    if (!player) {
        // The run's end reset its output: nothing is left sounding.
        held_.clear();
        return false;
    }
    if (!widget || widget->window() != window_)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const auto held = held_.find(key->key());
    if (key->isAutoRepeat())
        return held != held_.end();
    if (type == QEvent::KeyRelease) {
        if (held == held_.end())
            return false;
        player->keyUp(std::uint8_t(held->second));
        held_.erase(held);
        return true;
    }
    const std::optional<int> pitch = step_->playedPitch(key->key());
    if (!pitch)
        return key->key() == Qt::Key_Z || key->key() == Qt::Key_X;
    player->keyDown(std::uint8_t(*pitch));
    held_[key->key()] = *pitch;
    return true;
}
