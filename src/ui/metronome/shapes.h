#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QTransform>
#include <QWidget>

/// A filled, outlined vector shape placed on its parent in logical units.
///
/// Default look: light grey fill, black outline 1 unit wide lying inside the
/// box (pulled in by half the line width, and further at sharp corners so the
/// mitres stay inside), flat ends, mitred corners. Fixed colours: a style
/// sheet or palette does not change it. Clicks pass through to the parent.
class Shape : public QWidget
{
    Q_OBJECT
public:
    static constexpr QRgb fillColor = 0xFFE0E0E0;
    static constexpr QRgb strokeColor = 0xFF000000;
    static constexpr qreal strokeWidth = 1.0;

    explicit Shape(QWidget *parent);

    /// The shape's box in the parent's coordinates, before rotation.
    QRectF box() const { return box_; }
    void setBox(const QRectF &box);

    /// The rotation pivot as fractions of the box's width and height.
    QPointF pivot() const { return pivot_; }
    void setPivot(QPointF fraction);
    /// The pivot in the parent's coordinates.
    QPointF pivotInParent() const;

    /// Degrees; positive turns clockwise on screen.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);

    /// The outline's corners in the parent's coordinates, before rotation.
    QPolygonF outline() const;

protected:
    /// The corners of the shape fitted into `inner`, the box inset by half
    /// the line width, in clockwise order.
    virtual QPolygonF corners(const QRectF &inner) const = 0;

    void paintEvent(QPaintEvent *event) override;

private:
    QTransform rotationInParent() const;
    void place();

    QRectF box_;
    QPointF pivot_{0.5, 0.5};
    double rotation_ = 0.0;
};

/// An isosceles triangle pointing up.
class TriangleShape : public Shape
{
    Q_OBJECT
public:
    using Shape::Shape;

protected:
    QPolygonF corners(const QRectF &inner) const override;
};

/// A rectangle with square corners.
class RectangleShape : public Shape
{
    Q_OBJECT
public:
    using Shape::Shape;

protected:
    QPolygonF corners(const QRectF &inner) const override;
};

/// A trapezoid with its long parallel side at the bottom and equal angles at
/// the two bottom corners.
class TrapezoidShape : public Shape
{
    Q_OBJECT
public:
    using Shape::Shape;

    double bottomAngle() const { return bottomAngle_; }
    void setBottomAngle(double degrees);

protected:
    QPolygonF corners(const QRectF &inner) const override;

private:
    double bottomAngle_ = 75.0;
};
