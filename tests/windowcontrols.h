#pragma once

#include <QPushButton>
#include <QTest>
#include <QWidget>

/// The control called `name` inside `window`; a test cannot go on without it.
template <typename T>
T *control(const QWidget &window, const char *name)
{
    auto *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

/// A click on 再生, as the user makes it.
inline void pressPlay(const QWidget &window)
{
    QTest::mouseClick(control<QPushButton>(window, "B_Play"), Qt::LeftButton);
}
