#include "ui/metronome/shapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

QPointF unit(QPointF v)
{
    return v / std::hypot(v.x(), v.y());
}

// How far a point lies outside `box`, as the shift that brings it back.
QPointF shiftInside(QPointF point, const QRectF &box)
{
    const auto shift = [](qreal value, qreal low, qreal high) {
        return std::max<qreal>(0, low - value) - std::max<qreal>(0, value - high);
    };
    return {shift(point.x(), box.left(), box.right()), shift(point.y(), box.top(), box.bottom())};
}

// Moves each corner of a convex polygon inwards just enough that the tip of
// its mitre, halfWidth / sin(angle / 2) out along the bisector, stays in `box`.
QPolygonF pullMitresInside(const QPolygonF &corners, const QRectF &box, qreal halfWidth)
{
    QPolygonF pulled;
    const int count = corners.size();
    for (int i = 0; i < count; ++i) {
        const QPointF corner = corners[i];
        const QPointF toPrevious = unit(corners[(i + count - 1) % count] - corner);
        const QPointF toNext = unit(corners[(i + 1) % count] - corner);
        const QPointF inwards = unit(toPrevious + toNext);
        const qreal halfAngle = std::acos(std::clamp<qreal>(QPointF::dotProduct(toPrevious, toNext), -1, 1)) / 2;
        const QPointF mitreTip = corner - inwards * (halfWidth / std::sin(halfAngle));
        pulled << corner + shiftInside(mitreTip, box);
    }
    return pulled;
}

} // namespace

Shape::Shape(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::setBox(const QRectF &box)
{
    box_ = box;
    place();
}

void Shape::setPivot(QPointF fraction)
{
    pivot_ = fraction;
    place();
}

QPointF Shape::pivotInParent() const
{
    return box_.topLeft() + QPointF(box_.width() * pivot_.x(), box_.height() * pivot_.y());
}

void Shape::setRotation(double degrees)
{
    rotation_ = degrees;
    place();
}

QPolygonF Shape::outline() const
{
    if (box_.isEmpty())
        return {};
    const qreal half = strokeWidth / 2;
    return pullMitresInside(corners(box_.adjusted(half, half, -half, -half)), box_, half);
}

QTransform Shape::rotationInParent() const
{
    const QPointF pivot = pivotInParent();
    return QTransform::fromTranslate(-pivot.x(), -pivot.y())
        * QTransform().rotate(rotation_)
        * QTransform::fromTranslate(pivot.x(), pivot.y());
}

// The widget covers the rotated box, so it grows while the shape is turned.
void Shape::place()
{
    setGeometry(rotationInParent().mapRect(box_).toAlignedRect());
    update();
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-pos());
    painter.setTransform(rotationInParent(), true);

    QPainterPath path;
    path.addPolygon(outline());
    path.closeSubpath();
    painter.fillPath(path, QColor::fromRgba(fillColor));

    // Filled as an area: Qt draws pens up to 1 pixel wide without joins.
    QPainterPathStroker stroker;
    stroker.setWidth(strokeWidth);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    // The outline is pulled in so every mitre fits in the box: never bevel.
    stroker.setMiterLimit(1000);
    painter.fillPath(stroker.createStroke(path), QColor::fromRgba(strokeColor));
}

QPolygonF TriangleShape::corners(const QRectF &inner) const
{
    return {{inner.center().x(), inner.top()}, inner.bottomRight(), inner.bottomLeft()};
}

QPolygonF RectangleShape::corners(const QRectF &inner) const
{
    return {inner.topLeft(), inner.topRight(), inner.bottomRight(), inner.bottomLeft()};
}

void TrapezoidShape::setBottomAngle(double degrees)
{
    bottomAngle_ = degrees;
    update();
}

QPolygonF TrapezoidShape::corners(const QRectF &inner) const
{
    const qreal inset = std::min(inner.height() / std::tan(qDegreesToRadians(bottomAngle_)), inner.width() / 2);
    return {inner.topLeft() + QPointF(inset, 0), inner.topRight() - QPointF(inset, 0), inner.bottomRight(),
            inner.bottomLeft()};
}
