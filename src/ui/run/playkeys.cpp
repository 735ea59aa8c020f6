/*
 * Turns three window actions and an Escape shortcut into the signals play, playFromCaret and stop,
 * and leaves starting and stopping runs to whoever receives them. The loop action shares
 * playFromCaret with the caret action, and its enabled state follows the selection in the score
 * area.
 */
#include "ui/run/playkeys.h"

#include "ui/settings/languageswitch.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QWidget>

namespace {

QAction *windowAction(const QKeySequence &keys, QWidget *window)
{
    auto *action = new QAction(window);
    action->setShortcut(keys);
    // A held key would otherwise start and stop over and over.
    action->setAutoRepeat(false);
    // Qt hears an action's shortcut only once the action is on a widget.
    window->addAction(action);
    return action;
}

} // namespace

PlayKeys::PlayKeys(QWidget *window, QPlainTextEdit *area)
    : QObject(window)
    , play_(windowAction(QKeySequence(Qt::Key_F5), window))
    , fromCaret_(windowAction(QKeySequence(Qt::SHIFT | Qt::Key_F5), window))
    , loop_(windowAction(QKeySequence(), window))
{
    connect(play_, &QAction::triggered, this, &PlayKeys::play);
    connect(fromCaret_, &QAction::triggered, this, &PlayKeys::playFromCaret);
    // A run from the caret loops the selection it starts in.
    connect(loop_, &QAction::triggered, this, &PlayKeys::playFromCaret);
    // copyAvailable tells only of changes, so the state before the first selection is set by hand.
    loop_->setEnabled(false);
    connect(area, &QPlainTextEdit::copyAvailable, loop_, &QAction::setEnabled);
    auto *stop = new QShortcut(QKeySequence(Qt::Key_Escape), window);
    stop->setAutoRepeat(false);
    connect(stop, &QShortcut::activated, this, &PlayKeys::stop);
    nameActions();
    whenLanguageChanges(this, [this] { nameActions(); });
}

void PlayKeys::nameActions()
{
    play_->setText(tr("再生/停止"));
    fromCaret_->setText(tr("カーソル位置から再生"));
    loop_->setText(tr("選択範囲をループ"));
}
