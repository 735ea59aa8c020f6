#pragma once

#include "core/practice/practicelogsummary.h"

#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <vector>

/// Practice over days: for each passage, its accuracy (solid) and its speed
/// (dashed), both in percent on one scale, a colour a passage. Painted here
/// rather than with Qt Charts: two polylines and a legend do not need a
/// chart library, and the program keeps one dependency fewer.
class PracticeChart : public QWidget
{
    Q_OBJECT
public:
    explicit PracticeChart(QWidget *parent = nullptr);

    void setHistory(std::vector<PassageHistory> history);

    /// Where a passage's days are drawn in a widget of `size`.
    struct SeriesPoints {
        std::vector<QPointF> accuracy;
        std::vector<QPointF> speed;
    };
    std::vector<SeriesPoints> points(const QSizeF &size) const;
    /// The points drawn now, accuracy and speed together.
    int pointCount() const;

    QSize sizeHint() const override { return {520, 220}; }
    QSize minimumSizeHint() const override { return {240, 140}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRectF plotArea(const QSizeF &size) const;
    double topPercent() const;
    void paintAxes(QPainter &painter, const QRectF &plot) const;
    void paintLegend(QPainter &painter) const;

    std::vector<PassageHistory> history_;
    QDate firstDay_;
    QDate lastDay_;
};
