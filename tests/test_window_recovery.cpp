#include "core/files/recoveryfile.h"
#include "ui/document/scoredocument.h"
#include "ui/window/UMain.h"
#include "stderrcapture.h"

#include <QMessageBox>
#include <QProcess>
#include <QSysInfo>
#include <QtTest>

#include <functional>
#include <cstring>
#include <memory>

namespace {
// Owner, group and others; the "user" bits repeat the owner's or the others'.
constexpr QFile::Permissions kModeBits = QFile::Permissions::fromInt(0x7077);
} // namespace

// The recovery file as the window keeps it: written after a pause in typing,
// removed by a good close, kept by quitting without saving, offered at start.
// Dialogs are answered through QApplication::activeModalWidget.
class TestWindowRecovery : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void keptWhileTypingGoesOn();
    void goodCloseRemovesIt();
    void restoreOrDiscard_data();
    void restoreOrDiscard();
    void sameTextRemovedWithoutAWord();
    void unreadableFileReportedAndLeft_data();
    void unreadableFileReportedAndLeft();
    void failedWriteReportedOnceAndRetried();
    void lossSaidPlainlyWhenNeitherFileWrites();
    void anotherCopysSaveNotOverwritten();
    void withoutALockEachCopyKeepsItsOwn();
    void signalClosesWithoutAQuestion_data();
    void signalClosesWithoutAQuestion();
    // Last: quitting ends the application's event loop for good.
    void quitWithoutSavingKeepsIt();

private:
    QString scorePath() const { return home.filePath("data/velmora/Velmora.txt"); }
    QString recoveryPath() const { return home.filePath("state/velmora/recovery.txt"); }
    static QPlainTextEdit *memo(TForm1 &form) { return form.findChild<QPlainTextEdit *>("Memo1"); }
    /// Types `text` into the score area at its end, as the user does.
    static void type(TForm1 &form, const QString &text);
    /// Runs `answer` on each message box that comes up during `during`;
    /// `answer` closes it.
    void answering(const std::function<void(QMessageBox &)> &answer, const std::function<void()> &during);
    QByteArray recovered() const;

    QTemporaryDir home;
};

void TestWindowRecovery::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    QCOMPARE(RecoveryFile::defaultPath(), recoveryPath());
}

void TestWindowRecovery::init()
{
    for (const char *folder : {"data/velmora", "state/velmora"})
        QVERIFY(QDir(home.filePath(folder)).removeRecursively());
    QVERIFY(QDir().mkpath(home.filePath("state/velmora")));
}

void TestWindowRecovery::type(TForm1 &form, const QString &text)
{
    memo(form)->moveCursor(QTextCursor::End);
    for (const QChar c : text) {
        if (c == u'\n')
            QTest::keyClick(memo(form), Qt::Key_Return);
        else
            QTest::keyClicks(memo(form), QString(c));
    }
}

void TestWindowRecovery::answering(const std::function<void(QMessageBox &)> &answer,
                                   const std::function<void()> &during)
{
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible())
            answer(*box);
    });
    poll.start(20);
    during();
}

