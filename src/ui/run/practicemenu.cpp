/*
 * Builds the practice actions on a panel, remembers the switches in the settings and turns them
 * into the options and speed of a run. A switch saves itself when toggled, and options() reads the
 * current state when asked. Speed changes from the keys and the menu entries go through
 * setSpeed(), which snaps the value, updates the menu and then signals. The loop, play-along and
 * ladder actions only emit a signal for others to act on.
 */
#include "ui/run/practicemenu.h"
#include "io/midi/midiout.h"
#include "ui/settings/appsettings.h"
#include "ui/settings/languageswitch.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>
#include <QWidget>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

const QString kOnTimeWindowKey = QStringLiteral("practice/onTimeWindowMs");
constexpr int kNarrowestWindowMs = 10;
constexpr int kWidestWindowMs = 500;

QAction *separator(QObject *parent)
{
    auto *action = new QAction(parent);
    action->setSeparator(true);
    return action;
}

} // namespace

// The initialisers depend on the order of the members: settings_ comes before the options that
// read it, and speed_ before the menu that ticks it. addSpeedMenu() also assigns speeds_, slower_
// and faster_, which are declared after speedMenu_; giving those default values in the class would
// overwrite the pointers just stored.
PracticeMenu::PracticeMenu(QWidget *panel, QObject *parent)
    : QObject(parent)
    , settings_(appSettings())
    , click_(addOption(panel, QStringLiteral("practice/click")))
    , countIn_(addOption(panel, QStringLiteral("practice/countIn")))
    , speedMenu_(addSpeedMenu(panel))
    , loopBars_(new QAction(this))
    , playAlong_(new QAction(this))
{
    connect(loopBars_, &QAction::triggered, this, &PracticeMenu::loopBarsAsked);
    panel->addAction(loopBars_);
    panel->addAction(separator(this));
    playAlong_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    playAlong_->setShortcutContext(Qt::WindowShortcut);
    connect(playAlong_, &QAction::triggered, this, &PracticeMenu::playAlongAsked);
    panel->addAction(playAlong_);
    // The shortcut has to work in the whole window, so the action is added there too. The panel
    // must already sit in its window, or window() would return the panel itself.
    panel->window()->addAction(playAlong_);
    atTempo_ = addOption(panel, QStringLiteral("practice/playAlongAtTempo"));
    quiet_ = addOption(panel, QStringLiteral("practice/quietMelody"));
    window_ = new QAction(this);
    connect(window_, &QAction::triggered, this, [this, panel] { askOnTimeWindow(panel); });
    panel->addAction(window_);
    ladder_ = new QAction(this);
    connect(ladder_, &QAction::triggered, this, &PracticeMenu::ladderAsked);
    panel->addAction(ladder_);

    // Comes after the last action is made, since it sets a text on the whole set of them.
    nameOptions();
    whenLanguageChanges(this, [this] { nameOptions(); });
    panel->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A run with the click loads its drum kit; with nothing needing it, it can go.
    for (QAction *option : {click_, countIn_, atTempo_}) {
        connect(option, &QAction::toggled, this, [this](bool on) {
            if (!on && !click_->isChecked() && !countIn_->isChecked() && !atTempo_->isChecked())
                releaseDefaultMidiPercussion();
        });
    }
}

RunOptions PracticeMenu::options() const
{
    RunOptions options;
    options.click = click_->isChecked();
    options.countIn = countIn_->isChecked();
    options.quietMelody = quiet_->isChecked();
    // The stored value may have been edited by hand, so it is clamped on reading: 900 becomes 500,
    // and text that is no number reads as 0 and becomes 10.
    options.onTimeWindow = std::chrono::milliseconds(
        std::clamp(settings_.value(kOnTimeWindowKey, int(kOnTimeWindow.count())).toInt(), kNarrowestWindowMs,
                   kWidestWindowMs));
    return options;
}

PlayAlong PracticeMenu::playAlongMode() const
{
    return atTempo_->isChecked() ? PlayAlong::Tempo : PlayAlong::Wait;
}

