/*
 * Draws and drives a horizontal scroll bar over a range of doubles, with a square button at each
 * end and a thumb on the track between them. Mouse, wheel and keys all end in setValue(), which
 * clamps the value and announces real changes. The rectangles are worked out afresh from the size
 * and value, so painting and hit testing agree. The part under a left press stays in pressed_
 * until release and steers dragging and repeating. valueChanged comes with each change,
 * valueSettled once a gesture has ended on a different value.
 */
#include "ui/window/floatscrollbar.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRepeatDelayMs = 500;
constexpr int kRepeatIntervalMs = 50;
constexpr double kThumbToHeight = 1.6;
constexpr double kRadius = 3.0;
constexpr double kFocusRingWidth = 2.0;

} // namespace

FloatScrollBar::FloatScrollBar(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repeat_.setInterval(kRepeatDelayMs);
    connect(&repeat_, &QTimer::timeout, this, [this] {
        // The first repeat waits 500 ms, later ones 50 ms; each press on a button sets the long
        // delay again.
        repeat_.setInterval(kRepeatIntervalMs);
        // With the pointer off the held button the timer runs on without stepping, and stepping
        // resumes when the pointer returns.
        if (hovered_ == pressed_)
            stepOnce();
    });
}

void FloatScrollBar::setMinimum(double minimum)
{
    minimum_ = minimum;
    // A minimum above the maximum takes the maximum along, because std::clamp needs ordered
    // bounds: 120 set on a range of 0 to 100 gives 120 to 120.
    maximum_ = std::max(maximum_, minimum_);
    setValue(value_);
    update();
}

void FloatScrollBar::setMaximum(double maximum)
{
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum_);
    setValue(value_);
    update();
}

void FloatScrollBar::setValue(double value)
{
    // A NaN would pass through the clamp and, being equal to nothing, be stored and announced.
    if (std::isnan(value))
        return;
    value = std::clamp(value, minimum_, maximum_);
    // Stopping here also ends the loop when a slot of valueChanged sets the same value again.
    if (value == value_)
        return;
    value_ = value;
    update();
    emit valueChanged(value_);
}

void FloatScrollBar::setFocusColor(const QColor &color)
{
    focusColor_ = color;
    update();
}

QSize FloatScrollBar::sizeHint() const
{
    return {200, 18};
}

QRectF FloatScrollBar::decreaseButtonRect() const
{
    return {0, 0, double(height()), double(height())};
}

QRectF FloatScrollBar::increaseButtonRect() const
{
    return {double(width() - height()), 0, double(height()), double(height())};
}

QRectF FloatScrollBar::trackRect() const
{
    // A bar narrower than its two buttons gets a track of zero width, not a negative one.
    return {double(height()), 0, double(std::max(0, width() - 2 * height())), double(height())};
}

double FloatScrollBar::thumbLength() const
{
    return std::min(trackRect().width(), height() * kThumbToHeight);
}

QRectF FloatScrollBar::thumbRect() const
{
    const QRectF track = trackRect();
    const double span = track.width() - thumbLength();
    const double range = maximum_ - minimum_;
    // An empty range would divide by zero, so its thumb rests at the left. In a bar of 200 by 18
    // the track starts at 18 and is 164 wide, the thumb 28.8, which leaves a span of 135.2; value
    // 25 of 0 to 100 puts the thumb's left edge at 18 + 0.25 * 135.2 = 51.8.
    const double fraction = range > 0 ? (value_ - minimum_) / range : 0.0;
    return {track.left() + fraction * span, 0, thumbLength(), double(height())};
}

// The inverse of thumbRect(): a left edge becomes a value, and positions beyond the track give the
// nearest end of the range.
double FloatScrollBar::valueForThumbAt(double thumbLeft) const
{
    const QRectF track = trackRect();
    const double span = track.width() - thumbLength();
    if (span <= 0)
        return minimum_;
    const double fraction = std::clamp((thumbLeft - track.left()) / span, 0.0, 1.0);
    return minimum_ + fraction * (maximum_ - minimum_);
}

FloatScrollBar::Part FloatScrollBar::partAt(QPointF pos) const
{
    if (!rect().contains(pos.toPoint()))
        return Part::None;
    if (decreaseButtonRect().contains(pos))
        return Part::Decrease;
    if (increaseButtonRect().contains(pos))
        return Part::Increase;
    if (thumbRect().contains(pos))
        return Part::Thumb;
    return Part::Track;
}

void FloatScrollBar::dragTo(double x)
{
    setValue(valueForThumbAt(x - grabOffset_));
}

void FloatScrollBar::stepOnce()
{
    setValue(value_ + (pressed_ == Part::Increase ? singleStep_ : -singleStep_));
}

void FloatScrollBar::stepWhole(int count)
{
    // Lands on whole numbers, a fraction counting as part of the first step: from 92.5, one step
    // up gives 93 and one down gives 92. The range's ends may still cut the result to a fraction.
    setValue(count > 0 ? std::floor(value_) + count : std::ceil(value_) + count);
}

void FloatScrollBar::setHovered(Part part)
{
    if (hovered_ == part)
        return;
    hovered_ = part;
    update();
}

