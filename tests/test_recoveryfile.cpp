#include "core/files/recoveryfile.h"

#include <QtTest>

#include <unistd.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A disk that takes its time, and the writes that reached it.
class SlowDisk
{
public:
    struct Write
    {
        QByteArray bytes;
        qint64 startMs;
        bool onMainThread;
    };

    explicit SlowDisk(std::chrono::milliseconds latency) : m_latency(latency) { m_clock.start(); }

    RecoveryFile::Disk disk()
    {
        return [this](const QString &, const QByteArray &bytes, QString &) {
            const Write write{bytes, m_clock.elapsed(), QThread::currentThread() == qApp->thread()};
            if (m_gated)
                m_gate.acquire();
            m_gate.release(); // the next write goes on too
            std::this_thread::sleep_for(m_latency);
            const std::lock_guard lock(m_mutex);
            m_writes.push_back(write);
            return true;
        };
    }

    /// Later writes wait until `open()`.
    void close()
    {
        m_gated = true;
        while (m_gate.tryAcquire()) {
        }
    }
    void open()
    {
        m_gated = false;
        m_gate.release();
    }

    std::vector<Write> writes()
    {
        const std::lock_guard lock(m_mutex);
        return m_writes;
    }
    qint64 now() const { return m_clock.elapsed(); }

private:
    const std::chrono::milliseconds m_latency;
    QElapsedTimer m_clock;
    std::atomic<bool> m_gated = false;
    QSemaphore m_gate;
    std::mutex m_mutex;
    std::vector<Write> m_writes;
};

} // namespace

// The recovery writer's timing against a slow disk: the main thread never
// waits for it, steady changes are kept within the pause, and only the
// newest text is written.
class TestRecoveryFile : public QObject
{
    Q_OBJECT
private slots:
    void steadyChangesKeptWithoutBlocking();
    void newestTextWinsAndFlushWaits();
    void leftBehindOnlyByEndedProcesses_data();
    void leftBehindOnlyByEndedProcesses();
};

void TestRecoveryFile::steadyChangesKeptWithoutBlocking()
{
    // A disk as slow as a failing USB stick: a write on the main thread
    // would hold it up for this long.
    constexpr auto kLatency = 400ms;
    SlowDisk slow(kLatency);
    int typed = 0;
    RecoveryFile recovery("unused", [&] { return QString::number(typed); }, slow.disk());

    // A key every 50 ms for 5.5 s, as steady typing during a run.
    const qint64 firstChangeMs = slow.now();
    qint64 longestBlockMs = 0;
    while (slow.now() - firstChangeMs < 5500) {
        ++typed;
        recovery.changed();
        const qint64 before = slow.now();
        QTest::qWait(50);
        longestBlockMs = std::max(longestBlockMs, slow.now() - before - 50);
    }
    const std::vector<SlowDisk::Write> writes = slow.writes();
    qInfo("main thread's longest block: %lld ms (disk latency %lld ms); %zu writes",
          longestBlockMs, qint64(kLatency.count()), writes.size());
    for (const SlowDisk::Write &write : writes)
        QVERIFY(!write.onMainThread);
    // Judged against the disk's latency, not a few ms: a loaded machine may
    // late the event loop a little, while the fault blocks it for the whole write.
    QVERIFY2(longestBlockMs < kLatency.count() / 2, qPrintable(QString::number(longestBlockMs)));

    // Kept at most a pause after the first change, and again while typing goes on.
    const qint64 pause = RecoveryFile::kPause.count();
    constexpr qint64 kLateTimer = 300;
    QVERIFY2(writes.size() >= 2, qPrintable(QString::number(writes.size())));
    qint64 previousMs = firstChangeMs;
    for (const SlowDisk::Write &write : writes) {
        QVERIFY2(write.startMs - previousMs <= pause + kLateTimer,
                 qPrintable(QString("a write %1 ms after the last").arg(write.startMs - previousMs)));
        previousMs = write.startMs;
    }
}

void TestRecoveryFile::newestTextWinsAndFlushWaits()
{
    SlowDisk slow(0ms);
    QString text;
    RecoveryFile recovery("unused", [&] { return text; }, slow.disk());
    const auto change = [&](const char *newer) {
        text = newer;
        recovery.changed();
        QTest::qWait(int(RecoveryFile::kPause.count()) + 300);
    };
    const auto written = [&] {
        QByteArrayList texts;
        for (const SlowDisk::Write &write : slow.writes())
            texts << write.bytes;
        return texts;
    };

    // v1 is being written and hangs; v2 waits behind it, and v3 replaces v2.
    slow.close();
    for (const char *newer : {"v1", "v2", "v3"})
        change(newer);
    QVERIFY(written().isEmpty());
    slow.open();
    QTRY_COMPARE(written(), (QByteArrayList{"v1", "v3"}));

    // The flush waits for the write under way and writes the text of now
    // itself; what waited behind may go first, but never after it.
    slow.close();
    change("v4");
    change("v5");
    text = "v6";
    std::thread opener([&] {
        std::this_thread::sleep_for(200ms);
        slow.open();
    });
    QString error;
    QVERIFY(recovery.flush(error));
    opener.join();
    QTest::qWait(300);
    QByteArrayList texts = written();
    texts.removeOne("v5");
    QCOMPARE(texts, (QByteArrayList{"v1", "v3", "v4", "v6"}));
    QVERIFY(slow.writes().back().onMainThread);

    // The file holds the text already: nothing to write, and it is kept.
    const qsizetype writes = written().size();
    QVERIFY(recovery.flush(error));
    QCOMPARE(written().size(), writes);
}

// Which files a start may offer: none that a living process may still
// write, nor one of another machine, whose processes cannot be asked.
void TestRecoveryFile::leftBehindOnlyByEndedProcesses_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("toTheLockHolder");
    QTest::addColumn<bool>("toACopyWithoutALock");
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ended.waitForStarted();
    const qint64 endedPid = ended.processId();
    ended.waitForFinished();
    const QString host = QSysInfo::machineHostName();
    const auto named = [&](qint64 pid, const QString &on) {
        return QStringLiteral("recovery-%1@%2.txt").arg(pid).arg(on);
    };
    QTest::newRow("the shared one") << "recovery.txt" << true << false;
    QTest::newRow("an ended process's") << named(endedPid, host) << true << true;
    QTest::newRow("this process's") << named(QCoreApplication::applicationPid(), host) << false << false;
    QTest::newRow("a living process's") << named(::getppid(), host) << false << false;
    QTest::newRow("another machine's") << named(endedPid, host + "-elsewhere") << false << false;
    QTest::newRow("a name not ours") << QStringLiteral("recovery-x%1@%2.txt").arg(endedPid).arg(host) << false << false;
}

void TestRecoveryFile::leftBehindOnlyByEndedProcesses()
{
    QFETCH(QString, name);
    QFETCH(bool, toTheLockHolder);
    QFETCH(bool, toACopyWithoutALock);
    QTemporaryDir state;
    QVERIFY(state.isValid());
    qputenv("XDG_STATE_HOME", state.path().toUtf8());
    QVERIFY(QDir().mkpath(state.filePath("velmora")));
    QFile file(state.filePath("velmora/" + name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(RecoveryFile::leftBehind(RecoveryFile::Scope::Shared).contains(file.fileName()), toTheLockHolder);
    QCOMPARE(RecoveryFile::leftBehind(RecoveryFile::Scope::Process).contains(file.fileName()), toACopyWithoutALock);
}

QTEST_GUILESS_MAIN(TestRecoveryFile)
#include "test_recoveryfile.moc"
