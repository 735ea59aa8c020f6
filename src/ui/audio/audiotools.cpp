/*
 * Connects each menu action to a window that is built on first use and then reused while it stays
 * open. The QPointer members link the two: they turn null when a window is deleted, which tells
 * showOnce() to build a new one.
 */
#include "ui/audio/audiotools.h"

#include "ui/audio/audioinputdialog.h"
#include "ui/audio/latencydialog.h"
#include "ui/audio/tunerwindow.h"

#include <QAction>
#include <QWidget>

AudioTools::AudioTools(Microphone *microphone, std::function<int()> writtenSemitones, QWidget *window)
    : QObject(window)
    , window_(window)
    , microphone_(microphone)
    , writtenSemitones_(std::move(writtenSemitones))
    , input_(new QAction(this))
    , latency_(new QAction(this))
    , tuner_(new QAction(this))
{
    connect(input_, &QAction::triggered, this, [this] { showOnce(inputDialog_, microphone_, window_); });
    connect(latency_, &QAction::triggered, this, [this] { showOnce(latencyDialog_, microphone_, window_); });
    connect(tuner_, &QAction::triggered, this,
            [this] { showOnce(tunerWindow_, microphone_, writtenSemitones_, window_); });
    retranslate();
}

// Also called by the constructor, which creates the actions without text. Windows already open
// keep their texts.
void AudioTools::retranslate()
{
    input_->setText(tr("音声入力…"));
    latency_->setText(tr("遅れを測る…"));
    tuner_->setText(tr("チューナー"));
}

template <typename Window, typename... Args>
void AudioTools::showOnce(QPointer<Window> &window, Args &&...args)
{
    if (!window) {
        window = new Window(std::forward<Args>(args)...);
        // Gone when closed, so that the next opening reads the settings afresh.
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    // A window already open may lie behind others, where show() alone would change nothing.
    window->raise();
    window->activateWindow();
}
