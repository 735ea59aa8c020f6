/*
 * Checks how ExitSignals treats the signal action it finds in place. Each data row installs one
 * action with std::signal, builds an ExitSignals in an inner scope, raises the signal and counts
 * the `received` emissions. The action has to be installed before construction, and it is read
 * back only after the scope has ended, when the object is gone.
 */
#include "ui/app/exitsignals.h"

#include <QtTest>

#include <csignal>

namespace {

volatile std::sig_atomic_t ownHandlerRan = 0;
void ownHandler(int) { ownHandlerRan = 1; }

using Handler = void (*)(int);

Handler currentHandler(int signal)
{
    struct sigaction action = {};
    // With a null new action, sigaction changes nothing and only reports the current one.
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

} // namespace

Q_DECLARE_METATYPE(Handler)

// Signals the program is started with: a handled one ends the program
// through `received`, an ignored one stays ignored, and whatever was there
// comes back afterwards.
class TestExitSignals : public QObject
{
    Q_OBJECT
private slots:
    void inheritedActionsKept_data();
    void inheritedActionsKept();
};

void TestExitSignals::inheritedActionsKept_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<Handler>("inherited");
    QTest::addColumn<bool>("received");

    QTest::newRow("SIGHUP default") << SIGHUP << Handler(SIG_DFL) << true;
    QTest::newRow("SIGHUP ignored, as under nohup") << SIGHUP << Handler(SIG_IGN) << false;
    QTest::newRow("SIGINT ignored") << SIGINT << Handler(SIG_IGN) << false;
    QTest::newRow("SIGTERM ignored") << SIGTERM << Handler(SIG_IGN) << false;
    QTest::newRow("SIGTERM with a handler of its own") << SIGTERM << Handler(ownHandler) << true;
}

void TestExitSignals::inheritedActionsKept()
{
    QFETCH(int, signal);
    QFETCH(Handler, inherited);
    QFETCH(bool, received);

    std::signal(signal, inherited);
    {
        ExitSignals exitSignals;
        QSignalSpy spy(&exitSignals, &ExitSignals::received);
        ownHandlerRan = 0;
        QCOMPARE(std::raise(signal), 0);
        // An expected signal ends the wait as soon as it arrives. For one that must not arrive,
        // 100 ms of running event loop gives a wrong emission time to show up.
        if (received)
            QTRY_COMPARE(spy.count(), 1);
        else
            QTest::qWait(100);
        QCOMPARE(spy.count(), received ? 1 : 0);
        QCOMPARE(ownHandlerRan, 0);
    }
    QVERIFY(currentHandler(signal) == inherited);
    std::signal(signal, SIG_DFL);
}

QTEST_GUILESS_MAIN(TestExitSignals)
#include "test_exitsignals.moc"
