/*
 * Drives the score window from outside, with typed keys, clicked dialog buttons and menu items,
 * and checks the outcome in the bytes on disk, the title and the text area. init() empties the
 * folders inside one temporary directory and writes a fresh working score before each case and
 * each data row; initTestCase() has by then pointed the XDG variables there, so no window may be
 * made earlier. A modal dialog blocks the call that opened it, so a case hands both the action and
 * its reply to answering(), which replies from a timer and counts the dialogs. Cases about
 * reopening and recovery make a second window over the files the first one left.
 */
#include "core/language.h"
#include "smfbytes.h"
#include "ui/importexport/importdialog.h"
#include "ui/window/UMain.h"
#include "ui/document/filewatch.h"
#include "ui/document/scoredocument.h"
#include "ui/importexport/exportmenu.h"
#include "ui/window/floatscrollbar.h"
#include "ui/window/scoresettingslink.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSaveFile>
#include <QScopeGuard>
#include <QtTest>

#include <functional>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

// Lets addColumn<Kind>() and QFETCH carry the enumeration inside a QVariant, as keptTextSplit
// needs. The macro specialises a Qt template, so it has to stand at global scope and before the
// first use of the type in a column.
Q_DECLARE_METATYPE(ScoreDocument::Kept::Kind)

// Named score files in the window: open, edit, save in the file's own
// encoding, the questions before an unsaved document is left, the title,
// recent files and drops, with the working score left alone throughout.
// Dialogs are answered through QApplication::activeModalWidget.
namespace {

// The dialog that came up; a test that expected another fails at once.
template <class Dialog>
Dialog &as(QWidget &dialog)
{
    // The cast yields null for a dialog of another class, so the check below has to come before
    // the dereference in the return.
    auto *expected = qobject_cast<Dialog *>(&dialog);
    // qFatal() aborts the whole test program, so no later case runs. A mere QVERIFY could not be
    // used here: it returns without a value, and this function must return a reference.
    if (!expected)
        qFatal("a %s came up, not a %s", dialog.metaObject()->className(), Dialog::staticMetaObject.className());
    return *expected;
}

} // namespace

// QtTest runs the private slots in the order they are declared. A slot ending in _data fills a
// table first, and the slot without the suffix then runs once for each row, reading it with
// QFETCH. The helpers below the slots are private but not slots, which keeps QtTest from running
// them as cases. Those that check with QVERIFY return void, since the macro leaves the function
// with a bare return.
class TestWindowDocument : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls this once, before the first case, and init() before each case and each row of a
    // data-driven case.
    void initTestCase();
    void init();

    void editedAndSavedInItsEncoding_data();
    void editedAndSavedInItsEncoding();
    void missingFileCreatedByTheFirstSave();
    void unreadableFileRefusedAndTheWindowKeepsItsText();
    void closeWithUnsavedEdits_data();
    void closeWithUnsavedEdits();
    void openingAnotherAsksFirst();
    void reopeningTheOpenFile_data();
    void reopeningTheOpenFile();
    void restoredTextIsUnsaved_data();
    void restoredTextIsUnsaved();
    void outsideChangeReadAtOnceWithoutEdits_data();
    void outsideChangeReadAtOnceWithoutEdits();
    void outsideChangeUnderEditsAskedBeforeTheSave_data();
    void outsideChangeUnderEditsAskedBeforeTheSave();
    void fileGoneMeanwhileMadeAgainByTheSave_data();
    void fileGoneMeanwhileMadeAgainByTheSave();
    void nameThatIsNotUtf8Refused();
    void leavingTheWorkingScoreSavesIt();
    void newDocumentThenBackToTheWorkingScore();
    void untitledDocumentAsksForANameWhenSaved();
    void saveAsWritesANewFileAndRenamesTheDocument();
    void failedSaveAsLeavesTheDocumentAsItWas();
    void openedMidiIsANewUntitledScore_data();
    void openedMidiIsANewUntitledScore();
    void openDialogStartsInTheLastFolderUsed();
    void handedOverFileRefusedInTheNoticeLine();
    void exportsProposeTheDocumentsName();
    void recentFilesNewestFirstAndMissingOnesRemoved();
    void droppedFileOpensAndIsNotPasted();
    void keptTextSplit_data();
    void keptTextSplit();
    void keptDocumentRestoredAsItsKind_data();
    void keptDocumentRestoredAsItsKind();
    void namedDocumentRecoveredWithItsPath_data();
    void namedDocumentRecoveredWithItsPath();
    void questionsAndFileDialogsFollowTheLanguage();
    void openedScoreSetsTempoAndInstrument_data();
    void openedScoreSetsTempoAndInstrument();
    void workingScoreAndItsRestoreSetThem();
    void backToTheWorkingScoreSetsThem();
    void settledTempoRewritesItsLine();
    void chosenInstrumentRewritesItsLine();
    void menuItemWritesBothLines_data();
    void menuItemWritesBothLines();
    // Last: it ends the application's event loops for good.
    void signalDuringTheSaveQuestionKeepsTheText();

private:
    // The controls are found by object name, so these strings must match the names given in the
    // window. A name that is not found gives a null pointer, which the cases use without a check.
    static FloatScrollBar *tempoBar(TForm1 &form) { return form.findChild<FloatScrollBar *>("sb_tempo"); }
    static QComboBox *instruments(TForm1 &form) { return form.findChild<QComboBox *>("cb_sou"); }
    // Follows XDG_DATA_HOME as initTestCase() sets it, home/data, plus the program's own folder
    // and file name. It has to agree with the path the window itself works out, or the comparisons
    // with the working score would look at a file nobody writes.
    QString workingPath() const { return home.filePath("data/velmora/Velmora.txt"); }
    // The name is used as it stands, so it may hold unusual characters: one recovery row passes a
    // name with a line feed in it.
    QString named(const QString &name) const { return home.filePath("scores/" + name); }
    /// Shown and active, as keyboard shortcuts need.
    static bool showActive(TForm1 &form);
    static QPlainTextEdit *memo(TForm1 &form) { return form.findChild<QPlainTextEdit *>("Memo1"); }
    static QByteArray bytesOf(const QString &path);
    static void write(const QString &path, const QByteArray &bytes);
    /// Another program's save: in place, or a new file renamed over the old.
    static void writeElsewhere(const QString &path, const QByteArray &bytes, bool byRename);
    static QString notice(TForm1 &form);
    /// Saves with Ctrl+S, as the user does; the form must be active.
    static void saveKey(TForm1 &form) { QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier); }
    /// Types `text` at the end of the score area, as the user does.
    static void typeAtEnd(TForm1 &form, const QString &text);
    /// Runs `answer` on each modal dialog that comes up during `during`;
    /// `answer` closes it. Returns how many came up.
    int answering(const std::function<void(QWidget &)> &answer, const std::function<void()> &during);
    static void click(QWidget &dialog, const QString &buttonText);
    static QAction *menuItem(QMenu &menu, const QString &text);
    /// Types `path` into a file dialog's name box and accepts it, as the user does.
    static void chooseFile(QFileDialog &files, const QString &path);
    static QStringList recentNames(TForm1 &form);

    // One directory for the whole run, deleted with this object. Its data, state, config and
    // scores folders are emptied by init(), so cases do not see each other's files.
    QTemporaryDir home;
    // What init() writes as the working score. Cases that work on another document compare the
    // file with it at the end, to show that the working score kept its bytes.
    const QByteArray working = "48,12\n";
};

void TestWindowDocument::initTestCase()
{
    // Must hold before the paths below are used. filePath() of an invalid temporary directory is
    // an empty string, and an empty XDG variable counts as unset, so the windows would fall back
    // to the user's own folders.
    QVERIFY(home.isValid());
    // Set for the process before any window exists, and left in place for the whole run. Data
    // holds the working score and state the recovery file; config is emptied with them, so that
    // kept settings do not pass from case to case.
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
}

void TestWindowDocument::init()
{
    // removeRecursively() also returns true for a folder that does not exist, so the first run
    // passes here. Emptying state matters most: a recovery file left by the case before would make
    // the next window ask its restore question in the constructor, where nobody answers it.
    for (const char *folder : {"data", "state", "config", "scores"})
        QVERIFY(QDir(home.filePath(folder)).removeRecursively());
    QVERIFY(QDir().mkpath(home.filePath("data/velmora")));
    QVERIFY(QDir().mkpath(home.filePath("scores")));
    // Written before the case makes its window, because the constructor already loads the working
    // score.
    write(workingPath(), working);
}

QByteArray TestWindowDocument::bytesOf(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives a text no case expects, instead of an empty array. A
    // missing file therefore differs from an empty one, and the failed comparison shows which it
    // was.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void TestWindowDocument::write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // WriteOnly truncates, so the file holds exactly these bytes afterwards. On failure QVERIFY
    // leaves only this helper: the case is marked as failed but its next lines still run.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The bytes may sit in the buffer of QFile until its destructor closes the file on return, so
    // the caller can rely on finding them on disk.
    file.write(bytes);
}

