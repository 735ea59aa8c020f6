/*
 * Paints a column of note names beside the score text, one for each line in view that makes an
 * entry, and offers a context menu to choose the naming, the octave numbering or no names. The
 * editor walks its lines in view, and the column reads and draws each one afresh, so it keeps no
 * names of its own. A naming choice is stored and repaints the column. Hiding the names changes
 * what columnWidth() returns, and widthChanged() announces that.
 */
#include "ui/notecolumn.h"

#include "core/linereading.h"
#include "ui/scoreeditor.h"

#include <QAction>
#include <QActionGroup>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>

namespace {

constexpr int kPadding = 4;
// Wide enough for nearly every name; a longer tie is elided.
constexpr char16_t kWidest[] = u"ファ#5 付点2分";
const QColor kBackground(0xf7, 0xf8, 0xfa);
const QColor kName(0x4a, 0x5a, 0x70);
const QColor kReadDifferently(0xc0, 0x60, 0x00);

// The key holds the hidden state, so a missing value means the names are shown.
const QString kHiddenKey = QStringLiteral("noteColumn/hidden");

} // namespace

NoteColumn::NoteColumn(ScoreEditor *editor, QWidget *lineNumbers)
    : QWidget(editor)
    , editor_(editor)
    , settings_(QStringLiteral("velmora"), QStringLiteral("velmora"))
    , naming_(NoteNameSettings::read().naming)
    , middleC_(NoteNameSettings::read().middleC)
    , shown_(!settings_.value(kHiddenKey, false).toBool())
{
    // An action group is exclusive by default, so checking one naming unchecks the other.
    auto *naming = new QActionGroup(this);
    connect(addChoice(naming, QStringLiteral("音名: ドレミ"), naming_ == NoteNaming::Solfege), &QAction::triggered,
            this, [this] { chooseNaming(NoteNaming::Solfege); });
    connect(addChoice(naming, QStringLiteral("音名: CDE"), naming_ == NoteNaming::Letters), &QAction::triggered,
            this, [this] { chooseNaming(NoteNaming::Letters); });
    auto *middleC = new QActionGroup(this);
    connect(addChoice(middleC, QStringLiteral("中央のド: C4 (60)"), middleC_ == MiddleC::C4), &QAction::triggered,
            this, [this] { chooseMiddleC(MiddleC::C4); });
    connect(addChoice(middleC, QStringLiteral("中央のド: C3 (60)"), middleC_ == MiddleC::C3), &QAction::triggered,
            this, [this] { chooseMiddleC(MiddleC::C3); });
    auto *hide = new QAction(QStringLiteral("音名を表示しない"), this);
    hide->setCheckable(true);
    // Set before the connection below, so restoring the stored state does not run showNames() and
    // write it back.
    hide->setChecked(!shown_);
    connect(hide, &QAction::toggled, this, [this](bool hidden) { showNames(!hidden); });

    // Both widgets hold the same action objects, so the menu and its check marks agree, and the
    // line numbers still offer it when the column has shrunk to width 0.
    for (QWidget *widget : {static_cast<QWidget *>(this), lineNumbers}) {
        widget->setContextMenuPolicy(Qt::ActionsContextMenu);
        widget->addActions(naming->actions());
        widget->addActions(middleC->actions());
        widget->addAction(hide);
    }
}

int NoteColumn::columnWidth() const
{
    return shown_ ? kPadding + fontMetrics().horizontalAdvance(QString::fromUtf16(kWidest)) + kPadding : 0;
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
        // Returns from the lambda only: this line gets no name, and the walk itself is not ended
        // here.
        if (!reading.makesEntry())
            return;
        painter.setPen(reading.lineClass == LineClass::Note ? kName : kReadDifferently);
        const QString name = entryName(reading.entry, naming_, middleC_);
        painter.drawText(QRectF(kPadding, top, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(name, Qt::ElideRight, textWidth));
    });
}

QAction *NoteColumn::addChoice(QActionGroup *group, const QString &text, bool checked)
{
    auto *action = new QAction(text, group);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

void NoteColumn::chooseNaming(NoteNaming naming)
{
    naming_ = naming;
    NoteNameSettings{naming_, middleC_}.write();
    update();
}

void NoteColumn::chooseMiddleC(MiddleC middleC)
{
    middleC_ = middleC;
    NoteNameSettings{naming_, middleC_}.write();
    update();
}

void NoteColumn::showNames(bool shown)
{
    shown_ = shown;
    settings_.setValue(kHiddenKey, !shown);
    // Writes the change out now, since settings_ lives on as a member and would otherwise save at
    // a later moment.
    settings_.sync();
    emit widthChanged();
}
