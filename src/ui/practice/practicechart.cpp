/*
 * Draws the accuracy and speed of each practised passage as two lines over a shared span of days.
 * setHistory() keeps the data and finds the first and last day. Positions are not stored: points()
 * works them out from the widget's size, so a resize needs no extra step. The axes and the points
 * both take their scale from plotArea() and topPercent(), which keeps the lines on the grid. A
 * passage's index in history_ picks its colour in the legend and in the plot alike.
 */
#include "ui/practice/practicechart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

const std::array<QColor, 6> kPassageColors{QColor(0x2f, 0x6f, 0xb0), QColor(0xd0, 0x6a, 0x1f),
                                           QColor(0x3a, 0x96, 0x4a), QColor(0x9b, 0x4d, 0xb0),
                                           QColor(0xb0, 0x3a, 0x4e), QColor(0x4a, 0x8f, 0x96)};
constexpr double kLeft = 40;   // the percent labels
constexpr double kRight = 24;  // half a date
constexpr double kTop = 22;    // the legend
constexpr double kBottom = 20; // the dates
constexpr double kPointRadius = 3;
constexpr double kGridStep = 25;
constexpr double kDateGap = 52; // the room a date takes

QColor colorOf(std::size_t passage)
{
    // The colours repeat after six passages: the seventh, index 6, gets 6 % 6 = 0, the first
    // colour again.
    return kPassageColors[passage % kPassageColors.size()];
}

} // namespace

