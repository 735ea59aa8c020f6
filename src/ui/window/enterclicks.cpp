/*
 * Filters a button's key presses and turns a plain Return or Enter into click().
 */
#include "ui/window/enterclicks.h"

#include <QAbstractButton>
#include <QKeyEvent>

EnterClicks::EnterClicks(QAbstractButton *button)
    : QObject(button)
    , button_(button)
{
    button->installEventFilter(this);
}

bool EnterClicks::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad's Enter carries KeypadModifier, which must not count; Ctrl+Enter still goes on to
    // the button.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || modifiers != Qt::NoModifier)
        return false;
    if (!key->isAutoRepeat())
        button_->click();
    // Held-key repeats are swallowed here as well, without a click.
    return true;
}