QByteArray TestWindowRecovery::recovered() const
{
    QFile file(recoveryPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

void TestWindowRecovery::keptWhileTypingGoesOn()
{
    TForm1 form;
    form.show();
    memo(form)->setPlainText("48,12");
    // Steady typing is kept a pause after its first key, not once it stops.
    QElapsedTimer sinceFirstKey;
    sinceFirstKey.start();
    while (!QFile::exists(recoveryPath()) && sinceFirstKey.elapsed() < 4000) {
        type(form, "6");
        QTest::qWait(100);
    }
    QVERIFY2(QFile::exists(recoveryPath()), "not kept while typing went on");
    QVERIFY2(sinceFirstKey.elapsed() < 3000, qPrintable(QString::number(sinceFirstKey.elapsed())));
    QVERIFY(QString(recovered()).startsWith("48,126"));
    // The unsaved work is the user's alone.
    QCOMPARE(QFileInfo(recoveryPath()).permissions() & kModeBits, QFile::ReadOwner | QFile::WriteOwner);

    // Nothing changes: nothing is written.
    QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(recovered()), memo(form)->toPlainText(), 5000);
    QVERIFY(QFile::remove(recoveryPath()));
    QTest::qWait(2500);
    QVERIFY(!QFile::exists(recoveryPath()));
}

void TestWindowRecovery::goodCloseRemovesIt()
{
    TForm1 form;
    form.show();
    type(form, "\n72,6");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recoveryPath()), 5000);
    type(form, "\n74,6"); // still waiting for its pause at the close
    QVERIFY(form.close());
    QVERIFY(!QFile::exists(recoveryPath()));
    QTest::qWait(2500);
    QVERIFY(!QFile::exists(recoveryPath()));
    QFile score(scorePath());
    QVERIFY(score.open(QIODevice::ReadOnly));
    QVERIFY(score.readAll().endsWith("\n72,6\n74,6"));
}

void TestWindowRecovery::restoreOrDiscard_data()
{
    QTest::addColumn<bool>("restore");
    QTest::newRow("復元する") << true;
    QTest::newRow("破棄する") << false;
}

void TestWindowRecovery::restoreOrDiscard()
{
    QFETCH(bool, restore);

    QFile score(scorePath());
    QVERIFY(QDir().mkpath(QFileInfo(scorePath()).path()));
    QVERIFY(score.open(QIODevice::WriteOnly));
    score.write("48,12\r\n");
    score.close();
    const QFile::Permissions scoreMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(score.setPermissions(scoreMode));
    QFile file(recoveryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("48,12\n音程\n60,3").toUtf8());
    file.close();

    QString text;
    QStringList buttons;
    QString defaultButton;
    std::unique_ptr<TForm1> form;
    answering(
        [&](QMessageBox &box) {
            text = box.text();
            for (const QAbstractButton *button : box.buttons())
                buttons << button->text();
            defaultButton = box.defaultButton()->text();
            for (QAbstractButton *button : box.buttons()) {
                if ((box.buttonRole(button) == QMessageBox::DestructiveRole) != restore)
                    button->click();
            }
        },
        [&] { form = std::make_unique<TForm1>(); });

    QVERIFY2(text.contains(QStringLiteral("正常に終了しなかった")), qPrintable(text));
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("復元する(&R)"), QStringLiteral("破棄する(&D)")}));
    QCOMPARE(defaultButton, QStringLiteral("復元する(&R)"));
    if (restore) {
        QCOMPARE(memo(*form)->toPlainText(), QStringLiteral("48,12\n音程\n60,3"));
        QVERIFY(QFile::exists(recoveryPath()));
        QVERIFY(form->close());
        QVERIFY(!QFile::exists(recoveryPath()));
        // With the score file's own line ends; plain ASCII was UTF-8.
        QVERIFY(score.open(QIODevice::ReadOnly));
        QCOMPARE(score.readAll(), QStringLiteral("48,12\r\n音程\r\n60,3").toUtf8());
        QCOMPARE(QFileInfo(scorePath()).permissions() & kModeBits, scoreMode);
    } else {
        QCOMPARE(memo(*form)->toPlainText(), QStringLiteral("48,12\n"));
        QVERIFY(!QFile::exists(recoveryPath()));
    }
}

