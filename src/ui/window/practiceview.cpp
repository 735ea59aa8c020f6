#include "ui/window/practiceview.h"

#include "ui/metronome/beatlight.h"
#include "ui/roll/pianoroll.h"
#include "ui/roll/pianorollpanel.h"
#include "ui/settings/appsettings.h"
#include "ui/settings/languageswitch.h"
#include "ui/window/referencefit.h"

#include <QAction>
#include <QSignalBlocker>
#include <QWidget>

namespace {

const QString kShownKey = QStringLiteral("view/practiceLayout");
// Between the tempo bar and 再生, which the design leaves 31 units apart.
constexpr int kLightGap = 6;

} // namespace

PracticeView::PracticeView(const Parts &parts, QObject *parent)
    : QObject(parent)
    , parts_(parts)
    , light_(new BeatLight(parts.tempo->parentWidget()))
    , toggle_(new QAction(this))
{
    const QRect tempo = parts.tempo->geometry();
    light_->move(tempo.x() + tempo.width() + kLightGap, tempo.y() + (tempo.height() - BeatLight::kDiameter) / 2);
    light_->setObjectName(QStringLiteral("beatLight"));
    light_->hide();

    toggle_->setCheckable(true);
    toggle_->setChecked(kept());
    connect(toggle_, &QAction::toggled, this, [this](bool shown) {
        QSettings settings = appSettings();
        settings.setValue(kShownKey, shown);
        apply();
    });
    nameToggle();
    whenLanguageChanges(this, [this] { nameToggle(); });
    apply();
}

bool PracticeView::kept() const
{
    return appSettings().value(kShownKey, false).toBool();
}

void PracticeView::useForRoom(bool needed)
{
    if (needed == forRoom_)
        return;
    forRoom_ = needed;
    {
        // The item shows the view in use; the kept choice is written only by the user.
        const QSignalBlocker blocker(toggle_);
        toggle_->setChecked(needed || kept());
    }
    toggle_->setEnabled(!needed);
    nameToggle();
    apply();
}

void PracticeView::apply()
{
    const bool shown = forRoom_ || toggle_->isChecked();
    if (shown == shown_)
        return;
    shown_ = shown;
    parts_.metronome->setVisible(!shown);
    light_->setVisible(shown);
    parts_.references->holdBack(shown);
    // The floor first: the roll fits its rows as it comes into sight.
    parts_.roll->roll()->setShortestRow(shown ? kReadableRow : PianoRoll::kMinRowHeight);
    parts_.roll->holdInSight(shown);
}

void PracticeView::nameToggle()
{
    toggle_->setText(forRoom_ ? tr("練習向けの配置（画面が小さいため使っています）") : tr("練習向けの配置"));
}
