/*
 * Runs several SingleInstance objects in one process on the same folder: one acts as the running
 * copy, those made after it as later starts. claim() settles the role each gets, a Forwarded start
 * hands its file name to the holder, and the holder passes it on through activationRequested once
 * deliver() has been called. init() gives each run a new temporary folder, so lock and socket
 * files are shared within a test but not between tests.
 */
#include "ui/app/singleinstance.h"
#include "stderrcapture.h"

#include <QtTest>

#include <memory>

#include <pwd.h>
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
    // A path too long for sun_path is cut short and still ends in a null; the socket then lands
    // under another name and the check of path below returns false.
    qstrncpy(address.sun_path, name.constData(), sizeof address.sun_path);
    // A failed socket() gives -1, on which bind() fails too, so bound covers both. The socket
    // never listens, and close() leaves the file that bind() made, so a connection to it is
    // refused.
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
    void knocksWaitUntilTheWindowIsReady();
    void deadSocketTakenOver();
    void lockHeldButNoAnswer();
    void unreadableLockTakenOver_data();
    void unreadableLockTakenOver();
    void privateFolderWithoutARuntimeFolder_data();
    void privateFolderWithoutARuntimeFolder();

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
    first->deliver();
    // A file named on the later start's command line goes with its knock.
    const QStringList files = {QStringLiteral("/home/ユーザー/tulip.txt"), QString()};
    for (const QString &file : files) {
        SingleInstance later(folder->path());
        QCOMPARE(later.claim(file), SingleInstance::Claim::Forwarded);
        // The signal may need the event loop, which QTRY_COMPARE runs while it waits. indexOf
        // gives 0 and then 1, so 1 and 2 signals are expected; this needs the entries to differ.
        QTRY_COMPARE(knocked.count(), files.indexOf(file) + 1);
        QCOMPARE(knocked.constLast().constFirst().toString(), file);
    }
    // The end of the first copy must free the folder: the next claim is First again, not
    // Forwarded.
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
    first.deliver();
    // Being First is not enough; a knock must also get through where the dead socket was.
    SingleInstance later(folder->path());
    QCOMPARE(later.claim(), SingleInstance::Claim::Forwarded);
    QTRY_COMPARE(knocked.count(), 1);
}

// Knocks while the first copy's window is still being made (its start
// asks about a recovered text) are answered, kept in order, told once it is ready.
void TestSingleInstance::knocksWaitUntilTheWindowIsReady()
{
    SingleInstance first(folder->path());
    QSignalSpy knocked(&first, &SingleInstance::activationRequested);
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    const QStringList early = {QStringLiteral("/tmp/a.txt"), QString(), QStringLiteral("/tmp/b.txt")};
    for (const QString &file : early) {
        SingleInstance later(folder->path());
        QCOMPARE(later.claim(file), SingleInstance::Claim::Forwarded);
    }
    // Runs the event loop, so a knock told too early has time to show up; without the wait a count
    // of 0 would prove little.
    QTest::qWait(300);
    QCOMPARE(knocked.count(), 0);
    first.deliver();
    // A plain QCOMPARE: deliver() has to emit the waiting knocks before it returns.
    QCOMPARE(knocked.count(), early.size());
    for (qsizetype i = 0; i < early.size(); ++i)
        QCOMPARE(knocked.at(i).constFirst().toString(), early.at(i));
    SingleInstance later(folder->path());
    QCOMPARE(later.claim(QStringLiteral("/tmp/c.txt")), SingleInstance::Claim::Forwarded);
    QTRY_COMPARE(knocked.count(), early.size() + 1);
    QCOMPARE(knocked.constLast().constFirst().toString(), QStringLiteral("/tmp/c.txt"));
}

// A living holder that never listens: the start neither runs nor waits long.
void TestSingleInstance::lockHeldButNoAnswer()
{
    QLockFile held(folder->filePath("velmora.lock"));
    // The lock names this process, which is alive, so it does not pass for one left by a dead
    // owner.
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
    // The flock() lasts while the file stays open, so the held row keeps it open to the end of the
    // test and the others close it. LOCK_NB makes a conflict fail at once instead of blocking.
    if (held)
        QCOMPARE(::flock(lock.handle(), LOCK_EX | LOCK_NB), 0);
    else
        lock.close();

    StderrCapture capture;
    {
        // The inner scope ends first before the last check, which expects its lock file to be
        // gone.
        SingleInstance first(folder->path());
        QSignalSpy knocked(&first, &SingleInstance::activationRequested);
        if (held) {
            QCOMPARE(first.claim(), SingleInstance::Claim::Unanswered);
            // A file another start is still writing must stay: with it removed, both could take
            // themselves for the first.
            QVERIFY(QFile::exists(lock.fileName()));
            return;
        }
        QCOMPARE(first.claim(), SingleInstance::Claim::First);
        first.deliver();
        QVERIFY(QString::fromStdString(capture.text()).contains("whose owner could not be read"));
        SingleInstance later(folder->path());
        QCOMPARE(later.claim(), SingleInstance::Claim::Forwarded);
        QTRY_COMPARE(knocked.count(), 1);
    }
    QVERIFY(!QFile::exists(lock.fileName()));
}

