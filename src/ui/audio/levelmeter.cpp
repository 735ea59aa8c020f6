#include "ui/audio/levelmeter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The bar shows decibels, so that a quiet instrument still moves it: -60 dB
// and below is empty, 0 dB full.
constexpr double kFloorDb = -60.0;
// From here up the sound is near clipping: the bar turns to the warning colour.
constexpr double kLoudDb = -3.0;
// A reading is one short block: the bar falls back by this much a reading
// rather than at once, so that a note's peaks stay readable.
constexpr float kFall = 0.7f;

double fraction(double level)
{
    if (level <= 0)
        return 0;
    return std::clamp((20 * std::log10(level) - kFloorDb) / -kFloorDb, 0.0, 1.0);
}

} // namespace

LevelMeter::LevelMeter(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(80, 10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LevelMeter::setLevel(float level)
{
    level = std::max(std::clamp(level, 0.0f, 1.0f), level_ * kFall);
    if (level < 1e-4f)
        level = 0;
    if (level == level_)
        return;
    level_ = level;
    update();
}

void LevelMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(frame, palette().base());
    const double full = fraction(level_);
    const QColor bar = 20 * std::log10(std::max(level_, 1e-6f)) >= kLoudDb ? QColor(Qt::red)
                                                                          : palette().color(QPalette::Highlight);
    painter.fillRect(QRectF(frame.left() + 1, frame.top() + 1, (frame.width() - 1) * full, frame.height() - 1), bar);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(frame);
}
