// The tempo bar and the instrument list are a view of the score's setting
// lines: whatever changes the text (a paste, an undo, a fix, a reload, an
// import, typing once the line is done), they follow, without writing the
// line back, and a run and an export then play what the text says.
#include "io/midi/recordout.h"
#include "ui/editor/fixactions.h"
#include "ui/importexport/exportmenu.h"
#include "ui/importexport/importdialog.h"
#include "ui/importexport/scoreimporter.h"
#include "ui/window/UMain.h"
#include "ui/window/floatscrollbar.h"
#include "ui/window/scoresettingslink.h"
#include "windowcontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSaveFile>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

enum class Edit { Paste, Undo, Fix, RemoveLine, RemoveFirstOfTwo };

constexpr std::uint32_t noteOn(int pitch)
{
    return 0x7F0090u | std::uint32_t(pitch) << 8;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // As another program saves: a new file renamed over the old.
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Edit)

class TestWindowSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void editsFollowed_data();
    void editsFollowed();
    void typedLineCountsOnceDone();
    void reloadThenRunAndExportAtTheLinesTempo();
    void undoOfAnImportFollowed();
    void importLeavingTheSettingsKeepsTheirLines();
    void tempoBarFollowsTheLineInForce();

private:
    /// Opens the MML import of `mml` and replaces the score with it, the
    /// settings' box ticked or not.
    void replaceByImport(const QString &mml, bool settings);
    void caretTo(int line)
    {
        QTextCursor cursor(area()->document()->findBlockByNumber(line));
        area()->setTextCursor(cursor);
    }

    double tempo() const { return control<FloatScrollBar>(*form, "sb_tempo")->value(); }
    int instrument() const { return control<QComboBox>(*form, "cb_sou")->currentIndex(); }
    QPlainTextEdit *area() const { return control<QPlainTextEdit>(*form, "Memo1"); }
    /// Opens the window on a working score holding `score`.
    void start(const QByteArray &score);
    QString workingPath() const { return home.filePath("data/velmora/Velmora.txt"); }

    QTemporaryDir home;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
};

