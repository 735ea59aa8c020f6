/*
 * Runs the real window against score files of known bytes in a temporary data folder, then checks
 * the text area, the thrown message or the save dialog, and what is left on disk. path() names the
 * file that both sides use, and init() gives each test an empty folder for it. To make a save
 * fail, a test puts a directory at that path; closeAnswering() then answers the modal dialog from
 * a timer while close() is still waiting inside it.
 */
#include "ui/window/UMain.h"
#include "ui/importexport/exportmenu.h"

#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

// The score file as the window uses it: the load at creation and the save
// dialog at closing, answered here through QApplication::activeModalWidget.
class TestWindowScoreFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void loadReplacesTheAreaAndSavesBackInItsEncoding();
    void unreadableFileStopsTheWindowAndWritesNothing();
    void fixAllThenSaved();
    void failedSaveRetried();
    // Last: quitting ends the application's event loop for good.
    void failedSaveQuitKeepsTheFolder();

private:
    QString path() const { return dataHome.path() + "/velmora/Velmora.txt"; }
    QPlainTextEdit *memo(TForm1 &form) const { return form.findChild<QPlainTextEdit *>("Memo1"); }
    /// Runs `answer` on the save dialog once it is up, then closes the window.
    bool closeAnswering(TForm1 &form, const std::function<void(QMessageBox &)> &answer);

    QTemporaryDir dataHome;
};

void TestWindowScoreFile::initTestCase()
{
    QVERIFY(dataHome.isValid());
    // Set before a window is built, so the window works below the same folder that path() is built
    // on.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", dataHome.path().toUtf8());
}

void TestWindowScoreFile::init()
{
    // Also clears a directory that an earlier test left at path(). For a folder that is not there
    // removeRecursively() returns true, so the first test gets past this line too.
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    QVERIFY(QDir().mkpath(dataHome.path() + "/velmora"));
}

// close() does not return while the save dialog runs its own event loop, so the answer has to come
// from a timer that fires inside that loop. The result is true if the dialog appeared and the
// window then accepted the close; a close without a dialog gives false.
bool TestWindowScoreFile::closeAnswering(TForm1 &form, const std::function<void(QMessageBox &)> &answer)
{
    bool answered = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopped before answering, so a further tick cannot answer the same box twice.
            poll.stop();
            answered = true;
            answer(*box);
        }
    });
    poll.start(20);
    const bool closed = form.close();
    return closed && answered;
}

void TestWindowScoreFile::loadReplacesTheAreaAndSavesBackInItsEncoding()
{
    // "60,3" CR LF CR LF with its mark: two lines and the empty one after them.
    const QByteArray utf16be = QByteArray::fromHex("fe ff 00 36 00 30 00 2c 00 33 00 0d 00 0a 00 0d 00 0a");
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(utf16be);
    file.close();

    TForm1 form;
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("60,3\n\n"));
    QCOMPARE(memo(form)->textCursor().position(), 0);
    QVERIFY(form.close());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().toHex(' '), utf16be.toHex(' '));
}

// A pasted score with slips, 「すべて直す」 from the area's context menu, and
// the file as the window leaves it.
void TestWindowScoreFile::fixAllThenSaved()
{
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The literal is split after the mark because a hex escape takes in the hex digits that
    // follow: \xBF and 60 written together would read as one escape.
    file.write("\xEF\xBB\xBF" "60,12\r\n");
    file.close();

    TForm1 form;
    // The title and the 300 line stay as they are; the full-width line becomes 64,12, the dot a
    // comma, ド4 becomes 60, and the space before the comma goes.
    QGuiApplication::clipboard()->setText(QStringLiteral("サビ\n６４，１２\n60.12\nド4,12\n48 ,12\n300,12"));
    memo(form)->selectAll();
    memo(form)->paste();
    auto *exports = memo(form)->findChild<ExportMenu *>();
    QVERIFY(exports);
    const std::unique_ptr<QMenu> menu(exports->createMenu());
    const QList<QAction *> items = menu->actions();
    const auto fixAll = std::find_if(items.begin(), items.end(),
                                     [](const QAction *a) { return a->text() == QStringLiteral("すべて直す"); });
    QVERIFY(fixAll != items.end());
    (*fixAll)->trigger();
    QVERIFY(form.close());

    QVERIFY(file.open(QIODevice::ReadOnly));
    // The mark and the CR LF endings are those of the loaded file, although the pasted text had
    // bare line feeds.
    QCOMPARE(file.readAll(),
             "\xEF\xBB\xBF" + QStringLiteral("サビ\r\n64,12\r\n60,12\r\n60,12\r\n48,12\r\n300,12").toUtf8());
}

void TestWindowScoreFile::unreadableFileStopsTheWindowAndWritesNothing()
{
    const QByteArray invalid("\xEF\xBB\xBF" "48,12\xFF");
    QFile file(path());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(invalid);
    file.close();

    QString message;
    // The constructor itself throws, so no form exists to be closed; had nothing been thrown,
    // message would stay empty and the comparison fail.
    try {
        TForm1 form;
    } catch (const std::runtime_error &error) {
        message = QString::fromUtf8(error.what());
    }
    QCOMPARE(message, QStringLiteral("Cannot read the score file \"%1\": the text after the "
                                     "UTF-8 mark is not valid UTF-8").arg(path()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), invalid);
    QCOMPARE(QDir(dataHome.path() + "/velmora").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList{"Velmora.txt"});
}

void TestWindowScoreFile::failedSaveRetried()
{
    TForm1 form;
    form.show();
    memo(form)->setPlainText("72,6");
    QVERIFY(QDir().mkpath(path()));
    const bool closed = closeAnswering(form, [&](QMessageBox &box) {
        // rmdir() removes an empty directory, and it has to be gone before Retry is clicked, or
        // the second save meets the same obstacle.
        QVERIFY(QDir().rmdir(path()));
        box.button(QMessageBox::Retry)->click();
    });
    QVERIFY(closed);
    QFile file(path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("72,6"));
}

void TestWindowScoreFile::failedSaveQuitKeepsTheFolder()
{
    TForm1 form;
    form.show();
    QVERIFY(QDir().mkpath(path() + "/inside"));
    QString text;
    QString details;
    QStringList buttons;
    const bool closed = closeAnswering(form, [&](QMessageBox &box) {
        text = box.text();
        details = box.informativeText();
        for (const QAbstractButton *button : box.buttons())
            buttons << button->text();
        for (QAbstractButton *button : box.buttons())
            if (box.buttonRole(button) == QMessageBox::DestructiveRole)
                button->click();
    });
    QVERIFY(closed);
    // The reason is Qt's own, in the window's language.
    QCOMPARE(text, QStringLiteral("Cannot save the score file \"%1\": ファイルではなくディレクトリを参照しています")
                       .arg(path()));
    QVERIFY2(details.contains(QStringLiteral("以前のファイルはそのまま残ります")), qPrintable(details));
    // The order of buttons in a box depends on the platform's style, so the labels are sorted
    // before comparing.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{QStringLiteral("保存せずに終了(&Q)"), QStringLiteral("再試行(&R)")}));
    QVERIFY(QFileInfo(path() + "/inside").isDir());
}

QTEST_MAIN(TestWindowScoreFile)
#include "test_window_scorefile.moc"