void TestSingleInstance::privateFolderWithoutARuntimeFolder_data()
{
    QTest::addColumn<QString>("stateFolder");
    QTest::addColumn<bool>("usable");

    // stateFolder says what is put at state/velmora beforehand: nothing when empty, a plain file
    // for file, otherwise a folder, which nobody also gives away. The text 0755 is not read as a
    // mode.
    QTest::newRow("made for the user") << "" << true;
    QTest::newRow("there, the user's") << "0755" << true;
    QTest::newRow("there, another user's") << "nobody" << false;
    QTest::newRow("a file in the way") << "file" << false;
}

// No $XDG_RUNTIME_DIR, and Qt's own fallback in the temporary folder cannot
// be made: the lock goes to the user's state folder, never to the root.
void TestSingleInstance::privateFolderWithoutARuntimeFolder()
{
    QFETCH(QString, stateFolder);
    QFETCH(bool, usable);

    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray temp = qgetenv("TMPDIR");
    const QByteArray state = qgetenv("XDG_STATE_HOME");
    // A failing QVERIFY, a QSKIP and the early return below all leave the function; the guard runs
    // on each of these ways, so the changed variables do not reach the next row.
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_RUNTIME_DIR", runtime);
        qputenv("TMPDIR", temp);
        qputenv("XDG_STATE_HOME", state);
    });
    // A file where Qt would make its runtime-USER.
    const passwd *user = ::getpwuid(::geteuid());
    QVERIFY(user);
    QVERIFY(QDir().mkpath(folder->filePath("tmp")));
    QFile blocker(folder->filePath("tmp/runtime-") + QFile::decodeName(user->pw_name));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", QFile::encodeName(folder->filePath("tmp")));
    qputenv("XDG_STATE_HOME", QFile::encodeName(folder->filePath("state")));
    const QString expected = folder->filePath("state/velmora");
    if (stateFolder == "file") {
        QVERIFY(QDir().mkpath(folder->filePath("state")));
        QVERIFY(QFile::copy(blocker.fileName(), expected));
    } else if (!stateFolder.isEmpty()) {
        QVERIFY(QDir().mkpath(expected));
        // Qt keeps four hex digits, for owner, current user, group and others: 0x7755 is the mode
        // 0755.
        QVERIFY(QFile::setPermissions(expected, QFile::Permissions::fromInt(0x7755)));
        if (stateFolder == "nobody" && ::chown(QFile::encodeName(expected).constData(), 65534, 65534) != 0)
            QSKIP("giving the folder to another user needs root");
    }

    StderrCapture capture;
    if (!usable) {
        QCOMPARE(SingleInstance::defaultFolder(), QString());
        SingleInstance alone(SingleInstance::defaultFolder());
        QCOMPARE(alone.claim(), SingleInstance::Claim::Unchecked);
        QVERIFY(QString::fromStdString(capture.text()).contains("starting anyway"));
        // Joining an empty folder name to the file name would give this path in the root.
        QVERIFY(!QFileInfo::exists("/velmora.lock"));
        return;
    }
    QCOMPARE(SingleInstance::defaultFolder(), expected);
    // The mask leaves out the second digit, the current user's, and must yield 0x7000: full access
    // for the owner, none for group and others. Checked just where defaultFolder() made the folder
    // itself.
    if (stateFolder.isEmpty())
        QCOMPARE(QFileInfo(expected).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SingleInstance first(SingleInstance::defaultFolder());
    QSignalSpy knocked(&first, &SingleInstance::activationRequested);
    QCOMPARE(first.claim(), SingleInstance::Claim::First);
    first.deliver();
    SingleInstance later(SingleInstance::defaultFolder());
    QCOMPARE(later.claim(), SingleInstance::Claim::Forwarded);
    QTRY_COMPARE(knocked.count(), 1);
    QVERIFY(QFileInfo::exists(expected + "/velmora.lock"));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_singleinstance.moc"
