/*
 * Draws a light whose only state is its timer: flash() starts it and repaints lit, and its timeout
 * repaints dark, since isLit() just asks whether the timer is running.
 */
#include "ui/metronome/beatlight.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

const QColor kLit(0xff, 0x8f, 0x00);
const QColor kDark(0xd6, 0xd9, 0xde);
const QColor kRim(0x6b, 0x75, 0x84);

} // namespace

BeatLight::BeatLight(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kDiameter, kDiameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("拍"));
    off_.setSingleShot(true);
    off_.setTimerType(Qt::PreciseTimer);
    connect(&off_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void BeatLight::flash(float beatSeconds)
{
    // A third of the beat: at fast tempos the light must go dark before the next one.
    const int ms = int(std::lround(beatSeconds * 1000.0f / 3.0f));
    // A beat of 0.5 s gives 167 ms, cut to 150; 0.2 s gives 67 ms; 0.1 s gives 33 ms, raised to
    // 40. Starting a running timer restarts it.
    off_.start(std::clamp(ms, kShortestFlashMs, kLongestFlashMs));
    update();
}

void BeatLight::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setAccessibleName(tr("拍"));
    QWidget::changeEvent(event);
}

void BeatLight::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kRim, 1.0));
    painter.setBrush(isLit() ? kLit : kDark);
    // Leaves room for the rim, half of which lies outside the ellipse.
    painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
}
