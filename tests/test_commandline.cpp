// The program's command-line modes, run as a separate process without a
// display: arguments in, exit code and output out.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        int exitCode = -1;
        QString out;
        QString err;
    };

    Result run(const QStringList &args, const QByteArray &input = {})
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dataHome.path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dataHome.path());
        process.start(QStringLiteral(VELMORA_BINARY), args);
        process.write(input);
        process.closeWriteChannel();
        if (!process.waitForFinished(30000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dataHome;

private slots:
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outContains");
        QTest::addColumn<QString>("errContains");

        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage:" << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "--version" << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "velmora " VELMORA_VERSION << "";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << "" << "frobnicate";
        QTest::newRow("no mode") << QStringList{"--", "score.txt"} << 2 << "" << "--help";
    }

    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, outContains);
        QFETCH(QString, errContains);

        const Result result = run(args);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(result.out.contains(outContains), qPrintable(result.out));
        QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
    }

    void exports_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errContains");
        QTest::addColumn<QString>("written");

        const QByteArray score = "48,12\r\n50,12\r\n";
        QTest::newRow("MIDI of standard input") << QStringList{"--export-midi", "out.mid", "-"} << score << 0 << ""
                                                << "out.mid";
        QTest::newRow("MIDI of a file") << QStringList{"--export-midi", "out.mid", "--tempo", "300", "score.txt"}
                                        << QByteArray() << 0 << "" << "out.mid";
        QTest::newRow("sample score when none is saved")
            << QStringList{"--export-midi", "sample.mid", "--instrument", "0"} << QByteArray() << 0 << ""
            << "sample.mid";
        QTest::newRow("WAV and MIDI at once")
            << QStringList{"--export-wav", "out.wav", "--export-midi", "both.mid", "-"} << score << 0 << ""
            << "out.wav";
        QTest::newRow("no progress into a pipe") << QStringList{"--export-wav", "quiet.wav", "-"} << score << 0
                                                 << "" << "quiet.wav";
        QTest::newRow("tempo below 60") << QStringList{"--export-midi", "x.mid", "--tempo", "59", "-"} << score << 2
                                        << "--tempo: '59' is not a whole number from 60 to 300" << "";
        QTest::newRow("tempo above 300") << QStringList{"--export-midi", "x.mid", "--tempo", "301", "-"} << score
                                         << 2 << "--tempo" << "";
        QTest::newRow("tempo not whole") << QStringList{"--export-wav", "x.wav", "--tempo", "120.5", "-"} << score
                                         << 2 << "'120.5'" << "";
        QTest::newRow("tempo not a number") << QStringList{"--export-midi", "x.mid", "--tempo", "fast", "-"}
                                            << score << 2 << "'fast'" << "";
        QTest::newRow("instrument above 127")
            << QStringList{"--export-midi", "x.mid", "--instrument", "128", "-"} << score << 2
            << "--instrument: '128' is not a whole number from 0 to 127" << "";
        QTest::newRow("instrument below 0") << QStringList{"--export-midi", "x.mid", "--instrument=-1", "-"}
                                            << score << 2 << "--instrument" << "";
        QTest::newRow("no file name") << QStringList{"--export-midi"} << score << 2 << "export-midi" << "";
        QTest::newRow("missing score") << QStringList{"--export-midi", "x.mid", "missing.txt"} << QByteArray() << 2
                                       << "missing.txt" << "";
        QTest::newRow("undecodable input") << QStringList{"--export-midi", "x.mid", "-"}
                                           << QByteArray("\xEF\xBB\xBF\xFF\xFE", 5) << 2 << "standard input"
                                           << "";
        QTest::newRow("two scores") << QStringList{"--export-midi", "x.mid", "a.txt", "b.txt"} << QByteArray() << 2
                                    << "one score" << "";
        QTest::newRow("folder missing") << QStringList{"--export-midi", "no/such/folder/x.mid", "-"} << score << 1
                                        << "no/such/folder/x.mid: " << "";
        QTest::newRow("tempo without an export") << QStringList{"--tempo", "120"} << QByteArray() << 2 << "--help"
                                                 << "";
    }

    void exports()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, errContains);
        QFETCH(QString, written);

        QFile score(dataHome.filePath(QStringLiteral("score.txt")));
        QVERIFY(score.open(QIODevice::WriteOnly));
        score.write("60,12\r\n");
        score.close();
        const Result result = run(args, input);
        QCOMPARE(result.exitCode, exitCode);
        QVERIFY2(errContains.isEmpty() ? result.err.isEmpty() : result.err.contains(errContains),
                 qPrintable(result.err));
        if (!written.isEmpty()) {
            QFile file(dataHome.filePath(written));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY(file.size() > 22);
            QVERIFY(file.remove());
        }
    }

    // On a terminal a WAV render redraws one line of progress.
    void progressOnTerminal()
    {
        QFile score(dataHome.filePath(QStringLiteral("tty.txt")));
        QVERIFY(score.open(QIODevice::WriteOnly));
        score.write("60,12\n");
        score.close();
        QProcess process;
        process.setWorkingDirectory(dataHome.path());
        process.start(QStringLiteral("script"),
                      {"-qec", QStringLiteral("'%1' --export-wav tty.wav tty.txt").arg(VELMORA_BINARY), "/dev/null"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString shown = QString::fromUtf8(process.readAll());
        QVERIFY2(shown.contains("\rvelmora: rendering tty.wav: 100 %"), qPrintable(shown));
    }

    // A write cut short by a file-size limit: the earlier file stays whole.
    void failedWriteKeepsEarlierFile_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("limitKiB");

        QTest::newRow("MIDI") << "--export-midi" << "kept.mid" << 0;
        QTest::newRow("WAV") << "--export-wav" << "kept.wav" << 64;
    }

    void failedWriteKeepsEarlierFile()
    {
        QFETCH(QString, option);
        QFETCH(QString, name);
        QFETCH(int, limitKiB);

        QFile earlier(dataHome.filePath(name));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        // Ignored in the shell, the signal stays ignored in the program, whose
        // write then fails with EFBIG instead of ending it.
        const QString limited = QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" %2 %3 -")
                                    .arg(limitKiB).arg(option, name);
        QProcess process;
        process.setWorkingDirectory(dataHome.path());
        process.start(QStringLiteral("bash"), {"-c", limited, QStringLiteral(VELMORA_BINARY)});
        process.write("48,12\n50,12\n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.startsWith("velmora: " + name + ": File too large"), qPrintable(err));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
        QCOMPARE(QDir(dataHome.path()).entryList({name + "*"}, QDir::Files | QDir::Hidden), QStringList{name});
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
