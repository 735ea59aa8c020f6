#include "ui/run/playkeys.h"

#include <QShortcut>
#include <QWidget>

namespace {

QShortcut *windowKey(QKeySequence keys, QWidget *window)
{
    auto *shortcut = new QShortcut(keys, window);
    // A held key would otherwise start and stop over and over.
    shortcut->setAutoRepeat(false);
    return shortcut;
}

} // namespace

PlayKeys::PlayKeys(QWidget *window)
    : QObject(window)
{
    connect(windowKey(QKeySequence(Qt::Key_F5), window), &QShortcut::activated, this, &PlayKeys::play);
    connect(windowKey(QKeySequence(Qt::SHIFT | Qt::Key_F5), window), &QShortcut::activated, this,
            &PlayKeys::playFromCaret);
    connect(windowKey(QKeySequence(Qt::Key_Escape), window), &QShortcut::activated, this, &PlayKeys::stop);
}
