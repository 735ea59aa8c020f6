#include "ui/document/noticeline.h"

#include <QEvent>
#include <QPlainTextEdit>

NoticeLine::NoticeLine(QPlainTextEdit *area) : QLabel(area), area_(area)
{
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
    setText(text);
    setToolTip(text);
    place();
    show();
    raise();
    shown_.start();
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
    const int height = sizeHint().height();
    setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
}