void TestWindowSettings::initTestCase()
{
    QVERIFY(home.isValid());
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("XDG_STATE_HOME", home.filePath("state").toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
}

void TestWindowSettings::init()
{
    for (const char *folder : {"data", "state"})
        QVERIFY(QDir(home.filePath(folder)).removeRecursively());
    QVERIFY(QDir().mkpath(home.filePath("data/velmora")));
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
}

void TestWindowSettings::cleanup()
{
    if (form)
        form->close();
    form.reset();
}

void TestWindowSettings::start(const QByteArray &score)
{
    writeFile(workingPath(), score);
    form = std::make_unique<TForm1>();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestWindowSettings::editsFollowed_data()
{
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<double>("tempo");
    QTest::addColumn<int>("instrument");

    QTest::newRow("lines pasted over the tempo line")
        << QByteArray("tempo 100\n60,12\n") << Edit::Paste << 90.0 << 73;
    QTest::newRow("an edit undone") << QByteArray("tempo 100\n60,12\n") << Edit::Undo << 100.0 << 66;
    QTest::newRow("a slip fixed") << QByteArray("tempo 100\ninstrumnet 73\n60,12\n") << Edit::Fix << 100.0 << 73;
    QTest::newRow("the line removed: the start value")
        << QByteArray("tempo 100\ninstrument 10\n60,12\n") << Edit::RemoveLine << 120.0 << 10;
    QTest::newRow("the first of two removed: the second counts")
        << QByteArray("tempo 100\ntempo 80\n60,12\n") << Edit::RemoveFirstOfTwo << 80.0 << 66;
}

void TestWindowSettings::editsFollowed()
{
    QFETCH(QByteArray, score);
    QFETCH(Edit, edit);
    QFETCH(double, tempo);
    QFETCH(int, instrument);

    start(score);
    QTextCursor line(area()->document());
    line.select(QTextCursor::LineUnderCursor);
    switch (edit) {
    case Edit::Paste:
        area()->setTextCursor(line);
        area()->insertPlainText(QStringLiteral("tempo 90\ninstrument 73"));
        break;
    case Edit::Undo:
        line.insertText(QStringLiteral("tempo 150"));
        QTRY_COMPARE(this->tempo(), 150.0);
        area()->undo();
        break;
    case Edit::Fix:
        QCOMPARE(area()->findChild<FixActions *>()->fixAllLines(), 1);
        break;
    case Edit::RemoveLine:
    case Edit::RemoveFirstOfTwo:
        line.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        line.removeSelectedText();
        break;
    }
    const QString edited = area()->toPlainText();
    QTRY_COMPARE(this->tempo(), tempo);
    QTRY_COMPARE(this->instrument(), instrument);
    // Followed, not written back: the text is as the edit left it.
    QCOMPARE(area()->toPlainText(), edited);
}

// A line being typed counts once it is left, or once the typing pauses, not
// at each key: "instrument 7" on the way to 73 is not chosen. Play reads it
// at once.
void TestWindowSettings::typedLineCountsOnceDone()
{
    start("tempo 100\n60,12\n");
    area()->setFocus();
    area()->moveCursor(QTextCursor::End);
    QTest::keyClicks(area(), QStringLiteral("instrument 73"));
    QTest::qWait(200);
    QCOMPARE(instrument(), 66);
    QTest::keyClick(area(), Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(instrument(), 73, int(ScoreSettingsLink::kTypingPause.count()) / 2);

    // The pause.
    area()->moveCursor(QTextCursor::Start);
    area()->moveCursor(QTextCursor::EndOfLine);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(area(), Qt::Key_Backspace);
    QTest::keyClicks(area(), QStringLiteral("90"));
    QTest::qWait(200);
    QCOMPARE(tempo(), 100.0);
    QTRY_COMPARE_WITH_TIMEOUT(tempo(), 90.0, 2 * int(ScoreSettingsLink::kTypingPause.count()));

    // Played before the pause: the run takes the line as typed.
    QTest::keyClick(area(), Qt::Key_Backspace);
    QTest::keyClicks(area(), QStringLiteral("5"));
    pressPlay(*form);
    QVERIFY(form->player());
    QCOMPARE(form->player()->tmp(), 95);
    QCOMPARE(tempo(), 95.0);
}

// Another program changes the tempo line; the window reads the file again,
// and the first beat of a run and a MIDI export are at the new tempo.
void TestWindowSettings::reloadThenRunAndExportAtTheLinesTempo()
{
    start("tempo 100\n60,12\n62,12\n");
    QCOMPARE(tempo(), 100.0);
    const QByteArray changed = "tempo 90\n60,12\n62,12\n";
    writeFile(workingPath(), changed);
    QTRY_COMPARE(area()->toPlainText(), QString::fromUtf8(changed));
    QTRY_COMPARE(tempo(), 90.0);
    QVERIFY(!area()->document()->isModified());

    record->clear();
    pressPlay(*form);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), 5000);
    std::optional<std::chrono::steady_clock::time_point> first, second;
    for (const MidiRecord::Event &event : record->events()) {
        if (event.kind == MidiRecord::Kind::Word && event.word == noteOn(60))
            first = event.due;
        if (event.kind == MidiRecord::Kind::Word && event.word == noteOn(62))
            second = event.due;
    }
    QVERIFY(first && second);
    const double beatMs = std::chrono::duration<double, std::milli>(*second - *first).count();
    QVERIFY2(std::abs(beatMs - 60000.0 / 90) < 15, qPrintable(QString::number(beatMs)));

    const QString midi = home.filePath("tune.mid");
    area()->findChild<ExportMenu *>()->exportMidiTo(midi);
    const QByteArray bytes = bytesOf(midi);
    const qsizetype at = bytes.indexOf(QByteArray("\xFF\x51\x03", 3));
    QVERIFY(at >= 0);
    const int micros = std::uint8_t(bytes[at + 3]) << 16 | std::uint8_t(bytes[at + 4]) << 8 | std::uint8_t(bytes[at + 5]);
    QVERIFY2(std::abs(micros - 60000000 / 90) <= 1, qPrintable(QString::number(micros)));
    QCOMPARE(bytesOf(workingPath()), changed);
}

void TestWindowSettings::replaceByImport(const QString &mml, bool settings)
{
    auto *importer = area()->findChild<ScoreImporter *>();
    QVERIFY(importer);
    ImportDialog *dialog = importer->openMml(QStringLiteral("MML"), mml);
    QVERIFY(dialog);
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>()) {
        if (box->text() == QStringLiteral("テンポと音色も変える") && box->isChecked() != settings)
            box->click();
    }
    const auto buttons = dialog->findChildren<QPushButton *>();
    const auto replace = std::find_if(buttons.begin(), buttons.end(), [](const QPushButton *button) {
        return button->text() == QStringLiteral("置き換える");
    });
    QVERIFY(replace != buttons.end());
    QTest::mouseClick(*replace, Qt::LeftButton);
}

