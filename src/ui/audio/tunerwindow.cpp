/*
 * Shows the note the microphone holds and how far it is off, as a name, a number and a needle. A
 * timer polls the microphone, and each reading passes through read(), which smooths the cents and
 * hands them to the labels and the needle. The smoothing state belongs to one note and is dropped
 * when the note ends or the input closes.
 */
#include "ui/audio/tunerwindow.h"

#include "core/score/transposition.h"
#include "ui/entry/microphone.h"
#include "ui/settings/notenamesettings.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kReadMs = 50;
// The detector's reading moves by a cent or two from hop to hop: a little
// smoothing keeps the needle readable without lagging a bend.
constexpr double kSmoothing = 0.3;
// Within this the note is in tune: the needle shows it in the highlight colour.
constexpr double kInTuneCents = 5;
// Half a semitone each way: beyond that a neighbouring note would be nearer.
constexpr double kScaleCents = 50;

} // namespace

TunerNeedle::TunerNeedle(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(120, 30);
}

// Limits the value before comparing it, so that a move from 60 to 70 cents, both shown as 50,
// causes no repaint.
void TunerNeedle::setCents(std::optional<double> cents)
{
    if (cents)
        cents = std::clamp(*cents, -kScaleCents, kScaleCents);
    if (cents == cents_)
        return;
    cents_ = cents;
    update();
}

void TunerNeedle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF scale = QRectF(rect()).adjusted(8, 4, -8, -4);
    // Maps 0 to the centre and ±50 to the edges: on a scale 200 pixels wide, 25 cents lies 50
    // pixels right of the centre.
    const auto xOf = [&scale](double cents) { return scale.center().x() + cents / kScaleCents * scale.width() / 2; };
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    for (int cents = -50; cents <= 50; cents += 10) {
        // The marks at -50, 0 and 50 take the full height; the others lose a third at each end.
        const double inset = cents % 50 == 0 || cents == 0 ? 0 : scale.height() / 3;
        painter.drawLine(QPointF(xOf(cents), scale.top() + inset), QPointF(xOf(cents), scale.bottom() - inset));
    }
    if (!cents_)
        return;
    const bool inTune = std::abs(*cents_) <= kInTuneCents;
    painter.setPen(QPen(palette().color(inTune ? QPalette::Highlight : QPalette::Text), 3));
    painter.drawLine(QPointF(xOf(*cents_), scale.top()), QPointF(xOf(*cents_), scale.bottom()));
}

TunerWindow::TunerWindow(Microphone *microphone, std::function<int()> writtenSemitones, QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , microphone_(microphone)
    , writtenSemitones_(std::move(writtenSemitones))
    , note_(new QLabel(this))
    , cents_(new QLabel(this))
    , needle_(new TunerNeedle(this))
{
    setWindowTitle(tr("チューナー"));
    note_->setObjectName(QStringLiteral("tunerNote"));
    cents_->setObjectName(QStringLiteral("tunerCents"));
    for (QLabel *label : {note_, cents_})
        label->setAlignment(Qt::AlignCenter);
    // Read from a music stand's distance; the window's theme sizes labels, so a sheet of its own.
    note_->setStyleSheet(QStringLiteral("font-size: 28px; font-weight: bold;"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(needle_);
    layout->addWidget(cents_);

    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &TunerWindow::read);
    clock->start(kReadMs);
    // Fills the labels at once rather than after the first tick.
    read();
}

void TunerWindow::read()
{
    if (!microphone_->isOpen()) {
        // Forgetting the note makes the next reading start afresh instead of being smoothed from
        // an old one.
        shownNote_.reset();
        note_->setText(tr("音声入力がありません"));
        cents_->clear();
        needle_->setCents(std::nullopt);
        return;
    }
    const auto held = microphone_->held();
    if (!held) {
        shownNote_.reset();
        note_->setText(QStringLiteral("–"));
        cents_->clear();
        needle_->setCents(std::nullopt);
        return;
    }
    const auto [note, cents] = *held;
    // The same note moves three tenths of the way to the new reading: from 10 towards 20 it shows
    // 13, then 15.1. Another note, or the first after a pause, takes its cents directly. This must
    // come before shownNote_ is updated, or each note would seem unchanged.
    shownCents_ = shownNote_ == note ? shownCents_ + kSmoothing * (cents - shownCents_) : cents;
    shownNote_ = note;
    // Read at each tick, so a change of naming shows while the window is open.
    const NoteNameSettings names = NoteNameSettings::read();
    note_->setText(writtenName(note, writtenSemitones_(), names.naming, names.middleC));
    // Rounded to whole cents with the sign always written: 12.6 gives +13 and -0.4 gives +0. The
    // needle gets the unrounded value.
    cents_->setText(tr("%1セント").arg(QString::asprintf("%+d", int(std::lround(shownCents_)))));
    needle_->setCents(shownCents_);
}