void FloatScrollBar::mousePressEvent(QMouseEvent *event)
{
    // A left press is also refused while a part is held, so it cannot replace the grab offset or
    // the starting value.
    if (event->button() != Qt::LeftButton || pressed_ != Part::None) {
        event->ignore();
        return;
    }
    const QPointF pos = event->position();
    const Part part = partAt(pos);
    setHovered(part);
    // Taken before the step or jump below, so that the release compares with the value from before
    // the whole press.
    pressedValue_ = value_;
    switch (part) {
    case Part::Decrease:
    case Part::Increase:
        pressed_ = part;
        stepOnce();
        repeat_.setInterval(kRepeatDelayMs);
        repeat_.start();
        break;
    case Part::Track:
        // The thumb jumps under the pointer and follows it from there.
        pressed_ = Part::Thumb;
        grabOffset_ = thumbLength() / 2;
        dragTo(pos.x());
        break;
    case Part::Thumb:
        pressed_ = Part::Thumb;
        // Keeping the pointer's distance from the thumb's left edge stops the thumb from jumping
        // when it is grabbed.
        grabOffset_ = pos.x() - thumbRect().left();
        break;
    case Part::None:
        break;
    }
    update();
}

void FloatScrollBar::mouseMoveEvent(QMouseEvent *event)
{
    // While a button is held the hovered part is still tracked, because the repeat timer compares
    // it with the pressed one.
    if (pressed_ == Part::Thumb)
        dragTo(event->position().x());
    else
        setHovered(partAt(event->position()));
}

void FloatScrollBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A release without a press taken here settles nothing. The press is cleared first, so
    // valueSettled goes out with the bar already let go.
    const bool held = pressed_ != Part::None;
    pressed_ = Part::None;
    repeat_.stop();
    if (held)
        settledFrom(pressedValue_);
    setHovered(partAt(event->position()));
    update();
}

void FloatScrollBar::wheelEvent(QWheelEvent *event)
{
    // A touchpad sends a notch in parts: a step only once they add up.
    wheelDelta_ += event->angleDelta().y();
    // The division drops towards zero and the rest keeps its sign: with 120 to a step, three parts
    // of 50 make one notch and leave 30, and -150 gives -1 and leaves -30.
    const int notches = wheelDelta_ / QWheelEvent::DefaultDeltasPerStep;
    wheelDelta_ -= notches * QWheelEvent::DefaultDeltasPerStep;
    if (notches != 0) {
        const double before = value_;
        stepWhole(notches);
        settledFrom(before);
    }
    event->accept();
}

void FloatScrollBar::keyPressEvent(QKeyEvent *event)
{
    const double before = value_;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        stepWhole(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        stepWhole(1);
        break;
    case Qt::Key_PageDown:
        stepWhole(-pageStep_);
        break;
    case Qt::Key_PageUp:
        stepWhole(pageStep_);
        break;
    case Qt::Key_Home:
        setValue(minimum_);
        break;
    case Qt::Key_End:
        setValue(maximum_);
        break;
    default:
        // Keys not used here go to the base class, which leaves them for the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    // A key pressed at the end of the range changes nothing, so it settles nothing, but it is
    // still accepted.
    settledFrom(before);
    event->accept();
}

void FloatScrollBar::settledFrom(double before)
{
    if (value_ != before)
        emit valueSettled(value_);
}

void FloatScrollBar::leaveEvent(QEvent *)
{
    // During a press the move events go on arriving and keep the hovered part up to date.
    if (pressed_ == Part::None)
        setHovered(Part::None);
}

void FloatScrollBar::paintButton(QPainter &painter, const QRectF &rect, Part part,
                                 bool pointsRight) const
{
    const QColor ink = palette().color(QPalette::WindowText);
    if (pressed_ == part || hovered_ == part) {
        QColor shade = ink;
        shade.setAlphaF(pressed_ == part ? 0.22 : 0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(rect.adjusted(1.5, 1.5, -1.5, -1.5), kRadius, kRadius);
    }
    const QPointF c = rect.center();
    const double w = rect.height() * 0.14;
    const double h = rect.height() * 0.24;
    // Mirrors the arrow: its tip lies on the side `dir` points to, its two ends on the other.
    const double dir = pointsRight ? 1.0 : -1.0;
    QPen pen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(QPolygonF{{c.x() - dir * w, c.y() - h}, {c.x() + dir * w, c.y()},
                                   {c.x() - dir * w, c.y() + h}});
}

void FloatScrollBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette pal = palette();

    QColor border = pal.color(QPalette::WindowText);
    border.setAlphaF(0.28);
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(pal.color(QPalette::Window));
    // A pen is centred on its path, so half its width of inset keeps the border inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);

    paintButton(painter, decreaseButtonRect(), Part::Decrease, false);
    paintButton(painter, increaseButtonRect(), Part::Increase, true);

    QColor thumb = pal.color(QPalette::Highlight);
    if (pressed_ == Part::Thumb)
        thumb = thumb.darker(115);
    else if (hovered_ == Part::Thumb)
        thumb = thumb.lighter(112);
    painter.setPen(QPen(thumb.darker(125), 1.0));
    painter.setBrush(thumb);
    painter.drawRoundedRect(thumbRect().adjusted(1.5, 2.5, -1.5, -2.5), kRadius, kRadius);

    // Painted last, so that the buttons and the thumb do not cover the ring.
    if (hasFocus()) {
        const QColor ring = focusColor_.isValid() ? focusColor_ : pal.color(QPalette::Highlight);
        const double inset = kFocusRingWidth / 2;
        painter.setPen(QPen(ring, kFocusRingWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kRadius, kRadius);
    }
}
