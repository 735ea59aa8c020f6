#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

/// A horizontal scroll bar whose value is a real number.
///
/// Dragging the thumb or clicking the track gives fractional values; the
/// arrow buttons step by `singleStep`, repeat while held and keep any
/// fraction. Both ends of the range are reachable. It takes the focus: Left
/// and Right (Down and Up), and each notch of the mouse wheel, step to the
/// next whole number; PageDown and PageUp by `pageStep` to a whole number;
/// Home and End go to the ends. `valueChanged` fires once for each actual
/// change of value; `valueSettled` once the user has let go of the bar with a
/// new value (a drag or a held arrow at its release, a key or a wheel notch
/// at once), never for setValue().
///
/// Colours come from the palette, so a style sheet can set them:
/// `background-color` the track, `color` the arrows and the thumb's outline,
/// `selection-background-color` the thumb; `qproperty-focusColor` the ring
/// that shows the focus.
class FloatScrollBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double minimum READ minimum WRITE setMinimum)
    Q_PROPERTY(double maximum READ maximum WRITE setMaximum)
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double singleStep READ singleStep WRITE setSingleStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
public:
    explicit FloatScrollBar(QWidget *parent = nullptr);

    double minimum() const { return minimum_; }
    /// Keeps the value within the new range.
    void setMinimum(double minimum);
    double maximum() const { return maximum_; }
    /// Keeps the value within the new range.
    void setMaximum(double maximum);
    double value() const { return value_; }
    /// Clamps to the range; emits valueChanged only when the value changes.
    void setValue(double value);
    double singleStep() const { return singleStep_; }
    void setSingleStep(double step) { singleStep_ = step; }
    int pageStep() const { return pageStep_; }
    void setPageStep(int step) { pageStep_ = step; }
    QColor focusColor() const { return focusColor_; }
    void setFocusColor(const QColor &color);

    QSize sizeHint() const override;

    /// Where the thumb and buttons are, for tests and painting.
    QRectF decreaseButtonRect() const;
    QRectF increaseButtonRect() const;
    QRectF trackRect() const;
    QRectF thumbRect() const;

signals:
    void valueChanged(double value);
    void valueSettled(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class Part { None, Decrease, Increase, Track, Thumb };

    Part partAt(QPointF pos) const;
    double thumbLength() const;
    /// The value whose thumb starts at `thumbLeft`.
    double valueForThumbAt(double thumbLeft) const;
    void dragTo(double x);
    void stepOnce();
    /// To the whole number `count` steps of one above (below, if negative)
    /// the value: from 96.4, +1 gives 97 and -1 gives 96.
    void stepWhole(int count);
    /// Emits valueSettled when the value is no longer `before`.
    void settledFrom(double before);
    void setHovered(Part part);
    void paintButton(QPainter &painter, const QRectF &rect, Part part, bool pointsRight) const;

    double minimum_ = 0.0;
    double maximum_ = 100.0;
    double value_ = 0.0;
    double singleStep_ = 1.0;
    int pageStep_ = 10;
    QColor focusColor_;

    Part pressed_ = Part::None;
    Part hovered_ = Part::None;
    double grabOffset_ = 0.0; // from the thumb's left edge to the pointer
    double pressedValue_ = 0.0; // the value when the button went down
    int wheelDelta_ = 0;      // eighths of a degree short of a whole notch
    QTimer repeat_;
};