// The two ways differ for a program that watches the file. In place, the same file gets new
// contents; by rename, the path afterwards names a different file, and a watch held on the old one
// hears nothing more.
void TestWindowDocument::writeElsewhere(const QString &path, const QByteArray &bytes, bool byRename)
{
    if (!byRename) {
        write(path, bytes);
        return;
    }
    // QSaveFile collects the bytes in a temporary file beside the target and commit() renames it
    // over the target. Without commit() the old file would stay.
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

QString TestWindowDocument::notice(TForm1 &form)
{
    const auto *line = form.findChild<QLabel *>("documentNotice");
    // Gives an empty string when the line is absent or hidden, so a check with contains() fails in
    // both cases. isVisible() is false as long as the window itself is not shown, so the form must
    // be shown before a notice can be read.
    return line && line->isVisible() ? line->text() : QString();
}

bool TestWindowDocument::showActive(TForm1 &form)
{
    form.show();
    form.activateWindow();
    // Activation is answered by the window system later, so the call waits for it. False means it
    // did not come within the default time; callers check it, since a shortcut sent to an inactive
    // window would do nothing and the case would fail further on for a less clear reason.
    return QTest::qWaitForWindowActive(&form);
}

// Sends real key events, so the text area changes as under a user's hands: it counts as modified
// and gets undo steps. An empty `text` splits into one empty piece and sends no keys, leaving only
// the caret moved to the end.
void TestWindowDocument::typeAtEnd(TForm1 &form, const QString &text)
{
    memo(form)->setFocus();
    memo(form)->moveCursor(QTextCursor::End);
    // A line feed is not typed as a character but as the Return key between two pieces. For
    // "\n67,12" the pieces are "" and "67,12": nothing is typed for the first, then Return, then
    // the five characters.
    const QStringList lines = text.split('\n');
    for (const QString &line : lines) {
        // The first piece is recognised by its address, not its value, so an equal piece later on
        // still gets its Return. This holds because the loop variable is a reference into the
        // list.
        if (&line != &lines.constFirst())
            QTest::keyClick(memo(form), Qt::Key_Return);
        QTest::keyClicks(memo(form), line);
    }
}

// `during` does not return while a modal dialog it opened is up, but that dialog runs an event
// loop of its own, in which this timer fires and `answer` is called. Several dialogs in a row are
// answered one after the other, each counted. Where no event loop runs inside `during`, or no
// dialog appears, the result is 0.
int TestWindowDocument::answering(const std::function<void(QWidget &)> &answer, const std::function<void()> &during)
{
    int answered = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        // Held by a QPointer because the answer may lead to the dialog's destruction. The pointer
        // is then null, and the cast and the test after the answer simply do nothing.
        if (QPointer<QWidget> dialog = QApplication::activeModalWidget()) {
            // Counted for each tick that finds a dialog, not for each dialog: one that its answer
            // leaves open is found again on a later tick and counted a second time. An answer
            // therefore has to close the dialog, or queue its closing, before it returns.
            ++answered;
            answer(*dialog);
            // An answer that failed leaves its dialog open: closed here, the
            // test ends on its failure instead of waiting on the dialog.
            if (auto *open = qobject_cast<QDialog *>(dialog.data()); open && QTest::currentTestFailed())
                open->reject();
        }
    });
    // The timer lives only as long as this call. A dialog that comes up after `during` has
    // returned is neither answered nor counted, so whatever opens one has to be waited for inside
    // `during`.
    poll.start(20);
    during();
    return answered;
}

// The text is compared in full, with the ampersand of the shortcut letter, as in "保存する(&S)". The
// labels given are thus those of the language the window speaks at that moment.
void TestWindowDocument::click(QWidget &dialog, const QString &buttonText)
{
    auto *box = qobject_cast<QMessageBox *>(&dialog);
    QVERIFY(box);
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == buttonText) {
            button->click();
            // Leaves at once, because the click ends the question: neither the box nor its other
            // buttons are touched after it.
            return;
        }
    }
    // The box is still open at this point. answering() sees that the test has failed and rejects
    // it, so a wrong label ends the case instead of blocking it.
    QFAIL(qPrintable("no button " + buttonText));
}

QAction *TestWindowDocument::menuItem(QMenu &menu, const QString &text)
{
    for (QAction *action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    // Null tells the caller that the menu has no such item. Callers that go straight on to use the
    // item rely on its being there; the language case checks first, and the recent files case
    // turns null into place -1.
    return nullptr;
}

void TestWindowDocument::editedAndSavedInItsEncoding_data()
{
    // `original` is what lies on disk before the window opens it, `saved` what must lie there
    // after "72,6" was typed at the end and saved. The first part has to come back byte for byte,
    // with its encoding, its mark if it had one and its line breaks.
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("saved");
    // Each ends in a break, so the line typed at the end is a line of its own.
    QTest::newRow("UTF-8 without a mark, LF")
        << QByteArray("\xE3\x83\x89,12\n") << QByteArray("\xE3\x83\x89,12\n72,6");
    // The bytes 83 68 are the letter that the row above spells E3 83 89. They cannot be read as
    // UTF-8, where 83 may not begin a character. The CR LF has to survive although the text area
    // itself breaks lines with a single line feed.
    QTest::newRow("Windows-31J, CR LF") << QByteArray("\x83\x68,12\r\n") << QByteArray("\x83\x68,12\r\n72,6");
    // Two bytes a character, low byte first, after the mark ff fe: 3600 3000 2c00 3300 0a00 is
    // "60,3" and a line feed. The save appends 3700 3200 2c00 3600, which is "72,6", and must
    // write the mark once only.
    QTest::newRow("UTF-16LE with its mark")
        << QByteArray::fromHex("fffe 3600 3000 2c00 3300 0a00")
        << QByteArray::fromHex("fffe 3600 3000 2c00 3300 0a00 3700 3200 2c00 3600");
}

void TestWindowDocument::editedAndSavedInItsEncoding()
{
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, saved);
    const QString path = named("tulip.txt");
    write(path, original);

    TForm1 form;
    QVERIFY(showActive(form));
    QCOMPARE(form.windowTitle(), QStringLiteral("ヴェルモラ"));
    form.openScore(path);
    // windowTitle() returns the text as it was set, with Qt's placeholder [*] in it whether or not
    // there are edits. The unsaved state is therefore read from isWindowModified() and not from
    // the title.
    QCOMPARE(form.windowTitle(), QStringLiteral("tulip.txt[*] - ヴェルモラ"));
    QVERIFY(!form.isWindowModified());
    QCOMPARE(memo(form)->textCursor().position(), 0);
    // Kept in order to compare it with a second window below: the saved file must read back as
    // this text plus what was typed, whatever its encoding.
    const QString shown = memo(form)->toPlainText();

    typeAtEnd(form, "72,6");
    QVERIFY(form.isWindowModified());
    QCOMPARE(bytesOf(path), original);
    // The key works whichever control has the focus.
    auto *instruments = form.findChild<QComboBox *>("cb_sou");
    // With the focus on the instrument list the key event goes to that control first, so this
    // proves that Ctrl+S is handled for the whole window and not by the text area alone.
    instruments->setFocus();
    QTest::keyClick(instruments, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(bytesOf(path), saved);
    QVERIFY(!form.isWindowModified());
    // Closed without answering(), on purpose: with everything saved no question may come, and one
    // that did would have nobody to answer it.
    QVERIFY(form.close());

    // A second window reads the file afresh, which shows that what was written can be recognised
    // again, not only that its bytes match the table.
    TForm1 again;
    again.openScore(path);
    QCOMPARE(memo(again)->toPlainText(), shown + "72,6");
    QVERIFY(again.close());
    QCOMPARE(bytesOf(path), saved);
    QCOMPARE(bytesOf(workingPath()), working);
}

void TestWindowDocument::missingFileCreatedByTheFirstSave()
{
    const QString path = named("new.txt");
    TForm1 form;
    QVERIFY(showActive(form));
    form.openScore(path);
    QCOMPARE(memo(form)->toPlainText(), QString());
    QCOMPARE(form.windowTitle(), QStringLiteral("new.txt[*] - ヴェルモラ"));
    QVERIFY(!form.isWindowModified());
    // Opening a path that does not exist gives an empty, unmodified document under that name. The
    // file itself must not appear before the save.
    QVERIFY(!QFileInfo::exists(path));
    typeAtEnd(form, "60,12\n62,12");
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    // The save adds nothing of its own: the text ends without a line break, and so does the file.
    QCOMPARE(bytesOf(path), QByteArray("60,12\n62,12"));
    QVERIFY(form.close());
    QCOMPARE(bytesOf(workingPath()), working);
}

void TestWindowDocument::unreadableFileRefusedAndTheWindowKeepsItsText()
{
    const QString path = named("broken.txt");
    // The literal is cut in two after \xBF because a hexadecimal escape takes in all the
    // hexadecimal digits that follow: "\xBF48" would be read as one escape. The first three bytes
    // mark the file as UTF-8, and FF cannot occur in UTF-8, so the text must be refused rather
    // than read in another encoding.
    write(path, "\xEF\xBB\xBF" "48,12\xFF");
    TForm1 form;
    form.show();
    QString message;
    const int dialogs = answering([&](QWidget &dialog) {
        auto *box = qobject_cast<QMessageBox *>(&dialog);
        // The headline and the reason are in different parts of the box, so both are joined and
        // then searched separately.
        message = box->text() + '\n' + box->informativeText();
        box->accept();
    }, [&] { form.openScore(path); });
    QCOMPARE(dialogs, 1);
    QVERIFY2(message.contains(QStringLiteral("楽譜を開けませんでした。")), qPrintable(message));
    QVERIFY2(message.contains("is not valid UTF-8"), qPrintable(message));
    // The refused file must change nothing: the window still shows the working score, as it did
    // before.
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("48,12\n"));
    QCOMPARE(form.windowTitle(), QStringLiteral("ヴェルモラ"));
    QVERIFY(form.close());
    QCOMPARE(bytesOf(workingPath()), working);
}

void TestWindowDocument::closeWithUnsavedEdits_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QByteArray>("onDisk");
    // "Save" writes the typed line, so the file holds "60,12\n72,6". After "discard" and "cancel"
    // it keeps its single line; the difference between these two is only whether the window
    // closes.
    QTest::newRow("save") << QStringLiteral("保存する(&S)") << true << QByteArray("60,12\n72,6");
    QTest::newRow("discard") << QStringLiteral("保存しない(&N)") << true << QByteArray("60,12\n");
    QTest::newRow("cancel") << QStringLiteral("キャンセル") << false << QByteArray("60,12\n");
}

void TestWindowDocument::closeWithUnsavedEdits()
{
    QFETCH(QString, answer);
    QFETCH(bool, closed);
    QFETCH(QByteArray, onDisk);
    const QString path = named("tulip.txt");
    write(path, "60,12\n");
    TForm1 form;
    form.show();
    form.openScore(path);
    typeAtEnd(form, "72,6");
    QString question;
    bool didClose = false;
    // close() does not return until the question is answered, so its result is stored from inside
    // the call and compared afterwards: true when the window really closed, false when the answer
    // was Cancel.
    const int dialogs = answering([&](QWidget &dialog) {
        question = as<QMessageBox>(dialog).text();
        click(dialog, answer);
    }, [&] { didClose = form.close(); });
    QCOMPARE(dialogs, 1);
    QCOMPARE(question, QStringLiteral("「tulip.txt」への変更を保存しますか？"));
    QCOMPARE(didClose, closed);
    QCOMPARE(form.isVisible(), !closed);
    QCOMPARE(bytesOf(path), onDisk);
    QCOMPARE(bytesOf(workingPath()), working);
    // Nothing more to ask once the edits are saved or given up.
    if (!closed) {
        // After Cancel the edits are still unsaved, so a second close has to ask again, exactly
        // once. Giving the edits up this time lets the window close.
        QCOMPARE(answering([&](QWidget &dialog) { click(dialog, QStringLiteral("保存しない(&N)")); },
                           [&] { QVERIFY(form.close()); }),
                 1);
    }
}

