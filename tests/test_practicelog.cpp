/*
 * Checks the practice log from the outside: passes go in through PracticeLog, come back through
 * read() or as raw file bytes, and are then summed up per passage and bar or written as CSV.
 * init() gives each test a fresh folder, so unless a test prepares the log folder itself, the
 * first append has to create it. The helpers compare passes field by field, touch the file behind
 * the log's back and fork writers that append from another process.
 */
#include "core/practice/practicelog.h"
#include "core/practice/practicelogcsv.h"
#include "core/practice/practicelogsummary.h"
#include "passresults.h"

#include <QtTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The 250 ms make same() fail if the log rounds times to whole seconds.
const QDateTime kMonday(QDate(2026, 12, 14), QTime(19, 30, 15, 250));

// Doubles are compared exactly, so the log must write them in a form that parses back to the same
// value. End times compare as moments, whatever their time zone. A field added to PassResult needs
// a term here, or its loss goes unnoticed.
bool same(const PassResult &a, const PassResult &b)
{
    return a.ended == b.ended && a.firstLine == b.firstLine && a.lastLine == b.lastLine && a.firstBar == b.firstBar
           && a.lastBar == b.lastBar && a.mode == b.mode && a.speedPercent == b.speedPercent && a.tempo == b.tempo
           && a.inputs == b.inputs && a.notes == b.notes && a.right == b.right && a.early == b.early
           && a.late == b.late && a.missed == b.missed && a.wrongKeys == b.wrongKeys
           && a.meanOffsetMs == b.meanOffsetMs && a.meanCents == b.meanCents
           && a.withinTenCents == b.withinTenCents && a.stopped == b.stopped && a.missedBars == b.missedBars;
}

// A missing file gives empty bytes, not a failure, so a test can poll for a log its writer has yet
// to create.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Append mode creates a missing file but not its folder, so a caller must have made the folder
// first.
void appendBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A copy of the program appending `count` passes, each named by `copy`
// (its speed) and its number (its notes).
pid_t startWriter(const QString &score, const QString &folder, int copy, int count)
{
    const pid_t child = fork();
    // The child never returns into the test: _exit ends it here and skips the exit handlers and
    // buffered output copied from the parent. Status 1 tells the parent that an append failed.
    if (child == 0) {
        const PracticeLog log(score, folder);
        // A negative count runs until an append fails or the process is killed. Notes count up
        // from 1, so a gap shows a lost record.
        for (int i = 0; count < 0 || i < count; ++i) {
            PassResult result = passOf(kMonday, 1, 2, i + 1, i);
            result.speedPercent = copy;
            if (!log.append(result))
                _exit(1);
        }
        _exit(0);
    }
    return child;
}

} // namespace

Q_DECLARE_METATYPE(PassResult)