PracticeChart::PracticeChart(QWidget *parent)
    : QWidget(parent)
{
    // Tells Qt not to clear the background, so paintEvent() has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PracticeChart::setHistory(std::vector<PassageHistory> history)
{
    history_ = std::move(history);
    // Both days stay invalid when the history holds no days, and the other methods test firstDay_
    // for that.
    firstDay_ = lastDay_ = QDate();
    for (const PassageHistory &passage : history_) {
        for (const PracticeDay &day : passage.days) {
            // Compares every day of every passage, so neither the passages nor their days need to
            // be in date order for the range to be right.
            if (!firstDay_.isValid() || day.day < firstDay_)
                firstDay_ = day.day;
            if (!lastDay_.isValid() || day.day > lastDay_)
                lastDay_ = day.day;
        }
    }
    update();
}

QRectF PracticeChart::plotArea(const QSizeF &size) const
{
    // A widget of 520 by 220 leaves a plot of 456 by 178. The floor of 1 keeps the width and
    // height positive in a tiny widget, since paintAxes() divides by a width taken from it.
    return QRectF(kLeft, kTop, std::max(1.0, size.width() - kLeft - kRight),
                  std::max(1.0, size.height() - kTop - kBottom));
}

// 100 % at least; a speed above it raises the top to the next grid line.
double PracticeChart::topPercent() const
{
    // A highest speed of 110 gives 110 / 25 = 4.4, rounded up to 5 steps, so the top is 125.
    // Starting at 100 also keeps the divisor in the y positions away from zero.
    double top = 100;
    for (const PassageHistory &passage : history_) {
        for (const PracticeDay &day : passage.days)
            top = std::max(top, day.speedPercent);
    }
    return std::ceil(top / kGridStep) * kGridStep;
}

std::vector<PracticeChart::SeriesPoints> PracticeChart::points(const QSizeF &size) const
{
    const QRectF plot = plotArea(size);
    const double top = topPercent();
    const qint64 span = firstDay_.isValid() ? firstDay_.daysTo(lastDay_) : 0;
    const auto xOf = [&](const QDate &day) {
        // With a single day there is no span to divide by, so its points go in the middle.
        // Otherwise day 5 of a 10-day span in a plot 456 wide from x = 40 lands at 40 + 456 * 5 /
        // 10 = 268.
        return span == 0 ? plot.center().x() : plot.left() + plot.width() * double(firstDay_.daysTo(day)) / double(span);
    };
    // Screen y grows downwards, so the percentage is taken off the bottom edge: 50 of 100 in a
    // plot 178 high ending at y = 200 gives 111.
    const auto yOf = [&](double percent) { return plot.bottom() - plot.height() * percent / top; };
    std::vector<SeriesPoints> series;
    for (const PassageHistory &passage : history_) {
        SeriesPoints points;
        for (const PracticeDay &day : passage.days) {
            points.accuracy.emplace_back(xOf(day.day), yOf(day.accuracyPercent));
            points.speed.emplace_back(xOf(day.day), yOf(day.speedPercent));
        }
        // A passage without days still adds an empty entry, so the indexes match those of history_
        // and the colours stay right.
        series.push_back(std::move(points));
    }
    return series;
}

int PracticeChart::pointCount() const
{
    int count = 0;
    for (const SeriesPoints &series : points(size()))
        count += int(series.accuracy.size() + series.speed.size());
    return count;
}

void PracticeChart::paintAxes(QPainter &painter, const QRectF &plot) const
{
    const double top = topPercent();
    QColor grid = palette().color(QPalette::Mid);
    grid.setAlpha(90);
    for (double percent = 0; percent <= top; percent += kGridStep) {
        const double y = plot.bottom() - plot.height() * percent / top;
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QRectF(0, y - 8, kLeft - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("%1%").arg(percent));
    }
    // Without any day the grid and its percent labels are all there is to draw.
    if (!firstDay_.isValid())
        return;
    // A date under every day that has room for one, the first and last always.
    const QString format = QStringLiteral("M/d");
    const qint64 span = firstDay_.daysTo(lastDay_);
    const double dayWidth = span == 0 ? plot.width() : plot.width() / double(span);
    // For 30 days over 456 pixels a day is 15.2 wide, and 52 / 15.2 = 3.4 rounds up to a date
    // every 4 days.
    const qint64 step = std::max<qint64>(1, qint64(std::ceil(kDateGap / dayWidth)));
    painter.setPen(palette().color(QPalette::Text));
    for (qint64 day = 0; day <= span; day += step) {
        // In that example day 28 is skipped because day 30 is only 2 days on, so the dates stand
        // at 0, 4 and so on to 24, and then at 30.
        if (day != 0 && span - day < step && day != span)
            continue; // too close to the last date
        const double x = span == 0 ? plot.center().x() : plot.left() + dayWidth * double(day);
        painter.drawText(QRectF(x - kDateGap / 2, plot.bottom() + 2, kDateGap, kBottom - 2),
                         Qt::AlignHCenter | Qt::AlignTop, firstDay_.addDays(day).toString(format));
    }
    // The loop reaches the last day only when the step divides the span, so it is drawn here in
    // the other cases and never twice.
    if (span % step != 0)
        painter.drawText(QRectF(plot.right() - kDateGap / 2, plot.bottom() + 2, kDateGap, kBottom - 2),
                         Qt::AlignHCenter | Qt::AlignTop, lastDay_.toString(format));
}

void PracticeChart::paintLegend(QPainter &painter) const
{
    const QFontMetricsF metrics(painter.font());
    double x = kLeft;
    const double y = kTop / 2;
    // Each call moves x past its own sample line and text, so the order of the calls is the order
    // in the legend.
    const auto entry = [&](const QPen &pen, const QString &text) {
        painter.setPen(pen);
        painter.drawLine(QPointF(x, y), QPointF(x + 16, y));
        x += 20;
        painter.setPen(palette().color(QPalette::Text));
        // drawText() takes the baseline here, so it is set about half an ascent below y to centre
        // the text on the sample line.
        painter.drawText(QPointF(x, y + metrics.ascent() / 2 - 1), text);
        x += metrics.horizontalAdvance(text) + 12;
    };
    const QColor text = palette().color(QPalette::Text);
    entry(QPen(text, 2), tr("正確さ"));
    entry(QPen(text, 2, Qt::DashLine), tr("速さ"));
    for (std::size_t i = 0; i < history_.size(); ++i) {
        const PassageHistory &passage = history_[i];
        const QString bars = passage.firstBar == passage.lastBar
            ? tr("小節 %1").arg(passage.firstBar)
            : tr("小節 %1–%2").arg(passage.firstBar).arg(passage.lastBar);
        entry(QPen(colorOf(i), 4), bars);
    }
}

void PracticeChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotArea(size());
    paintAxes(painter, plot);
    paintLegend(painter);
    const std::vector<SeriesPoints> series = points(size());
    for (std::size_t i = 0; i < series.size(); ++i) {
        const QColor color = colorOf(i);
        // The pairs hold pointers into series, which therefore has to stay alive and unchanged
        // during the loop.
        for (const auto &[line, style] : {std::pair{&series[i].accuracy, Qt::SolidLine},
                                          std::pair{&series[i].speed, Qt::DashLine}}) {
            painter.setPen(QPen(color, 2, style));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(line->data(), int(line->size()));
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            // The dots also make a passage with a single day visible, as a polyline of one point
            // has no segment to draw.
            for (const QPointF &point : *line)
                painter.drawEllipse(point, kPointRadius, kPointRadius);
        }
    }
}