void TestWindowDocument::openingAnotherAsksFirst()
{
    write(named("a.txt"), "60,12\n");
    write(named("b.txt"), "62,12\n");
    TForm1 form;
    form.show();
    form.openScore(named("a.txt"));
    // Without edits, no question.
    QCOMPARE(answering([](QWidget &dialog) { dialog.close(); }, [&] { form.openScore(named("b.txt")); }), 0);
    QCOMPARE(form.windowTitle(), QStringLiteral("b.txt[*] - ヴェルモラ"));
    typeAtEnd(form, "64,6");
    QCOMPARE(answering([&](QWidget &dialog) { click(dialog, QStringLiteral("キャンセル")); },
                       [&] { form.openScore(named("a.txt")); }),
             1);
    QCOMPARE(form.windowTitle(), QStringLiteral("b.txt[*] - ヴェルモラ"));
    // Cancel stops the opening as well as the question: the window keeps b.txt and the typed line,
    // and only the next attempt, answered with a save, goes on to a.txt.
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("62,12\n64,6"));
    QCOMPARE(answering([&](QWidget &dialog) { click(dialog, QStringLiteral("保存する(&S)")); },
                       [&] { form.openScore(named("a.txt")); }),
             1);
    QCOMPARE(form.windowTitle(), QStringLiteral("a.txt[*] - ヴェルモラ"));
    QCOMPARE(bytesOf(named("b.txt")), QByteArray("62,12\n64,6"));
    QVERIFY(form.close());
    QCOMPARE(bytesOf(workingPath()), working);
}

// Asked first, read after: the answer's save is what the window then shows.
void TestWindowDocument::reopeningTheOpenFile_data()
{
    // `typed` is added before the file is opened a second time and `answer` is the button pressed,
    // empty where no question may come. `shown` and `modified` describe the window right
    // afterwards, and `finally` is the file after one more line was typed and saved.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QByteArray>("finally");
    // "\n67,12" is typed last in each row. After "60,12\n" this gives "60,12\n\n67,12", with an
    // empty line, because the text already ended in a break; after "60,12\n64,12" it gives
    // "60,12\n64,12\n67,12". The file thus tells whether the window went on from the text it
    // showed.
    QTest::newRow("no edits: only the window comes up")
        << QString() << QString() << "60,12\n" << false << QByteArray("60,12\n\n67,12");
    QTest::newRow("save") << "64,12" << "保存する(&S)" << "60,12\n64,12" << false << QByteArray("60,12\n64,12\n67,12");
    QTest::newRow("discard") << "64,12" << "保存しない(&N)" << "60,12\n" << false << QByteArray("60,12\n\n67,12");
    QTest::newRow("cancel") << "64,12" << "キャンセル" << "60,12\n64,12" << true << QByteArray("60,12\n64,12\n67,12");
}

void TestWindowDocument::reopeningTheOpenFile()
{
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    QFETCH(bool, modified);
    QFETCH(QByteArray, finally);
    const QString path = named("a.txt");
    write(path, "60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    form.openScore(path);
    typeAtEnd(form, typed);
    // Taken after the typing, which leaves the caret at the end. Where nothing was typed,
    // reopening must not read the file again, and a caret still in its place shows that it did
    // not.
    const int caret = memo(form)->textCursor().position();
    QCOMPARE(answering([&](QWidget &dialog) { click(dialog, answer); }, [&] { form.openScore(path); }),
             answer.isEmpty() ? 0 : 1);
    QCOMPARE(memo(form)->toPlainText(), shown);
    QCOMPARE(form.isWindowModified(), modified);
    if (answer.isEmpty())
        QCOMPARE(memo(form)->textCursor().position(), caret);
    // The question took the activation away from the window, and Ctrl+S needs it back.
    QVERIFY(showActive(form));
    typeAtEnd(form, "\n67,12");
    saveKey(form);
    QCOMPARE(bytesOf(path), finally);
    QVERIFY(form.close());
}

// A restored text was never saved, so leaving it saves it or asks, as for
// any edit: the working score is saved, a named file asks first.
void TestWindowDocument::restoredTextIsUnsaved_data()
{
    QTest::addColumn<bool>("isNamed");
    QTest::newRow("working score") << false;
    QTest::newRow("named file") << true;
}

void TestWindowDocument::restoredTextIsUnsaved()
{
    QFETCH(bool, isNamed);
    const QString tulip = named("tulip.txt");
    write(tulip, "60,12\n");
    write(named("other.txt"), "62,12\n");
    const QByteArray restored = isNamed ? "60,12\n72,6" : "48,12\n50,6";
    // init() removed the state folder and does not make it again, so it has to be created before a
    // recovery file can be put there by hand.
    QVERIFY(QDir().mkpath(home.filePath("state/velmora")));
    // A named document is kept as a NUL, its path, another NUL and then the text; the working
    // score is kept as the bare text. The leading NUL is what tells the two apart.
    write(home.filePath("state/velmora/recovery.txt"), isNamed ? '\0' + tulip.toUtf8() + '\0' + restored : restored);
    std::unique_ptr<TForm1> started;
    // The restore question comes up inside the constructor, so the window has to be made within
    // `during`. It is held by a unique_ptr because it must outlive that call.
    QCOMPARE(answering([&](QWidget &dialog) { click(dialog, QStringLiteral("復元する(&R)")); },
                       [&] { started = std::make_unique<TForm1>(); }),
             1);
    TForm1 &form = *started;
    form.show();
    // A second start's file, or the one the start itself named.
    QCOMPARE(answering([&](QWidget &dialog) { click(dialog, QStringLiteral("保存する(&S)")); },
                       [&] { form.openScore(named("other.txt")); }),
             isNamed ? 1 : 0);
    QCOMPARE(form.windowTitle(), QStringLiteral("other.txt[*] - ヴェルモラ"));
    // The restored text goes back to the document it came from. The last comparison of the case
    // looks at the other file, which must not have received it.
    QCOMPARE(bytesOf(isNamed ? tulip : workingPath()), restored);
    QVERIFY(form.close());
    QCOMPARE(bytesOf(isNamed ? workingPath() : tulip), isNamed ? working : QByteArray("60,12\n"));
}

// Another program saves the open file while the window has no edits: the
// window reads it at once and says so in a line, caret kept near its place.
void TestWindowDocument::outsideChangeReadAtOnceWithoutEdits_data()
{
    QTest::addColumn<bool>("isNamed");
    QTest::addColumn<bool>("byRename");
    QTest::newRow("named, written in place") << true << false;
    QTest::newRow("named, replaced by a rename") << true << true;
    QTest::newRow("working score, written in place") << false << false;
    QTest::newRow("working score, replaced by a rename") << false << true;
}

void TestWindowDocument::outsideChangeReadAtOnceWithoutEdits()
{
    QFETCH(bool, isNamed);
    QFETCH(bool, byRename);
    const QString path = isNamed ? named("tune2.txt") : workingPath();
    // Written before the window is made, since the constructor reads the working score; the named
    // file is opened further down. Both kinds therefore start from the same text.
    write(path, "60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    if (isNamed)
        form.openScore(path);
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("60,12\n"));
    // Twice: the watch must outlive the first replacement.
    for (const QByteArray &outside : {QByteArray("60,12\n62,12\n"), QByteArray("60,12\n62,12\n64,12\n")}) {
        writeElsewhere(path, outside, byRename);
        // Waits, because the report of the change reaches the window through the event loop and
        // some time after the write. The second round adds "64,12" to what the first one left, so
        // an unchanged text cannot pass for a fresh one.
        QTRY_COMPARE(memo(form)->toPlainText(), QString::fromUtf8(outside));
        // Text read from the disk is not an edit. If it counted as one, the next outside change
        // would be treated as a conflict instead of being read at once.
        QVERIFY(!memo(form)->document()->isModified());
        QVERIFY2(notice(form).contains(QStringLiteral("読み込み直しました")), qPrintable(notice(form)));
    }
    typeAtEnd(form, "67,12");
    saveKey(form);
    QCOMPARE(bytesOf(path), QByteArray("60,12\n62,12\n64,12\n67,12"));
    // The window's own save is no news.
    QTest::qWait(2 * FileWatch::kSettle.count());
    // After twice the settling time a report about the window's own save would have arrived. The
    // text must be the same as before, with no second reading.
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("60,12\n62,12\n64,12\n67,12"));
    QVERIFY(form.close());
}

// Another program saves the open file while the window has edits: a line
// says so at once, and the save asks which to keep.
void TestWindowDocument::outsideChangeUnderEditsAskedBeforeTheSave_data()
{
    QTest::addColumn<bool>("isNamed");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("onDisk");
    const QByteArray outside = "60,12\n62,12";
    // Makes six rows, three answers for each of the two kinds of document. What the answer does to
    // the text and the file is the same for both; they differ in how many questions the close asks
    // later.
    for (const bool isNamed : {true, false}) {
        const char *document = isNamed ? "named: " : "working score: ";
        QTest::newRow(qPrintable(document + QStringLiteral("reload")))
            << isNamed << QStringLiteral("読み込み直す(&R)") << "60,12\n62,12" << outside;
        QTest::newRow(qPrintable(document + QStringLiteral("overwrite")))
            << isNamed << QStringLiteral("上書きする(&O)") << "60,12\n72,6" << QByteArray("60,12\n72,6");
        QTest::newRow(qPrintable(document + QStringLiteral("cancel")))
            << isNamed << QStringLiteral("キャンセル") << "60,12\n72,6" << outside;
    }
}

