/*
 * Shows a passing message over the bottom edge of a text area, with an optional button. say()
 * resets the line, lays it out and starts the timer that hides it; offer() builds on say() and
 * then adds the button and its callback. An event filter on the area lays the line out again when
 * the area is resized.
 */
#include "ui/document/noticeline.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

NoticeLine::NoticeLine(QPlainTextEdit *area) : QLabel(area), area_(area), button_(new QPushButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 2, 0);
    layout->addStretch();
    layout->addWidget(button_);
    button_->hide();
    connect(button_, &QPushButton::clicked, this, [this] {
        hide();
        // The callback is taken out before it runs, so it may itself call say() or offer() without
        // its new state being cleared afterwards.
        if (const auto accepted = std::exchange(accepted_, nullptr))
            accepted();
    });
    setObjectName(QStringLiteral("documentNotice"));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setMargin(4);
    hide();
    shown_.setSingleShot(true);
    shown_.setInterval(kShown);
    connect(&shown_, &QTimer::timeout, this, &QWidget::hide);
    // Over the text, never beside it: the window's layout stays as it is.
    area_->installEventFilter(this);
}

void NoticeLine::say(const QString &text)
{
    accepted_ = nullptr;
    button_->hide();
    setText(text);
    setToolTip(text);
    place();
    show();
    raise();
    shown_.start();
}

void NoticeLine::offer(const QString &text, const QString &button, std::function<void()> accepted)
{
    say(text);
    // Set after say(), which clears the callback and hides the button.
    accepted_ = std::move(accepted);
    button_->setText(button);
    button_->show();
    place();
}

bool NoticeLine::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area_ && event->type() == QEvent::Resize)
        place();
    return QLabel::eventFilter(watched, event);
}

void NoticeLine::mousePressEvent(QMouseEvent *)
{
    hide();
}

void NoticeLine::place()
{
    const QRect inside = area_->contentsRect();
    const int height = std::max(sizeHint().height(), button_->isVisible() ? button_->sizeHint().height() : 0);
    // bottom() is the last row inside: with rows 0 to 199 and a height of 20, the line starts at
    // 180.
    setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
}