void TestWindowRecovery::sameTextRemovedWithoutAWord()
{
    // The window shows the sample score, which ends in empty lines.
    QString sample;
    {
        TForm1 form;
        sample = memo(form)->toPlainText();
    }
    QFile file(recoveryPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(sample.toUtf8());
    file.close();

    bool asked = false;
    answering([&](QMessageBox &box) { asked = true; box.reject(); }, [&] { TForm1 form; });
    QVERIFY(!asked);
    QVERIFY(!QFile::exists(recoveryPath()));
}

void TestWindowRecovery::unreadableFileReportedAndLeft_data()
{
    QTest::addColumn<bool>("directory");
    QTest::addColumn<QString>("reason");

    QTest::newRow("invalid UTF-8") << false << "it is not valid UTF-8";
    QTest::newRow("a directory at the path") << true << "it is not a regular file";
}

void TestWindowRecovery::unreadableFileReportedAndLeft()
{
    QFETCH(bool, directory);
    QFETCH(QString, reason);

    const QByteArray bytes("48,12\n\xFF");
    if (directory) {
        QVERIFY(QDir().mkpath(recoveryPath()));
    } else {
        QFile file(recoveryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    bool asked = false;
    StderrCapture capture;
    answering([&](QMessageBox &box) { asked = true; box.reject(); }, [&] {
        TForm1 form;
        QCOMPARE(memo(form)->toPlainText().left(5), QStringLiteral("サンプルの"));
    });
    const QString errors = QString::fromStdString(capture.text());
    QVERIFY(!asked);
    QCOMPARE(errors, QStringLiteral("Cannot read the recovery file \"%1\": %2\n").arg(recoveryPath(), reason));
    if (directory)
        QVERIFY(QFileInfo(recoveryPath()).isDir());
    else
        QCOMPARE(recovered(), bytes);
}

void TestWindowRecovery::failedWriteReportedOnceAndRetried()
{
    // The folder's path runs through a file: every write fails.
    const QString folder = home.filePath("state/velmora");
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TForm1 form;
    form.show();
    StderrCapture capture;
    for (const char *note : {"\n72,6", "\n74,6"}) {
        type(form, note);
        QTest::qWait(2300);
    }
    const QString errors = QString::fromStdString(capture.text());
    QCOMPARE(errors.count("Cannot write the recovery file"), 1);
    QVERIFY2(errors.contains(recoveryPath()), qPrintable(errors));

    QVERIFY(QFile::remove(folder));
    type(form, "\n76,6");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recoveryPath()), 5000);
    QVERIFY(recovered().endsWith("\n72,6\n74,6\n76,6"));
}

// The disk filled while typing went on: the recovery file cannot take the
// text either, so quitting would lose it, and the dialog must say so.
void TestWindowRecovery::lossSaidPlainlyWhenNeitherFileWrites()
{
    QVERIFY(QDir().mkpath(scorePath()));
    const QString folder = home.filePath("state/velmora");
    QVERIFY(QDir(folder).removeRecursively());
    QFile blocker(folder);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TForm1 form;
    form.show();
    type(form, "\n72,6");
    QTest::qWait(int(RecoveryFile::kPause.count()) + 300); // that write failed already

    struct Shown
    {
        QString text, informative, defaultButton;
        QByteArray recovered;
    };
    QList<Shown> shown;
    StderrCapture capture;
    answering(
        [&](QMessageBox &box) {
            shown << Shown{box.text(), box.informativeText(), box.defaultButton()->text(), recovered()};
            // First room on the recovery file's disk, then on the score file's.
            QVERIFY(shown.size() == 1 ? QFile::remove(folder) : QDir(scorePath()).removeRecursively());
            box.defaultButton()->click();
        },
        [&] { QVERIFY(form.close()); });
    capture.text();

    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].text.contains("Cannot save the score file") && shown[0].text.contains(recoveryPath()),
             qPrintable(shown[0].text));
    QCOMPARE(shown[0].informative,
             QStringLiteral("復元用のファイルにも書き込めませんでした。保存せずに終了すると、"
                            "最後に保存できた時より後の変更は失われます。原因を取り除いてから再試行してください。"));
    QCOMPARE(shown[0].defaultButton, QStringLiteral("再試行(&R)"));
    QCOMPARE(shown[0].recovered, "<none>");
    // Once the recovery file holds the very text, the restore is promised.
    QVERIFY2(!shown[1].text.contains(recoveryPath()), qPrintable(shown[1].text));
    QVERIFY2(shown[1].informative.contains(QStringLiteral("次回の起動時に復元でき")), qPrintable(shown[1].informative));
    QCOMPARE(shown[1].defaultButton, QStringLiteral("再試行(&R)"));
    QCOMPARE(QString::fromUtf8(shown[1].recovered), memo(form)->toPlainText());
    // The third try saved the score; the recovery file went with the close.
    QFile score(scorePath());
    QVERIFY(score.open(QIODevice::ReadOnly));
    QVERIFY(score.readAll().endsWith("\n72,6"));
    QVERIFY(!QFile::exists(recoveryPath()));
}