void TestWindowDocument::outsideChangeUnderEditsAskedBeforeTheSave()
{
    QFETCH(bool, isNamed);
    QFETCH(QString, answer);
    QFETCH(QString, shown);
    QFETCH(QByteArray, onDisk);
    const QString path = isNamed ? named("tune2.txt") : workingPath();
    write(path, "60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    if (isNamed)
        form.openScore(path);
    typeAtEnd(form, "72,6");
    // Written in place while the window holds an unsaved line, so neither version contains the
    // other: the disk has "62,12" where the window has "72,6".
    write(path, "60,12\n62,12");
    QTRY_VERIFY2(notice(form).contains(QStringLiteral("他のプログラムで変更されました")), qPrintable(notice(form)));
    // The notice alone may appear at this point. The typed line must not be replaced before the
    // user has chosen.
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("60,12\n72,6"));
    QString question;
    QCOMPARE(answering([&](QWidget &dialog) {
        question = as<QMessageBox>(dialog).text();
        click(dialog, answer);
    }, [&] { saveKey(form); }),
             1);
    QCOMPARE(question, QStringLiteral("ファイルが他のプログラムで変更されています"));
    QCOMPARE(memo(form)->toPlainText(), shown);
    QCOMPARE(bytesOf(path), onDisk);
    // Only Cancel leaves the text unsaved. Reloading makes it equal to the file by taking the
    // file, overwriting by writing the text.
    QCOMPARE(memo(form)->document()->isModified(), answer == QStringLiteral("キャンセル"));
    // The close asks the same while the change stands, and nothing once settled.
    bool closed = false;
    const int dialogs = answering([&](QWidget &dialog) {
        // Two different questions can come up during the close, so the answer is chosen by the
        // text of the box: overwrite for the one about the outside change, save for the one about
        // unsaved edits.
        click(dialog, as<QMessageBox>(dialog).text() == question ? QStringLiteral("上書きする(&O)")
                                                                 : QStringLiteral("保存する(&S)"));
    }, [&] { closed = form.close(); });
    QVERIFY(closed);
    // After Cancel a named document asks twice, first whether to save and then whether to
    // overwrite. The working score is saved without the first question, so it asks once. After the
    // other two answers nothing is left to settle, and the close asks nothing.
    QCOMPARE(dialogs, answer == QStringLiteral("キャンセル") ? (isNamed ? 2 : 1) : 0);
    // Holds in all rows: the conflict left by Cancel was settled by overwriting during the close,
    // so the disk then has the window's text there too.
    QCOMPARE(bytesOf(path), shown.toUtf8());
}

// Removed or renamed away while open: said in a line; the text counts as
// unsaved, and the save makes the file again.
void TestWindowDocument::fileGoneMeanwhileMadeAgainByTheSave_data()
{
    QTest::addColumn<bool>("isNamed");
    QTest::addColumn<bool>("edited");
    QTest::addColumn<bool>("renamed");
    QTest::newRow("named, no edits, removed") << true << false << false;
    QTest::newRow("named, edited, renamed away") << true << true << true;
    QTest::newRow("working score, removed") << false << false << false;
}

void TestWindowDocument::fileGoneMeanwhileMadeAgainByTheSave()
{
    QFETCH(bool, isNamed);
    QFETCH(bool, edited);
    QFETCH(bool, renamed);
    const QString path = isNamed ? named("tune2.txt") : workingPath();
    write(path, "60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    if (isNamed)
        form.openScore(path);
    if (edited)
        typeAtEnd(form, "72,6");
    // The renamed file stays in the same folder under another name. The window must not follow it
    // there: the save further down is expected at the old path.
    QVERIFY(renamed ? QFile::rename(path, path + ".old") : QFile::remove(path));
    QTRY_VERIFY2(notice(form).contains(QStringLiteral("削除されたか、名前が変わりました")), qPrintable(notice(form)));
    // Set even where nothing was typed, because the text now exists only in the window. Without
    // this, a close would see nothing to save and the text would be lost.
    QVERIFY(memo(form)->document()->isModified());
    if (isNamed)
        QVERIFY(form.isWindowModified());
    const QByteArray text = edited ? "60,12\n72,6" : "60,12\n";
    QCOMPARE(memo(form)->toPlainText(), QString::fromUtf8(text));
    // No question about overwriting: with the file gone there is no other version to choose
    // between.
    QCOMPARE(answering([](QWidget &dialog) { dialog.close(); }, [&] { saveKey(form); }), 0);
    QCOMPARE(bytesOf(path), text);
    QVERIFY(!memo(form)->document()->isModified());
    QVERIFY(form.close());
}

// Qt reads such a name as U+FFFD: opened under it, the first save would make
// a second file beside the first.
void TestWindowDocument::nameThatIsNotUtf8Refused()
{
    const QByteArray folder = QFile::encodeName(home.filePath("scores"));
    // E9 opens a character of three bytes in UTF-8 and a full stop cannot continue it, so the name
    // is not valid UTF-8. The folder's own name is encoded separately, so that only the last part
    // is at fault.
    const QByteArray bytes = folder + "/caf\xE9.txt";
    // Made with the plain system call, since a QString cannot hold this name and so QFile cannot
    // be given it. O_EXCL makes the call fail if such a file is already there.
    const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    QVERIFY(fd >= 0);
    // QDir cannot remove what it cannot name.
    const auto removed = qScopeGuard([&] { ::unlink(bytes.constData()); });
    QCOMPARE(::write(fd, "60,12\n", 6), 6);
    ::close(fd);
    const QString path = QFile::decodeName(bytes);
    // Shows that the case is set up as meant: the decoded name is a different one, and nothing
    // exists under it.
    QVERIFY(!QFileInfo::exists(path));

    TForm1 form;
    form.show();
    QString message;
    QCOMPARE(answering([&](QWidget &dialog) {
        auto &box = as<QMessageBox>(dialog);
        message = box.text() + '\n' + box.informativeText();
        box.accept();
    }, [&] { form.openScore(path); }),
             1);
    QVERIFY2(message.contains(QStringLiteral("UTF-8 になっていない")), qPrintable(message));
    QCOMPARE(form.windowTitle(), QStringLiteral("ヴェルモラ"));
    QVERIFY(form.close());
    QVERIFY(!QFileInfo::exists(path));
    // Asked with the raw bytes again, which is the only way to reach the file. Together with the
    // line before, it shows that the first file is still there and that no second one was made.
    QCOMPARE(::access(bytes.constData(), F_OK), 0);
    QCOMPARE(bytesOf(workingPath()), working);
}

void TestWindowDocument::leavingTheWorkingScoreSavesIt()
{
    write(named("a.txt"), "60,12\n");
    TForm1 form;
    form.show();
    typeAtEnd(form, "50,6");
    // No question for the working score: opening another file saves it on the way, so the typed
    // "50,6" is already on disk before the window closes.
    QCOMPARE(answering([](QWidget &dialog) { dialog.close(); }, [&] { form.openScore(named("a.txt")); }), 0);
    QCOMPARE(bytesOf(workingPath()), QByteArray("48,12\n50,6"));
    QVERIFY(form.close());
    QCOMPARE(bytesOf(workingPath()), QByteArray("48,12\n50,6"));
    // A normal end leaves no recovery file. One that stayed would make the next start ask about a
    // text that is already saved.
    QVERIFY(!QFileInfo::exists(home.filePath("state/velmora/recovery.txt")));
}

void TestWindowDocument::newDocumentThenBackToTheWorkingScore()
{
    TForm1 form;
    QVERIFY(showActive(form));
    typeAtEnd(form, "50,6");
    // The working score is saved on the way, as any leaving does: no question.
    QCOMPARE(answering([](QWidget &dialog) { dialog.close(); },
                       [&] { QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier); }),
             0);
    QCOMPARE(bytesOf(workingPath()), QByteArray("48,12\n50,6"));
    QCOMPARE(form.windowTitle(), QStringLiteral("無題[*] - ヴェルモラ"));
    QCOMPARE(memo(form)->toPlainText(), QString());
    QVERIFY(!form.isWindowModified());

    // Edited, it asks before it is left; Cancel keeps it.
    typeAtEnd(form, "67,3");
    // Hides the member of the same name for the rest of this case: here `working` is the menu
    // action that goes back to the working score, not its bytes.
    auto *working = form.findChild<ScoreDocument *>()->workingScoreAction();
    QCOMPARE(answering([&](QWidget &dialog) {
                 QCOMPARE(as<QMessageBox>(dialog).text(), QStringLiteral("「無題」への変更を保存しますか？"));
                 click(dialog, QStringLiteral("キャンセル"));
             }, [&] { working->trigger(); }),
             1);
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("67,3"));
    QCOMPARE(answering([&](QWidget &dialog) { click(dialog, QStringLiteral("保存しない(&N)")); },
                       [&] { working->trigger(); }),
             1);
    QCOMPARE(form.windowTitle(), QStringLiteral("ヴェルモラ"));
    // Comes from the file saved when Ctrl+N left the working score, so it includes the typed
    // "50,6" and counts as unmodified.
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("48,12\n50,6"));
    QVERIFY(!memo(form)->document()->isModified());
    // The exports propose the default name again.
    QVERIFY(form.close());
    QCOMPARE(bytesOf(workingPath()), QByteArray("48,12\n50,6"));
}

void TestWindowDocument::untitledDocumentAsksForANameWhenSaved()
{
    TForm1 form;
    QVERIFY(showActive(form));
    QVERIFY(form.findChild<ScoreDocument *>()->openUntitled());
    typeAtEnd(form, "72,12");
    QCOMPARE(answering([&](QWidget &dialog) {
                 auto &files = as<QFileDialog>(dialog);
                 QCOMPARE(files.acceptMode(), QFileDialog::AcceptSave);
                 // Nothing proposed: no file yet.
                 QVERIFY(files.selectedFiles().value(0).endsWith('/') || files.selectedFiles().isEmpty()
                         || QFileInfo(files.selectedFiles().value(0)).isDir());
                 // "fileNameEdit" is the object name inside Qt's own file dialog. It is found only
                 // while that dialog is used; a dialog of the desktop has no such child, and the
                 // check below would fail.
                 auto *name = files.findChild<QLineEdit *>("fileNameEdit");
                 QVERIFY(name);
                 QVERIFY(QTest::qWaitForWindowActive(&files));
                 name->setFocus();
                 QTRY_VERIFY(name->hasFocus());
                 name->selectAll();
                 // A full path is typed, so the folder in which the dialog happened to open has no
                 // influence on where the file goes.
                 QTest::keyClicks(name, named("new.txt"));
                 QMetaObject::invokeMethod(&files, "accept", Qt::QueuedConnection);
             }, [&] { QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier); }),
             1);
    QCOMPARE(bytesOf(named("new.txt")), QByteArray("72,12"));
    QCOMPARE(form.windowTitle(), QStringLiteral("new.txt[*] - ヴェルモラ"));
    QVERIFY(!form.isWindowModified());
    // The working score was not touched by the untitled text.
    QVERIFY(form.close());
    QCOMPARE(bytesOf(workingPath()), working);
}

