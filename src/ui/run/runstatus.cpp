#include "ui/run/runstatus.h"

#include "core/play/tickgrid.h"
#include "ui/settings/languageswitch.h"

#include <QEvent>

namespace {

constexpr int kMargin = 3;

} // namespace

RunStatus::RunStatus(QWidget *area)
    : QLabel(area)
    , speed_(kNormalSpeed)
{
    setObjectName(QStringLiteral("runStatus"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("background: #37474f; color: white; padding: 2px 4px;"));
    area->installEventFilter(this);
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
    if (watched == parent() && event->type() == QEvent::Resize)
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
    const auto *area = parentWidget();
    move(kMargin, area->height() - height() - kMargin);
    raise();
}
