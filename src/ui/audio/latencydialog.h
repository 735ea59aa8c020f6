#pragma once

#include <QDialog>

#include <chrono>
#include <optional>

class LatencyMeasurement;
class Microphone;
class QLabel;
class QPushButton;
class QSpinBox;

/// 入力 → 遅れを測る…: how late the microphone hears the program's own
/// sound, measured with a few clicks or typed, and kept for judging notes
/// played at the tempo.
class LatencyDialog : public QDialog
{
    Q_OBJECT
public:
    LatencyDialog(Microphone *microphone, QWidget *parent = nullptr);

private:
    void measure();
    void measured(std::optional<std::chrono::milliseconds> latency);

    LatencyMeasurement *measurement_;
    QPushButton *measure_;
    QLabel *message_;
    QSpinBox *latency_;
};
