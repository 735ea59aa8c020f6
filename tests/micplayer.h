#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <memory>

/// Plays mono float samples at 48 kHz into the private server's sink "mic",
/// whose monitor the microphone listens to: a player into a microphone. One
/// sound at a time; the next waits for the one before.
class MicPlayer
{
public:
    /// False when the sound before did not end or pacat did not start.
    [[nodiscard]] bool play(const QByteArray &samples)
    {
        if (process_ && !process_->waitForFinished(10000))
            return false;
        process_ = std::make_unique<QProcess>();
        process_->start(QStringLiteral("pacat"),
                        {QStringLiteral("-p"), QStringLiteral("-d"), QStringLiteral("mic"), QStringLiteral("--raw"),
                         QStringLiteral("--format=float32le"), QStringLiteral("--rate=48000"),
                         QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
        if (!process_->waitForStarted())
            return false;
        process_->write(samples);
        process_->closeWriteChannel();
        return true;
    }

    /// Lets the last sound end, for the next case.
    void finish()
    {
        if (process_)
            process_->waitForFinished(5000);
        process_.reset();
    }

private:
    std::unique_ptr<QProcess> process_;
};
