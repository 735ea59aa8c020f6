#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

class PracticeView;
class QWidget;

/// Opens a window at its own size where that fits the available area of its
/// screen; where it does not (1280 x 800 at 200 % leaves 640 x 400), the
/// window takes the practice view, which needs less room than the designed
/// layout, and opens at the largest size that fits, centred. The window's
/// frame is known only once the window manager has framed it, so the fit is
/// checked again, frame and all, when the window is first activated; a
/// window that fits but whose frame then stands off the screen is centred
/// too. Moved to another screen, the window fits that one the same way, and
/// takes back its designed size and layout where they fit again.
class ScreenFit : public QObject
{
    Q_OBJECT
public:
    /// Watches `window` (at its designed size) for its life; `view` is its practice view.
    ScreenFit(QWidget *window, PracticeView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The window manager's frame, none until it has framed the window.
    QMargins frame() const;
    void fit();
    void screenChanged();

    QWidget *window_;
    PracticeView *view_;
    const QSize designed_;
    bool shrunk_ = false; // by this fit, not by the user
};