void TestWindowDocument::saveAsWritesANewFileAndRenamesTheDocument()
{
    // From a Windows-31J file: the new one is UTF-8 without a mark, with LF.
    write(named("old.txt"), "\x83\x68,12\r\n");
    TForm1 form;
    QVERIFY(showActive(form));
    form.openScore(named("old.txt"));
    typeAtEnd(form, "72,6");
    QString proposed;
    const int dialogs = answering([&](QWidget &dialog) {
        auto &files = as<QFileDialog>(dialog);
        proposed = files.selectedFiles().value(0);
        // The folder is read on a thread of the dialog's own; once read, the
        // dialog selects the proposed file in its list, which overrides a
        // name given before. So wait for it, then type the name as the user
        // does (selectFile() leaves a focused name field alone).
        auto *model = files.findChild<QFileSystemModel *>();
        QVERIFY(model);
        QTRY_VERIFY(model->rowCount(model->index(home.filePath("scores"))) > 0);
        auto *name = files.findChild<QLineEdit *>("fileNameEdit");
        QVERIFY(name);
        QVERIFY(QTest::qWaitForWindowActive(&files));
        name->setFocus();
        QTRY_VERIFY(name->hasFocus());
        name->selectAll();
        QTest::keyClicks(name, "new.txt");
        // Checked before accepting: it proves that the typed name stands and was not overwritten
        // by the dialog's own selection.
        QCOMPARE(files.selectedFiles().value(0), named("new.txt"));
        // Its accept() is protected: called as the dialog's own button calls
        // it, once this answer has returned, so that any question it asks in
        // turn comes up where the next answer sees it.
        QMetaObject::invokeMethod(&files, "accept", Qt::QueuedConnection);
    }, [&] { QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); });
    // One dialog only: new.txt does not exist yet, so the file dialog has no reason to ask about
    // replacing it.
    QCOMPARE(dialogs, 1);
    QCOMPARE(proposed, named("old.txt"));
    // The letter 83 68 has become E3 83 89 and the CR LF a single line feed, with no mark in
    // front. The old file, compared next, has neither these changes nor the typed line.
    QCOMPARE(bytesOf(named("new.txt")), QByteArray("\xE3\x83\x89,12\n72,6"));
    QCOMPARE(bytesOf(named("old.txt")), QByteArray("\x83\x68,12\r\n"));
    QCOMPARE(form.windowTitle(), QStringLiteral("new.txt[*] - ヴェルモラ"));
    QVERIFY(!form.isWindowModified());
    QVERIFY(form.close());
    QCOMPARE(bytesOf(workingPath()), working);
}

// Has to be called from an answer, while the dialog is open. The acceptance is only queued, so the
// dialog closes after the answer has returned. If a check fails here, the dialog stays open and
// answering() rejects it.
void TestWindowDocument::chooseFile(QFileDialog &files, const QString &path)
{
    auto *name = files.findChild<QLineEdit *>("fileNameEdit");
    QVERIFY(name);
    QVERIFY(QTest::qWaitForWindowActive(&files));
    name->setFocus();
    // Keys typed before the name box has the focus could be lost, so the focus is waited for and
    // not just requested.
    QTRY_VERIFY(name->hasFocus());
    name->selectAll();
    QTest::keyClicks(name, path);
    QMetaObject::invokeMethod(&files, "accept", Qt::QueuedConnection);
}

// Builds a new menu on each call, because a menu made earlier keeps the list of its own time. The
// names are copied out before the menu is destroyed with its unique_ptr.
QStringList TestWindowDocument::recentNames(TForm1 &form)
{
    auto *exports = memo(form)->findChild<ExportMenu *>();
    const std::unique_ptr<QMenu> menu(exports->createMenu());
    QStringList names;
    for (const QAction *action : menuItem(*menu, QStringLiteral("最近使ったファイル"))->menu()->actions())
        names << action->text();
    return names;
}

// Save As where nothing can be written (root too is refused in /sys): the
// document keeps its name, title, unsaved state and recent list, and the
// next Ctrl+S still saves to its own file.
void TestWindowDocument::failedSaveAsLeavesTheDocumentAsItWas()
{
    write(named("tulip.txt"), "60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    form.openScore(named("tulip.txt"));
    typeAtEnd(form, "72,6");
    const QStringList recent = recentNames(form);
    QString failure;
    QCOMPARE(answering([&](QWidget &dialog) {
                 // Tested with a plain cast and not with as(), because two kinds of dialog are
                 // expected here: first the file dialog, then the message that the save failed.
                 // as() would abort on whichever it was not asked for.
                 if (auto *files = qobject_cast<QFileDialog *>(&dialog)) {
                     chooseFile(*files, QStringLiteral("/sys/velmora-tulip.txt"));
                     return;
                 }
                 failure = as<QMessageBox>(dialog).text();
                 as<QMessageBox>(dialog).accept();
             }, [&] { QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); }),
             2);
    QCOMPARE(failure, QStringLiteral("楽譜を保存できませんでした。"));
    QCOMPARE(form.windowTitle(), QStringLiteral("tulip.txt[*] - ヴェルモラ"));
    QVERIFY(form.isWindowModified());
    // The failed path must not enter the list, and the order must not change either. The
    // comparison is with the list taken before the attempt.
    QCOMPARE(recentNames(form), recent);
    QVERIFY(showActive(form));
    saveKey(form);
    QCOMPARE(bytesOf(named("tulip.txt")), QByteArray("60,12\n72,6"));
    QVERIFY(!form.isWindowModified());
    QVERIFY(form.close());
}

// A MIDI file opened is a score of its own, untitled and named after the
// file: the named file or the working score open before keeps its bytes,
// and the first save asks for a name.
void TestWindowDocument::openedMidiIsANewUntitledScore_data()
{
    QTest::addColumn<bool>("overNamed");
    QTest::newRow("over a clean named file") << true;
    QTest::newRow("over the working score with edits") << false;
}