// An import over the score, then an undo: the tempo and instrument go back
// with the lines, and come again with a redo.
void TestWindowSettings::undoOfAnImportFollowed()
{
    start("tempo 100\ninstrument 66\n60,12\n");
    replaceByImport(QStringLiteral("t142 @10 l4 cde"), true);
    QCOMPARE(tempo(), 142.0);
    const int imported = instrument();
    QVERIFY(imported != 66);
    area()->undo();
    QCOMPARE(area()->toPlainText(), QStringLiteral("tempo 100\ninstrument 66\n60,12\n"));
    QTRY_COMPARE(tempo(), 100.0);
    QTRY_COMPARE(instrument(), 66);
    area()->redo();
    QTRY_COMPARE(tempo(), 142.0);
    QTRY_COMPARE(instrument(), imported);
}

// Replacing without 「テンポと音色も変える」: the score's own lines stay above
// the new notes, so the text still says what the window plays.
void TestWindowSettings::importLeavingTheSettingsKeepsTheirLines()
{
    start("title\ntempo 100\ninstrument 73 flute\n60,12\n");
    replaceByImport(QStringLiteral("t142 @10 l4 cde"), false);
    QVERIFY2(area()->toPlainText().startsWith(QStringLiteral("tempo 100\ninstrument 73 flute\n")),
             qPrintable(area()->toPlainText()));
    QCOMPARE(tempo(), 100.0);
    QCOMPARE(instrument(), 73);
}

// A later tempo line changes the tempo from there: the bar shows and sets
// the line in force at the caret, and during a run at the sounding line,
// which the player follows on its own.
void TestWindowSettings::tempoBarFollowsTheLineInForce()
{
    start("tempo 100\n60,12\n62,12\ntempo 150\n64,12\n65,12\n");
    auto *bar = control<FloatScrollBar>(*form, "sb_tempo");
    caretTo(1);
    QCOMPARE(tempo(), 100.0);
    QCOMPARE(bar->toolTip(), QString());
    caretTo(4);
    QCOMPARE(tempo(), 150.0);
    QCOMPARE(bar->toolTip(), QStringLiteral("4行目のテンポ"));

    // A value settled on rewrites the line in force, not the first.
    bar->setValue(160);
    emit bar->valueSettled(160);
    QCOMPARE(area()->toPlainText(), QStringLiteral("tempo 100\n60,12\n62,12\ntempo 160\n64,12\n65,12\n"));
    caretTo(0);
    QCOMPARE(tempo(), 100.0);
    QCOMPARE(bar->toolTip(), QString());

    // From the top: the bar goes with the run into the last phrase.
    record->clear();
    pressPlay(*form);
    QVERIFY(form->player());
    QCOMPARE(form->player()->tmp(), 100);
    QTRY_VERIFY_WITH_TIMEOUT(form->player() && form->player()->tmp() == 160, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(tempo(), 160.0, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), 5000);
    QTRY_COMPARE(tempo(), 100.0);

    // The run kept the change on the grid: the beat after it is at 160.
    std::vector<std::chrono::steady_clock::time_point> starts;
    for (const MidiRecord::Event &event : record->events()) {
        for (int pitch : {60, 62, 64, 65})
            if (event.kind == MidiRecord::Kind::Word && event.word == noteOn(pitch))
                starts.push_back(event.due);
    }
    QCOMPARE(starts.size(), std::size_t(4));
    // The player's own tests hold the grid to the nanosecond; a loaded
    // machine may move it on here.
    const auto beatMs = [&starts](std::size_t i) {
        return std::chrono::duration<double, std::milli>(starts[i + 1] - starts[i]).count();
    };
    QVERIFY2(std::abs(beatMs(0) - 600.0) < 15, qPrintable(QString::number(beatMs(0))));
    QVERIFY2(std::abs(beatMs(2) - 375.0) < 15, qPrintable(QString::number(beatMs(2))));

    // Started after the change (Shift+F5 from the caret): at its tempo.
    caretTo(4);
    QCOMPARE(tempo(), 160.0);
    area()->setFocus();
    QTest::keyClick(area(), Qt::Key_F5, Qt::ShiftModifier);
    QVERIFY(form->player());
    QCOMPARE(form->player()->tmp(), 160);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), 5000);
}

QTEST_MAIN(TestWindowSettings)
#include "test_window_settings.moc"
