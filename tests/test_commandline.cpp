// The program's command-line modes, run as a separate process without a
// display: arguments in, exit code and output out.
#include "cp932duplicates.h"
#include "smfbytes.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Every test function uses the one temporary folder below, and files left by one are still there
// for the next. Functions therefore write their own inputs first, and those that check for a
// missing output use names of their own or remove the file afterwards. Through the rows, exit code
// 0 means done with nothing to report, 1 means warnings, losses or a failed output, and 2 means
// wrong arguments or input that cannot be read.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    struct Result
    {
        // Stays -1 when the program crashed or did not end in time, a value no row expects, so
        // such a run cannot pass.
        int exitCode = -1;
        QString out;
        QString err;
        // The output before decoding. MIDI, WAV and Windows-31J bytes would not survive fromUtf8,
        // which replaces invalid sequences, so byte comparisons use this field.
        QByteArray outBytes;
    };

    // `locale`: "NAME=value" settings over the tests' own; "NAME=" unsets.
    Result run(const QStringList &args, const QByteArray &input = {}, const QStringList &locale = {})
    {
        // Starts the program once, gives it the input and waits for it to end. The environment is
        // the tests' own with the locale settings laid over it, then without a display and with
        // the data folders moved to the temporary one.
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &setting : locale) {
            const QString name = setting.section(u'=', 0, 0);
            // Takes everything after the first "=", so a value may itself contain one. An empty
            // value removes the variable instead of setting it to an empty string.
            const QString value = setting.section(u'=', 1);
            if (value.isEmpty())
                env.remove(name);
            else
                env.insert(name, value);
        }
        // Without these three the program finds no display to open a window on, even when the
        // tests are run from a desktop session.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // Saved scores and settings are looked up under these folders, so a score belonging to
        // whoever runs the tests is neither read nor changed. The rows that expect the sample
        // score depend on this as well.
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dataHome.path());
        process.setProcessEnvironment(env);
        // Relative names in the arguments mean files in the temporary folder, the same ones
        // writeFile() and readFile() reach.
        process.setWorkingDirectory(dataHome.path());
        process.start(QStringLiteral(VELMORA_BINARY), args);
        process.write(input);
        // Ends standard input once the written bytes have gone out. Without it a program reading
        // "-" would wait for more until the time limit.
        process.closeWriteChannel();
        // After 30 seconds the default Result is returned with its code of -1, and the QProcess
        // destructor kills the program.
        if (!process.waitForFinished(30000))
            return {};
        // Read once and kept, because reading empties the buffer and both the text and the raw
        // bytes are needed.
        const QByteArray out = process.readAllStandardOutput();
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(out),
                QString::fromUtf8(process.readAllStandardError()), out};
    }

    // Removed with its contents when the test object is destroyed. It serves as data folder,
    // settings folder and working directory at once.
    QTemporaryDir dataHome;

    // Replaces a file of that name. The file is flushed and closed on return, so a program started
    // afterwards sees all its bytes. A failed open marks the test as failed but returns from this
    // helper alone; the caller runs on.
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(dataHome.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Gives empty bytes both for an empty file and for one that cannot be opened, so a caller has
    // to expect content for the difference to show.
    QByteArray readFile(const QString &name)
    {
        QFile file(dataHome.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // WriteBom puts a byte order mark before the UTF-8 and UTF-16 texts; Windows-31J has none.
    // That encoding is not among Qt's built-in ones, so it needs a Qt with ICU support.
    static QByteArray encoded(const QString &text, const char *encoding)
    {
        QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
        return encoder.encode(text);
    }

    // Writes score.txt and returns its full path, or an empty string when the file could not be
    // opened or written completely. Callers check for the empty string before going on.
    QString writeScore(const QByteArray &bytes)
    {
        const QString path = dataHome.filePath(QStringLiteral("score.txt"));
        QFile score(path);
        if (!score.open(QIODevice::WriteOnly) || score.write(bytes) != bytes.size())
            return {};
        return path;
    }

    // Takes a full path such as writeScore() returns, where readFile() takes a name inside the
    // temporary folder.
    static QByteArray readBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void usage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outContains");
        QTest::addColumn<QString>("errContains");

        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage:" << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << "--version" << "";
        QTest::newRow("--help names the fix") << QStringList{"--help"} << 0 << "--in-place" << "";
        // The two literals are joined by the compiler, so VELMORA_VERSION has to be a string
        // literal supplied by the build.
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "velmora " VELMORA_VERSION << "";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << 2 << "" << "frobnicate";
        // After "--" the score is a plain argument, not an option. A score alone asks for a
        // window, which is not available here, so the program points to --help.
        QTest::newRow("no mode") << QStringList{"--", "score.txt"} << 2 << "" << "--help";
        QTest::newRow("only --force") << QStringList{"--force", "score.txt"} << 2 << "" << "--help";
    }

    void usage()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, outContains);
        QFETCH(QString, errContains);

        const Result result = run(args);
        QCOMPARE(result.exitCode, exitCode);
        // Every text contains the empty string, so an empty column checks nothing on that stream.
        QVERIFY2(result.out.contains(outContains), qPrintable(result.out));
        QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
    }

    // Options that would cancel each other in silence are refused before
    // anything is read or written.
    void oneAction_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("err");

        QTest::newRow("lint and an export") << QStringList{"--lint", "--export-midi", "o.mid", "score.txt"}
                                            << "--lint and --export-midi cannot be combined; one action at a time";
        QTest::newRow("WAV and MIDI") << QStringList{"--export-wav", "o.wav", "--export-midi", "o.mid", "-"}
                                      << "--export-wav and --export-midi cannot be combined; one action at a time";
        QTest::newRow("two MIDI exports")
            << QStringList{"--export-midi", "a.mid", "--export-midi=b.mid", "score.txt"}
            << "--export-midi is given twice, a.mid and b.mid; give it once";
        QTest::newRow("two tempi") << QStringList{"--export-midi", "o.mid", "--tempo", "100", "--tempo", "200", "-"}
                                   << "--tempo is given twice, 100 and 200; give it once";
        // Giving the same value twice is refused as well; the two are not compared to see whether
        // they agree.
        QTest::newRow("two instruments")
            << QStringList{"--instrument", "0", "--export-wav", "o.wav", "--instrument", "0", "-"}
            << "--instrument is given twice, 0 and 0; give it once";
        QTest::newRow("lint twice") << QStringList{"--lint", "score.txt", "--lint"}
                                    << "--lint is given twice; give it once";
        QTest::newRow("lint of two files") << QStringList{"--lint", "score.txt", "b.txt"}
                                           << "two scores, score.txt and b.txt; one score at a time";
        QTest::newRow("export of two files") << QStringList{"--export-midi", "o.mid", "a.txt", "b.txt"}
                                             << "two scores, a.txt and b.txt; one score at a time";
        QTest::newRow("tempo with lint") << QStringList{"--lint", "--tempo", "100", "score.txt"}
                                         << "--tempo does not apply to --lint";
        QTest::newRow("force with lint") << QStringList{"--force", "--lint", "score.txt"}
                                         << "--force does not apply to --lint";
    }

    void oneAction()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, err);

        // Both a score file and standard input hold a playable note, so a row can fail on its
        // options but not for want of something to read.
        writeFile(QStringLiteral("score.txt"), "60,12\n");
        const Result result = run(args, "60,12\n");
        QCOMPARE(result.exitCode, 2);
        // The whole error output is compared, so one refusal must be reported and nothing after
        // it.
        QCOMPARE(result.err, "velmora: " + err + "\n");
        QCOMPARE(result.out, QString());
        // No other test function writes these names, so a file found here could come only from a
        // run that went ahead despite its options.
        for (const char *output : {"o.mid", "o.wav", "a.mid", "b.mid"})
            QVERIFY2(!QFile::exists(dataHome.filePath(output)), output);
    }

    void lint_data()
    {
        QTest::addColumn<QByteArray>("file"); // written to score.txt; none when empty
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errContains");

        const QString slips = QStringLiteral("サビ\r\n48,12\r\n50 ,12\r\n52，12\r\n");
        const QString warned = QStringLiteral(
            "score.txt:3: warning: 音程「50 」は末尾に空白があるため、休符になります\n"
            "score.txt:4: warning: 音符に見えますが、全角のカンマ「，」があるため読み飛ばされます\n"
            "score.txt: 2 entries, 24 ticks, 2 warnings\n");
        const QStringList lintFile{"--lint", "score.txt"};
        QTest::newRow("CP932") << encoded(slips, "windows-31j") << lintFile << QByteArray() << 1 << warned << "";
        QTest::newRow("UTF-8 with a mark") << encoded(slips, "UTF-8") << lintFile << QByteArray() << 1 << warned << "";
        QTest::newRow("UTF-16LE") << encoded(slips, "UTF-16LE") << lintFile << QByteArray() << 1 << warned << "";
        QTest::newRow("UTF-16BE") << encoded(slips, "UTF-16BE") << lintFile << QByteArray() << 1 << warned << "";
        // An empty pitch is the ordinary way to write a rest, so ",12" counts as an entry and
        // draws no warning.
        QTest::newRow("clean file") << QByteArray("48,12\r\n,12\r\n") << lintFile << QByteArray() << 0
                                    << "score.txt: 2 entries, 24 ticks, 0 warnings\n" << "";
        // The silent note still counts as an entry but adds no ticks: 2 entries, 12 ticks. With
        // exactly one warning the summary uses the singular.
        QTest::newRow("one warning") << QByteArray("60,0\n60,12") << lintFile << QByteArray() << 1
                                     << "score.txt:1: warning: 長さ 0 のため、音が鳴りません\n"
                                        "score.txt: 2 entries, 12 ticks, 1 warning\n" << "";
        // Of the six lines, C4,12 is read as a rest of 12 ticks and 62,6 as a note. The other four
        // are skipped, which gives 2 entries, 18 ticks and 5 warnings.
        QTest::newRow("near-notes") << encoded(QStringLiteral("60.12\n60 12\nC4,12\nド4，12\n60,12,0\n62,6"), "UTF-8")
            << lintFile << QByteArray() << 1
            << "score.txt:1: warning: 音符に見えますが、ピリオド「.」があるため読み飛ばされます\n"
               "score.txt:2: warning: 音符に見えますが、空白があるため読み飛ばされます\n"
               "score.txt:3: warning: 音名「C4」は音程として読めないため休符になります。60,12 と書くと C4 (60) が鳴ります\n"
               "score.txt:4: warning: 音名「ド4」で始まる行は読み飛ばされ、何も鳴りません。60,12 と書くと ド4 (60) が鳴ります\n"
               "score.txt:5: warning: 音符に見えますが、3つ目の項目「0」があるため読み飛ばされます\n"
               "score.txt: 2 entries, 18 ticks, 5 warnings\n" << "";
        // This warning concerns the score as a whole, so it carries no line number. It is counted
        // in the summary all the same.
        const QString noNotes = QStringLiteral("score.txt: warning: no notes: nothing will play\n"
                                               "score.txt: 0 entries, 0 ticks, 1 warning\n");
        QTest::newRow("MML") << QByteArray("t120 o4 l8 cdefedc4\n") << lintFile << QByteArray() << 1 << noNotes << "";
        QTest::newRow("solfege") << encoded(QStringLiteral("ドレミファミレド"), "UTF-8") << lintFile << QByteArray() << 1
                                 << noNotes << "";
        // An empty file column means that no file is written, so an empty score has to come
        // through standard input.
        QTest::newRow("empty file") << QByteArray() << QStringList{"--lint", "-"} << QByteArray() << 1
            << "<stdin>: warning: no notes: nothing will play\n<stdin>: 0 entries, 0 ticks, 1 warning\n" << "";
        QTest::newRow("rests and silent notes only") << QByteArray("0,12\n200,12\n") << lintFile << QByteArray() << 1
            << "score.txt:2: warning: 音程 200 は 0〜127 の範囲外のため、鳴りません\n"
               "score.txt: warning: no notes: nothing will play\n"
               "score.txt: 2 entries, 24 ticks, 2 warnings\n" << "";
        QTest::newRow("standard input") << QByteArray() << QStringList{"--lint", "-"}
            << QByteArray("48,12\n\n300,12\n") << 1
            << "<stdin>:3: warning: 音程 300 は範囲外で、下位8ビットの 44 として鳴ります\n"
               "<stdin>: 2 entries, 24 ticks, 1 warning\n" << "";
        QTest::newRow("a line separator counts as no break") << encoded(QStringLiteral("サビ\u2028\n60,12"), "UTF-8")
            << lintFile << QByteArray() << 1
            << "score.txt:1: warning: 行区切り文字 (U+2028) を含み、2行に見えますが1行として読まれます\n"
               "score.txt: 1 entries, 12 ticks, 1 warning\n" << "";
        // The text area breaks a line at U+2029, and so does the reading.
        QTest::newRow("a paragraph separator breaks a line")
            << QByteArray("60,12\xE2\x80\xA9" "62,12\r\n64,12") << lintFile << QByteArray() << 0
            << "score.txt: 3 entries, 36 ticks, 0 warnings\n" << "";
        // The sample is read when no file is named and none has been saved. Its folder differs
        // between machines, so the row gives the end of the path and lint() compares just that.
        QTest::newRow("saved score missing: the sample score") << QByteArray() << QStringList{"--lint"}
            << QByteArray() << 0 << "/velmora/Velmora.txt: 122 entries, 691 ticks, 0 warnings\n" << "";
        // The settings summary names the line each value came from. Setting lines are not entries,
        // so one note of 12 ticks is counted.
        QTest::newRow("settings") << encoded(QStringLiteral("テンポ 96\n音色 73 フルート\n拍子 3/4 弱起 12\n60,12"), "UTF-8")
            << lintFile << QByteArray() << 0
            << "score.txt: settings: tempo 96 (line 1), instrument 73 (line 2), time 3/4 pickup 12 (line 3)\n"
               "score.txt: 1 entries, 12 ticks, 0 warnings\n" << "";
        // A later tempo line is a change, not warned.
        QTest::newRow("settings warned")
            << encoded(QStringLiteral("テンポ 400\ntempo 96\nてんぽ 100\ntempo 140\n音色 73\ninstrument 40\n60,12"), "UTF-8")
            << lintFile << QByteArray() << 1
            << "score.txt:1: warning: 設定の値「400」は範囲外のため使われません (テンポは 60〜300)\n"
               "score.txt:3: warning: 設定の書き方が違うため使われません。テンポ 100 と書きます\n"
               "score.txt:6: warning: 同じ設定が前の行にあるため、この行は使われません\n"
               "score.txt: settings: tempo 96 (line 2), instrument 73 (line 5)\n"
               "score.txt: 1 entries, 12 ticks, 3 warnings\n" << "";
        // A tenor saxophone's range, named as its player reads it: keys from
        // written B♭3 (sounding 44) to F6 (75), nothing below A3 (43).
        const QByteArray tenor = encoded(QStringLiteral("移調 +14 テナーサックス\n音色 66\n43,12\n42,12\n44,12\n80,12\n"),
                                         "UTF-8");
        // With +14 the written pitch lies 14 above the sounding one: B♭3 is 58, which sounds as
        // 44. So 43 is just under the comfortable range and a warning, 42 is under the lowest note
        // and an error, 44 passes, and 80 is above 75 and a warning.
        QTest::newRow("range of a transposed tenor") << tenor << lintFile << QByteArray() << 1
            << QStringLiteral("score.txt:3: warning: テナーサックスでは低すぎます (記譜 B♭3 より下)\n"
                              "score.txt:4: error: テナーサックスでは出せない音です (記譜 A3 より下)\n"
                              "score.txt:6: warning: テナーサックスでは高すぎます (記譜 F6 より上)\n"
                              "score.txt: settings: instrument 66 (line 2), transpose +14 (line 1)\n"
                              "score.txt: 4 entries, 48 ticks, 2 warnings, 1 error\n") << "";
        // The option supplies the instrument that the score does not name. C4 is 60, so 59 is one
        // semitone too low and 60 is the lowest accepted. An error gives exit code 1 even with no
        // warnings.
        QTest::newRow("range of another instrument") << QByteArray("59,12\n60,12\n")
            << QStringList{"--lint", "--instrument", "73", "score.txt"} << QByteArray() << 1
            << QStringLiteral("score.txt:1: error: フルートでは出せない音です (C4 より下)\n"
                              "score.txt: 2 entries, 24 ticks, 0 warnings, 1 error\n") << "";
        QTest::newRow("no instrument, no range") << QByteArray("20,12\n") << lintFile << QByteArray() << 0
            << "score.txt: 1 entries, 12 ticks, 0 warnings\n" << "";
        QTest::newRow("instrument out of range") << QByteArray("60,12\n")
            << QStringList{"--lint", "--instrument", "128", "score.txt"} << QByteArray() << 2 << ""
            << "--instrument: '128' is not a whole number from 0 to 127";
        // Input that cannot be read gives code 2, apart from the 1 that warnings give, so a script
        // can tell a faulty score from a missing one.
        QTest::newRow("unreadable file") << QByteArray() << QStringList{"--lint", "missing.txt"} << QByteArray()
            << 2 << "" << "missing.txt";
        QTest::newRow("a folder") << QByteArray() << QStringList{"--lint", "."} << QByteArray() << 2 << "" << ".";
        // The content decides, not the name: the file is called score.txt but its X: and K: lines
        // mark it as ABC, and the message gives the command that would read it.
        QTest::newRow("an ABC file under a score's name")
            << QByteArray("X:1\nT:Tune\nK:G\nGABc\n") << lintFile << QByteArray() << 2 << ""
            << "velmora: score.txt is an ABC file, not a score; import its melody with --import score.txt";
        QTest::newRow("a MIDI file under a score's name")
            << smf::file(0, 96, {smf::on(0, 60) + smf::off(96, 60)}) << lintFile << QByteArray() << 2 << ""
            << "velmora: score.txt is a MIDI file, not a score; import its melody with --import score.txt";
    }

    void lint()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, errContains);

        const QString path = dataHome.filePath(QStringLiteral("score.txt"));
        // Removes what an earlier row or test left, so a row without file content runs with no
        // score.txt present.
        QFile::remove(path);
        if (!file.isEmpty()) {
            QFile score(path);
            QVERIFY(score.open(QIODevice::WriteOnly));
            score.write(file);
        }
        const Result result = run(args, input);
        QCOMPARE(result.exitCode, exitCode);
        // An expected text that starts with a slash is the tail of an absolute path, so just the
        // end of the output is compared.
        if (out.startsWith(u'/'))
            QVERIFY2(result.out.endsWith(out), qPrintable(result.out));
        else
            QCOMPARE(result.out, out);
        QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
        if (exitCode == 2)
            QVERIFY(!result.err.isEmpty());
    }

    // The warnings speak the terminal's language; their form, what scripts
    // read, stays.
    void lintFollowsTheLanguage_data()
    {
        QTest::addColumn<QStringList>("locale");
        QTest::addColumn<QString>("warning");

        // LC_ALL, LC_MESSAGES and LANGUAGE take precedence over LANG, so they are removed first;
        // otherwise a value inherited from the caller would decide the language in every row.
        const QStringList unset{"LC_ALL=", "LC_MESSAGES=", "LANGUAGE="};
        QTest::newRow("English") << unset + QStringList{"LANG=en_US.UTF-8"}
                                 << "The pitch 300 is out of range and plays as its lower 8 bits, 44";
        QTest::newRow("Japanese") << unset + QStringList{"LANG=ja_JP.UTF-8"}
                                  << "音程 300 は範囲外で、下位8ビットの 44 として鳴ります";
        // The C locale names no language, and the messages then appear in Japanese, the same text
        // as in the row before.
        QTest::newRow("C") << unset + QStringList{"LANG=C"} << "音程 300 は範囲外で、下位8ビットの 44 として鳴ります";
    }

    void lintFollowsTheLanguage()
    {
        QFETCH(QStringList, locale);
        QFETCH(QString, warning);

        QVERIFY(!writeScore("48,12\n300,12\n").isEmpty());
        const Result result = run({"--lint", "score.txt"}, {}, locale);
        QCOMPARE(result.exitCode, 1);
        // Only the sentence after "warning: " changes with the language. File name, line number
        // and summary are the same in each row.
        QCOMPARE(result.out, QStringLiteral("score.txt:2: warning: %1\n"
                                            "score.txt: 2 entries, 24 ticks, 1 warning\n").arg(warning));
    }

    // A score with every slip that has a certain fix and two that have none,
    // its lines ended three ways; --fix in each encoding the file can have.
    void fix_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        const QString slips = QStringLiteral("サビ\r\n６４，１２\r\n60.12\nド4,12\r48 ,12\r\n60,12 \r\n300,12\r\n"
                                             "60,12,0\r\n");
        const QString fixed = QStringLiteral("サビ\r\n64,12\r\n60,12\n60,12\r48,12\r\n60,12\r\n300,12\r\n"
                                             "60,12,0\r\n");
        // The same texts in each encoding show that the rewritten file keeps its encoding, its
        // byte order mark if it had one, and the mix of CR, LF and CRLF.
        for (const char *encoding : {"windows-31j", "UTF-8", "UTF-16LE", "UTF-16BE"})
            QTest::newRow(encoding) << encoded(slips, encoding) << encoded(fixed, encoding);
        // No mark must be added to a file that had none.
        QTest::newRow("UTF-8 without a mark") << slips.toUtf8() << fixed.toUtf8();
    }

    void fix()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);

        const QString path = writeScore(before);
        QVERIFY(!path.isEmpty());
        const Result printed = run({"--fix", "score.txt"});
        // Exit code 1 although five lines were fixed, because two warnings are left.
        QCOMPARE(printed.exitCode, 1);
        QCOMPARE(printed.outBytes, after);
        QCOMPARE(printed.err, QStringLiteral("score.txt: 5 lines fixed, 2 warnings left\n"));
        // Without --in-place the result goes to standard output and the score keeps its bytes.
        QCOMPARE(readBytes(path), before);

        const Result rewritten = run({"--fix", "--in-place", "score.txt"});
        QCOMPARE(rewritten.exitCode, 1);
        QVERIFY(rewritten.out.isEmpty());
        // The report goes to the error output and is the same in both forms, so the printed score
        // holds nothing but the score.
        QCOMPARE(rewritten.err, printed.err);
        QCOMPARE(readBytes(path), after);

        // What is left has no certain fix.
        const Result lint = run({"--lint", "score.txt"});
        QCOMPARE(lint.exitCode, 1);
        // The comma and space before the 2 belong to the check: without them a total such as 12
        // warnings would match too.
        QVERIFY2(lint.out.contains("score.txt:7: ") && lint.out.contains("score.txt:8: ")
                     && lint.out.endsWith(", 2 warnings\n"), qPrintable(lint.out));
    }

    void fixOutcomes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("err");

        QTest::newRow("all fixed") << QStringList{"--fix", "-"} << QByteArray("60.12\n62 12\n") << 0
                                   << QByteArray("60,12\n62,12\n") << "<stdin>: 2 lines fixed, 0 warnings left\n";
        // The missing line end after the last note is not added.
        QTest::newRow("nothing to fix") << QStringList{"--fix", "-"} << QByteArray("60,12") << 0
                                        << QByteArray("60,12") << "<stdin>: 0 lines fixed, 0 warnings left\n";
        // One fixed line and one warning use the singular. A length of 0 has no certain
        // correction, so it stays and makes the exit code 1.
        QTest::newRow("one each") << QStringList{"--fix", "-"} << QByteArray("60:12\n60,0") << 1
                                  << QByteArray("60,12\n60,0") << "<stdin>: 1 line fixed, 1 warning left\n";
        // U+2029 breaks a line like CR and LF, and stays as it was.
        QTest::newRow("paragraph separator kept") << QStringList{"--fix", "-"}
                                                  << QByteArray("60.12\xE2\x80\xA9" "62,12\r\n64 12") << 0
                                                  << QByteArray("60,12\xE2\x80\xA9" "62,12\r\n64,12")
                                                  << "<stdin>: 2 lines fixed, 0 warnings left\n";
        // In Windows-31J (音 first, so not UTF-8) the same three bytes are two
        // characters, not a break.
        QTest::newRow("Windows-31J E2 80 A9") << QStringList{"--fix", "-"}
                                              << QByteArray("\x89\xB9\xE2\x80\xA9\r\n60.12\r\n") << 0
                                              << QByteArray("\x89\xB9\xE2\x80\xA9\r\n60,12\r\n")
                                              << "<stdin>: 1 line fixed, 0 warnings left\n";
        // The warning for a score with no notes counts as one left over, though no single line
        // causes it.
        QTest::newRow("nothing sounds") << QStringList{"--fix", "-"} << QByteArray("t120 o4 cde\n") << 1
                                        << QByteArray("t120 o4 cde\n") << "<stdin>: 0 lines fixed, 1 warning left\n";
        // The UTF-8 mark promises UTF-8, and FF can never occur in it. The text is refused instead
        // of being read in another encoding, and nothing is printed.
        QTest::newRow("not a score") << QStringList{"--fix", "-"} << QByteArray("\xEF\xBB\xBF\xFF", 4) << 2
                                     << QByteArray() << "velmora: Cannot read standard input: the text after the";
        QTest::newRow("missing file") << QStringList{"--fix", "missing.txt"} << QByteArray() << 2 << QByteArray()
                                      << "velmora: Cannot read the score file \"missing.txt\": No such file or directory";
        QTest::newRow("a folder") << QStringList{"--fix", "."} << QByteArray() << 2 << QByteArray()
                                  << "velmora: Cannot read the score file \".\": it is not a regular file";
        // NUL bytes are not text, but only a fixed line loses them.
        QTest::newRow("NUL bytes of other lines kept") << QStringList{"--fix", "-"}
                                                       << QByteArray("6\0" "0,12\n62.12\0\n", 13) << 0
                                                       << QByteArray("6\0" "0,12\n62,12\n", 12)
                                                       << "<stdin>: 1 line fixed, 0 warnings left\n";
        // ﾃｱ is C3 B1, valid UTF-8 once the full-width space is fixed away.
        QTest::newRow("Windows-31J kept though it reads as UTF-8")
            << QStringList{"--fix", "-"} << QByteArray("# \xC3\xB1\r\n60,12\x81\x40\r\n") << 0
            << QByteArray("# \xC3\xB1\r\n60,12\r\n")
            << "<stdin>: kept in Windows-31J, but the text is now also valid UTF-8, as which it will be read\n"
               "<stdin>: 1 line fixed, 0 warnings left\n";
        // Standard input is a pipe here: it may have been meant to be read.
        QTest::newRow("no FILE, input piped") << QStringList{"--fix"} << QStringLiteral("ド4,12\n").toUtf8() << 0
                                              << QByteArray()
                                              << "velmora: no FILE: fixing the saved score, not standard input; "
                                                 "give - to read standard input\n";
        QTest::newRow("in place needs a file") << QStringList{"--fix", "--in-place", "-"} << QByteArray() << 2
                                               << QByteArray() << "velmora: --in-place needs a FILE";
        QTest::newRow("in place alone") << QStringList{"--in-place", "score.txt"} << QByteArray() << 2
                                        << QByteArray() << "velmora: nothing to do without a window; see --help";
        QTest::newRow("fix and lint") << QStringList{"--fix", "--lint", "-"} << QByteArray() << 2 << QByteArray()
                                      << "velmora: --fix and --lint cannot be combined; one action at a time";
        QTest::newRow("two scores") << QStringList{"--fix", "a.txt", "b.txt"} << QByteArray() << 2 << QByteArray()
                                    << "velmora: two scores, a.txt and b.txt; one score at a time";
    }

    void fixOutcomes()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QString, err);

        const Result result = run(args, input);
        QCOMPARE(result.exitCode, exitCode);
        // An empty output column means two things: after a failure nothing may be printed, but
        // after success the output is not compared, as for the saved score, whose text the row
        // does not give. Hex makes differing bytes visible in the failure message.
        if (!out.isEmpty() || exitCode != 0)
            QCOMPARE(result.outBytes.toHex(' '), out.toHex(' '));
        // Only the start is compared, so a row may stop before the part of a message it does not
        // want to fix.
        QVERIFY2(result.err.startsWith(err), qPrintable(result.err));
    }

    // Every code that reads as a character written back as another code, on
    // a line nobody touched, through --fix: byte for byte.
    void fixKeepsDuplicateCodes()
    {
        // The leading "#" keeps this line from being read as a note, so it should pass through
        // untouched. The slip on the second line forces the text to be written out anew, since
        // without one the file would simply be left alone.
        const QByteArray title = "# " + cp932Duplicates() + "\r\n";
        const QString path = writeScore(title + "60.12\r\n");
        const Result printed = run({"--fix", "score.txt"});
        QCOMPARE(printed.exitCode, 0);
        QCOMPARE(printed.outBytes.toHex(' '), (title + "60,12\r\n").toHex(' '));
        QCOMPARE(run({"--fix", "--in-place", "score.txt"}).exitCode, 0);
        // Writing in place must give the same bytes as printing, the duplicate codes included.
        QCOMPARE(readBytes(path).toHex(' '), printed.outBytes.toHex(' '));
    }

    // What goes wrong with the standard streams is a failure, never success.
    void standardStreams_data()
    {
        QTest::addColumn<QString>("command"); // for bash, after the program
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errContains");

        // /dev/full accepts being opened but fails each write with "No space left on device",
        // which stands in for a full disk.
        const QString full = QStringLiteral("cannot write to standard output: No space left on device");
        QTest::newRow("--fix to a full disk") << "--fix score.txt > /dev/full" << 1 << full;
        QTest::newRow("--lint to a full disk") << "--lint score.txt > /dev/full" << 1 << full;
        QTest::newRow("--import to a full disk") << "--import in.mml > /dev/full" << 1 << full;
        QTest::newRow("--export-midi - to a full disk")
            << "--export-midi - score.txt > /dev/full" << 1 << "standard output: No space left on device";
        QTest::newRow("--help to a full disk") << "--help > /dev/full" << 1 << full;
        QTest::newRow("--version to a full disk") << "--version > /dev/full" << 1 << full;
        const QString folder = QStringLiteral("Cannot read standard input: Is a directory");
        // The shell can open a folder for reading, but reading from it fails. That is unreadable
        // input, so the code is 2, where a failed output gives 1.
        QTest::newRow("--fix of a folder") << "--fix - < ." << 2 << folder;
        QTest::newRow("--lint of a folder") << "--lint - < ." << 2 << folder;
        QTest::newRow("--import of a folder") << "--import - < ." << 2 << "Cannot read <stdin>: Is a directory";
        // Named as closed, and nothing written into a file that took its number.
        const QString closed = QStringLiteral("cannot write to standard output: it was closed when the program started");
        // ">&-" starts the program with descriptor 1 closed. The next file it opens would get that
        // number, and output meant for the terminal would end up in it.
        QTest::newRow("--import, standard output closed") << "--import in.mml >&-" << 1 << closed;
        QTest::newRow("--lint, standard output closed") << "--lint score.txt >&-" << 1 << closed;
        QTest::newRow("--export-midi -, standard output closed") << "--export-midi - score.txt >&-" << 1 << closed;
        QTest::newRow("--help, standard output closed") << "--help >&-" << 1 << closed;
        QTest::newRow("--lint -, standard input closed")
            << "--lint - <&-" << 2 << "Cannot read standard input: it was closed when the program started";
    }

    void standardStreams()
    {
        QFETCH(QString, command);
        QFETCH(int, exitCode);
        QFETCH(QString, errContains);

        writeFile(QStringLiteral("score.txt"), "60,12\n60.12\n");
        writeFile(QStringLiteral("in.mml"), "cde");
        QProcess process;
        process.setWorkingDirectory(dataHome.path());
        // The argument after the command string becomes $0, and the quotes keep a path with spaces
        // whole. With exec the program takes the shell's place, so the exit status read below is
        // its own.
        process.start(QStringLiteral("bash"), {"-c", "exec \"$0\" " + command, QStringLiteral(VELMORA_BINARY)});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(errContains), qPrintable(err));
    }

    // "-" as the output is standard output, never a file of that name.
    void exportToStandardOutput_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("head");

        QTest::newRow("MIDI") << "--export-midi" << QByteArray("MThd");
        // A stream cannot be gone back over: the header gives the longest length.
        QTest::newRow("WAV") << "--export-wav" << QByteArray("RIFF\xFC\xFF\xFF\xFFWAVE");
    }

    void exportToStandardOutput()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, head);

        // The first "-" is the output and the second the score, read from standard input.
        const Result result = run({option, "-", "-"}, "60,12\n");
        QCOMPARE(result.exitCode, 0);
        // Only the beginning is compared. In the WAV row the four bytes after RIFF are 0xFFFFFFFC
        // in little-endian order, written because the real size is not yet known when the header
        // goes out.
        QCOMPARE(result.outBytes.left(head.size()).toHex(' '), head.toHex(' '));
        // The program runs in the temporary folder, so a file wrongly named "-" would appear here.
        QVERIFY(!QFileInfo::exists(dataHome.filePath("-")));
    }

    void exportToTerminalRefused()
    {
        writeFile(QStringLiteral("tty.txt"), "60,12\n");
        QProcess process;
        process.setWorkingDirectory(dataHome.path());
        // script runs the command on a pseudo-terminal. With -e it passes on the command's exit
        // code, without which the check for 2 would see the code of script itself; /dev/null takes
        // the recording it would otherwise write to a file.
        process.start(QStringLiteral("script"),
                      {"-qec", QStringLiteral("'%1' --export-midi - tty.txt").arg(VELMORA_BINARY), "/dev/null"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 2);
        // On a terminal the error text arrives mixed with the output, so the message is looked for
        // in what script shows.
        const QString shown = QString::fromUtf8(process.readAll());
        QVERIFY2(shown.contains("velmora: a MIDI file is not for a terminal"), qPrintable(shown));
    }

    // A FIFO is written into and stays, --force or not: nothing is replaced.
    void exportIntoFifo_data()
    {
        QTest::addColumn<QStringList>("force");
        QTest::newRow("--force") << QStringList{"--force"};
        QTest::newRow("without --force") << QStringList();
    }

    void exportIntoFifo()
    {
        QFETCH(QStringList, force);
        const QString fifo = dataHome.filePath(QStringLiteral("out.fifo"));
        // The FIFO of the row before is still there, and mkfifo fails when the name exists.
        QFile::remove(fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcess reader;
        // Opening a FIFO for writing waits until someone has it open for reading, so cat has to
        // run before the program does. cat ends by itself once the program closes its end.
        reader.start(QStringLiteral("cat"), {fifo});
        QVERIFY(reader.waitForStarted());
        const Result result = run(QStringList{"--export-midi", "out.fifo", "-"} + force, "60,12\n");
        QVERIFY(reader.waitForFinished(30000));
        QCOMPARE(result.exitCode, 0);
        QVERIFY(reader.readAllStandardOutput().startsWith("MThd"));
        struct stat info {};
        // Looks at the name again after the run: an export that wrote a new file and renamed it
        // over the old one would have left a regular file here.
        QCOMPARE(::stat(QFile::encodeName(fifo).constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // A character device is written into as a stream, as a FIFO is.
    void exportIntoDevice_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("MIDI") << "--export-midi";
        QTest::newRow("WAV") << "--export-wav";
    }

    void exportIntoDevice()
    {
        QFETCH(QString, option);
        // /dev/null holds no MIDI or WAV header, and yet it is not refused as an ordinary file
        // with other content would be. The empty error output also rules out a progress line for
        // the WAV.
        const Result result = run({option, "/dev/null", "-"}, "60,12\n");
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        QCOMPARE(result.exitCode, 0);
    }

    // A score with nothing to fix is not rewritten.
    void fixInPlaceLeavesCleanFile()
    {
        const QString path = writeScore("60,12\r\n");
        // A date long past makes a rewrite show: any write would set the time to now. Whole
        // seconds avoid differences in how finely the file system keeps times.
        const QDateTime written(QDate(2020, 1, 1), QTime(12, 0), Qt::UTC);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.setFileTime(written, QFileDevice::FileModificationTime));
        // Closed before the program starts, so that nothing done to this handle can touch the time
        // afterwards.
        file.close();
        const Result result = run({"--fix", "--in-place", "score.txt"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(QFileInfo(path).lastModified().toUTC(), written);
    }

    void exports_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("errContains");
        // Rows that fail name their output too, so exports() can check that no file was left
        // behind.
        QTest::addColumn<QString>("output"); // written on success, absent otherwise

        const QByteArray score = "48,12\r\n50,12\r\n";
        QTest::newRow("MIDI of standard input") << QStringList{"--export-midi", "out.mid", "-"} << score << 0 << ""
                                                << "out.mid";
        QTest::newRow("MIDI of a file") << QStringList{"--export-midi", "out.mid", "--tempo", "300", "score.txt"}
                                        << QByteArray() << 0 << "" << "out.mid";
        // No score is named, so the sample is exported. Instrument 0 is the lowest number accepted
        // and must not be taken for an option that was not given.
        QTest::newRow("sample score when none is saved")
            << QStringList{"--export-midi", "sample.mid", "--instrument", "0"} << QByteArray() << 0 << ""
            << "sample.mid";
        // The error output goes into a pipe here. The empty error column requires silence, so a
        // progress line would fail the row.
        QTest::newRow("no progress into a pipe") << QStringList{"--export-wav", "quiet.wav", "-"} << score << 0
                                                 << "" << "quiet.wav";
        // Together with the row at 300 and the next one at 301, this fixes the limits: 60 and 300
        // belong to the range, 59 and 301 do not.
        QTest::newRow("tempo below 60") << QStringList{"--export-midi", "x.mid", "--tempo", "59", "-"} << score << 2
                                        << "--tempo: '59' is not a whole number from 60 to 300" << "x.mid";
        QTest::newRow("tempo above 300") << QStringList{"--export-midi", "x.mid", "--tempo", "301", "-"} << score
                                         << 2 << "--tempo" << "x.mid";
        QTest::newRow("tempo not whole") << QStringList{"--export-wav", "x.wav", "--tempo", "120.5", "-"} << score
                                         << 2 << "'120.5'" << "x.wav";
        QTest::newRow("tempo not a number") << QStringList{"--export-midi", "x.mid", "--tempo", "fast", "-"}
                                            << score << 2 << "'fast'" << "x.mid";
        QTest::newRow("instrument above 127")
            << QStringList{"--export-midi", "x.mid", "--instrument", "128", "-"} << score << 2
            << "--instrument: '128' is not a whole number from 0 to 127" << "x.mid";
        // Written with "=" because a separate -1 would look like an option of its own instead of a
        // value.
        QTest::newRow("instrument below 0") << QStringList{"--export-midi", "x.mid", "--instrument=-1", "-"}
                                            << score << 2 << "--instrument" << "x.mid";
        QTest::newRow("no file name") << QStringList{"--export-midi"} << score << 2 << "export-midi" << "";
        QTest::newRow("missing score") << QStringList{"--export-midi", "x.mid", "missing.txt"} << QByteArray() << 2
                                       << "missing.txt" << "x.mid";
        QTest::newRow("undecodable input") << QStringList{"--export-midi", "x.mid", "-"}
                                           << QByteArray("\xEF\xBB\xBF\xFF\xFE", 5) << 2 << "standard input"
                                           << "x.mid";
        // The score was read but the output cannot be written, so the code is 1 and not 2. No
        // output is named, as the folder to look in does not exist.
        QTest::newRow("folder missing") << QStringList{"--export-midi", "no/such/folder/x.mid", "-"} << score << 1
                                        << "no/such/folder/x.mid: " << "";
        QTest::newRow("tempo without an export") << QStringList{"--tempo", "120"} << QByteArray() << 2 << "--help"
                                                 << "";
        // Nothing would sound: a rest, a pitch beyond 127, a length of 0, or no note line at all.
        QTest::newRow("no notes: MML") << QStringList{"--export-midi", "x.mid", "-"}
                                       << QByteArray("t120 o4 l8 cdefedc4\n") << 1
                                       << "velmora: <stdin>: no notes to export\n" << "x.mid";
        // Four lines with a note's form, each silent for its own reason: an empty pitch, pitch 0,
        // a pitch above 127 and a length of 0.
        QTest::newRow("no notes: rests and silent pitches")
            << QStringList{"--export-wav", "x.wav", "-"} << QByteArray(",12\n0,12\n200,12\n60,0\n") << 1
            << "velmora: <stdin>: no notes to export\n" << "x.wav";
        QTest::newRow("no notes: a file of prose") << QStringList{"--export-wav", "x.wav", "prose.txt"}
                                                   << QByteArray() << 1
                                                   << "velmora: prose.txt: no notes to export\n" << "x.wav";
        // Pitch 127 is the highest that sounds and 1 tick is a very short length, yet that single
        // note is enough for an export. The prose and the rest before it do no harm.
        QTest::newRow("one note is enough") << QStringList{"--export-midi", "x.mid", "-"}
                                            << QByteArray("ドレミ\n0,12\n127,1\n") << 0 << "" << "x.mid";
    }

    void exports()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, errContains);
        QFETCH(QString, output);

        writeFile(QStringLiteral("score.txt"), "60,12\r\n");
        writeFile(QStringLiteral("prose.txt"), "Kaeru no uta, a round.\n");
        const Result result = run(args, input);
        QCOMPARE(result.exitCode, exitCode);
        // Unlike in usage(), an empty column here demands an empty error output, so a successful
        // export must be silent.
        QVERIFY2(errContains.isEmpty() ? result.err.isEmpty() : result.err.contains(errContains),
                 qPrintable(result.err));
        if (!output.isEmpty()) {
            QFile file(dataHome.filePath(output));
            // The file has to exist exactly when the export succeeded; a failure must not leave a
            // partial one.
            QCOMPARE(file.exists(), exitCode == 0);
            // A MIDI file's header chunk takes 14 bytes and the head of a track chunk 8, so more
            // than 22 bytes means that there is something in the track.
            QVERIFY(exitCode != 0 || file.size() > 22);
            // Rows share names such as x.mid, and a file left here would make the next row's check
            // for a missing one fail.
            file.remove();
        }
    }

    // An export plays the score as its setting lines say, unless an option
    // says otherwise; the time signature goes into the file.
    void exportTakesTheScoresSettings_data()
    {
        QTest::addColumn<QByteArray>("score");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("tempo");   // the Set Tempo event
        QTest::addColumn<QByteArray>("program"); // the Program Change
        QTest::addColumn<QByteArray>("meter");   // the Time Signature event; empty: none

        const QByteArray settings = "\xE3\x83\x86\xE3\x83\xB3\xE3\x83\x9D 96\n" // テンポ 96
                                    "instrument 73 Flute\n"
                                    "time 3/4 pickup 12\n"
                                    "60,12\n";
        // Set Tempo holds microseconds per quarter note in three bytes: 60000000 / 96 = 625000. In
        // the same way 120 gives 500000 and 200 gives 300000.
        const QByteArray at96 = smf::meta(0, 0x51, smf::bigEndian(625000, 3));
        const QByteArray at120 = smf::meta(0, 0x51, smf::bigEndian(500000, 3));
        const QByteArray at200 = smf::meta(0, 0x51, smf::bigEndian(300000, 3));
        // The bytes are the upper number 3, the lower one as a power of two (2 for 4), 24 MIDI
        // clocks per metronome click and 8 thirty-second notes per quarter. For 6/8 they are 6, 3
        // (for 8), 12 and 8.
        const QByteArray waltz = smf::meta(0, 0x58, QByteArray("\x03\x02\x18\x08", 4));
        // C0 is a Program Change on the first channel and 0x49 is 73, the number in the score's
        // instrument line.
        QTest::newRow("the score's settings") << settings << QStringList{} << at96 << QByteArray("\xC0\x49", 2)
                                              << waltz;
        QTest::newRow("options overrule them") << settings << QStringList{"--tempo", "200", "--instrument", "0"}
                                               << at200 << QByteArray("\xC0\x00", 2) << waltz;
        // Each setting is overruled on its own: the instrument comes from the option while the
        // tempo of 96 still comes from the score.
        QTest::newRow("one option, one setting") << settings << QStringList{"--instrument", "0"} << at96
                                                 << QByteArray("\xC0\x00", 2) << waltz;
        // With nothing said the export uses tempo 120 and instrument 66 (0x42), and it writes no
        // time signature at all instead of assuming 4/4.
        QTest::newRow("no settings") << QByteArray("60,12\n") << QStringList{} << at120
                                     << QByteArray("\xC0\x42", 2) << QByteArray();
        // The refused 400 does not count as the score's tempo, so the second line is the first
        // valid one and sets 200 from the start.
        QTest::newRow("a setting out of range is not taken") << QByteArray("tempo 400\ntempo 200\n60,12\n")
                                                             << QStringList{} << at200 << QByteArray("\xC0\x42", 2)
                                                             << QByteArray();
        QTest::newRow("6/8") << QByteArray("time 6/8\n60,12\n") << QStringList{} << at120
                             << QByteArray("\xC0\x42", 2) << smf::meta(0, 0x58, QByteArray("\x06\x03\x0C\x08", 4));
    }

    void exportTakesTheScoresSettings()
    {
        QFETCH(QByteArray, score);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, tempo);
        QFETCH(QByteArray, program);
        QFETCH(QByteArray, meter);

        writeFile(QStringLiteral("score.txt"), score);
        const Result result = run(QStringList{"--export-midi", "out.mid"} + options + QStringList{"score.txt"});
        QCOMPARE(result.exitCode, 0);
        QFile file(dataHome.filePath(QStringLiteral("out.mid")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.contains(tempo), bytes.toHex(' ').constData());
        QVERIFY2(bytes.contains(program), bytes.toHex(' ').constData());
        // Checks the presence of the event by its type bytes first, so a row without a meter
        // proves that none was written, whatever its values.
        QCOMPARE(bytes.contains("\xFF\x58"), !meter.isEmpty());
        if (!meter.isEmpty())
            QVERIFY2(bytes.contains(meter), bytes.toHex(' ').constData());
        // Removed so that the next row's bytes cannot be those of this export.
        file.remove();
    }

    // A forgotten output name makes the score the output: only an empty
    // file or one of the kind written is replaced, unless forced.
    void existingOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("existing"); // at the output's name
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");

        const QByteArray kaeru = "60,12\n62,12\n64,12\n";
        // A header chunk alone, with no track after it: enough to count as a MIDI file.
        const QByteArray midi = QByteArray("MThd\0\0\0\x06\0\0\0\x01\0\x0C", 14);
        const QByteArray wav = QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16);
        const QString notMidi = "velmora: kaeru.txt exists and is not a MIDI file; not replaced "
                                "(use --force to replace it)\n";
        const QString notWav = "velmora: kaeru.txt exists and is not a WAV file; not replaced "
                               "(use --force to replace it)\n";
        // This is the forgotten name itself: kaeru.txt was meant as the score but stands where the
        // output belongs, so the program takes it as the file to write.
        QTest::newRow("MIDI over a score") << QStringList{"--export-midi", "kaeru.txt"} << kaeru << 1 << notMidi;
        QTest::newRow("WAV over a score") << QStringList{"--export-wav", "kaeru.txt", "-"} << kaeru << 1 << notWav;
        QTest::newRow("MIDI over a WAV") << QStringList{"--export-midi", "kaeru.txt", "-"} << wav << 1 << notMidi;
        QTest::newRow("WAV over a MIDI") << QStringList{"--export-wav", "kaeru.txt", "-"} << midi << 1 << notWav;
        // RIFF is a container that other formats use too. The form name at byte 8 decides, and
        // here it is AVI, not WAVE.
        QTest::newRow("RIFF that is not a WAV") << QStringList{"--export-wav", "kaeru.txt", "-"}
                                                << QByteArray("RIFF\x24\0\0\0AVI LIST", 16) << 1 << notWav;
        // The file is shorter than the MThd signature. Agreeing with the part that is there is not
        // enough.
        QTest::newRow("a short file") << QStringList{"--export-midi", "kaeru.txt", "-"} << QByteArray("M") << 1
                                      << notMidi;
        QTest::newRow("MIDI over a MIDI") << QStringList{"--export-midi", "kaeru.txt", "-"} << midi << 0 << "";
        QTest::newRow("WAV over a WAV") << QStringList{"--export-wav", "kaeru.txt", "-"} << wav << 0 << "";
        QTest::newRow("an empty file") << QStringList{"--export-midi", "kaeru.txt", "-"} << QByteArray() << 0 << "";
        QTest::newRow("forced") << QStringList{"--export-midi", "kaeru.txt", "--force", "-"} << kaeru << 0 << "";
        QTest::newRow("forced WAV") << QStringList{"--force", "--export-wav", "kaeru.txt", "-"} << kaeru << 0 << "";
    }

    void existingOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, existing);
        QFETCH(int, exitCode);
        QFETCH(QString, err);

        writeFile(QStringLiteral("kaeru.txt"), existing);
        const Result result = run(args, "48,12\n");
        QCOMPARE(result.exitCode, exitCode);
        QCOMPARE(result.err, err);
        const QByteArray after = readFile(QStringLiteral("kaeru.txt"));
        // A refused export must leave the earlier bytes untouched. A successful one is checked
        // just by the signature at its start.
        if (exitCode != 0)
            QCOMPARE(after, existing);
        else
            QVERIFY2(after.startsWith(args.contains("--export-wav") ? "RIFF" : "MThd"), after.left(16).toHex(' '));
        // Any other file whose name starts with kaeru.txt would be a temporary one left beside the
        // output, after success or refusal alike.
        QCOMPARE(QDir(dataHome.path()).entryList({"kaeru.txt*"}, QDir::Files | QDir::Hidden),
                 QStringList{"kaeru.txt"});
    }

    // A folder at the output's name is not replaced either.
    void folderAtOutput()
    {
        // The folder stays behind after this test. Test functions run in the order they are
        // declared, so one added further down needs another output name.
        QVERIFY(QDir(dataHome.path()).mkpath(QStringLiteral("out.mid")));
        const Result result = run({"--export-midi", "out.mid", "-"}, "48,12\n");
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains("out.mid exists and is not a MIDI file"), qPrintable(result.err));
        QVERIFY(QFileInfo(dataHome.filePath(QStringLiteral("out.mid"))).isDir());
    }

    void imports_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("file"); // written as the input named in args
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("errContains");

        using namespace smf;
        // The file has 96 ticks to a quarter and the score 12, so lengths are divided by 8: 96
        // becomes 12 and 48 becomes 6. A quarter of 400000 microseconds is tempo 150.
        const QByteArray melody = file(0, 96, {setTempo(0, 400000) + raw(0, {0xC0, 73}) + on(0, 72) + off(96, 72)
                                               + on(0, 74) + off(48, 74)});
        // Channels count from 0 in the file's bytes and from 1 in options and messages, so the
        // bass on 1 is shown as channel 2 and the percussion on 9 as channel 10. In the lead, 72
        // and 76 sound together, which is its one overlap.
        const QByteArray band
            = file(1, 96, {meta(0, 0x03, "Bass") + on(0, 36, 1) + off(96, 36, 1),
                           meta(0, 0x03, "Lead") + on(0, 72) + on(0, 76) + off(96, 72) + off(0, 76) + on(0, 74)
                               + off(96, 74),
                           on(0, 42, 9) + off(24, 42, 9)});
        const QString melodyLines = QStringLiteral("テンポ 150\n音色 73 フルート\n72,12\n74,6\n");
        QTest::newRow("MIDI file") << QStringList{"--import", "in.mid"} << melody << QByteArray() << 0
                                   << melodyLines << "in.mid: plays at --tempo 150 --instrument 73";
        QTest::newRow("MIDI from standard input") << QStringList{"--import", "-"} << QByteArray() << melody << 0
                                                  << melodyLines << "<stdin>: plays at";
        QTest::newRow("a time signature") << QStringList{"--import", "in.mid"}
            << file(0, 96, {meta(0, 0x58, QByteArray("\x03\x02\x18\x08", 4)) + on(0, 72) + off(96, 72)})
            << QByteArray() << 0 << QStringLiteral("拍子 3/4\n72,12\n") << "";
        // The lower number is 2 to the 5th, so this is 5/32. The score has no way to write that;
        // the line is left out and the import still counts as a success.
        QTest::newRow("a time signature the score cannot hold") << QStringList{"--import", "in.mid"}
            << file(0, 96, {meta(0, 0x58, QByteArray("\x05\x05\x18\x08", 4)) + on(0, 72) + off(96, 72)})
            << QByteArray() << 0 << QStringLiteral("72,12\n") << "";
        // The track's name makes it the melody. Where two notes sound together the higher is kept,
        // so 76 stays and 72 is dropped. Anything dropped makes the exit code 1.
        QTest::newRow("sources listed, the melody taken")
            << QStringList{"--import", "in.mid"} << band << QByteArray() << 1 << "76,12\n74,12\n"
            << "in.mid: track 2, channel 1 \"Lead\": 3 notes, 72 to 76, 1 overlap (imported: named as a melody)";
        // The notes left out are the one of the bass and the one of the percussion. The note
        // dropped inside the lead is reported separately.
        QTest::newRow("losses reported") << QStringList{"--import", "in.mid"} << band << QByteArray() << 1
                                         << "76,12\n74,12\n" << "2 notes of other tracks or channels (2 sources) left out";
        QTest::newRow("the lowest") << QStringList{"--import", "in.mid", "--lowest"} << band << QByteArray() << 1
                                    << "72,12\n74,12\n" << "1 note under or beside a kept note dropped (the lowest";
        QTest::newRow("a track") << QStringList{"--import", "in.mid", "--track", "1"} << band << QByteArray() << 1
                                 << "36,12\n" << "channel 2 \"Bass\": 1 note, 36 to 36, 0 overlaps (imported)";
        // Percussion is passed over when the program chooses, but taken when its channel is named.
        // Its 24 file ticks become 3.
        QTest::newRow("percussion when asked for") << QStringList{"--import", "in.mid", "--channel", "10"} << band
                                                   << QByteArray() << 1 << "42,3\n" << "(imported)";
        // Instruments count from 1 in this dialect, so @1 becomes 0. Notes without a length of
        // their own are quarters, 12 ticks each.
        QTest::newRow("MML file, Japanese guessed") << QStringList{"--import", "in.mml"}
                                                    << QStringLiteral("Tempo(90) @1 ドレ").toUtf8() << QByteArray()
                                                    << 0 << QStringLiteral("テンポ 90\n音色 0 アコースティックピアノ\n60,12\n62,12\n")
                                                    << "plays at --tempo 90 --instrument 0";
        QTest::newRow("MML: what decided the dialect") << QStringList{"--import", "in.mml"}
                                                       << QStringLiteral("Tempo(90) @1 ドレ").toUtf8() << QByteArray()
                                                       << 0 << QStringLiteral("テンポ 90\n音色 0 アコースティックピアノ\n60,12\n62,12\n")
                                                       << "in.mml: read as Japanese MML (ドレミ words); choose with --dialect";
        QTest::newRow("MML dialect chosen") << QStringList{"--import", "in.mml", "--dialect", "common"}
                                            << QByteArray("o5 c") << QByteArray() << 0 << "72,12\n" << "";
        QTest::newRow("MML skips, where they stand") << QStringList{"--import", "-"} << QByteArray()
                                                     << QByteArray("l8 c\nd v10 e") << 1 << "60,6\n62,6\n64,6\n"
                                                     << "<stdin>:2:3: skipped: v10";
        QTest::newRow("MML nested too deep") << QStringList{"--import", "-"} << QByteArray()
                                             << "c\n" + QByteArray(60000, '[') + "c" + QByteArray(60000, ']') << 2
                                             << "" << "<stdin>:2:33: error: loops nested more than 32 deep";
        // The cap shortens the import but does not fail it: the lines up to the cap are printed
        // and the code is 1. They are too many to write out in a row, so the marker text turns
        // their comparison off.
        QTest::newRow("MML too long") << QStringList{"--import", "-"} << QByteArray()
                                      << QByteArray("T120 [c%100000]499999") << 1 << "<lines not compared>"
                                      << "<stdin>: cut at the most one import makes (100000 lines, 432000 ticks)";
        // Shown with their control characters made visible, never sent to the terminal.
        QTest::newRow("control bytes in a track's name")
            << QStringList{"--import", "in.mid"}
            << file(1, 96, {meta(0, 0x03, QByteArray("\x1b[31mLead\n\0", 11)) + on(0, 72) + off(96, 72),
                            on(0, 60, 1) + off(96, 60, 1)})
            << QByteArray() << 1 << "72,12\n" << QStringLiteral("track 1, channel 1 \"␛[31mLead␊␀\": 1 note");
        QTest::newRow("control bytes in skipped MML") << QStringList{"--import", "-"} << QByteArray()
                                                      << QByteArray("c\n#\x1b[2J\x07") << 1 << "60,12\n"
                                                      << QStringLiteral("<stdin>:2:1: skipped: #␛[2J␇");
        QTest::newRow("MML loop past the cap")
            << QStringList{"--import", "-"} << QByteArray() << "c [r16" + QByteArray(" l4").repeated(9) + "]1000000 d"
            << 1 << "<lines not compared>"
            << "<stdin>:1:3: loop expanded only up to a cap, read on after it: [r16 l4 l4 l4 l4 l4 l4 l4 l4 l4]1000000";
        QTest::newRow("unreadable") << QStringList{"--import", "missing.mid"} << QByteArray() << QByteArray() << 2
                                    << "" << "Cannot read missing.mid";
        // The file header takes 14 bytes, so byte 14 is where the track chunk starts. It announces
        // four more bytes than are left.
        QTest::newRow("truncated MIDI") << QStringList{"--import", "in.mid"} << melody.chopped(4) << QByteArray()
                                        << 2 << "" << "in.mid: byte 14: the chunk of";
        QTest::newRow("undecodable MML") << QStringList{"--import", "-"} << QByteArray()
                                         << QByteArray("\xEF\xBB\xBF\xFF\xFE", 5) << 2 << "" << "<stdin>: ";
        // The band has three sources, so asking for track 9 finds nothing. This is a wrong
        // request, not a loss, hence code 2.
        QTest::newRow("no such track") << QStringList{"--import", "in.mid", "--track", "9"} << band << QByteArray()
                                       << 2 << "" << "no notes on the track and channel asked for";
        QTest::newRow("a bad channel") << QStringList{"--import", "in.mid", "--channel", "17"} << band
                                       << QByteArray() << 2 << "" << "--channel: '17' is not a whole number from 1 to 16";
        QTest::newRow("a bad dialect") << QStringList{"--import", "-", "--dialect", "abc"} << QByteArray()
                                       << QByteArray("c") << 2 << "" << "'abc' is neither";
        QTest::newRow("a dialect for MIDI") << QStringList{"--import", "in.mid", "--dialect", "ja"} << melody
                                            << QByteArray() << 2 << "" << "--dialect is for MML text";
        QTest::newRow("a track for MML") << QStringList{"--import", "in.mml", "--track", "1"} << QByteArray("c")
                                         << QByteArray() << 2 << "" << "--track and --channel are for MIDI files";
        QTest::newRow("a second input") << QStringList{"--import", "in.mml", "other.mml"} << QByteArray("c")
                                        << QByteArray() << 2 << "" << "one input";
        // Three voices a channel each: the soprano rests, the alto sounds.
        const QByteArray voices = file(0, 96, {on(0, 72) + on(0, 67, 1) + on(0, 60, 2) + off(96, 72) + off(0, 67, 1)
                                               + off(0, 60, 2) + on(0, 65, 1) + on(0, 59, 2) + off(96, 65, 1)
                                               + off(0, 59, 2)});
        // On the first beat 72, 67 and 60 sound and 72 is kept; on the second the highest left is
        // 65. That keeps two of the five notes, and the three dropped ones are the overlaps.
        QTest::newRow("voices a channel each: the top voice of all")
            << QStringList{"--import", "in.mid"} << voices << QByteArray() << 1 << "72,12\n65,12\n"
            << "in.mid: the top voice of all 3 parts: 5 notes, 59 to 72, 3 overlaps (imported: one-voice parts "
               "of one instrument sound together)";
        // In the first tune D is an eighth of 6 ticks before the first bar line and becomes the
        // pickup. The four notes are then played twice because of the ":|", which gives 8. An
        // empty line ends the tune.
        const QByteArray abcBook = "X:1\nT:One\nM:3/4\nL:1/8\nQ:1/4=96\n%%MIDI program 73\nK:G\n"
                                   "D | G2 A2 B2 :|\n\nX:2\nT:Two\nL:1/4\nK:C\nc d ? e\n";
        QTest::newRow("ABC: the first tune, with its settings")
            << QStringList{"--import", "in.abc"} << abcBook << QByteArray() << 0
            << QStringLiteral("テンポ 96\n音色 73 フルート\n拍子 3/4 弱起 6\n62,6\n67,12\n69,12\n71,12\n62,6\n"
                              "67,12\n69,12\n71,12\n")
            << "in.abc: tune 1, voice 1 \"One\": 8 notes, 62 to 71, 0 overlaps (imported: the first tune; choose "
               "another with --tune)";
        QTest::newRow("ABC: a tune asked for, what it skipped where it stands")
            << QStringList{"--import", "in.abc", "--tune", "2"} << abcBook << QByteArray() << 1
            << "72,12\n74,12\n76,12\n" << "in.abc:14:5: skipped: ?";
        QTest::newRow("ABC: no such tune") << QStringList{"--import", "in.abc", "--tune", "3"} << abcBook
                                           << QByteArray() << 2 << "" << "no notes on the tune, part or voice asked for";
        // The passage is repeated 64 times over 1000 bars of rest. The error points at the Z in
        // column 4, and unlike the MML cap it ends the import instead of shortening it.
        QTest::newRow("ABC: repeats past the limit")
            << QStringList{"--import", "in.abc"} << QByteArray("X:1\nK:C\n|: Z1000 |1-64 C :|\n") << QByteArray()
            << 2 << "" << "in.abc:3:4: error: the repeats play out past the most one import makes";
        // The clarinet's D4 is 62 and sounds two semitones lower, at 60. With one division to a
        // quarter, a duration of 2 is 24 ticks. The piano's backup goes back to the start of the
        // measure, so its two voices sound together.
        const QByteArray quartet
            = "<?xml version=\"1.0\"?><score-partwise><part-list>"
              "<score-part id=\"P1\"><part-name>Clarinet in B\u266d</part-name><midi-instrument id=\"I1\">"
              "<midi-program>72</midi-program></midi-instrument></score-part>"
              "<score-part id=\"P2\"><part-name>Piano</part-name></score-part></part-list>"
              "<part id=\"P1\"><measure><attributes><divisions>1</divisions><transpose><chromatic>-2</chromatic>"
              "</transpose></attributes><note><pitch><step>D</step><octave>4</octave></pitch><duration>2</duration>"
              "</note><note><rest/><duration>2</duration></note></measure></part>"
              "<part id=\"P2\"><measure><attributes><divisions>1</divisions></attributes>"
              "<note><pitch><step>C</step><octave>6</octave></pitch><duration>4</duration><voice>1</voice></note>"
              "<backup><duration>4</duration></backup>"
              "<note><pitch><step>C</step><octave>3</octave></pitch><duration>4</duration><voice>2</voice></note>"
              "</measure></part></score-partwise>";
        // MusicXML counts MIDI programs from 1, so 72 becomes instrument 71. The notes are stored
        // as they sound and the line with +2 keeps the way back to the written pitch. The rest at
        // the end is not written out.
        QTest::newRow("MusicXML: the first part, at its sounding pitch")
            << QStringList{"--import", "in.musicxml"} << quartet << QByteArray() << 1
            << QStringLiteral("音色 71 クラリネット\n移調 +2\n60,24\n")
            << "in.musicxml: part 1, voice 1 \"Clarinet in B♭\": 1 note, 60 to 60, 0 overlaps (imported: the "
               "score's first part)";
        QTest::newRow("MusicXML: a transposing part said so")
            << QStringList{"--import", "in.musicxml"} << quartet << QByteArray() << 1 << "<lines not compared>"
            << "in.musicxml: the part is written 2 semitones above its sound: imported at the sounding pitch";
        // C3 is 48, and four divisions of a quarter each make 48 ticks. Part and voice count as
        // the file numbers them.
        QTest::newRow("MusicXML: a part and a voice asked for")
            << QStringList{"--import", "in.musicxml", "--part", "2", "--voice", "2"} << quartet << QByteArray() << 1
            << "48,48\n" << "in.musicxml: part 2, voice 2 \"Piano\": 1 note, 48 to 48, 0 overlaps (imported)";
        QTest::newRow("MusicXML read whatever its name") << QStringList{"--import", "in.xml"} << quartet
                                                         << QByteArray() << 1 << "<lines not compared>"
                                                         << "(imported: the score's first part)";
        QTest::newRow("XML that is not MusicXML")
            << QStringList{"--import", "in.xml"} << QByteArray("<?xml version=\"1.0\"?><svg/>\n") << QByteArray()
            << 2 << "" << "in.xml: not a file the import reads: MIDI (.mid, .midi), MusicXML";
        // Column 17 is the last character of the tag, so the reading stops at the first element,
        // before any music.
        QTest::newRow("timewise MusicXML") << QStringList{"--import", "in.musicxml"}
                                           << QByteArray("<score-timewise/>") << QByteArray() << 2 << ""
                                           << "in.musicxml:1:17: error: a timewise MusicXML score is not read";
        QTest::newRow("prose is no format") << QStringList{"--import", "in.txt"}
                                            << QByteArray("Dear friend,\nthe tune is attached.\n") << QByteArray()
                                            << 2 << "" << "in.txt: not a file the import reads";
        // The same file name as in the row before. Choosing a dialect states that the text is MML,
        // so it is not put to the test of looking like a known format.
        QTest::newRow("prose asked for as MML") << QStringList{"--import", "in.txt", "--dialect", "common"}
                                                << QByteArray("cde\n") << QByteArray() << 0
                                                << "60,12\n62,12\n64,12\n" << "";
        // Standard input has no name to go by, so the X: and K: lines have to identify the format.
        // Without an L: line the unit here is an eighth, 6 ticks.
        QTest::newRow("an ABC tune without its name") << QStringList{"--import", "-"} << QByteArray()
                                                      << QByteArray("X:1\nK:C\nCDE\n") << 0 << "60,6\n62,6\n64,6\n"
                                                      << "";
        QTest::newRow("a tune for MIDI") << QStringList{"--import", "in.mid", "--tune", "1"} << melody
                                         << QByteArray() << 2 << "" << "--tune is for ABC files; in.mid is a MIDI file";
        QTest::newRow("a part for ABC") << QStringList{"--import", "in.abc", "--part", "1"} << abcBook
                                        << QByteArray() << 2 << "" << "--part is for MusicXML files; in.abc is an ABC file";
        QTest::newRow("a voice for MML") << QStringList{"--import", "in.mml", "--voice", "1"} << QByteArray("c")
                                         << QByteArray() << 2 << "" << "--voice is for MusicXML and ABC files";
        // The alto alone, by its channel: 67 and 65. Because a channel is named, the voices are
        // not merged into one top line as they are above.
        QTest::newRow("a track asked for: not the top voice")
            << QStringList{"--import", "in.mid", "--channel", "2"} << voices << QByteArray() << 1 << "67,12\n65,12\n"
            << "channel 2: 2 notes, 65 to 67, 0 overlaps (imported)";
    }

    void imports()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, errContains);

        // The name follows --import directly in each row's arguments. For "-" the file column is
        // empty, so no file of that name is made.
        const QString name = args.value(1);
        if (!file.isEmpty()) {
            QFile in(dataHome.filePath(name));
            QVERIFY(in.open(QIODevice::WriteOnly));
            in.write(file);
        }
        const Result result = run(args, input);
        QCOMPARE(result.exitCode, exitCode);
        if (out != QLatin1String("<lines not compared>"))
            QCOMPARE(result.out, out);
        QVERIFY2(result.err.contains(errContains), qPrintable(result.err));
        // Holds for each row, not just those with control bytes: neither an escape character nor a
        // NUL may reach the terminal through a message.
        QVERIFY(!result.err.contains(QChar(0x1b)) && !result.err.contains(QChar::Null));
        // The rows reuse names such as in.mid, so each one starts without the input of the row
        // before.
        QFile::remove(dataHome.filePath(name));
    }

    // On a terminal a WAV render redraws one line of progress.
    void progressOnTerminal()
    {
        QFile score(dataHome.filePath(QStringLiteral("tty.txt")));
        QVERIFY(score.open(QIODevice::WriteOnly));
        score.write("60,12\n");
        // Closing writes the buffered line to disk; until then the program could find the score
        // empty.
        score.close();
        QProcess process;
        process.setWorkingDirectory(dataHome.path());
        // The terminal that script provides makes the difference to the row of exports() that
        // expects silence in a pipe.
        process.start(QStringLiteral("script"),
                      {"-qec", QStringLiteral("'%1' --export-wav tty.wav tty.txt").arg(VELMORA_BINARY), "/dev/null"});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString shown = QString::fromUtf8(process.readAll());
        // The carriage return in front brings the cursor back, so each report overwrites the last.
        // The text at 100 % shows that the line is brought to its end.
        QVERIFY2(shown.contains("\rvelmora: rendering tty.wav: 100 %"), qPrintable(shown));
    }

    // A write cut short by a file-size limit: the earlier file stays whole.
    void failedWriteKeepsEarlierFile_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("limitKiB");
        QTest::addColumn<QByteArray>("earlier");

        // With a limit of 0 not one byte can be written; the WAV's 64 KiB let the render get under
        // way before it fails. Each earlier file starts with the right signature, so it may be
        // replaced and the run gets as far as writing.
        QTest::newRow("MIDI") << "--export-midi" << "kept.mid" << 0 << QByteArray("MThd earlier");
        QTest::newRow("WAV") << "--export-wav" << "kept.wav" << 64 << QByteArray("RIFF\0\0\0\0WAVE earlier", 21);
    }

    void failedWriteKeepsEarlierFile()
    {
        QFETCH(QString, option);
        QFETCH(QString, name);
        QFETCH(int, limitKiB);
        QFETCH(QByteArray, earlier);

        writeFile(name, earlier);
        // Ignored in the shell, the signal stays ignored in the program, whose
        // write then fails with EFBIG instead of ending it.
        const QString limited = QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" %2 %3 -")
                                    .arg(limitKiB).arg(option, name);
        QProcess process;
        process.setWorkingDirectory(dataHome.path());
        // The trap, the limit and the exec take place in one shell, so the program inherits the
        // limit while the tests themselves keep writing freely.
        process.start(QStringLiteral("bash"), {"-c", limited, QStringLiteral(VELMORA_BINARY)});
        process.write("48,12\n50,12\n");
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.startsWith("velmora: " + name + ": File too large"), qPrintable(err));
        // The old bytes are complete, so the new ones cannot have been written straight over them.
        QCOMPARE(readFile(name), earlier);
        // The half-written output must be cleared away as well: no other file whose name starts
        // with that of the output may be left.
        QCOMPARE(QDir(dataHome.path()).entryList({name + "*"}, QDir::Files | QDir::Hidden), QStringList{name});
    }
};

// This main creates a core application without a GUI, so the tests themselves need no display
// either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
