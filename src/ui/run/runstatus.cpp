/*
 * Composes one label at the foot of the score editor from the run speed and the play-along text.
 * Both setters store their value and rebuild the line through showText().
 */
#include "ui/run/runstatus.h"

#include "core/play/tickgrid.h"
#include "ui/editor/scoreeditor.h"
#include "ui/settings/languageswitch.h"

RunStatus::RunStatus(ScoreEditor *area)
    : QLabel(area)
    , area_(area)
    , speed_(kNormalSpeed)
{
    setObjectName(QStringLiteral("runStatus"));
    setWordWrap(true);
    setStyleSheet(QStringLiteral("background: #37474f; color: white; padding: 2px 4px;"));
    area->setBottomStrip(this);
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

// At normal speed with no play-along text nothing is left to join, and the strip hides. Margins
// are updated last, once text and visibility are settled.
void RunStatus::showText()
{
    QStringList parts;
    if (speed_ != kNormalSpeed)
        parts << tr("速度 %1 %").arg(speed_);
    if (!playAlong_.isEmpty())
        parts << playAlong_;
    setText(parts.join(QStringLiteral("　")));
    setVisible(!parts.isEmpty());
    area_->updateMargins();
}
