#include "ui/window/screenfit.h"

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

ScreenFit::ScreenFit(QWidget *window)
    : QObject(window)
    , window_(window)
{
    window->installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        fit();
    } else if (event->type() == QEvent::WindowActivate) {
        fit();
        window_->removeEventFilter(this);
    }
    return false;
}

void ScreenFit::fit()
{
    const QRect available = window_->screen()->availableGeometry();
    const QWindow *handle = window_->windowHandle();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const QSize room = available.size().shrunkBy(frame);
    const QSize size = window_->size();
    // A window that fits is left where it is, unless its frame stands off the
    // screen: placed before the frame was known, its title bar may be above it.
    if (size.width() <= room.width() && size.height() <= room.height()
        && available.contains(window_->frameGeometry()))
        return;
    // Not below the layout's minimum: on a screen smaller still, the window
    // overhangs it evenly.
    window_->resize(size.boundedTo(room));
    QRect framed(QPoint(), window_->size().grownBy(frame));
    framed.moveCenter(available.center());
    // A window's position is that of its frame.
    window_->move(framed.topLeft());
}
