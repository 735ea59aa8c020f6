#include "ui/singleinstance.h"
#include "stderrcapture.h"

#include <QtTest>

#include <memory>

#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket file whose listener is gone, as a copy that died leaves it.
bool leaveDeadSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

} // namespace

// Who may start: the first copy, later starts knocking on it, and what a
// copy that died or hangs leaves behind.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void laterStartKnocksAndEnds();
    void deadSocketTakenOver();
    void lockHeldButNoAnswer();
    void unreadableLockTakenOver_data();
    void unreadableLockTakenOver();

private:
    std::unique_ptr<QTemporaryDir> folder;
};

void TestSingleInstance::init()
{
    folder = std::make_unique<QTemporaryDir>();
    QVERIFY(folder->isValid());
}

void TestSingleInstance::laterStartKnocksAndEnds()
{
    auto first = std::make_unique<SingleInstance>(folder->path());
    QSignalSpy knocked(first.get(), &SingleInstance::activationRequested);
    QCOMPARE(first->claim(), SingleInstance::Claim::First);
    for (int start = 1; start <= 2; ++start) {
        SingleInstance later(folder->path());
        QCOMPARE(later.claim(), SingleInstance::Claim::Forwarded);
        QTRY_COMPARE(knocked.count(), start);
    }
    first.reset();
    SingleInstance next(folder->path());
    QCOMPARE(next.claim(), SingleInstance::Claim::First);
}

void TestSingleInstance::deadSocketTakenOver()
{
    QVERIFY(leaveDeadSocket(folder->filePath("velmora.socket")));
    SingleInstance first(folder->path());
    QSignalSpy knocked(&first, &SingleInstance::activationRequested);
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    SingleInstance later(folder->path());
    QCOMPARE(later.claim(), SingleInstance::Claim::Forwarded);
    QTRY_COMPARE(knocked.count(), 1);
}

// A living holder that never listens: the start neither runs nor waits long.
void TestSingleInstance::lockHeldButNoAnswer()
{
    QLockFile held(folder->filePath("velmora.lock"));
    QVERIFY(held.tryLock(0));
    SingleInstance later(folder->path());
    StderrCapture capture;
    QElapsedTimer waited;
    waited.start();
    QCOMPARE(later.claim(), SingleInstance::Claim::Unanswered);
    QVERIFY2(waited.elapsed() < 5000, qPrintable(QString::number(waited.elapsed())));
    QVERIFY(QString::fromStdString(capture.text()).contains("Another copy is running but does not answer"));
}

void TestSingleInstance::unreadableLockTakenOver_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("held");
    // As a start that died between creating the lock and writing it leaves it.
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("garbled") << QByteArray("\x01\xFFvelmora?") << false;
    // A start that is still writing it holds it locked.
    QTest::newRow("empty, still held") << QByteArray() << true;
}

void TestSingleInstance::unreadableLockTakenOver()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, held);
    QFile lock(folder->filePath("velmora.lock"));
    QVERIFY(lock.open(QIODevice::ReadWrite));
    lock.write(content);
    lock.flush();
    if (held)
        QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    else
        lock.close();

    StderrCapture capture;
    {
        SingleInstance first(folder->path());
        QSignalSpy knocked(&first, &SingleInstance::activationRequested);
        if (held) {
            QCOMPARE(first.claim(), SingleInstance::Claim::Unanswered);
            QVERIFY(QFile::exists(lock.fileName()));
            return;
        }
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        QVERIFY(QString::fromStdString(capture.text()).contains("whose owner could not be read"));
        SingleInstance later(folder->path());
        QCOMPARE(later.claim(), SingleInstance::Claim::Forwarded);
        QTRY_COMPARE(knocked.count(), 1);
    }
    QVERIFY(!QFile::exists(lock.fileName()));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