// Another program (or, without a lock, another copy) saved the score
// meanwhile: the close asks before it writes over that save.
void TestWindowRecovery::anotherCopysSaveNotOverwritten()
{
    QVERIFY(QDir().mkpath(QFileInfo(scorePath()).path()));
    const auto writeScore = [&](const QByteArray &bytes) {
        QFile score(scorePath());
        return score.open(QIODevice::WriteOnly) && score.write(bytes) == bytes.size();
    };
    QVERIFY(writeScore("48,12"));
    TForm1 form(RecoveryFile::Scope::Process);
    form.show();
    type(form, "\n72,6");
    QVERIFY(writeScore("48,12\r\n50,12"));

    QStringList questions;
    const auto closeAnswering = [&](const QString &choice) {
        bool closed = false;
        answering(
            [&](QMessageBox &box) {
                questions << box.text();
                for (QAbstractButton *button : box.buttons()) {
                    if (button->text() == choice)
                        button->click();
                }
            },
            [&] { closed = form.close(); });
        return closed;
    };
    QVERIFY(!closeAnswering(QStringLiteral("キャンセル")));
    QCOMPARE(questions, QStringList{QStringLiteral("ファイルが他のプログラムで変更されています")});
    const auto scoreBytes = [&] {
        QFile score(scorePath());
        return score.open(QIODevice::ReadOnly) ? score.readAll() : QByteArray("<none>");
    };
    QCOMPARE(scoreBytes(), "48,12\r\n50,12");
    QVERIFY(closeAnswering(QStringLiteral("上書きする(&O)")));
    QCOMPARE(scoreBytes(), "48,12\r\n72,6");
}

// Without a lock, each copy keeps a recovery file of its own and offers only
// those whose process has ended: never the shared one, which a copy holding
// the lock may own, nor that of a copy still running.
void TestWindowRecovery::withoutALockEachCopyKeepsItsOwn()
{
    const auto processFile = [&](qint64 pid) {
        return home.filePath(QStringLiteral("state/velmora/recovery-%1@%2.txt").arg(pid).arg(QSysInfo::machineHostName()));
    };
    const auto put = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForStarted());
    const qint64 endedPid = ended.processId();
    QVERIFY(ended.waitForFinished());
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    QVERIFY(running.waitForStarted());
    QVERIFY(put(recoveryPath(), "48,12\n60,6"));
    QVERIFY(put(processFile(running.processId()), "48,12\n62,6"));
    QVERIFY(put(processFile(endedPid), "48,12\n64,6"));
    const QString own = processFile(QCoreApplication::applicationPid());
    QCOMPARE(RecoveryFile::pathFor(RecoveryFile::Scope::Process), own);

    QStringList offered;
    std::unique_ptr<TForm1> started;
    answering(
        [&](QMessageBox &box) {
            offered << box.text();
            box.defaultButton()->click();
        },
        [&] { started = std::make_unique<TForm1>(RecoveryFile::Scope::Process); });
    QCOMPARE(offered.size(), 1);
    TForm1 &form = *started;
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("48,12\n64,6"));
    // The ended copy's text now lives in this copy's own file.
    QVERIFY(!QFile::exists(processFile(endedPid)));
    QFile ownFile(own);
    QVERIFY(ownFile.open(QIODevice::ReadOnly));
    QCOMPARE(ownFile.readAll(), "48,12\n64,6");
    form.show();
    type(form, "\n66,6");
    QTRY_COMPARE_WITH_TIMEOUT(QFile(own).size(), qint64(strlen("48,12\n64,6\n66,6")), 5000);
    QCOMPARE(recovered(), "48,12\n60,6");
    QVERIFY(form.close());
    QVERIFY(!QFile::exists(own));
    QVERIFY(QFile::exists(processFile(running.processId())));
    QCOMPARE(recovered(), "48,12\n60,6");
    running.kill();
    running.waitForFinished();
}