class TestPracticeLog : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each data row too; replacing dir_ deletes the previous folder.
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        folder_ = dir_->path() + QStringLiteral("/practice");
        // The accent puts the heading's UTF-8 to the test. The file must exist, since
        // canonicalFilePath() is empty for a missing one.
        score_ = dir_->path() + QStringLiteral("/étude.txt");
        QFile score(score_);
        QVERIFY(score.open(QIODevice::WriteOnly));
    }

    void passesComeBackAsWritten_data()
    {
        QTest::addColumn<PassResult>("result");
        QTest::newRow("plain") << passOf(kMonday, 1, 4, 16, 16);
        PassResult full = passOf(kMonday.addDays(1), 3, 5, 12, 7, {3, 3, 5, -1});
        full.mode = PlayAlong::Wait;
        full.speedPercent = 65;
        full.tempo = 78.5;
        full.inputs = unsigned(PlayInput::Midi) | unsigned(PlayInput::Microphone);
        full.early = 2;
        full.late = 1;
        full.missed = 2;
        full.wrongKeys = 3;
        full.meanOffsetMs = -12.25;
        full.meanCents = 4.5;
        full.withinTenCents = 6;
        full.stopped = true;
        QTest::newRow("every field") << full;
        // Zero notes and an offset of 0.0 are real values here and must not come back as absent.
        PassResult unreached = passOf(kMonday.toUTC(), 0, 0, 0, 0);
        unreached.inputs = 0;
        unreached.meanOffsetMs = 0.0;
        QTest::newRow("pickup, nothing reached, a zero offset") << unreached;
    }
    void passesComeBackAsWritten()
    {
        QFETCH(PassResult, result);
        const PracticeLog log(score_, folder_);
        QString error;
        QVERIFY2(log.append(result, &error), qPrintable(error));
        // The second record shows that the first was ended properly; without a line end the two
        // would run together.
        QVERIFY(log.append(passOf(kMonday, 9, 9, 1, 1), &error));
        const std::vector<PassResult> read = log.read();
        QCOMPARE(read.size(), 2u);
        QVERIFY(same(read[0], result));
        QCOMPARE(read[1].firstBar, 9);
    }

    void oneFilePerScoreSayingWhose()
    {
        const PracticeLog log(score_, folder_);
        QVERIFY(QFile::link(score_, dir_->path() + QStringLiteral("/link.txt")));
        QCOMPARE(PracticeLog(dir_->path() + QStringLiteral("/link.txt"), folder_).filePath(), log.filePath());
        QCOMPARE(PracticeLog(dir_->path() + QStringLiteral("/./practice/../étude.txt"), folder_).filePath(),
                 log.filePath());
        QVERIFY(PracticeLog(dir_->path() + QStringLiteral("/other.txt"), folder_).filePath() != log.filePath());
        QVERIFY(log.append(passOf(kMonday, 1, 1, 1, 1)));
        const QByteArray firstLine = fileBytes(log.filePath()).split('\n').first();
        QCOMPARE(firstLine, "velmora-practice-log\t1\t" + QFileInfo(score_).canonicalFilePath().toUtf8());
    }

    void noLogReadsAsNone()
    {
        QVERIFY(PracticeLog(score_, folder_).read().empty());
    }

    void aTornLastLineIsSkippedAndNothingElseLost()
    {
        const PracticeLog log(score_, folder_);
        QVERIFY(log.append(passOf(kMonday, 1, 2, 8, 8)));
        QVERIFY(log.append(passOf(kMonday, 3, 4, 8, 6)));
        // recordLine() ends in a line feed, so half of it leaves the file without one, like a
        // write cut short. An append that simply carried on there would lose its own pass too.
        const QByteArray whole = PracticeLog::recordLine(passOf(kMonday, 5, 6, 8, 7));
        appendBytes(log.filePath(), whole.left(whole.size() / 2));
        QCOMPARE(log.read().size(), 2u);
        // The next pass starts a line of its own rather than mending the torn one.
        QVERIFY(log.append(passOf(kMonday, 7, 8, 8, 5)));
        const std::vector<PassResult> read = log.read();
        QCOMPARE(read.size(), 3u);
        QCOMPARE(read[0].firstBar, 1);
        QCOMPARE(read[1].firstBar, 3);
        QCOMPARE(read[2].firstBar, 7);
    }

    void aWriterKilledMidLoopLeavesWholeRecords()
    {
        const PracticeLog log(score_, folder_);
        const pid_t writer = startWriter(score_, folder_, 1, -1);
        QTRY_VERIFY_WITH_TIMEOUT(fileBytes(log.filePath()).count('\n') > 200, 10000);
        ::kill(writer, SIGKILL);
        QCOMPARE(::waitpid(writer, nullptr, 0), writer);
        const QByteArray bytes = fileBytes(log.filePath());
        const std::vector<PassResult> read = log.read();
        // The heading accounts for one line feed. A record torn by the kill has none, so it counts
        // on neither side of the comparison.
        QCOMPARE(qsizetype(read.size()), bytes.count('\n') - 1);
        for (std::size_t i = 0; i < read.size(); ++i)
            QCOMPARE(read[i].notes, int(i) + 1);
    }

    void twoCopiesWritingLoseNothing()
    {
        constexpr int kEach = 400;
        const PracticeLog log(score_, folder_);
        const pid_t first = startWriter(score_, folder_, 1, kEach);
        // Neither writer finds a file at the start, so they may also race to write the heading,
        // which must appear once.
        const pid_t second = startWriter(score_, folder_, 2, kEach);
        for (const pid_t writer : {first, second}) {
            int status = 0;
            QCOMPARE(::waitpid(writer, &status, 0), writer);
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        const QByteArray bytes = fileBytes(log.filePath());
        QCOMPARE(bytes.count("velmora-practice-log"), 1);
        std::map<int, std::vector<int>> byCopy;
        // The copies' records may interleave freely, but within one copy the notes must run from 1
        // to 400. Grouping by speed pulls the two runs apart.
        for (const PassResult &read : log.read())
            byCopy[read.speedPercent].push_back(read.notes);
        QCOMPARE(byCopy.size(), 2u);
        for (const auto &[copy, notes] : byCopy) {
            QCOMPARE(int(notes.size()), kEach);
            for (int i = 0; i < kEach; ++i)
                QCOMPARE(notes[std::size_t(i)], i + 1);
        }
    }

    void aFolderThatCannotBeMadeIsSaid()
    {
        // A plain file in place of the parent folder stops the folder being made even for root,
        // whom missing permissions would not.
        QFile blocker(dir_->path() + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        const PracticeLog log(score_, blocker.fileName() + QStringLiteral("/practice"));
        QString error;
        QVERIFY(!log.append(passOf(kMonday, 1, 1, 1, 1), &error));
        QVERIFY2(error.contains(blocker.fileName()), qPrintable(error));
    }

    void aFullDiskIsSaid()
    {
        const PracticeLog log(score_, folder_);
        QVERIFY(QDir().mkpath(folder_));
        // Linux lets /dev/full be opened but fails writes to it for lack of space, so the error
        // comes after a successful open.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), log.filePath()));
        QString error;
        QVERIFY(!log.append(passOf(kMonday, 1, 1, 1, 1), &error));
        QVERIFY2(error.contains(log.filePath()), qPrintable(error));
        QVERIFY(!error.endsWith(QStringLiteral(": ")));
    }

    void aLogEmptiedByHandIsHeadedAgain()
    {
        const PracticeLog log(score_, folder_);
        QVERIFY(log.append(passOf(kMonday, 1, 1, 1, 1)));
        QFile file(log.filePath());
        // The file still exists, so the heading must depend on its being empty, not on its being
        // new.
        QVERIFY(file.resize(0));
        QVERIFY(log.append(passOf(kMonday, 2, 2, 1, 1)));
        const std::vector<PassResult> read = log.read();
        QCOMPARE(read.size(), 1u);
        QCOMPARE(read[0].firstBar, 2);
    }

    void linesThatAreNoRecordAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("line");
        const QByteArray good = PracticeLog::recordLine(passOf(kMonday, 1, 2, 8, 8, {2})).chopped(1);
        QVERIFY(PracticeLog::parseRecord(good));
        // Swaps one field of a record that parses, so a refusal is due to that value alone. Fields
        // count from 0 in the order same() compares them, from the end time to the missed bars at
        // 19.
        const auto with = [&good](int field, const QByteArray &value) {
            QByteArrayList fields = good.split('\t');
            fields[field] = value;
            return fields.join('\t');
        };
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("a field short") << good.left(good.lastIndexOf('\t'));
        QTest::newRow("a field more") << good + "\t1";
        QTest::newRow("no date") << with(0, "yesterday");
        QTest::newRow("bar not a number") << with(3, "3a");
        QTest::newRow("unknown mode") << with(5, "fast");
        QTest::newRow("tempo not a number") << with(7, "");
        QTest::newRow("unknown input") << with(8, "keys+voice");
        QTest::newRow("offset not a number") << with(15, "-");
        QTest::newRow("stopped neither 0 nor 1") << with(18, "yes");
        QTest::newRow("a missed bar not a number") << with(19, "2,,3");
    }
    void linesThatAreNoRecordAreSkipped()
    {
        QFETCH(QByteArray, line);
        QVERIFY(!PracticeLog::parseRecord(line));
    }

    void aLogOfAnotherFormReadsAsNone()
    {
        const PracticeLog log(score_, folder_);
        QVERIFY(QDir().mkpath(folder_));
        // The record line is valid by itself; the 2 in the heading, where append() writes 1, must
        // be enough to set it aside.
        appendBytes(log.filePath(),
                    "velmora-practice-log\t2\t" + score_.toUtf8() + '\n'
                        + PracticeLog::recordLine(passOf(kMonday, 1, 1, 1, 1)));
        QVERIFY(log.read().empty());
    }

    void daysPerPassage()
    {
        const QDateTime tuesday = kMonday.addDays(1);
        const std::vector<PassResult> passes{
            passOf(kMonday, 1, 4, 10, 5),
            passOf(kMonday.addSecs(60), 1, 4, 10, 10),
            passOf(kMonday, 5, 8, 4, 4),
            passOf(tuesday, 1, 4, 20, 19),
            passOf(tuesday, 1, 4, 0, 0), // stopped before its first note
        };
        // passOf() sets the speed to 80, so Monday's passes over bars 1-4 average (80 + 100) / 2 =
        // 90, with 15 of 20 notes right, or 75 %. Tuesday's pass without notes adds nothing, not
        // even to the count: 19 of 20 gives 95 % from one pass.
        std::vector<PassResult> faster = passes;
        faster[1].speedPercent = 100;
        const std::vector<PassageHistory> history = historyByPassage(faster);
        QCOMPARE(history.size(), 2u);
        QCOMPARE(history[0].firstBar, 1);
        QCOMPARE(history[0].lastBar, 4);
        const std::vector<PracticeDay> expected{{kMonday.date(), 75.0, 90.0, 2}, {tuesday.date(), 95.0, 80.0, 1}};
        QCOMPARE(history[0].days, expected);
        QCOMPARE(history[1].firstBar, 5);
        QCOMPARE(history[1].days.size(), 1u);
    }

    void barsMissedMost()
    {
        // Bar 3 is missed 2 + 1 times and bar 4 1 + 2 times, so they tie at 3 and the lower bar
        // comes first. A limit of 2 then drops bar 2.
        const std::vector<PassResult> passes{passOf(kMonday, 1, 4, 8, 4, {2, 3, 3, 4}), passOf(kMonday, 1, 4, 8, 5, {3, 4, 4})};
        const std::map<int, int> counts = missedBarCounts(passes);
        QCOMPARE(counts, (std::map<int, int>{{2, 1}, {3, 3}, {4, 3}}));
        const std::vector<std::pair<int, int>> expected{{3, 3}, {4, 3}};
        QCOMPARE(mostMissedBars(counts, 2), expected);
        QCOMPARE(mostMissedBars(counts, 10).size(), 3u);
    }

    void csvFieldsQuoted_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "tempo" << "tempo";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("comma") << "3,4" << "\"3,4\"";
        QTest::newRow("quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "a\nb" << "\"a\nb\"";
        QTest::newRow("carriage return") << "a\rb" << "\"a\rb\"";
        QTest::newRow("spaces kept bare") << " a b " << " a b ";
    }
    void csvFieldsQuoted()
    {
        QFETCH(QString, field);
        QFETCH(QString, written);
        QCOMPARE(csvField(field), written);
    }

    void csvRows()
    {
        PassResult result = passOf(kMonday, 2, 3, 8, 6, {2, 3});
        result.meanOffsetMs = 12.34;
        const QByteArrayList rows = passesCsv({result}).split('\n');
        QCOMPARE(rows.size(), 3); // two rows, each ended by CR LF
        QVERIFY(rows[0].startsWith("date,first_bar,last_bar,"));
        QVERIFY(rows[0].endsWith("missed_bars\r"));
        // Accuracy is worked out for the row, 6 of 8 giving 75.0. The offset 12.34 keeps one
        // decimal, and cents that were never set leave an empty field.
        QCOMPARE(rows[1], "2026-12-14 19:30:15,2,3,5,12,tempo,80,96,keys,8,6,0,0,2,0,75.0,12.3,,0,0,\"2,3\"\r");
        QCOMPARE(rows[0].count(','), rows[1].count(',') - 1); // the quoted comma
    }

    void csvSavedOrSaid()
    {
        const QString path = dir_->path() + QStringLiteral("/passes.csv");
        QString error;
        QVERIFY2(saveCsv(path, {passOf(kMonday, 1, 1, 1, 1)}, &error), qPrintable(error));
        QCOMPARE(fileBytes(path), passesCsv({passOf(kMonday, 1, 1, 1, 1)}));
        QVERIFY(!saveCsv(dir_->path() + QStringLiteral("/missing/passes.csv"), {}, &error));
        QVERIFY(!error.isEmpty());
    }

private:
    std::unique_ptr<QTemporaryDir> dir_; // a folder of its own for each test
    QString folder_;
    QString score_;
};

// No test here opens a window, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestPracticeLog)
#include "test_practicelog.moc"
