// The score area's context menu and its exports, in the window and on an
// area of their own: the menu's items, the file dialog, a render that keeps
// the window responsive and can be cancelled, a failure shown.
#include "ui/window/UMain.h"
#include "ui/importexport/exportmenu.h"
#include "ui/window/floatscrollbar.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>

#include <memory>

namespace {

// An unreadable file and an empty one both come back as an empty array, so callers test the
// content or size, which fails in either case.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Repeats one score line `lines` times: "60,12" gives entries of {60, 12}. A part that is not a
// number becomes 0, and one above 255 wraps in the cast to eight bits.
ScoreRun runOf(int lines, const QString &line, int tempo)
{
    ScoreRun run;
    run.score.assign(std::size_t(lines), TOnp{std::uint8_t(line.section(',', 0, 0).toInt()),
                                              std::uint8_t(line.section(',', 1, 1).toInt())});
    run.tempo = tempo;
    return run;
}

// Answers the next file dialog with `path`, as a user types it.
void answerFileDialog(const QString &path)
{
    // Queue this before the call that opens the dialog: that call blocks in the dialog's own event
    // loop, which is where the timer fires. The path is captured by value because this function
    // has returned by then.
    QTimer::singleShot(0, [path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // This is the line edit's name in Qt's own widget dialog, so the helper does not work on a
        // platform's native one.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

} // namespace

class TestExportMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuItems();
    void windowExportsAtItsTempoAndInstrument();
    void wavRenderKeepsWindowResponsive();
    void cancelKeepsEarlierFile();
    void failureShown();
    void closingDuringRenderCancels();

private:
    // Shared by all the tests, so each writes under a file name of its own.
    QTemporaryDir folder_;
    QString path(const QString &name) const { return folder_.filePath(name); }
};

void TestExportMenu::initTestCase()
{
    // The window's score and recovery files live here, not in the user's home.
    qputenv("XDG_DATA_HOME", folder_.path().toUtf8());
    qputenv("XDG_STATE_HOME", folder_.path().toUtf8());
    // The tests read the status out of the spies' recorded arguments, so its type is registered
    // before the first spy is made.
    qRegisterMetaType<ExportResult::Status>();
}

void TestExportMenu::menuItems()
{
    QPlainTextEdit area;
    ExportMenu exports(&area, [] { return ScoreRun{}; });
    QCOMPARE(area.contextMenuPolicy(), Qt::CustomContextMenu);

    const std::unique_ptr<QMenu> standard(area.createStandardContextMenu());
    const std::unique_ptr<QMenu> menu(exports.createMenu());
    const QList<QAction *> items = menu->actions();
    const qsizetype editing = standard->actions().size();
    QVERIFY(editing > 0);
    // The standard menu serves as the reference, so the texts of Qt's editing items are not fixed
    // here. The three extra entries are the separator and the two exports.
    QCOMPARE(items.size(), editing + 3);
    for (qsizetype i = 0; i < editing; ++i)
        QCOMPARE(items[i]->text(), standard->actions()[i]->text());
    QVERIFY(items[editing]->isSeparator());
    QCOMPARE(items[editing + 1]->text(), QStringLiteral("MIDIファイルに書き出す…"));
    QCOMPARE(items[editing + 2]->text(), QStringLiteral("WAVファイルに書き出す…"));

    // A right click on the area opens it.
    area.show();
    QString lastItem;
    // No event loop runs between the emit and the compare, so the handler must block in the menu's
    // own loop until this closes it. With no popup, lastItem stays empty and the compare fails.
    QTimer::singleShot(0, [&lastItem] {
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!popup)
            return;
        lastItem = popup->actions().constLast()->text();
        popup->close();
    });
    emit area.customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(lastItem, QStringLiteral("WAVファイルに書き出す…"));
}

// Through the menu and the file dialog, the extension added, with the tempo
// the label shows and the instrument chosen.
void TestExportMenu::windowExportsAtItsTempoAndInstrument()
{
    TForm1 window;
    control<FloatScrollBar>(window, "sb_tempo")->setValue(130);
    control<QComboBox>(window, "cb_sou")->setCurrentIndex(19);
    control<QPlainTextEdit>(window, "Memo1")->setPlainText(QStringLiteral("60,12"));
    auto *exports = control<QPlainTextEdit>(window, "Memo1")->findChild<ExportMenu *>();
    QVERIFY(exports);
    QSignalSpy finished(exports, &ExportMenu::exportFinished);

    const std::unique_ptr<QMenu> menu(exports->createMenu());
    // Typed without an extension; the checks below expect "from-window.mid".
    answerFileDialog(path("from-window"));
    // The window's menu goes on with the import items.
    const QList<QAction *> items = menu->actions();
    const auto midi = std::find_if(items.begin(), items.end(), [](const QAction *item) {
        return item->text() == QStringLiteral("MIDIファイルに書き出す…");
    });
    QVERIFY(midi != items.end());
    (*midi)->trigger();

    // Nothing is waited for: the MIDI export has finished, dialog included, when trigger()
    // returns.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toString(), path("from-window.mid"));
    const QByteArray bytes = readAll(path("from-window.mid"));
    // 60,000,000 / 130 = 461,538 = 0x070AE2, the three data bytes of the tempo event.
    QVERIFY(bytes.contains(QByteArray("\xFF\x51\x03\x07\x0A\xE2", 6))); // 461,538 µs
    // The explicit length is needed because the third byte is zero and would end the literal
    // early.
    QVERIFY(bytes.contains(QByteArray("\xC0\x13\x00\x90\x3C\x7F", 6)));  // program 19, then the note
}

void TestExportMenu::wavRenderKeepsWindowResponsive()
{
    QPlainTextEdit area;
    ExportMenu exports(&area, [] { return runOf(150, "60,12", 300); }); // 29 s of sound
    QSignalSpy finished(&exports, &ExportMenu::exportFinished);
    // The timer ticks only while the event loop runs, so a render that blocked this thread would
    // leave the count near zero.
    int ticks = 0;
    QTimer clock;
    connect(&clock, &QTimer::timeout, [&ticks] { ++ticks; });
    clock.start(5);

    // Returns with the render still under way; the end arrives later through the signal, which is
    // why the test waits on the spy.
    exports.exportWavTo(path("responsive.wav"));
    QVERIFY(exports.isRendering());
    QVERIFY(area.findChild<QProgressDialog *>());
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished[0][1].value<ExportResult::Status>(), ExportResult::Status::Written);
    QVERIFY2(ticks >= 10, qPrintable(QString::number(ticks)));
    QVERIFY(!exports.isRendering());
    // A floor of 5,568,000 bytes, not an exact size.
    QVERIFY(readAll(path("responsive.wav")).size() > 29 * 48000 * 4);
}