void PracticeMenu::setSpeed(int percent)
{
    // Rounds to the nearest step, then clamps: 72 gives 74 / 5 * 5 = 70, 73 gives 75, and 200 ends
    // at 150.
    percent = std::clamp((percent + kSpeedStep / 2) / kSpeedStep * kSpeedStep, kSlowest, kFastest);
    for (QAction *action : speeds_->actions())
        action->setChecked(action->data().toInt() == percent);
    slower_->setEnabled(percent > kSlowest);
    faster_->setEnabled(percent < kFastest);
    // A request that snaps to the speed in force, such as 72 at 70, refreshes the menu but emits
    // nothing.
    if (percent == speed_)
        return;
    // Stored before the signal, so that a slot calling speed() reads the new value.
    speed_ = percent;
    emit speedChanged(percent);
}

QMenu *PracticeMenu::addSpeedMenu(QWidget *panel)
{
    panel->addAction(separator(this));
    // The window's, not the panel's: the panel's children are its drawing.
    auto *menu = new QMenu(panel->window());
    slower_ = menu->addAction(QString());
    faster_ = menu->addAction(QString());
    const std::array keys{std::tuple{slower_, Qt::Key_F7, -kSpeedStep}, std::tuple{faster_, Qt::Key_F8, kSpeedStep}};
    for (const auto &[action, key, step] : keys) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WindowShortcut);
        // Reads speed_ when triggered, not when connected, so repeated presses add up.
        connect(action, &QAction::triggered, this, [this, step = step] { setSpeed(speed_ + step); });
        panel->window()->addAction(action);
    }
    menu->addSeparator();
    speeds_ = new QActionGroup(this);
    // From 50 to 150 in steps of 5 this makes 21 entries, their percent kept as data for
    // setSpeed() to match.
    for (int percent = kSlowest; percent <= kFastest; percent += kSpeedStep) {
        QAction *action = menu->addAction(QStringLiteral("%1 %").arg(percent));
        action->setCheckable(true);
        action->setChecked(percent == speed_);
        action->setData(percent);
        speeds_->addAction(action);
        connect(action, &QAction::triggered, this, [this, percent] { setSpeed(percent); });
    }
    panel->addAction(menu->menuAction());
    return menu;
}

void PracticeMenu::askOnTimeWindow(QWidget *panel)
{
    bool ok = false;
    // Taken through options() and so already clamped to the range the dialog accepts.
    const int current = int(options().onTimeWindow.count());
    const int chosen = QInputDialog::getInt(panel->window(), tr("判定の幅"), tr("ちょうどとみなすずれ (± ミリ秒):"),
                                            current, kNarrowestWindowMs, kWidestWindowMs, 10, &ok);
    if (!ok)
        return;
    settings_.setValue(kOnTimeWindowKey, chosen);
    settings_.sync();
}

void PracticeMenu::nameOptions()
{
    click_->setText(tr("クリック音"));
    countIn_->setText(tr("カウントイン"));
    speedMenu_->setTitle(tr("速度"));
    slower_->setText(tr("遅く"));
    faster_->setText(tr("速く"));
    loopBars_->setText(tr("ループ…"));
    playAlong_->setText(tr("合わせて弾く"));
    atTempo_->setText(tr("テンポどおり"));
    quiet_->setText(tr("メロディを小さく鳴らす"));
    window_->setText(tr("判定の幅…"));
    ladder_->setText(tr("段階的に速く…"));
}

QAction *PracticeMenu::addOption(QWidget *panel, const QString &key)
{
    auto *action = new QAction(this);
    action->setCheckable(true);
    action->setChecked(settings_.value(key, false).toBool());
    // Connected after the saved state is restored, so that loading a switch does not write it
    // straight back.
    connect(action, &QAction::toggled, this, [this, key](bool on) {
        settings_.setValue(key, on);
        settings_.sync();
    });
    panel->addAction(action);
    return action;
}