void TestWindowRecovery::quitWithoutSavingKeepsIt()
{
    TForm1 form;
    form.show();
    QVERIFY(QDir().mkpath(scorePath())); // the save fails
    type(form, "\n72,6");
    answering(
        [](QMessageBox &box) {
            for (QAbstractButton *button : box.buttons()) {
                if (box.buttonRole(button) == QMessageBox::DestructiveRole)
                    button->click();
            }
        },
        [&] { QVERIFY(form.close()); });
    // Written at once, not after the pause: the program is about to end.
    QVERIFY(recovered().endsWith("\n72,6"));
    QTest::qWait(100);
    QVERIFY(recovered().endsWith("\n72,6"));
}

// Ended by a signal (a logout), when nobody answers a question: the working
// score is saved as at any close; a named or untitled score's unsaved
// edits stay in the recovery file for the next start, and no dialog comes up.
void TestWindowRecovery::signalClosesWithoutAQuestion_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QByteArray>("working"); // the score file after
    QTest::addColumn<QByteArray>("kept");    // the recovery file after

    const QByteArray nul(1, '\0');
    const QByteArray named = home.filePath("named.txt").toUtf8();
    QTest::newRow("working score") << "working" << true << QByteArray("48,12\n60,6") << QByteArray("<none>");
    QTest::newRow("named, edited") << "named" << true << QByteArray("48,12\n")
                                   << nul + named + nul + "62,12\n60,6";
    QTest::newRow("named, saved") << "named" << false << QByteArray("48,12\n") << QByteArray("<none>");
    QTest::newRow("untitled, edited") << "untitled" << true << QByteArray("48,12\n") << nul + nul + "\n60,6";
}

void TestWindowRecovery::signalClosesWithoutAQuestion()
{
    QFETCH(QString, kind);
    QFETCH(bool, edited);
    QFETCH(QByteArray, working);
    QFETCH(QByteArray, kept);
    QVERIFY(QDir().mkpath(home.filePath("data/velmora")));
    QFile score(scorePath());
    QVERIFY(score.open(QIODevice::WriteOnly) && score.write("48,12\n") == 6);
    score.close();
    QFile named(home.filePath("named.txt"));
    QVERIFY(named.open(QIODevice::WriteOnly) && named.write("62,12\n") == 6);
    named.close();
    TForm1 form;
    form.show();
    if (kind == "named")
        form.openScore(named.fileName());
    else if (kind == "untitled")
        QVERIFY(form.findChild<ScoreDocument *>()->openUntitled());
    if (edited)
        type(form, kind == "working" || kind == "named" ? "60,6" : "\n60,6");
    int questions = 0;
    answering([&](QMessageBox &box) { ++questions; box.close(); }, [&] { form.closeUnattended(); });
    QCOMPARE(questions, 0);
    QVERIFY(!form.isVisible());
    QFile after(scorePath());
    QCOMPARE(after.open(QIODevice::ReadOnly) ? after.readAll() : QByteArray("<none>"), working);
    QCOMPARE(recovered(), kept);
    QCOMPARE(named.open(QIODevice::ReadOnly) ? named.readAll() : QByteArray(), QByteArray("62,12\n"));
}

QTEST_MAIN(TestWindowRecovery)
#include "test_window_recovery.moc"