void TestWindowDocument::openedMidiIsANewUntitledScore()
{
    QFETCH(bool, overNamed);
    using namespace smf;
    // C5 for a quarter at 100 beats a minute.
    write(named("tune.mid"), file(0, 96, {setTempo(0, 600000) + on(0, 72) + off(96, 72)}));
    write(named("tulip.txt"), "60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    if (overNamed)
        form.openScore(named("tulip.txt"));
    else
        typeAtEnd(form, "50,6");
    QCOMPARE(answering([&](QWidget &dialog) {
                 auto &import = as<ImportDialog>(dialog);
                 QStringList buttons;
                 // Only visible buttons count: the import dialog may own a replace button as long
                 // as it does not offer it here, where the score becomes a document of its own.
                 for (const QPushButton *button : import.findChildren<QPushButton *>()) {
                     if (button->isVisible())
                         buttons << button->text();
                 }
                 QVERIFY2(!buttons.contains(QStringLiteral("置き換える")), qPrintable(buttons.join(", ")));
                 for (QPushButton *button : import.findChildren<QPushButton *>()) {
                     if (button->text() == QStringLiteral("開く"))
                         button->click();
                 }
             }, [&] {
                 form.openScore(named("tune.mid"));
                 // Keeps the event loop running until the import dialog is gone. That lets the
                 // timer answer it even if openScore() returns while it is still up, and the
                 // checks below find the import finished.
                 QTRY_VERIFY(!form.findChild<ImportDialog *>());
             }),
             1);
    QCOMPARE(form.windowTitle(), QStringLiteral("tune[*] - ヴェルモラ"));
    QVERIFY(form.isWindowModified());
    QVERIFY2(memo(form)->toPlainText().endsWith(QStringLiteral("72,12")), qPrintable(memo(form)->toPlainText()));
    // 600000 microseconds for a quarter make 60000000 / 600000 = 100 quarters a minute. The note
    // lasts 96 ticks at 96 ticks a quarter, which the score writes as "72,12".
    QCOMPARE(tempoBar(form)->value(), 100.0);
    QCOMPARE(bytesOf(workingPath()), overNamed ? working : QByteArray("48,12\n50,6"));

    // The first save asks for a name, proposing the file's, in its folder.
    QVERIFY(showActive(form));
    QString proposed;
    QCOMPARE(answering([&](QWidget &dialog) {
                 proposed = as<QFileDialog>(dialog).selectedFiles().value(0);
                 as<QFileDialog>(dialog).reject();
             }, [&] { saveKey(form); }),
             1);
    // The extension changes from .mid to .txt, so accepting the proposal would not write a score
    // over the MIDI file.
    QCOMPARE(proposed, named("tune.txt"));
    QCOMPARE(bytesOf(named("tulip.txt")), QByteArray("60,12\n"));
    QCOMPARE(answering([&](QWidget &dialog) { click(dialog, QStringLiteral("保存しない(&N)")); },
                       [&] { QVERIFY(form.close()); }),
             1);
    QCOMPARE(bytesOf(named("tulip.txt")), QByteArray("60,12\n"));
    QCOMPARE(bytesOf(workingPath()), overNamed ? working : QByteArray("48,12\n50,6"));
}

// Not in a folder that does not exist (its name typed into the name box):
// in the folder of the file used last, the name box empty.
void TestWindowDocument::openDialogStartsInTheLastFolderUsed()
{
    write(named("tulip.txt"), "60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    form.openScore(named("tulip.txt"));
    // An untitled document has no folder of its own, so the dialog opened next can only take the
    // folder from the file used before.
    QVERIFY(form.findChild<ScoreDocument *>()->openUntitled());
    QString folder;
    // Starts as a text the box would not hold, so that the empty string expected below proves the
    // box was really read and not that the answer was never called.
    QString typed = QStringLiteral("(none)");
    QCOMPARE(answering([&](QWidget &dialog) {
                 auto &files = as<QFileDialog>(dialog);
                 folder = files.directory().absolutePath();
                 typed = files.findChild<QLineEdit *>("fileNameEdit")->text();
                 files.reject();
             }, [&] { form.findChild<ScoreDocument *>()->openAction()->trigger(); }),
             1);
    QCOMPARE(folder, home.filePath("scores"));
    QCOMPARE(typed, QString());
    QVERIFY(form.close());
}

// A later start hands over a file that is no score (a picture): the window
// says so in its notice line rather than in a dialog nobody asked for, and
// keeps what it had.
void TestWindowDocument::handedOverFileRefusedInTheNoticeLine()
{
    write(named("picture.png"), "\x89PNG\r\n\x1a\n\xff\xff");
    TForm1 form;
    QVERIFY(showActive(form));
    // An answer is supplied although none is expected: if a dialog did come up, it would be closed
    // and the count of 1 would fail the case, instead of blocking it.
    QCOMPARE(answering([](QWidget &dialog) { as<QMessageBox>(dialog).accept(); },
                       [&] { form.openHandedOver(named("picture.png")); }),
             0);
    QVERIFY2(notice(form).startsWith(QStringLiteral("楽譜を開けませんでした。")), qPrintable(notice(form)));
    QVERIFY2(notice(form).contains(named("picture.png")), qPrintable(notice(form)));
    QCOMPARE(form.windowTitle(), QStringLiteral("ヴェルモラ"));
    QCOMPARE(memo(form)->toPlainText(), QString::fromUtf8(working));
    QVERIFY(form.close());
}

void TestWindowDocument::exportsProposeTheDocumentsName()
{
    write(named("tulip.txt"), "60,12\n");
    TForm1 form;
    form.show();
    form.openScore(named("tulip.txt"));
    auto *exports = memo(form)->findChild<ExportMenu *>();
    const std::unique_ptr<QMenu> menu(exports->createMenu());
    QString proposed;
    // The count is not needed here. If no dialog came up, `proposed` would stay empty and the
    // comparison below would fail.
    answering([&](QWidget &dialog) {
        proposed = as<QFileDialog>(dialog).selectedFiles().value(0);
        as<QFileDialog>(dialog).reject();
    }, [&] { menuItem(*menu, QStringLiteral("MIDIファイルに書き出す…"))->trigger(); });
    QCOMPARE(proposed, named("tulip.mid"));
    QVERIFY(form.close());
}

void TestWindowDocument::recentFilesNewestFirstAndMissingOnesRemoved()
{
    for (const char *name : {"a.txt", "b.txt", "c.txt"})
        write(named(name), "60,12\n");
    {
        TForm1 form;
        // a.txt is opened twice. The second time must move its entry to the front and not add
        // another: a, b, c, a gives the list a, c, b.
        for (const char *name : {"a.txt", "b.txt", "c.txt", "a.txt"})
            form.openScore(named(name));
        QVERIFY(form.close());
    }
    // Deleted only after the first window has closed, so the entry is already in the kept list
    // when the second window reads it.
    QVERIFY(QFile::remove(named("b.txt")));
    TForm1 form;
    form.show();
    auto *exports = memo(form)->findChild<ExportMenu *>();
    const std::unique_ptr<QMenu> menu(exports->createMenu());
    // Grouped above the exports.
    const QList<QAction *> items = menu->actions();
    // A missing item gives -1, the place of a null pointer in the list. Only the first check asks
    // for 0 or more; as each later place must be greater than the one before, none of the others
    // can be missing either.
    const auto place = [&](const QString &text) { return items.indexOf(menuItem(*menu, text)); };
    QVERIFY(place(QStringLiteral("開く…")) >= 0);
    QVERIFY(place(QStringLiteral("開く…")) < place(QStringLiteral("上書き保存")));
    QVERIFY(place(QStringLiteral("上書き保存")) < place(QStringLiteral("名前を付けて保存…")));
    QVERIFY(place(QStringLiteral("名前を付けて保存…")) < place(QStringLiteral("MIDIファイルに書き出す…")));
    QMenu *recent = menuItem(*menu, QStringLiteral("最近使ったファイル"))->menu();
    QVERIFY(recent);
    QStringList names;
    for (const QAction *action : recent->actions())
        names << action->text();
    QCOMPARE(names, (QStringList{"a.txt", "c.txt", "b.txt"}));

    QString message;
    // Place 2 is b.txt, the deleted file. Choosing it says that it was not found and leaves the
    // window with the document it had.
    QCOMPARE(answering([&](QWidget &dialog) {
        message = as<QMessageBox>(dialog).text();
        as<QMessageBox>(dialog).accept();
    }, [&] { recent->actions().at(2)->trigger(); }),
             1);
    QCOMPARE(message, QStringLiteral("「%1」が見つかりません。").arg(named("b.txt")));
    QCOMPARE(form.windowTitle(), QStringLiteral("ヴェルモラ"));
    recent->actions().at(1)->trigger();
    QCOMPARE(form.windowTitle(), QStringLiteral("c.txt[*] - ヴェルモラ"));
    // A new menu is needed, as the first one still shows three entries. Since then b.txt has been
    // dropped and c.txt has moved to the front by being opened, which leaves c, a.
    const std::unique_ptr<QMenu> later(exports->createMenu());
    names.clear();
    for (const QAction *action : menuItem(*later, QStringLiteral("最近使ったファイル"))->menu()->actions())
        names << action->text();
    QCOMPARE(names, (QStringList{"c.txt", "a.txt"}));
    QVERIFY(form.close());
}

void TestWindowDocument::droppedFileOpensAndIsNotPasted()
{
    write(named("tulip.txt"), "60,12\n");
    TForm1 form;
    form.show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(named("tulip.txt"))});
    // Drag and drop events of a text area go to its viewport, the widget the pointer is really
    // over, and not to the text area around it.
    QWidget *target = memo(form)->viewport();
    const QPoint centre = target->rect().center();
    // Sent before the drop, as in a real drag: a widget that does not accept the entering drag is
    // not offered the drop. sendEvent() delivers at once, so the acceptance can be read on the
    // next line.
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(form.windowTitle(), QStringLiteral("tulip.txt[*] - ヴェルモラ"));
    // The text is the file's contents. A text area left to itself would have inserted the address
    // of the file into the working score instead.
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("60,12\n"));
    QVERIFY(form.close());
    QCOMPARE(bytesOf(workingPath()), working);
}

void TestWindowDocument::keptTextSplit_data()
{
    using Kind = ScoreDocument::Kept::Kind;
    QTest::addColumn<QString>("kept");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    // One character long, not an empty string. Built from a QChar because a NUL written inside an
    // ordinary literal would end the string there.
    const QString nul(QChar::Null);
    QTest::newRow("working score") << "48,12\n50,6" << Kind::WorkingScore << QString() << "48,12\n50,6";
    // A leading NUL announces a path, which runs to the next NUL; what follows is the text. A line
    // feed inside the path is harmless in this form, as the row below shows, because only the NUL
    // ends it.
    QTest::newRow("named") << nul + "/s/a.txt" + nul + "60,12\n" << Kind::Named << "/s/a.txt" << "60,12\n";
    QTest::newRow("a line feed in the path")
        << nul + "/s/my\nsong.txt" + nul + "60,12" << Kind::Named << "/s/my\nsong.txt" << "60,12";
    QTest::newRow("named, empty text") << nul + "/s/a.txt" + nul << Kind::Named << "/s/a.txt" << QString();
    // Kept by an earlier version, the path ending at the first line feed.
    QTest::newRow("earlier form") << nul + "/s/a.txt\n60,12\n62,12" << Kind::Named << "/s/a.txt" << "60,12\n62,12";
    // An empty path is an untitled document's, also as the versions that
    // took it for the working score kept it.
    QTest::newRow("untitled") << nul + nul + "72,12" << Kind::Untitled << QString() << "72,12";
    QTest::newRow("untitled, empty text") << nul + nul << Kind::Untitled << QString() << QString();
    QTest::newRow("untitled, earlier form") << nul + "\n72,12" << Kind::Untitled << QString() << "72,12";
}

void TestWindowDocument::keptTextSplit()
{
    using Kind = ScoreDocument::Kept::Kind;
    QFETCH(QString, kept);
    QFETCH(Kind, kind);
    QFETCH(QString, path);
    QFETCH(QString, text);
    // A static function on a plain string, so neither a window nor a file is needed to try every
    // form.
    const ScoreDocument::Kept split = ScoreDocument::splitKept(kept);
    QCOMPARE(split.kind, kind);
    QCOMPARE(split.path, path);
    QCOMPARE(split.text, text);
}

// Each kind of document through a run that did not end normally, the
// restore at the next start and a close: the text goes back where it came
// from, and the working score never takes another document's text.
void TestWindowDocument::keptDocumentRestoredAsItsKind_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QByteArray>("workingAfter");
    QTest::addColumn<QByteArray>("namedAfter");

    // Made by length, because a QByteArray from a literal stops at the first NUL and would be
    // empty.
    const QByteArray nul(1, '\0');
    const QString ask = QStringLiteral("正常に終了しなかった前回の実行の%1が見つかりました。復元しますか？");
    // Another text than the member of the same name. The case writes these bytes over what init()
    // put there, so a working score that took text from another document would be seen at once.
    const QByteArray working = "WORKING SCORE\n60,12\n";
    // Only this row expects "72,12" in the working score's file. In the other two that file must
    // keep its bytes, and tulip.txt changes in the "named" row alone.
    QTest::newRow("working score") << "working" << working + "72,12" << ask.arg(QStringLiteral("楽譜"))
                                   << QStringLiteral("ヴェルモラ") << working + "72,12" << QByteArray("60,12\n");
    QTest::newRow("named") << "named" << nul + named("tulip.txt").toUtf8() + nul + "60,12\n72,12"
                           << ask.arg(QStringLiteral("「%1」の楽譜").arg(named("tulip.txt")))
                           << QStringLiteral("tulip.txt[*] - ヴェルモラ") << working << QByteArray("60,12\n72,12");
    QTest::newRow("untitled") << "untitled" << nul + nul + "72,12" << ask.arg(QStringLiteral("「無題の楽譜」"))
                              << QStringLiteral("無題[*] - ヴェルモラ") << working << QByteArray("60,12\n");
}

