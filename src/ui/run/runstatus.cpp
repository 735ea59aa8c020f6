#include "ui/run/runstatus.h"

#include "core/play/tickgrid.h"
#include "ui/settings/languageswitch.h"

#include <QAbstractScrollArea>
#include <QEvent>

namespace {

constexpr int kMargin = 3;

} // namespace

RunStatus::RunStatus(QAbstractScrollArea *area)
    : QLabel(area)
    , area_(area)
    , speed_(kNormalSpeed)
{
    setObjectName(QStringLiteral("runStatus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("background: #37474f; color: white; padding: 2px 4px;"));
    // Above the bottom of the viewport, where the scroll bar cannot cover
    // the line; the viewport resizes when a scroll bar comes or goes.
    area->viewport()->installEventFilter(this);
    whenLanguageChanges(this, [this] { showText(); });
    showText();
}

void RunStatus::setSpeed(int percent)
{
    speed_ = percent;
    showText();
}

void RunStatus::setPlayAlong(const QString &text)
{
    playAlong_ = text;
    showText();
}

bool RunStatus::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area_->viewport() && event->type() == QEvent::Resize)
        showText();
    return false;
}

void RunStatus::showText()
{
    QStringList parts;
    if (speed_ != kNormalSpeed)
        parts << tr("速度 %1 %").arg(speed_);
    if (!playAlong_.isEmpty())
        parts << playAlong_;
    setText(parts.join(QStringLiteral("　")));
    setVisible(!parts.isEmpty());
    adjustSize();
    const QRect text = area_->viewport()->geometry();
    move(kMargin, text.bottom() + 1 - height() - kMargin);
    raise();
}
