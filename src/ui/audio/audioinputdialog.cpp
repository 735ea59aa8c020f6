/*
 * Lets the user pick a recording source and adjust the detector's pitch and tolerance while a
 * meter follows the input level. A worker thread lists the sources and posts the answer back to
 * the dialog's thread, which rebuilds the rows. A chosen row goes to the microphone, and its
 * change signal refreshes the state text and the selected row, so the microphone rather than the
 * list decides what is shown as chosen. Code that moves the selection itself must block the list's
 * signals, or the move would count as a choice by the user.
 */
#include "ui/audio/audioinputdialog.h"

#include "io/audio/audiosources.h"
#include "ui/audio/audiosettings.h"
#include "ui/audio/levelmeter.h"
#include "ui/entry/microphone.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// About twenty readings a second: the meter moves with the playing.
constexpr int kMeterMs = 50;
// The detector starts again once the spin boxes have settled, not at every step.
constexpr int kApplyAfterMs = 400;

// The value stored with a row: a source named `mic` gives `pulse:mic`, which rowOf() can compare
// directly with the microphone's source.
QString sourceValue(const AudioSourceInfo &source)
{
    return QStringLiteral("pulse:") + QString::fromStdString(source.name);
}

} // namespace

AudioInputDialog::AudioInputDialog(Microphone *microphone, QWidget *parent)
    : QDialog(parent)
    , microphone_(microphone)
    , environmentNote_(new QLabel(this))
    , refresh_(new QPushButton(tr("一覧を更新"), this))
    , sources_(new QListWidget(this))
    , state_(new QLabel(this))
    , meter_(new LevelMeter(this))
    , reference_(new QDoubleSpinBox(this))
    , tolerance_(new QSpinBox(this))
    , applyLater_(new QTimer(this))
    , environmentNames_(!Microphone::environmentSource().isEmpty())
{
    setWindowTitle(tr("音声入力"));
    sources_->setObjectName(QStringLiteral("audioSources"));
    state_->setObjectName(QStringLiteral("audioState"));
    meter_->setObjectName(QStringLiteral("levelMeter"));
    reference_->setObjectName(QStringLiteral("referenceA4"));
    tolerance_->setObjectName(QStringLiteral("toleranceCents"));
    environmentNote_->setObjectName(QStringLiteral("environmentNote"));
    environmentNote_->setWordWrap(true);
    state_->setWordWrap(true);

    environmentNote_->setVisible(environmentNames_);
    environmentNote_->setText(tr("環境変数 VELMORA_AUDIO_IN=%1 が入力元を決めています。ここでの選択より優先されます。")
                                  .arg(Microphone::environmentSource()));

    const AudioSettings kept = AudioSettings::read();
    // The range has to come before the value: a QDoubleSpinBox starts with a maximum of 99.99 and
    // would cut 440 down to it.
    reference_->setRange(438, 446);
    reference_->setDecimals(1);
    reference_->setSingleStep(1);
    reference_->setSuffix(QStringLiteral(" Hz"));
    reference_->setValue(kept.referenceA4);
    tolerance_->setRange(10, 50);
    tolerance_->setSuffix(tr(" セント"));
    tolerance_->setValue(kept.toleranceCents);

    refresh_->setObjectName(QStringLiteral("refreshSources"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *form = new QFormLayout;
    form->addRow(tr("音量:"), meter_);
    form->addRow(tr("基準ピッチ A4 ="), reference_);
    form->addRow(tr("許容幅 ±"), tolerance_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(environmentNote_);
    layout->addWidget(new QLabel(tr("入力元:"), this));
    layout->addWidget(sources_);
    layout->addWidget(refresh_, 0, Qt::AlignLeft);
    layout->addWidget(state_);
    layout->addLayout(form);
    layout->addWidget(buttons);

    listSources();
    // Shown now as well, because the answer to the listing arrives only once the event loop runs.
    showState();
    connect(refresh_, &QPushButton::clicked, this, &AudioInputDialog::listSources);
    connect(sources_, &QListWidget::currentRowChanged, this, &AudioInputDialog::chooseSelected);
    // A click on the source that failed tries it again, once it is back.
    connect(sources_, &QListWidget::itemClicked, this, [this] {
        if (!microphone_->isOpen())
            chooseSelected();
    });
    connect(microphone_, &Microphone::changed, this, &AudioInputDialog::showState);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    applyLater_->setSingleShot(true);
    applyLater_->setInterval(kApplyAfterMs);
    connect(applyLater_, &QTimer::timeout, microphone_, &Microphone::applySettings);
    // Connected after the kept values are filled in, so that opening the dialog neither writes the
    // settings nor starts the timer.
    connect(reference_, &QDoubleSpinBox::valueChanged, this, &AudioInputDialog::settingsEdited);
    connect(tolerance_, &QSpinBox::valueChanged, this, &AudioInputDialog::settingsEdited);
    // Closed straight after an edit: the detector still takes it.
    connect(this, &QDialog::finished, this, [this] {
        if (applyLater_->isActive()) {
            // Stopped first, so that the pending timeout does not apply the same settings a second
            // time.
            applyLater_->stop();
            microphone_->applySettings();
        }
    });

    auto *meterClock = new QTimer(this);
    connect(meterClock, &QTimer::timeout, this, [this] { meter_->setLevel(microphone_->level()); });
    meterClock->start(kMeterMs);
}

AudioInputDialog::~AudioInputDialog()
{
    // The worker posts to this object, so it must end first. Destroying a std::thread that is
    // still joinable would also terminate the program.
    if (lister_.joinable())
        lister_.join();
}

// Runs one listing at a time: lister_ stays joinable until the posted answer has joined it, so a
// call in between does nothing.
void AudioInputDialog::listSources()
{
    if (lister_.joinable())
        return;
    // Nothing to choose until the answer: a list gaining focus would otherwise choose its first row.
    sources_->setEnabled(false);
    refresh_->setEnabled(false);
    lister_ = std::thread([this] {
        // The capture's initializer calls listAudioSources() here on the worker; the lambda's body
        // runs later on the dialog's thread, where widgets may be touched.
        QMetaObject::invokeMethod(this, [this, listed = listAudioSources()] {
            // The worker has nothing left to do after posting, so this wait is short. Without it
            // lister_ would stay joinable and listSources() would refuse every later refresh.
            lister_.join();
            refresh_->setEnabled(true);
            showSources(listed);
        }, Qt::QueuedConnection);
    });
}

void AudioInputDialog::showSources(const AudioSourceList &listed)
{
    listingError_ = QString::fromStdString(listed.error);
    // Clearing and filling can move the current row, and that signal would reach chooseSelected()
    // and change the microphone's source.
    const QSignalBlocker quiet(sources_);
    sources_->clear();
    const auto add = [this](const QString &text, const QString &value, const QString &tip) {
        // With the list as its parent the item is appended to it and owned by it, so clear()
        // deletes it.
        auto *item = new QListWidgetItem(text, sources_);
        item->setData(Qt::UserRole, value);
        item->setToolTip(tip);
    };
    add(tr("なし"), QStringLiteral("none"), tr("マイクを使いません"));
    add(tr("既定の入力"), QStringLiteral("default"), tr("システムの既定の録音元"));
    for (const AudioSourceInfo &source : listed.sources) {
        QString description = QString::fromStdString(source.description);
        // Two of a kind (two null sinks, two same microphones) are told apart by name.
        const auto sameDescription = [&source](const AudioSourceInfo &other) {
            return other.description == source.description;
        };
        // The source counts itself, so only a count above one means a double: two described as
        // `USB Mic` and named `a` and `b` become `USB Mic [a]` and `USB Mic [b]`.
        if (std::count_if(listed.sources.begin(), listed.sources.end(), sameDescription) > 1)
            description += QStringLiteral(" [%1]").arg(QString::fromStdString(source.name));
        add(source.monitor ? tr("%1（モニター）").arg(description) : description, sourceValue(source),
            QString::fromStdString(source.name));
    }
    // The chosen source stays in sight though the server does not have it now.
    const QString chosen = microphone_->source();
    // Only the part after the colon is shown, so `pulse:mic` reads `mic`. Without a colon
    // indexOf() gives -1 and mid(0) keeps the whole value.
    if (rowOf(chosen) < 0)
        add(tr("%1（一覧にありません）").arg(chosen.mid(chosen.indexOf(QLatin1Char(':')) + 1)), chosen, chosen);
    sources_->setEnabled(!environmentNames_);
    showState();
}

// Searches by the stored value and not by the text, which is translated and may carry a suffix.
// Gives -1 when no row matches, as while the list is still empty.
int AudioInputDialog::rowOf(const QString &source) const
{
    for (int row = 0; row < sources_->count(); ++row)
        if (sources_->item(row)->data(Qt::UserRole).toString() == source)
            return row;
    return -1;
}

void AudioInputDialog::selectCurrent()
{
    const QSignalBlocker quiet(sources_);
    // A result of -1 leaves no row current instead of pointing at a wrong one.
    sources_->setCurrentRow(rowOf(microphone_->source()));
}

void AudioInputDialog::chooseSelected()
{
    if (const QListWidgetItem *item = sources_->currentItem())
        microphone_->choose(item->data(Qt::UserRole).toString());
}

// A listing error adds a line of its own. After it comes exactly one line on the microphone, where
// a problem takes precedence over an open input.
void AudioInputDialog::showState()
{
    selectCurrent();
    QStringList lines;
    if (!listingError_.isEmpty())
        lines << tr("入力元を一覧できません (%1)").arg(listingError_);
    if (!microphone_->problem().isEmpty())
        lines << tr("音声入力が使えません (%1)。キーで続けられます").arg(microphone_->problem());
    else if (microphone_->isOpen())
        lines << tr("聞いています。合わせて弾くとき、キーと一緒にこの入力の音も聞き取ります");
    else
        lines << tr("音声入力はオフです");
    state_->setText(lines.join(QLatin1Char('\n')));
}

void AudioInputDialog::settingsEdited()
{
    AudioSettings::keepReferenceA4(reference_->value());
    AudioSettings::keepToleranceCents(tolerance_->value());
    // Starting a running timer begins its wait anew: edits at 0, 100 and 200 ms lead to one
    // applySettings() at about 600 ms.
    applyLater_->start();
}
