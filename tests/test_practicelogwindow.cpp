/*
 * Follows logged passes through the user interface: PracticeLogKeeper takes a score, reads its log
 * from disk and feeds the log window's table and chart as well as the missed bars on the roll's
 * ruler. A pass given to record() goes to the file and to those views, and a failed write ends up
 * in the notice line. A score has to be set before passes are recorded, or they are dropped. Most
 * tests use the keeper built in init(), while the last one goes through the whole main form.
 */
#include "core/practice/practicelog.h"
#include "core/practice/practicelogcsv.h"
#include "io/midi/recordout.h"
#include "ui/document/noticeline.h"
#include "ui/practice/passtablemodel.h"
#include "ui/practice/practicechart.h"
#include "ui/practice/practicelogkeeper.h"
#include "ui/practice/practicelogwindow.h"
#include "ui/roll/pianoroll.h"
#include "ui/roll/rollruler.h"
#include "ui/settings/languageswitch.h"
#include "ui/window/UMain.h"
#include "passresults.h"

#include <QtTest>

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

namespace {

const QDateTime kMonday(QDate(2026, 12, 14), QTime(19, 30));

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPracticeLogWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        folder_ = dir_->filePath(QStringLiteral("practice"));
        // Never created: the log is found from the score's path, so the score file need not exist.
        score_ = dir_->filePath(QStringLiteral("tune.txt"));
        text_ = std::make_unique<QPlainTextEdit>();
        host_ = std::make_unique<QWidget>();
        roll_ = new PianoRoll(text_.get(), host_.get());
        notice_ = new NoticeLine(text_.get());
        // Given a folder of its own, so these tests stay out of the default one.
        keeper_ = new PracticeLogKeeper(roll_->ruler(), notice_, host_.get(), folder_);
    }
    void cleanup()
    {
        // The roll was built on both widgets, so host_ goes while text_ is still there. Left to
        // init(), the order would be the reverse, as it replaces text_ first.
        host_.reset();
        text_.reset();
    }

    // Two passages over two days, read from the log when the score comes.
    void aScoresLogInTheWindow()
    {
        const std::vector<PassResult> written{
            passOf(kMonday, 1, 4, 10, 6, {2, 3, 3, 4}),
            passOf(kMonday.addSecs(600), 5, 8, 8, 8),
            passOf(kMonday.addDays(1), 1, 4, 10, 9, {3}),
        };
        const PracticeLog log(score_, folder_);
        for (const PassResult &result : written)
            QVERIFY(log.append(result));
        // The passes are already on disk by now, so what the window shows has to come from reading
        // the file.
        keeper_->setScore(score_);
        keeper_->showWindow();
        PracticeLogWindow *window = keeper_->window();
        QVERIFY(window && window->isVisible());
        QVERIFY(!window->isEmptyShown());
        QCOMPARE(window->windowTitle(), QStringLiteral("練習の記録 — tune.txt"));
        // Bars 1-4 on two days, 5-8 on one: accuracy and speed for each.
        QCOMPARE(window->chart()->pointCount(), 2 * (2 + 1));
        // The newest pass comes first here: row 0 is Tuesday's 9 of 10 and row 2 Monday's 6 of 10,
        // or 60 %. The exported CSV keeps the order of logging instead.
        const PassTableModel &table = *window->table();
        QCOMPARE(table.rowCount(), 3);
        QCOMPARE(table.index(0, PassTableModel::Ended).data().toString(), QStringLiteral("2026-12-15 19:30"));
        QCOMPARE(table.index(0, PassTableModel::Right).data().toString(), QStringLiteral("9/10"));
        QCOMPARE(table.index(2, PassTableModel::Accuracy).data().toString(), QStringLiteral("60%"));
        QCOMPARE(window->mostMissedText(),
                 QStringLiteral("よく外した小節: 小節 3（3回）、小節 2（1回）、小節 4（1回）"));
        QCOMPARE(roll_->ruler()->missedBars(), (std::map<int, int>{{2, 1}, {3, 3}, {4, 1}}));

        const QString csv = dir_->filePath(QStringLiteral("passes.csv"));
        QVERIFY(window->exportCsvTo(csv));
        QCOMPARE(fileBytes(csv), passesCsv(written));
    }

    // Days left to right, one percent scale for both lines, raised to the
    // next quarter when a speed passes 100 %.
    void chartScales()
    {
        PracticeChart chart;
        const QDate monday = kMonday.date();
        // Days fall on Monday and Thursday for the first passage and Tuesday for the second, so
        // its point must lie between the other two on a shared date axis.
        chart.setHistory({{1, 4, {{monday, 50, 60, 1}, {monday.addDays(3), 100, 120, 2}}},
                          {5, 8, {{monday.addDays(1), 0, 100, 1}}}});
        const QSizeF size(400, 300);
        const std::vector<PracticeChart::SeriesPoints> points = chart.points(size);
        QCOMPARE(points.size(), 2u);
        const auto &first = points[0];
        QVERIFY(first.accuracy[0].x() < points[1].accuracy[0].x());
        QVERIFY(points[1].accuracy[0].x() < first.accuracy[1].x());
        QCOMPARE(first.accuracy[0].x(), first.speed[0].x());
        // The second passage's accuracy of 0 marks the baseline and the first one's 100 gives the
        // height of a percent. With y growing downwards, 50 and a speed of 120 must then lie that
        // many steps above zero.
        const double zero = points[1].accuracy[0].y();
        const double perPercent = (zero - first.accuracy[1].y()) / 100;
        QVERIFY(perPercent > 0);
        QCOMPARE(zero - first.accuracy[0].y(), 50 * perPercent);
        QCOMPARE(zero - first.speed[1].y(), 120 * perPercent);
        // 125 % fits in the plot, the legend above it.
        QVERIFY(zero - 125 * perPercent >= 0);
        QVERIFY(zero <= size.height());
    }

    // A pass logged while the window is open: on disk, in the list, the
    // chart and the heat band at once.
    void aPassLoggedShowsEverywhere()
    {
        keeper_->setScore(score_);
        keeper_->showWindow();
        PracticeLogWindow *window = keeper_->window();
        QVERIFY(window->isEmptyShown());
        QVERIFY(roll_->ruler()->missedBars().empty());
        keeper_->record(passOf(kMonday, 2, 3, 6, 5, {3}));
        QVERIFY(!window->isEmptyShown());
        QCOMPARE(window->table()->rowCount(), 1);
        // One day of one passage gives two points, one for accuracy and one for speed.
        QCOMPARE(window->chart()->pointCount(), 2);
        QCOMPARE(roll_->ruler()->missedBars(), (std::map<int, int>{{3, 1}}));
        QCOMPARE(PracticeLog(score_, folder_).read().size(), 1u);
        QVERIFY(window->findChild<QPushButton *>()->isEnabled());
        // Another copy of the program logs a pass: seen when the window is asked for again.
        QVERIFY(PracticeLog(score_, folder_).append(passOf(kMonday.addSecs(60), 2, 3, 6, 6)));
        keeper_->showWindow();
        QCOMPARE(window->table()->rowCount(), 2);
    }

    // Another score brings its own log; one without a file keeps none.
    void eachScoreItsOwnLog()
    {
        keeper_->setScore(score_);
        keeper_->record(passOf(kMonday, 1, 1, 4, 3, {1}));
        keeper_->showWindow();
        keeper_->setScore(dir_->filePath(QStringLiteral("other.txt")));
        QVERIFY(keeper_->window()->isEmptyShown());
        QVERIFY(!keeper_->window()->findChild<QPushButton *>()->isEnabled());
        QVERIFY(roll_->ruler()->missedBars().empty());
        // With no score set, record() must neither keep the pass nor write it.
        keeper_->setScore(QString());
        keeper_->record(passOf(kMonday, 1, 1, 4, 3, {1}));
        QVERIFY(keeper_->passes().empty());
        // The one file is tune.txt's log: choosing other.txt without recording a pass must not
        // create a second.
        QCOMPARE(QDir(folder_).entryList(QDir::Files).size(), 1);
        keeper_->setScore(score_);
        QCOMPARE(keeper_->passes().size(), 1u);
        QCOMPARE(roll_->ruler()->missedBars(), (std::map<int, int>{{1, 1}}));
    }

    void aLogThatCannotBeWrittenIsSaid()
    {
        QFile blocker(dir_->filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // A keeper without a parent, since it lives on the stack, reporting to the same notice
        // line. The plain file in its folder's path makes the write fail, and the unwritten pass
        // must not be listed either.
        PracticeLogKeeper keeper(roll_->ruler(), notice_, nullptr, blocker.fileName() + QStringLiteral("/practice"));
        keeper.setScore(score_);
        keeper.record(passOf(kMonday, 1, 1, 4, 4));
        QVERIFY2(notice_->text().startsWith(QStringLiteral("練習の記録を書けませんでした: ")),
                 qPrintable(notice_->text()));
        QVERIFY(keeper.passes().empty());
    }

    // The window's own item opens the working score's log, which a pass
    // then fills.
    void theWindowsItemOpensTheWorkingScoresLog()
    {
        QTemporaryDir home;
        // Must come before the form is built, so that the default log folder lies in the temporary
        // home. The recording MIDI output likewise replaces the real one before the form could
        // open it.
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        setDefaultMidiOutput(RecordOutput::opener(std::make_shared<MidiRecord>()));
        TForm1 form;
        auto *keeper = form.findChild<PracticeLogKeeper *>();
        QVERIFY(keeper);
        keeper->windowAction()->trigger();
        QVERIFY(keeper->window()->isVisible());
        QVERIFY(keeper->window()->isEmptyShown());
        keeper->record(passOf(kMonday, 1, 2, 4, 2, {2, 2}));
        QCOMPARE(keeper->window()->table()->rowCount(), 1);
        QCOMPARE(form.findChild<RollRuler *>()->missedBars(), (std::map<int, int>{{2, 2}}));
        QCOMPARE(QDir(PracticeLog::defaultFolder()).entryList(QDir::Files).size(), 1);
        // In English, the open window follows at once.
        auto *language = form.findChild<LanguageSwitch *>();
        language->choose(LanguageChoice::English);
        // Delivers the posted language events now instead of waiting for the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        const QString english = keeper->window()->windowTitle();
        const QString header = keeper->window()->table()->headerData(PassTableModel::Ended, Qt::Horizontal).toString();
        const QString mode = keeper->window()->table()->index(0, PassTableModel::Mode).data().toString();
        // The language is put back before the comparisons, because a failing QCOMPARE returns at
        // once and would leave later code running in English.
        language->choose(LanguageChoice::Auto);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        QCOMPARE(english, QStringLiteral("Practice log — Velmora.txt"));
        QCOMPARE(header, QStringLiteral("Date"));
        QCOMPARE(mode, QStringLiteral("Keep the tempo"));
        QCOMPARE(keeper->window()->windowTitle(), QStringLiteral("練習の記録 — Velmora.txt"));
    }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QString folder_;
    QString score_;
    std::unique_ptr<QPlainTextEdit> text_;
    PianoRoll *roll_ = nullptr;
    NoticeLine *notice_ = nullptr;
    std::unique_ptr<QWidget> host_;
    PracticeLogKeeper *keeper_ = nullptr;
};

// Widgets need a full QApplication, unlike the log tests that run without a GUI.
QTEST_MAIN(TestPracticeLogWindow)
#include "test_practicelogwindow.moc"
