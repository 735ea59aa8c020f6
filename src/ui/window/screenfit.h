#pragma once

#include <QObject>

class QWidget;

/// Opens a window at its own size where that fits the available area of its
/// screen (at 200 % a designed size may not); where it does not, at the
/// largest size that fits, centred. The window's frame is known only once
/// the window manager has framed it, so the fit is checked again, frame and
/// all, when the window is first activated; a window that fits but whose
/// frame then stands off the screen is centred too.
class ScreenFit : public QObject
{
    Q_OBJECT
public:
    /// Watches `window` until its first activation; lives as long as it does.
    explicit ScreenFit(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QWidget *window_;
};
