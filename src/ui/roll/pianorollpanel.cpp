#include "ui/roll/pianorollpanel.h"

#include "ui/settings/appsettings.h"
#include "ui/settings/languageswitch.h"
#include "ui/roll/pianoroll.h"

#include <QAction>
#include <QBoxLayout>
#include <QPlainTextEdit>

namespace {

const QString kShownKey = QStringLiteral("view/pianoRoll");
// The text keeps three fifths of the column, about 14 lines at the window's
// designed size.
constexpr int kTextStretch = 3;
constexpr int kRollStretch = 2;

} // namespace

PianoRollPanel::PianoRollPanel(QPlainTextEdit *text, QBoxLayout *column, QWidget *window)
    : QObject(window)
    , roll_(new PianoRoll(text))
    , toggle_(new QAction(tr("ピアノロール"), this))
{
    roll_->hide();
    column->insertWidget(column->indexOf(text) + 1, roll_, kRollStretch);
    column->setStretchFactor(text, kTextStretch);

    toggle_->setCheckable(true);
    toggle_->setShortcut(QKeySequence(Qt::Key_F6));
    toggle_->setShortcutContext(Qt::WindowShortcut);
    window->addAction(toggle_);
    connect(toggle_, &QAction::toggled, this, [this](bool shown) {
        roll_->setVisible(shown);
        QSettings settings = appSettings();
        settings.setValue(kShownKey, shown);
    });
    whenLanguageChanges(this, [this] { toggle_->setText(tr("ピアノロール")); });
    toggle_->setChecked(appSettings().value(kShownKey, false).toBool());
}
