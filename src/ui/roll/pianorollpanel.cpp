/*
 * Keeps three things in step: the checkable item, the roll's visibility and the zoom actions. A
 * toggle by the user runs showRoll(), then placeSplit(), then writes the choice. holdInSight()
 * blocks the item's signal to stay off that path, so it calls showRoll() itself and leaves both
 * settings unwritten. Both showRoll() and the splitter's handler read held_, so it has to change
 * before either runs.
 */
#include "ui/roll/pianorollpanel.h"

#include "ui/settings/appsettings.h"
#include "ui/settings/languageswitch.h"
#include "ui/roll/pianoroll.h"

#include <QAction>
#include <QBoxLayout>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSplitter>

namespace {

const QString kShownKey = QStringLiteral("view/pianoRoll");
const QString kSplitKey = QStringLiteral("view/pianoRollSplit");
// Until the user moves the splitter the text keeps three fifths of the
// column, about 14 lines at the window's designed size.
constexpr int kTextStretch = 3;
constexpr int kRollStretch = 2;

} // namespace

PianoRollPanel::PianoRollPanel(QPlainTextEdit *text, QBoxLayout *column, QWidget *window)
    : QObject(window)
    , roll_(new PianoRoll(text))
    , toggle_(new QAction(tr("ピアノロール"), this))
    , splitter_(new QSplitter(Qt::Vertical))
    , settings_(appSettings())
{
    splitter_->setObjectName(QStringLiteral("rollSplitter"));
    splitter_->setChildrenCollapsible(false);
    // The text must already be in the column. replaceWidget() hands back the layout item that held
    // it, which the caller owns; deleting that item leaves the text itself alive for the splitter
    // to take over.
    delete column->replaceWidget(text, splitter_);
    splitter_->addWidget(text);
    splitter_->addWidget(roll_);
    splitter_->setStretchFactor(0, kTextStretch);
    splitter_->setStretchFactor(1, kRollStretch);
    roll_->hide();
    // A place chosen while the roll is held in sight lasts only as long as the hold.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        if (!held_)
            settings_.setValue(kSplitKey, splitter_->saveState());
    });

    toggle_->setCheckable(true);
    toggle_->setShortcut(QKeySequence(Qt::Key_F6));
    toggle_->setShortcutContext(Qt::WindowShortcut);
    window->addAction(toggle_);
    const auto plus = [](Qt::Key key) { return QKeySequence(Qt::CTRL | key); };
    // The plus sign shares a key with = on US keyboards and with ; on Japanese ones, so this works
    // there without Shift.
    addZoom(window, {plus(Qt::Key_Plus), plus(Qt::Key_Equal), plus(Qt::Key_Semicolon)}, [this] { roll_->zoomRows(1); });
    addZoom(window, {plus(Qt::Key_Minus)}, [this] { roll_->zoomRows(-1); });
    addZoom(window, {plus(Qt::Key_BracketRight)}, [this] { roll_->zoomTime(1); });
    addZoom(window, {plus(Qt::Key_BracketLeft)}, [this] { roll_->zoomTime(-1); });
    addZoom(window, {plus(Qt::Key_0)}, [this] { roll_->fitPitches(); });
    connect(toggle_, &QAction::toggled, this, [this](bool shown) {
        showRoll();
        if (shown)
            placeSplit();
        settings_.setValue(kShownKey, shown);
    });
    nameActions();
    whenLanguageChanges(this, [this] { nameActions(); });
    // Comes last, once the handler is connected and the zoom actions exist: a kept true fires
    // toggled() and shows the roll, while false changes nothing and leaves it hidden.
    toggle_->setChecked(settings_.value(kShownKey, false).toBool());
}

void PianoRollPanel::addZoom(QWidget *window, const QList<QKeySequence> &keys, std::function<void()> zoom)
{
    auto *action = new QAction(this);
    action->setShortcuts(keys);
    action->setEnabled(false);
    window->addAction(action);
    connect(action, &QAction::triggered, this, std::move(zoom));
    zoom_.append(action);
}

void PianoRollPanel::nameActions()
{
    toggle_->setText(tr("ピアノロール"));
    // In the order of the addZoom() calls in the constructor; a further call needs a further name
    // here, or names.at() runs past the list.
    const QStringList names{tr("ピアノロールを縦に拡大"), tr("ピアノロールを縦に縮小"), tr("ピアノロールを横に拡大"),
                            tr("ピアノロールを横に縮小"), tr("ピアノロールの音域を楽譜に合わせる")};
    for (qsizetype i = 0; i < zoom_.size(); ++i)
        zoom_.at(i)->setText(names.at(i));
}

void PianoRollPanel::holdInSight(bool held)
{
    if (held == held_)
        return;
    held_ = held;
    {
        // The item shows the roll in sight; the kept choice is written only by the user.
        const QSignalBlocker blocker(toggle_);
        toggle_->setChecked(held || settings_.value(kShownKey, false).toBool());
    }
    toggle_->setEnabled(!held);
    if (held) {
        // Saved before the roll appears and the sizes change, so that release can bring back the
        // earlier split.
        splitBeforeHold_ = splitter_->saveState();
        showRoll();
        // Weights, not pixels: even halves of whatever height the column gets.
        splitter_->setSizes({1, 1});
    } else {
        showRoll();
        splitter_->restoreState(splitBeforeHold_);
    }
}

void PianoRollPanel::showRoll()
{
    const bool shown = held_ || toggle_->isChecked();
    roll_->setVisible(shown);
    for (QAction *zoom : std::as_const(zoom_))
        zoom->setEnabled(shown);
}

void PianoRollPanel::placeSplit()
{
    const QByteArray kept = settings_.value(kSplitKey).toByteArray();
    if (!kept.isEmpty() && splitter_->restoreState(kept))
        return;
    // Without a usable kept state, a splitter 500 high gives 300 to the text and 200 to the roll.
    const int height = splitter_->height();
    splitter_->setSizes({height * kTextStretch / (kTextStretch + kRollStretch),
                         height * kRollStretch / (kTextStretch + kRollStretch)});
}
