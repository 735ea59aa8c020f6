#include "ui/editor/linebreakkeys.h"

#include <QCoreApplication>
#include <QKeyEvent>

LineBreakKeys::LineBreakKeys(QObject *area) : QObject(area)
{
    area->installEventFilter(this);
}

bool LineBreakKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!key->matches(QKeySequence::InsertLineSeparator))
        return false;
    // Sent on as a plain Enter, so the area does whatever Enter does there.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"),
                    key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(watched, &enter);
    return true;
}
