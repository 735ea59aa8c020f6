#include "ui/roll/rollruler.h"

#include "ui/roll/pianoroll.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kBackground(0xf3, 0xf5, 0xf8);
const QColor kText(0x4a, 0x5a, 0x70);
const QColor kMark(0xb8, 0xc0, 0xcc);
constexpr double kTextGap = 3;

} // namespace

RollRuler::RollRuler(PianoRoll *roll)
    : QWidget(roll)
    , roll_(roll)
{
    setCursor(Qt::PointingHandCursor);
}

void RollRuler::mousePressEvent(QMouseEvent *event)
{
    const std::optional<int> bar = barAtX(roll_->meter(), roll_->view(), event->position().x());
    if (event->button() != Qt::LeftButton || !bar)
        return;
    const bool extend = event->modifiers().testFlag(Qt::ShiftModifier) && anchor_;
    const int first = extend ? std::min(*anchor_, *bar) : *bar;
    const int last = extend ? std::max(*anchor_, *bar) : *bar;
    if (!extend && roll_->areBarsSelected(first, last)) {
        roll_->clearSelection();
        anchor_.reset();
        return;
    }
    if (!extend)
        anchor_ = bar;
    roll_->selectBars(first, last);
}

void RollRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), kBackground);
    const RollView &view = roll_->view();
    const Meter &meter = roll_->meter();
    QFont font = painter.font();
    font.setPixelSize(kHeight - 6);
    painter.setFont(font);
    const QRectF notes(view.notesLeft, 0, width() - view.notesLeft, height());
    painter.setClipRect(notes);
    for (const BarLine &line : barLines(meter, view)) {
        painter.setPen(kMark);
        painter.drawLine(QPointF(line.x, 0), QPointF(line.x, height()));
        // The pickup has a line but no number.
        if (line.bar < 1)
            continue;
        painter.setPen(kText);
        painter.drawText(QRectF(line.x + kTextGap, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(line.bar));
    }
    painter.setClipping(false);
    painter.setPen(kText);
    painter.drawText(QRectF(0, 0, view.notesLeft - kTextGap, height()), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1/%2").arg(meter.beats).arg(meter.beatUnit));
    painter.setPen(kMark);
    painter.drawLine(QPointF(0, height() - 0.5), QPointF(width(), height() - 0.5));
}
