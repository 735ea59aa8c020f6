/*
 * Shows the stored microphone delay and lets the user type it or have it measured. A measurement
 * runs on its own and reports back through a signal; its result is put into the spin box. The box
 * is the single way to the settings, since its change signal does the saving for typed and
 * measured values alike.
 */
#include "ui/audio/latencydialog.h"

#include "ui/audio/audiosettings.h"
#include "ui/audio/latencymeasurement.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

LatencyDialog::LatencyDialog(Microphone *microphone, QWidget *parent)
    : QDialog(parent)
    , measurement_(new LatencyMeasurement(microphone, this))
    , measure_(new QPushButton(tr("測る"), this))
    , message_(new QLabel(this))
    , latency_(new QSpinBox(this))
{
    setWindowTitle(tr("遅れを測る"));
    measure_->setObjectName(QStringLiteral("measureLatency"));
    message_->setObjectName(QStringLiteral("latencyMessage"));
    latency_->setObjectName(QStringLiteral("latencyMs"));
    message_->setWordWrap(true);
    auto *explanation = new QLabel(
        tr("クリックを%1回鳴らし、音声入力で聞き取って、音が届くまでの遅れを測ります。"
           "スピーカーの音がマイクに届くようにしてください。")
            .arg(LatencyMeasurement::kClicks),
        this);
    explanation->setWordWrap(true);
    // The range is set before the value, as a QSpinBox starts with a maximum of 99 and would cut a
    // longer delay.
    latency_->setRange(0, AudioSettings::kLongestLatencyMs);
    latency_->setSuffix(QStringLiteral(" ms"));
    latency_->setValue(AudioSettings::read().latencyMs);

    auto *form = new QFormLayout;
    form->addRow(tr("遅れ:"), latency_);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(measure_, 0, Qt::AlignLeft);
    layout->addWidget(message_);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(measure_, &QPushButton::clicked, this, &LatencyDialog::measure);
    connect(measurement_, &LatencyMeasurement::finished, this, &LatencyDialog::measured);
    connect(latency_, &QSpinBox::valueChanged, this, [](int ms) { AudioSettings::keepLatencyMs(ms); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
}

void LatencyDialog::measure()
{
    // A refusal leaves the button enabled, so the user can choose a source and try again.
    if (!measurement_->start()) {
        message_->setText(tr("音声入力がありません。入力 → 音声入力… で入力元を選んでください"));
        return;
    }
    // Stays disabled until measured() runs, which happens on success and on failure.
    measure_->setEnabled(false);
    message_->setText(tr("測っています…"));
}

void LatencyDialog::measured(std::optional<std::chrono::milliseconds> latency)
{
    measure_->setEnabled(true);
    if (!latency) {
        message_->setText(tr("クリックが聞こえませんでした。音量とマイクの位置を確かめて、もう一度測ってください"));
        return;
    }
    // Limited in the wide type before the cast to int, so that 1200 becomes 1000 and the message
    // names the same number as the box.
    const int ms = int(std::min<long long>(latency->count(), AudioSettings::kLongestLatencyMs));
    // Emits valueChanged and so saves the delay; if the box already shows this value, nothing is
    // emitted and nothing needs saving.
    latency_->setValue(ms);
    message_->setText(tr("クリックは %1 ms 遅れて聞こえました").arg(ms));
}
