/*
 * Paints a short name beside each score line in view and offers the naming choices as a context
 * menu. paintEvent() reads each line through readLine() and turns the reading into text with
 * nameOf(), which treats settings and notes apart. Choices are saved at once and repaint the
 * column. Only hiding it or changing the language emits widthChanged, on which the editor lays out
 * its margins again.
 */
#include "ui/editor/notecolumn.h"

#include "core/score/instrumentnames.h"
#include "core/score/linereading.h"
#include "core/score/transposition.h"
#include "ui/settings/appsettings.h"
#include "ui/editor/scoreeditor.h"

#include <QAction>
#include <QActionGroup>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

namespace {

constexpr int kPadding = 4;
// Wide enough for nearly every name; a longer tie is elided.
//: Not shown: the column is made as wide as this name in the window's font.
//: The widest name of a pitch and a single length.
constexpr char kWidest[] = QT_TRANSLATE_NOOP("NoteColumn", "ファ#5 付点2分");
const QColor kBackground(0xf7, 0xf8, 0xfa);
const QColor kName(0x4a, 0x5a, 0x70);
const QColor kReadDifferently(0xc0, 0x60, 0x00);

// Stored as hidden rather than shown, so a missing key leaves the column visible.
const QString kHiddenKey = QStringLiteral("noteColumn/hidden");

// What a setting line sets, as short as the column shows it: ♩=96, an
// instrument's name, 3/4, 記譜 +14.
QString settingName(const SettingLine &setting)
{
    switch (setting.kind) {
    case SettingKind::Tempo:
        return QStringLiteral("\u2669=%1").arg(setting.value);
    case SettingKind::Instrument:
        return instrumentName(int(setting.value)).trimmed();
    case SettingKind::Transposition:
        return NoteColumn::tr("記譜 %1").arg(signedSemitones(setting.value));
    // Time leaves the switch for the shared return below, where 3 beats of unit 4 give 3/4.
    case SettingKind::Time:
        break;
    }
    return QStringLiteral("%1/%2").arg(setting.meter.beats).arg(setting.meter.beatUnit);
}

} // namespace

NoteColumn::NoteColumn(ScoreEditor *editor, QWidget *lineNumbers)
    : QWidget(editor)
    , editor_(editor)
    , settings_(appSettings())
    , naming_(NoteNameSettings::read().naming)
    , middleC_(NoteNameSettings::read().middleC)
    , shown_(!settings_.value(kHiddenKey, false).toBool())
{
    // Each group is exclusive. The choices listen to triggered, which only a user's pick fires, so
    // checking an action from code saves nothing.
    auto *naming = new QActionGroup(this);
    solfege_ = addChoice(naming, naming_ == NoteNaming::Solfege);
    connect(solfege_, &QAction::triggered, this, [this] { chooseNaming(NoteNaming::Solfege); });
    letters_ = addChoice(naming, naming_ == NoteNaming::Letters);
    connect(letters_, &QAction::triggered, this, [this] { chooseNaming(NoteNaming::Letters); });
    auto *middleC = new QActionGroup(this);
    middleC4_ = addChoice(middleC, middleC_ == MiddleC::C4);
    connect(middleC4_, &QAction::triggered, this, [this] { chooseMiddleC(MiddleC::C4); });
    middleC3_ = addChoice(middleC, middleC_ == MiddleC::C3);
    connect(middleC3_, &QAction::triggered, this, [this] { chooseMiddleC(MiddleC::C3); });
    hide_ = new QAction(this);
    hide_->setCheckable(true);
    hide_->setChecked(!shown_);
    // toggled also fires when code changes the check, so this is connected after the starting
    // state is set; otherwise building the column would write the setting back.
    connect(hide_, &QAction::toggled, this, [this](bool hidden) { showNames(!hidden); });
    nameChoices();

    // Both widgets hold the same action objects, so a check made in one menu shows in the other.
    for (QWidget *widget : {static_cast<QWidget *>(this), lineNumbers}) {
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        widget->addActions(naming->actions());
        widget->addActions(middleC->actions());
        widget->addAction(hide_);
    }
}

int NoteColumn::columnWidth() const
{
    // A sample name that measures 80 pixels gives 4 + 80 + 4 = 88. Zero makes the column take no
    // room in the editor's margins.
    return shown_ ? kPadding + fontMetrics().horizontalAdvance(tr(kWidest)) + kPadding : 0;
}

void NoteColumn::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), kBackground);
    painter.setFont(font());
    const int textWidth = width() - 2 * kPadding;
    const int lineHeight = fontMetrics().height();
    editor_->forEachLineInView(event->rect(), [&](const QTextBlock &block, qreal top) {
        const LineReading reading = readLine(block.text());
        const QString name = nameOf(reading);
        // Leaves the visitor for this line only; the walk goes on to the next.
        if (name.isEmpty())
            return;
        painter.setPen(reading.lineClass == LineClass::NoteReadDifferently ? kReadDifferently : kName);
        painter.drawText(QRectF(kPadding, top, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(name, Qt::ElideRight, textWidth));
    });
}

void NoteColumn::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        // read() is asked again because its answer depends on the language until a naming is
        // saved. setChecked() does not save it, so the column keeps following later language
        // changes. The sample name is translated too, hence the width signal.
        nameChoices();
        // A naming never chosen follows the language.
        const NoteNaming naming = NoteNameSettings::read().naming;
        (naming == NoteNaming::Letters ? letters_ : solfege_)->setChecked(true);
        naming_ = naming;
        emit widthChanged();
        update();
    }
    QWidget::changeEvent(event);
}

QAction *NoteColumn::addChoice(QActionGroup *group, bool checked)
{
    // An action whose parent is a group joins that group by itself.
    auto *action = new QAction(group);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

void NoteColumn::nameChoices()
{
    solfege_->setText(tr("音名: ドレミ"));
    letters_->setText(tr("音名: CDE"));
    middleC4_->setText(tr("中央のド: C4 (60)"));
    middleC3_->setText(tr("中央のド: C3 (60)"));
    hide_->setText(tr("音名を表示しない"));
}

void NoteColumn::chooseNaming(NoteNaming naming)
{
    naming_ = naming;
    NoteNameSettings::keepNaming(naming_);
    // A repaint is enough: the width comes from the fixed sample name, not from the names drawn.
    update();
}

void NoteColumn::chooseMiddleC(MiddleC middleC)
{
    middleC_ = middleC;
    NoteNameSettings::keepMiddleC(middleC_);
    update();
}

QString NoteColumn::nameOf(const QString &line) const
{
    return nameOf(readLine(line));
}

QString NoteColumn::nameOf(const LineReading &reading) const
{
    // A setting that does not count falls through to the entry test, and a line that makes no
    // entry either gets an empty name.
    if (reading.setting && reading.setting->counts())
        return settingName(*reading.setting);
    // The transposition is applied while naming, not while reading: with semitones_ at 2, a
    // sounding 60 is named as 62.
    return reading.makesEntry() ? entryName(reading.entry, naming_, middleC_, semitones_) : QString();
}

void NoteColumn::setTransposition(int semitones)
{
    semitones_ = semitones;
    update();
}

void NoteColumn::showNames(bool shown)
{
    shown_ = shown;
    settings_.setValue(kHiddenKey, !shown);
    // Written out at once, so the choice does not wait for the settings object's own later save.
    settings_.sync();
    emit widthChanged();
}
