#include "ui/run/practicemenu.h"
#include "midi/midiout.h"
#include "ui/settings/appsettings.h"
#include "ui/settings/languageswitch.h"

#include <QAction>
#include <QWidget>

PracticeMenu::PracticeMenu(QWidget *panel, QObject *parent)
    : QObject(parent)
    , settings_(appSettings())
    , click_(addOption(panel, QStringLiteral("practice/click")))
    , countIn_(addOption(panel, QStringLiteral("practice/countIn")))
{
    nameOptions();
    whenLanguageChanges(this, [this] { nameOptions(); });
    panel->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A run with either loads the click's drum kit; with both off it can go.
    for (QAction *option : {click_, countIn_}) {
        connect(option, &QAction::toggled, this, [this](bool on) {
            if (!on && !click_->isChecked() && !countIn_->isChecked())
                releaseDefaultMidiPercussion();
        });
    }
}

RunOptions PracticeMenu::options() const
{
    RunOptions options;
    options.click = click_->isChecked();
    options.countIn = countIn_->isChecked();
    return options;
}

void PracticeMenu::nameOptions()
{
    click_->setText(tr("クリック音"));
    countIn_->setText(tr("カウントイン"));
}

QAction *PracticeMenu::addOption(QWidget *panel, const QString &key)
{
    auto *action = new QAction(this);
    action->setCheckable(true);
    action->setChecked(settings_.value(key, false).toBool());
    connect(action, &QAction::toggled, this, [this, key](bool on) {
        settings_.setValue(key, on);
        settings_.sync();
    });
    panel->addAction(action);
    return action;
}
