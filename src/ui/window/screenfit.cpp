#include "ui/window/screenfit.h"

#include "ui/window/practiceview.h"

#include <QEvent>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

bool fits(QSize size, QSize room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

} // namespace

ScreenFit::ScreenFit(QWidget *window, PracticeView *view)
    : QObject(window)
    , window_(window)
    , view_(view)
    , designed_(window->size())
{
    window->installEventFilter(this);
}

bool ScreenFit::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        // The handle exists from the first show on.
        connect(window_->windowHandle(), &QWindow::screenChanged, this, &ScreenFit::screenChanged,
                Qt::UniqueConnection);
        fit();
    } else if (event->type() == QEvent::WindowActivate) {
        fit();
        window_->removeEventFilter(this);
    }
    return false;
}

QMargins ScreenFit::frame() const
{
    const QWindow *handle = window_->windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

void ScreenFit::fit()
{
    const QRect available = window_->screen()->availableGeometry();
    const QMargins frame = this->frame();
    const QSize room = available.size().shrunkBy(frame);
    view_->useForRoom(!fits(designed_, room));
    const QSize size = window_->size();
    // A window that fits is left where it is, unless its frame stands off the
    // screen: placed before the frame was known, its title bar may be above it.
    if (fits(size, room) && available.contains(window_->frameGeometry()))
        return;
    // Not below the layout's minimum: on a screen smaller still, the window
    // overhangs it evenly.
    window_->resize(size.boundedTo(room));
    shrunk_ = window_->size() != designed_;
    QRect framed(QPoint(), window_->size().grownBy(frame));
    framed.moveCenter(available.center());
    // Placed by its client area: a move() of a framed window goes by the
    // frame Qt last heard of, which may still be none.
    window_->setGeometry(framed.marginsRemoved(frame));
}

void ScreenFit::screenChanged()
{
    const QSize room = window_->screen()->availableGeometry().size().shrunkBy(frame());
    const bool designedFits = fits(designed_, room);
    view_->useForRoom(!designedFits);
    if (designedFits && shrunk_) {
        window_->resize(designed_);
        shrunk_ = false;
    } else if (!fits(window_->size(), room)) {
        // Moved by hand, the window stays where it was put unless it no longer fits.
        fit();
    }
}
