#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM, SIGHUP and SIGINT into `received` on the main thread, so
/// the program can end through its normal path. A signal ignored at start
/// stays ignored. One instance at a time; the inherited actions come back
/// when it goes.
class ExitSignals : public QObject
{
    Q_OBJECT
public:
    explicit ExitSignals(QObject *parent = nullptr);
    ~ExitSignals() override;

signals:
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier *notifier = nullptr;
};