void TestExportMenu::cancelKeepsEarlierFile()
{
    QFile earlier(path("kept.wav"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    earlier.close();
    QWidget window;
    auto *area = new QPlainTextEdit(&window);
    ExportMenu exports(area, [] { return runOf(1000, "60,24", 60); }); // 33 minutes
    QSignalSpy finished(&exports, &ExportMenu::exportFinished);

    exports.exportWavTo(path("kept.wav"));
    QProgressDialog *progress = window.findChild<QProgressDialog *>();
    QVERIFY(progress);
    // QProgressDialog can exist for a while before it shows itself, and the click needs it
    // visible.
    QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible(), 5000);
    QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished[0][1].value<ExportResult::Status>(), ExportResult::Status::Cancelled);
    QCOMPARE(readAll(path("kept.wav")), QByteArray("earlier"));
    // Cancelling is the user's choice, so it is not reported like a failure.
    QVERIFY(!window.findChild<QMessageBox *>());
}

void TestExportMenu::failureShown()
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("ヴェルモラ"));
    auto *area = new QPlainTextEdit(&window);
    ExportMenu exports(area, [] { return runOf(1, "60,12", 120); });
    QSignalSpy finished(&exports, &ExportMenu::exportFinished);

    const QString target = path("no/such/folder/out.mid");
    exports.exportMidiTo(target);
    QCOMPARE(finished[0][1].value<ExportResult::Status>(), ExportResult::Status::Failed);
    auto *box = window.findChild<QMessageBox *>();
    QVERIFY(box);
    // The code gets here with the box still open, so the box must not block the export call.
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("MIDIファイルを書き出せませんでした。"));
    QVERIFY2(box->informativeText().startsWith(target + ": "), qPrintable(box->informativeText()));
}

// The area goes away with the window: a render in progress stops at once.
void TestExportMenu::closingDuringRenderCancels()
{
    // On the heap so that the test can delete it in mid-render. The export object goes with it, so
    // `exports` must not be used after reset().
    auto area = std::make_unique<QPlainTextEdit>();
    auto *exports = new ExportMenu(area.get(), [] { return runOf(1000, "60,24", 60); });
    exports->exportWavTo(path("closed.wav"));
    QTest::qWait(100);
    QElapsedTimer timer;
    timer.start();
    area.reset();
    QVERIFY2(timer.elapsed() < 10000, qPrintable(QString::number(timer.elapsed()))); // the whole render takes 20 s
    // A cancelled render leaves no partial file under the target name.
    QVERIFY(!QFile::exists(path("closed.wav")));
}

// The class has Q_OBJECT in a .cpp file, so moc's output is included below it.
QTEST_MAIN(TestExportMenu)
#include "test_exportmenu.moc"
