/*
 * Stores the tempo ladder's settings and lets the user edit them. LadderChoice reads and writes
 * the settings file; LadderDialog starts from a choice and gives a new one through choice(),
 * without saving it. Speeds pass through snapped() both when loaded and when read from the dialog,
 * the start before the goal, because the snapped start is the goal's lower limit.
 */
#include "ui/run/ladderdialog.h"

#include "ui/run/practicemenu.h"
#include "ui/settings/appsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <algorithm>

namespace {

const QString kGroup = QStringLiteral("practice/ladder/");
constexpr int kFastest = PracticeMenu::kFastest;
constexpr int kSpeedStep = PracticeMenu::kSpeedStep;
constexpr int kWidestStep = 50;

QSpinBox *percentBox(int lowest, int highest, int step, int value)
{
    auto *box = new QSpinBox;
    box->setRange(lowest, highest);
    box->setSingleStep(step);
    box->setSuffix(QStringLiteral(" %"));
    box->setValue(value);
    return box;
}

// On the speed menu's steps, so that the menu shows every speed the ladder sets.
int snapped(int percent, int lowest, int highest)
{
    // Adding half a step before the integer division rounds to the nearest step: with a step of 5,
    // 72 becomes 70 and 73 becomes 75. Clamping comes last, so the limits hold even after rounding
    // up; lowest must not exceed highest.
    return std::clamp((percent + kSpeedStep / 2) / kSpeedStep * kSpeedStep, lowest, highest);
}

} // namespace

LadderChoice LadderChoice::saved()
{
    const QSettings settings = appSettings();
    LadderChoice choice;
    // Still holds the defaults here, and each read below falls back on them when its key is
    // absent.
    LadderRule &rule = choice.rule;
    choice.on = settings.value(kGroup + QStringLiteral("on"), false).toBool();
    rule.start =
        snapped(settings.value(kGroup + QStringLiteral("start"), rule.start).toInt(), LadderRule::kSlowest, kFastest);
    rule.step = snapped(settings.value(kGroup + QStringLiteral("step"), rule.step).toInt(), kSpeedStep, kWidestStep);
    // Needs rule.start already snapped. A goal stored below the start comes back equal to it.
    rule.goal = snapped(settings.value(kGroup + QStringLiteral("goal"), rule.goal).toInt(), rule.start, kFastest);
    // Checked before the cast: a number outside the range from EveryNoteRight to Percent leaves
    // the default in place.
    const int bar = settings.value(kGroup + QStringLiteral("bar"), int(rule.bar)).toInt();
    if (bar >= int(PassBar::EveryNoteRight) && bar <= int(PassBar::Percent))
        rule.bar = PassBar(bar);
    // Text that is no number reads as 0 and so ends up as 1.
    rule.percent = std::clamp(settings.value(kGroup + QStringLiteral("percent"), rule.percent).toInt(), 1, 100);
    rule.stepDown = settings.value(kGroup + QStringLiteral("stepDown"), rule.stepDown).toBool();
    return choice;
}

void LadderChoice::save() const
{
    QSettings settings = appSettings();
    settings.setValue(kGroup + QStringLiteral("on"), on);
    settings.setValue(kGroup + QStringLiteral("start"), rule.start);
    settings.setValue(kGroup + QStringLiteral("step"), rule.step);
    settings.setValue(kGroup + QStringLiteral("goal"), rule.goal);
    settings.setValue(kGroup + QStringLiteral("bar"), int(rule.bar));
    settings.setValue(kGroup + QStringLiteral("percent"), rule.percent);
    settings.setValue(kGroup + QStringLiteral("stepDown"), rule.stepDown);
    // Writes to the file now; QSettings would otherwise put it off.
    settings.sync();
}

LadderDialog::LadderDialog(const LadderChoice &choice, QWidget *parent)
    : QDialog(parent)
    , on_(new QCheckBox(tr("ループする合わせて弾くで、1回ごとに速さを変える")))
    , start_(percentBox(LadderRule::kSlowest, kFastest, kSpeedStep, choice.rule.start))
    , step_(percentBox(kSpeedStep, kWidestStep, kSpeedStep, choice.rule.step))
    , goal_(percentBox(LadderRule::kSlowest, kFastest, kSpeedStep, choice.rule.goal))
    , bar_(new QComboBox)
    , percent_(percentBox(1, 100, 5, choice.rule.percent))
    , stepDown_(new QCheckBox(tr("届かなかった回のあとは 1 段遅くする")))
{
    setObjectName(QStringLiteral("ladderDialog"));
    setWindowTitle(tr("段階的に速く"));
    on_->setChecked(choice.on);
    step_->setPrefix(QStringLiteral("+"));
    bar_->addItem(tr("すべての音が正しい"), int(PassBar::EveryNoteRight));
    bar_->addItem(tr("すべての音が正しく時間どおり"), int(PassBar::RightAndOnTime));
    bar_->addItem(tr("正しい音の割合が次以上"), int(PassBar::Percent));
    // Looked up by the stored value, so the order of the items above is free to change.
    bar_->setCurrentIndex(bar_->findData(int(choice.rule.bar)));
    stepDown_->setChecked(choice.rule.stepDown);
    // A goal below the start would never be climbed to.
    goal_->setMinimum(start_->value());
    // QSpinBox lifts a value that falls below a new minimum, so raising the start past the goal
    // takes the goal along. Lowering the start again leaves the goal where it is.
    connect(start_, &QSpinBox::valueChanged, goal_, &QSpinBox::setMinimum);
    const auto showPercent = [this] { percent_->setEnabled(PassBar(bar_->currentData().toInt()) == PassBar::Percent); };
    connect(bar_, &QComboBox::currentIndexChanged, this, showPercent);
    // The initial choice was set before the connection, so the first state has to be applied by
    // hand. A disabled box keeps its number, and choice() still returns it.
    showPercent();

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The widgets were made without a parent; adding them to the dialog's own layout makes them
    // its children, which it deletes.
    auto *form = new QFormLayout(this);
    form->addRow(on_);
    form->addRow(tr("始めの速さ:"), start_);
    form->addRow(tr("上げ幅:"), step_);
    form->addRow(tr("目標:"), goal_);
    form->addRow(tr("上げる条件:"), bar_);
    form->addRow(tr("割合:"), percent_);
    form->addRow(stepDown_);
    form->addRow(buttons);
}

LadderChoice LadderDialog::choice() const
{
    LadderChoice choice;
    choice.on = on_->isChecked();
    // The single step only guides the arrows. A typed speed can lie between steps, so it is
    // snapped here.
    choice.rule.start = snapped(start_->value(), LadderRule::kSlowest, kFastest);
    choice.rule.step = snapped(step_->value(), kSpeedStep, kWidestStep);
    choice.rule.goal = snapped(goal_->value(), choice.rule.start, kFastest);
    choice.rule.bar = PassBar(bar_->currentData().toInt());
    choice.rule.percent = percent_->value();
    choice.rule.stepDown = stepDown_->isChecked();
    return choice;
}
