#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class AudioInputDialog;
class LatencyDialog;
class Microphone;
class QAction;
class QWidget;
class TunerWindow;

/// The microphone's commands: 入力 → 音声入力… and 遅れを測る…, 表示 →
/// チューナー. Each opens its window once and brings it forward again.
class AudioTools : public QObject
{
    Q_OBJECT
public:
    /// `writtenSemitones` tells how the tuner names a note: as written for
    /// the instrument chosen now.
    AudioTools(Microphone *microphone, std::function<int()> writtenSemitones, QWidget *window);

    QAction *inputAction() const { return input_; }
    QAction *latencyAction() const { return latency_; }
    QAction *tunerAction() const { return tuner_; }
    void retranslate();

private:
    template <typename Window, typename... Args>
    void showOnce(QPointer<Window> &window, Args &&...args);

    QWidget *window_;
    Microphone *microphone_;
    std::function<int()> writtenSemitones_;
    QAction *input_;
    QAction *latency_;
    QAction *tuner_;
    QPointer<AudioInputDialog> inputDialog_;
    QPointer<LatencyDialog> latencyDialog_;
    QPointer<TunerWindow> tunerWindow_;
};