void TestWindowDocument::keptDocumentRestoredAsItsKind()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, kept);
    QFETCH(QString, question);
    QFETCH(QString, title);
    QFETCH(QByteArray, workingAfter);
    QFETCH(QByteArray, namedAfter);
    const QString recoveryPath = home.filePath("state/velmora/recovery.txt");
    write(workingPath(), "WORKING SCORE\n60,12\n");
    write(named("tulip.txt"), "60,12\n");
    {
        // Destroyed without a close, as after kill -9.
        TForm1 form;
        QVERIFY(showActive(form));
        if (kind == "named")
            form.openScore(named("tulip.txt"));
        else if (kind == "untitled")
            QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        typeAtEnd(form, "72,12");
        // The recovery file is written some time after the typing, so it is waited for, up to 5
        // seconds. The window must not be destroyed earlier, or there would be nothing for the
        // next start to find.
        QTRY_COMPARE_WITH_TIMEOUT(bytesOf(recoveryPath), kept, 5000);
    }
    QString asked;
    std::unique_ptr<TForm1> started;
    QCOMPARE(answering([&](QWidget &dialog) {
                 asked = as<QMessageBox>(dialog).text();
                 click(dialog, QStringLiteral("復元する(&R)"));
             }, [&] { started = std::make_unique<TForm1>(); }),
             1);
    QCOMPARE(asked, question);
    TForm1 &form = *started;
    QVERIFY(showActive(form));
    QCOMPARE(form.windowTitle(), title);
    QVERIFY(memo(form)->toPlainText().endsWith("72,12"));
    // The working score is left out of this check, though its restored text is unsaved as well;
    // its title has no [*] to show the state with.
    QVERIFY(form.isWindowModified() || kind == "working");
    // A named document's edits saved, an untitled one's left: the working
    // score is saved by the close as always.
    answering([&](QWidget &dialog) {
        click(dialog, kind == "named" ? QStringLiteral("保存する(&S)") : QStringLiteral("保存しない(&N)"));
    }, [&] { QVERIFY(form.close()); });
    QCOMPARE(bytesOf(workingPath()), workingAfter);
    QCOMPARE(bytesOf(named("tulip.txt")), namedAfter);
    // With each kind the normal close removes the recovery file, also when the untitled text was
    // given up and not saved.
    QVERIFY(!QFileInfo::exists(recoveryPath));
}

void TestWindowDocument::namedDocumentRecoveredWithItsPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("restore");
    QTest::newRow("restore") << "tulip.txt" << true;
    QTest::newRow("discard") << "tulip.txt" << false;
    // Any character a name may hold survives the recovery file.
    QTest::newRow("a line feed in the name") << "my\nsong.txt" << true;
}

void TestWindowDocument::namedDocumentRecoveredWithItsPath()
{
    QFETCH(QString, name);
    QFETCH(bool, restore);
    const QString path = named(name);
    const QString recoveryPath = home.filePath("state/velmora/recovery.txt");
    write(path, "60,12\n");
    {
        // Destroyed without a close, as a run that did not end normally.
        TForm1 form;
        form.show();
        form.openScore(path);
        typeAtEnd(form, "72,6");
        // Compared with all its bytes, NULs included. In the row with a line feed in the name, the
        // path stands there unescaped between the two NULs.
        QTRY_COMPARE_WITH_TIMEOUT(bytesOf(recoveryPath), '\0' + path.toUtf8() + '\0' + "60,12\n72,6", 5000);
    }
    QString question;
    std::unique_ptr<TForm1> started;
    // The question comes while the window is made.
    const int dialogs = answering([&](QWidget &dialog) {
        auto &box = as<QMessageBox>(dialog);
        question = box.text();
        click(box, restore ? QStringLiteral("復元する(&R)") : QStringLiteral("破棄する(&D)"));
    }, [&] { started = std::make_unique<TForm1>(); });
    QCOMPARE(dialogs, 1);
    QCOMPARE(question, QStringLiteral("正常に終了しなかった前回の実行の「%1」の楽譜が見つかりました。復元しますか？").arg(path));
    TForm1 &form = *started;
    form.show();
    if (restore) {
        QCOMPARE(form.windowTitle(), name + QStringLiteral("[*] - ヴェルモラ"));
        QCOMPARE(memo(form)->toPlainText(), QStringLiteral("60,12\n72,6"));
        QVERIFY(form.isWindowModified());
        QCOMPARE(answering([&](QWidget &dialog) { click(dialog, QStringLiteral("保存する(&S)")); },
                           [&] { QVERIFY(form.close()); }),
                 1);
        QCOMPARE(bytesOf(path), QByteArray("60,12\n72,6"));
    } else {
        QCOMPARE(form.windowTitle(), QStringLiteral("ヴェルモラ"));
        // Discarding removes the file at once, before the window closes, so even a crash right
        // after the answer would not bring the question back.
        QVERIFY(!QFileInfo::exists(recoveryPath));
        QVERIFY(form.close());
        QCOMPARE(bytesOf(path), QByteArray("60,12\n"));
    }
    QVERIFY(!QFileInfo::exists(recoveryPath));
    QCOMPARE(bytesOf(workingPath()), working);
}

// Switched while the window is open: the question before unsaved edits are
// left, the menu's items and their file dialogs speak the language just
// applied, the dialogs' file patterns unchanged.
void TestWindowDocument::questionsAndFileDialogsFollowTheLanguage()
{
    // One menu item that opens a file dialog: the item's text as the menu shows it, the title
    // expected on the dialog, and its name filters in the order in which they are offered.
    struct FileItem
    {
        QString item;
        QString title;
        QStringList filters;
    };
    // All that the case expects in one language. `cancel` repeats one of the `answers` because
    // that button has to be pressed, while the others are only compared.
    struct Texts
    {
        Language language;
        QString question;
        QString consequence;
        QStringList answers;
        QString cancel;
        QString recent;
        QList<FileItem> fileItems;
    };
    // Japanese stands last on purpose of the ending: the final question of the case is answered by
    // its Japanese label, so the language applied last has to be this one.
    const QList<Texts> table{
        {Language::English,
         QStringLiteral("Save changes to “tulip.txt”?"),
         QStringLiteral("If you don't save, the changes made since the last save will be lost."),
         {"&Save", "Do&n't save", "Cancel"},
         "Cancel",
         "Recent files",
         {{QStringLiteral("Open…"),
           "Open",
           {"All readable files (*.txt *.mid *.midi *.mml *.abc *.musicxml *.mxl *.xml)", "Scores (*.txt)",
            "MIDI files (*.mid *.midi)", "MML (*.mml)", "ABC (*.abc)", "MusicXML (*.musicxml *.mxl *.xml)",
            "All files (*)"}},
          {QStringLiteral("Export MIDI file…"), "Export MIDI file", {"MIDI files (*.mid *.midi)"}},
          {QStringLiteral("Import MIDI file…"), "Import MIDI file", {"MIDI files (*.mid *.midi)", "All files (*)"}}}},
        {Language::Japanese,
         QStringLiteral("「tulip.txt」への変更を保存しますか？"),
         QStringLiteral("保存しないと、最後に保存した時より後の変更は失われます。"),
         {QStringLiteral("保存する(&S)"), QStringLiteral("保存しない(&N)"), QStringLiteral("キャンセル")},
         QStringLiteral("キャンセル"),
         QStringLiteral("最近使ったファイル"),
         {{QStringLiteral("開く…"),
           QStringLiteral("開く"),
           {QStringLiteral("読めるファイルすべて (*.txt *.mid *.midi *.mml *.abc *.musicxml *.mxl *.xml)"),
            QStringLiteral("楽譜 (*.txt)"), QStringLiteral("MIDIファイル (*.mid *.midi)"), QStringLiteral("MML (*.mml)"),
            QStringLiteral("ABC (*.abc)"), QStringLiteral("MusicXML (*.musicxml *.mxl *.xml)"),
            QStringLiteral("すべてのファイル (*)")}},
          {QStringLiteral("MIDIファイルに書き出す…"), QStringLiteral("MIDIファイルに書き出す"),
           {QStringLiteral("MIDIファイル (*.mid *.midi)")}},
          {QStringLiteral("MIDIファイルを読み込む…"), QStringLiteral("MIDIファイルを読み込む"),
           {QStringLiteral("MIDIファイル (*.mid *.midi)"), QStringLiteral("すべてのファイル (*)")}}}},
    };

    write(named("tulip.txt"), "60,12\n");
    TForm1 form;
    form.show();
    form.openScore(named("tulip.txt"));
    typeAtEnd(form, "72,6");
    auto *exports = memo(form)->findChild<ExportMenu *>();
    Translations translations(Translations::QtTexts::Follow);
    for (const Texts &texts : table) {
        translations.apply(texts.language);
        // The window hears of it through a posted event, as after the menu's choice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        // Made anew after each switch, so that its items carry the texts of the language just
        // applied.
        const std::unique_ptr<QMenu> menu(exports->createMenu());
        QVERIFY(menuItem(*menu, texts.recent));
        for (const FileItem &fileItem : texts.fileItems) {
            QAction *item = menuItem(*menu, fileItem.item);
            QVERIFY2(item, qPrintable(fileItem.item));
            QString title;
            QStringList filters;
            QCOMPARE(answering([&](QWidget &dialog) {
                auto &files = as<QFileDialog>(dialog);
                title = files.windowTitle();
                filters = files.nameFilters();
                files.reject();
            }, [&] { item->trigger(); }),
                     1);
            QCOMPARE(title, fileItem.title);
            QCOMPARE(filters, fileItem.filters);
        }

        QString question;
        QString consequence;
        QStringList answers;
        // Answered with Cancel, which leaves the document open and unsaved. The question can
        // therefore be asked again in the next language.
        QCOMPARE(answering([&](QWidget &dialog) {
            auto &box = as<QMessageBox>(dialog);
            question = box.text();
            consequence = box.informativeText();
            for (const QAbstractButton *button : box.buttons())
                answers << button->text();
            click(box, texts.cancel);
        }, [&] { QVERIFY(!form.close()); }),
                 1);
        QCOMPARE(question, texts.question);
        QCOMPARE(consequence, texts.consequence);
        // The order of buttons in a message box depends on the platform's style, so both lists are
        // sorted and only the set of labels is compared.
        answers.sort();
        QStringList expected = texts.answers;
        expected.sort();
        QCOMPARE(answers, expected);
    }
    QCOMPARE(answering([&](QWidget &dialog) { click(dialog, QStringLiteral("保存しない(&N)")); },
                       [&] { QVERIFY(form.close()); }),
             1);
    QCOMPARE(bytesOf(named("tulip.txt")), QByteArray("60,12\n"));
}

