#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

class Microphone;

/// Measures once how late the program's own sound comes back through the
/// microphone: plays a few clicks through the current output, finds them in
/// what the microphone captured, and takes the delay most of them agree on.
class LatencyMeasurement : public QObject
{
    Q_OBJECT
public:
    static constexpr int kClicks = 6;
    static constexpr std::chrono::milliseconds kSpacing{500};

    explicit LatencyMeasurement(Microphone *microphone, QObject *parent = nullptr);
    ~LatencyMeasurement() override;

    /// Starts a measurement; `finished` follows in a few seconds. False, and
    /// nothing starts, when there is no microphone to hear the clicks.
    bool start();
    bool isRunning() const { return worker_.joinable(); }

signals:
    /// The delay heard, or nothing when too few clicks came back.
    void finished(std::optional<std::chrono::milliseconds> latency);

private:
    void finish(std::optional<std::chrono::milliseconds> latency);

    QPointer<Microphone> microphone_;
    std::atomic<bool> cancelled_{false};
    std::thread worker_;
};
