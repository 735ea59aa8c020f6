/*
 * Draws the ruler above the piano roll and turns clicks on it into bar selections. Every position
 * comes from the roll's current view, so the ruler holds no scroll state of its own. paintEvent()
 * lays down bar lines and numbers, then tempo marks, then the heat band, and passes on where each
 * number ends so that a tempo value can follow it. setMissedBars() supplies the counts for the
 * band. The selection itself is the roll's; only the bar that a Shift+click extends from is kept
 * here.
 */
#include "ui/roll/rollruler.h"

#include "ui/roll/pianoroll.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const QColor kBackground(0xf3, 0xf5, 0xf8);
const QColor kText(0x4a, 0x5a, 0x70);
const QColor kMark(0xb8, 0xc0, 0xcc);
const QColor kTempo(0x2f, 0x6f, 0xb0);
const QColor kHeat(0xd0, 0x3a, 0x2f);
constexpr double kTextGap = 3;
// The faintest heat still seen against the ruler: a bar missed once.
constexpr int kHeatMinAlpha = 60;

} // namespace

RollRuler::RollRuler(PianoRoll *roll)
    : QWidget(roll)
    , roll_(roll)
{
    setCursor(Qt::PointingHandCursor);
}

void RollRuler::setMissedBars(std::map<int, int> counts)
{
    missedBars_ = std::move(counts);
    // Counted afresh, so that the peak of an earlier set of counts does not pale the new one.
    mostMissed_ = 0;
    for (const auto &[bar, count] : missedBars_)
        mostMissed_ = std::max(mostMissed_, count);
    update();
}

QColor RollRuler::heatOf(int bar) const
{
    const auto found = missedBars_.find(bar);
    if (found == missedBars_.end() || found->second <= 0)
        return Qt::transparent;
    // The alpha runs from kHeatMinAlpha to 255 in proportion to the worst bar. With counts of 1
    // and 4, the first gets 60 + 195 * 1 / 4 = 108 and the second 255. The division is sound
    // because a count above zero makes mostMissed_ at least as large.
    QColor color = kHeat;
    color.setAlpha(kHeatMinAlpha + (255 - kHeatMinAlpha) * found->second / mostMissed_);
    return color;
}

void RollRuler::mousePressEvent(QMouseEvent *event)
{
    const std::optional<int> bar = barAtX(roll_->meter(), roll_->view(), event->position().x());
    if (event->button() != Qt::LeftButton || !bar)
        return;
    // Without an anchor a Shift+click acts as a plain click. With bar 5 as anchor, Shift+click on
    // 3 selects 3 to 5, and another on 8 then selects 5 to 8, since extending leaves the anchor
    // alone.
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier) && anchor_;
    const int first = extend ? std::min(*anchor_, *bar) : *bar;
    const int last = extend ? std::max(*anchor_, *bar) : *bar;
    if (!extend && roll_->areBarsSelected(first, last)) {
        roll_->clearSelection();
        // The next Shift+click then starts a new selection instead of reaching back to the bar
        // just let go.
        anchor_.reset();
        return;
    }
    if (!extend)
        anchor_ = bar;
    roll_->selectBars(first, last);
}

// Each tempo line where its change takes effect, with its value: after
// the bar's number when it falls on a bar line.
void RollRuler::paintTempoMarks(QPainter &painter, const std::vector<double> &numberEnds) const
{
    const RollView &view = roll_->view();
    const ScoreTimeline &timeline = roll_->timeline();
    const double lastTick = view.tickAtX(width());
    painter.setPen(kTempo);
    // The search begins one tick early, so that a line of no length, which ends on its own start
    // tick, is still found at the view's left edge.
    for (qsizetype i = timeline.firstLineEndingAfter(view.firstTick - 1); i < timeline.lineCount(); ++i) {
        const double tick = double(timeline.startTick(i));
        if (tick > lastTick)
            break;
        const std::optional<std::int32_t> tempo = timeline.line(i).tempo;
        if (!tempo)
            continue;
        double x = view.xOfTick(tick);
        painter.drawLine(QPointF(x, height() / 2.0), QPointF(x, height()));
        // A number that ends less than 54 pixels right of the mark is taken to stand on the same
        // bar line. For a mark at 100 and a number ending at 110, the tempo's text starts at 113;
        // the tick itself stays at 100.
        const auto onBarLine = std::find_if(numberEnds.begin(), numberEnds.end(),
                                            [x](double end) { return end > x && end - x < 3 * kHeight; });
        if (onBarLine != numberEnds.end())
            x = *onBarLine;
        painter.drawText(QRectF(x + kTextGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("\u2669=%1").arg(*tempo));
    }
}

// Each bar in view from its line to the next, the first from the view's
// left edge.
void RollRuler::paintHeat(QPainter &painter) const
{
    if (missedBars_.empty())
        return;
    const RollView &view = roll_->view();
    const std::vector<BarLine> lines = barLines(roll_->meter(), view);
    const std::optional<int> firstBar = barAtX(roll_->meter(), view, view.notesLeft);
    const double top = height() - 1 - kHeatHeight; // above the foot line
    double left = view.notesLeft;
    std::optional<int> bar = firstBar;
    // Runs once more than there are lines, to close the last bar at the widget's right edge. With
    // lines for bars 3 and 4 at 80 and 200, bar 2 fills from the left edge to 80, bar 3 from 80 to
    // 200 and bar 4 the rest.
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        const double right = i < lines.size() ? lines[i].x : double(width());
        if (bar)
            painter.fillRect(QRectF(left, top, right - left, kHeatHeight), heatOf(*bar));
        if (i < lines.size()) {
            left = lines[i].x;
            bar = lines[i].bar;
        }
    }
}

void RollRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const RollView &view = roll_->view();
    // The meter of the bars in view.
    const Meter &meter = roll_->meter().at(std::int64_t(std::max(0.0, view.firstTick)));
    QFont font = painter.font();
    font.setPixelSize(kHeight - 6);
    painter.setFont(font);
    const QRectF notes(view.notesLeft, 0, width() - view.notesLeft, height());
    // Marks and text that begin left of the view are cut off at the notes' edge. Clipping has to
    // go off again before the meter is drawn, as that lies in the strip cut away.
    painter.setClipRect(notes);
    std::vector<double> numberEnds; // where each bar number drawn ends, for a tempo mark on its bar line
    for (const BarLine &line : barLines(meter, view)) {
        painter.setPen(kMark);
        painter.drawLine(QPointF(line.x, 0), QPointF(line.x, height()));
        // The pickup has a line but no number.
        if (line.bar < 1)
            continue;
        painter.setPen(kText);
        const QString number = QString::number(line.bar);
        painter.drawText(QRectF(line.x + kTextGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, number);
        numberEnds.push_back(line.x + kTextGap + painter.fontMetrics().horizontalAdvance(number));
    }
    paintTempoMarks(painter, numberEnds);
    paintHeat(painter);
    painter.setClipping(false);
    painter.setPen(kText);
    painter.drawText(QRectF(0, 0, view.notesLeft - kTextGap, height()), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1/%2").arg(meter.beats).arg(meter.beatUnit));
    painter.setPen(kMark);
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