void TestWindowDocument::openedScoreSetsTempoAndInstrument_data()
{
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<double>("tempo");
    QTest::addColumn<int>("instrument");

    QTest::newRow("settings") << QByteArray("\xE3\x83\x86\xE3\x83\xB3\xE3\x83\x9D 96\n" // テンポ 96
                                            "instrument 73\n60,12\n")
                              << 96.0 << 73;
    // 120 and 66 are what the window takes when the score has no such line. The next row gives the
    // same two values, because tempo 30 and instrument 200 are ignored and not brought to the
    // nearest allowed value.
    QTest::newRow("none: the start values") << QByteArray("60,12\n") << 120.0 << 66;
    QTest::newRow("out of range: not taken") << QByteArray("tempo 30\ninstrument 200\n60,12\n") << 120.0 << 66;
}

void TestWindowDocument::openedScoreSetsTempoAndInstrument()
{
    QFETCH(QByteArray, score);
    QFETCH(double, tempo);
    QFETCH(int, instrument);

    write(named("tune.txt"), score);
    TForm1 form;
    // What the window had before must not stay.
    tempoBar(form)->setValue(200);
    // Moved away from the start values first. Otherwise the rows that expect 120 and 66 would pass
    // even if opening a score set nothing at all.
    instruments(form)->setCurrentIndex(0);
    form.openScore(named("tune.txt"));
    QCOMPARE(tempoBar(form)->value(), tempo);
    QCOMPARE(form.findChild<QLabel *>("lb_tempo")->text(), QString::number(int(tempo)));
    QCOMPARE(instruments(form)->currentIndex(), instrument);
    // Following the score's lines moves the controls but must not write back into the text, or a
    // file would count as edited merely by being opened.
    QVERIFY(!form.isWindowModified());
    QVERIFY(form.close());
}

void TestWindowDocument::workingScoreAndItsRestoreSetThem()
{
    write(workingPath(), "tempo 96\ninstrument 73\n48,12\n");
    {
        TForm1 form;
        // The constructor loads the working score itself, so the controls follow its lines before
        // the window is even shown.
        QCOMPARE(tempoBar(form)->value(), 96.0);
        QCOMPARE(instruments(form)->currentIndex(), 73);
        // A run that did not end normally keeps the text with its new settings.
        memo(form)->selectAll();
        // Replaces the selected text as one edit, so the document counts as modified and is put
        // into the recovery file.
        memo(form)->insertPlainText(QStringLiteral("tempo 150\n48,12"));
        QTRY_COMPARE_WITH_TIMEOUT(bytesOf(home.filePath("state/velmora/recovery.txt")),
                                  QByteArray("tempo 150\n48,12"), 5000);
    }
    std::unique_ptr<TForm1> started;
    answering([&](QWidget &dialog) { click(dialog, QStringLiteral("復元する(&R)")); },
              [&] { started = std::make_unique<TForm1>(); });
    QCOMPARE(memo(*started)->toPlainText(), QStringLiteral("tempo 150\n48,12"));
    // The restored text decides, not the working score on disk, which still says tempo 96 and
    // instrument 73 at this moment.
    QCOMPARE(tempoBar(*started)->value(), 150.0);
    // No instrument line: the start value.
    QCOMPARE(instruments(*started)->currentIndex(), 66);
    // No answer is prepared: the working score is saved by the close without a question, also when
    // its text was restored.
    QVERIFY(started->close());
}

// Going back to the working score from a named file follows its lines too.
void TestWindowDocument::backToTheWorkingScoreSetsThem()
{
    write(workingPath(), "tempo 96\ninstrument 73\n48,12\n");
    write(named("tune.txt"), "tempo 150\n60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    form.openScore(named("tune.txt"));
    QCOMPARE(tempoBar(form)->value(), 150.0);
    form.findChild<ScoreDocument *>()->workingScoreAction()->trigger();
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("tempo 96\ninstrument 73\n48,12\n"));
    QCOMPARE(tempoBar(form)->value(), 96.0);
    QCOMPARE(instruments(form)->currentIndex(), 73);
    QCOMPARE(form.windowTitle(), QStringLiteral("ヴェルモラ"));
    QVERIFY(!form.isWindowModified());
}

void TestWindowDocument::settledTempoRewritesItsLine()
{
    // Two blanks before the number and one after it, so that a rewrite that formatted the line
    // anew would be noticed.
    write(named("tune.txt"), "\xE3\x83\x86\xE3\x83\xB3\xE3\x83\x9D  96 \n60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    form.openScore(named("tune.txt"));
    FloatScrollBar *bar = tempoBar(form);
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    // The value alone changes: the blanks around it stay.
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("テンポ  97 \n60,12\n"));
    QVERIFY(form.isWindowModified());
    // One undo has to take back the whole rewrite, from 97 to 96. It is an ordinary edit of the
    // text area, so the user's undo covers it.
    memo(form)->undo();
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("テンポ  96 \n60,12\n"));

    // A drag writes once, at its release: one undo step.
    const QPoint start = bar->thumbRect().center().toPoint();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    for (int dx = 10; dx <= 40; dx += 10)
        QTest::mouseMove(bar, start + QPoint(dx, 0));
    // The moves so far must not have touched the text. Writing on each of the four would leave as
    // many undo steps behind.
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("テンポ  96 \n60,12\n"));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(40, 0));
    // The tempo that 40 pixels come to depends on the width of the bar, so the expected number is
    // read from the label beside it and not written here.
    QCOMPARE(memo(form)->toPlainText(),
             QStringLiteral("テンポ  %1 \n60,12\n").arg(form.findChild<QLabel *>("lb_tempo")->text()));
    memo(form)->undo();
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("テンポ  96 \n60,12\n"));

    // Without a tempo line nothing is added.
    write(named("plain.txt"), "60,12\n");
    // The number of questions is not checked, as it does not matter here: if the window asks about
    // the tempo line, the edit is given up, and if not, it just opens the next file.
    answering([&](QWidget &dialog) { click(dialog, QStringLiteral("保存しない(&N)")); },
              [&] { form.openScore(named("plain.txt")); });
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("60,12\n"));
    QVERIFY(!form.isWindowModified());
}

void TestWindowDocument::chosenInstrumentRewritesItsLine()
{
    write(named("tune.txt"), "\xE9\x9F\xB3\xE8\x89\xB2 73 \xE3\x83\x95\xE3\x83\xAB\xE3\x83\xBC\xE3\x83\x88\n" // 音色 73 フルート
                             "instrument 40 my violin\n60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    form.openScore(named("tune.txt"));
    QComboBox *list = instruments(form);
    list->setFocus();
    // The Down key chooses the next entry as a user would, from 73 to 74. This is the difference
    // from the setCurrentIndex() further down, which must not write.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentIndex(), 74);
    // The old program's name follows the number; the second line is overruled and stays.
    QCOMPARE(memo(form)->toPlainText(),
             QStringLiteral("音色 74 リコーダー\ninstrument 40 my violin\n60,12\n"));
    memo(form)->undo();
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("音色 73 フルート\ninstrument 40 my violin\n60,12\n"));
    // Set by the window, not chosen: the line is left alone.
    list->setCurrentIndex(10);
    QCOMPARE(memo(form)->toPlainText(), QStringLiteral("音色 73 フルート\ninstrument 40 my violin\n60,12\n"));
    answering([&](QWidget &dialog) { click(dialog, QStringLiteral("保存しない(&N)")); }, [&] { form.close(); });
}

void TestWindowDocument::menuItemWritesBothLines_data()
{
    QTest::addColumn<QString>("score");
    QTest::addColumn<QString>("written");

    // With neither line present both are put at the top, tempo first. In the other row the tempo
    // line is changed where it stands, below the title, and only the instrument line is added at
    // the top.
    QTest::newRow("none yet") << "60,12" << QStringLiteral("テンポ 96\n音色 73 フルート\n60,12");
    QTest::newRow("a tempo line rewritten in place")
        << "title\ntempo 140\n60,12" << QStringLiteral("音色 73 フルート\ntitle\ntempo 96\n60,12");
}

void TestWindowDocument::menuItemWritesBothLines()
{
    QFETCH(QString, score);
    QFETCH(QString, written);

    TForm1 form;
    memo(form)->setPlainText(score);
    // The bar shows the line's tempo; set apart from it, the item writes it.
    form.findChild<ScoreSettingsLink *>()->settle();
    // The fraction is cut off, not rounded: the line written from 96.7 says 96.
    tempoBar(form)->setValue(96.7);
    instruments(form)->setCurrentIndex(73);
    auto *exports = memo(form)->findChild<ExportMenu *>();
    const std::unique_ptr<QMenu> menu(exports->createMenu());
    menuItem(*menu, QStringLiteral("テンポと音色を楽譜に書く"))->trigger();
    QCOMPARE(memo(form)->toPlainText(), written);
    // A single undo has to bring the first text back, so both lines must have been written as one
    // step even when they stand in different places.
    memo(form)->undo();
    QCOMPARE(memo(form)->toPlainText(), score);
    QVERIFY(form.close());
}

// A signal (a logout) while the close waits on the question about unsaved
// edits: nobody will answer it, so the program ends with the text in the
// recovery file and the file as it was.
void TestWindowDocument::signalDuringTheSaveQuestionKeepsTheText()
{
    const QString recoveryPath = home.filePath("state/velmora/recovery.txt");
    write(named("tulip.txt"), "60,12\n");
    TForm1 form;
    QVERIFY(showActive(form));
    form.openScore(named("tulip.txt"));
    typeAtEnd(form, "72,6");
    // closeUnattended() runs from the timer while close() is still waiting on its question further
    // down the stack. It has to end that question itself, since the answer presses no button;
    // close() then returns false, because the window was not closed in the normal way.
    QCOMPARE(answering([&](QWidget &) { form.closeUnattended(); }, [&] { QVERIFY(!form.close()); }), 1);
    QVERIFY(!QApplication::activeModalWidget());
    // In the same form as after a crash, with the path between two NULs, so the next start can
    // offer the text under its own name. The two files compared below keep their bytes.
    QCOMPARE(bytesOf(recoveryPath), '\0' + named("tulip.txt").toUtf8() + '\0' + "60,12\n72,6");
    QCOMPARE(bytesOf(named("tulip.txt")), QByteArray("60,12\n"));
    QCOMPARE(bytesOf(workingPath()), working);
}

// Makes main() with a QApplication, which widgets need before the first of them is made. The class
// with Q_OBJECT is defined in a source file and not in a header, so the output of moc has to be
// included after it.
QTEST_MAIN(TestWindowDocument)
#include "test_window_document.moc"
