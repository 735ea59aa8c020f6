/*
 * Fits the lists into what the row leaves after the metronome and the score's minimum, hiding them
 * below the narrowest width. Resizes of the row, the toggle and holdBack() all end in fit(), which
 * combines the user's choice, the room and the hold into one visibility. Only the toggle writes
 * the setting.
 */
#include "ui/window/referencefit.h"

#include "ui/settings/appsettings.h"
#include "ui/settings/languageswitch.h"

#include <QAction>
#include <QEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>

namespace {

const QString kShownKey = QStringLiteral("view/referenceTables");
// The designed width of the row the lists stand in.
constexpr int kDesignedRow = 998;

} // namespace

ReferenceFit::ReferenceFit(QWidget *row, QWidget *metronome, QWidget *references, QPlainTextEdit *score)
    : QObject(row)
    , row_(row)
    , metronome_(metronome)
    , references_(references)
    , score_(score)
    , toggle_(new QAction(this))
{
    toggle_->setCheckable(true);
    // Set before the connection below, so that restoring the choice doesn't write it back.
    toggle_->setChecked(appSettings().value(kShownKey, true).toBool());
    connect(toggle_, &QAction::toggled, this, [this](bool shown) {
        QSettings settings = appSettings();
        settings.setValue(kShownKey, shown);
        fit();
    });
    nameToggle();
    whenLanguageChanges(this, [this] { nameToggle(); });
    row->installEventFilter(this);
    fit();
}

bool ReferenceFit::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        fit();
    return false;
}

void ReferenceFit::fit()
{
    int width = kDesignedWidth;
    if (row_->width() < kDesignedRow) {
        const int room = row_->width() - metronome_->width();
        // With room 500 and digits 8 wide, 500 - 320 gives 180, shown; room 460 gives 140, hidden.
        width = std::min(kDesignedWidth, room - scoreWidth());
    }
    const bool fits = width >= kNarrowest;
    const bool shown = toggle_->isChecked() && fits && !heldBack_;
    if (shown)
        references_->setFixedWidth(width);
    references_->setVisible(shown);
    // Leaves heldBack_ out, so the text speaks of room only when room is short; it is renamed only
    // on a change.
    if (hiddenForRoom_ != (toggle_->isChecked() && !fits)) {
        hiddenForRoom_ = !hiddenForRoom_;
        nameToggle();
    }
}

void ReferenceFit::holdBack(bool held)
{
    heldBack_ = held;
    toggle_->setEnabled(!held);
    fit();
}

int ReferenceFit::scoreWidth() const
{
    return kScoreCharacters * score_->fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

void ReferenceFit::nameToggle()
{
    toggle_->setText(hiddenForRoom_ ? tr("参考の表（ウィンドウが狭いため隠れています）") : tr("参考の表"));
}
