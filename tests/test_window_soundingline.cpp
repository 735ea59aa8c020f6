// The sounding line in the real window, with the recording output: the line
// of each entry in turn while a run plays, none once it has ended; the view
// follows it only while the user leaves the text alone.
#include "io/midi/recordout.h"
#include "ui/window/UMain.h"
#include "ui/editor/scoreeditor.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QScrollBar>

#include <memory>

namespace {

constexpr int kRunEnds = 5000; // ms

// Titles, blank lines and slips between the notes, so lines and entries differ.
const QString kScore = QStringLiteral("サビ\n\n60,12\n48，12\n62,6\n\n 64 ,6\n65,12,\n");
const QList<int> kEntryLines{2, 4, 6, 7};

} // namespace

class TestWindowSoundingLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void followsEachEntry();
    void goesWithTheStop();
    void viewHeldUnderThePointer();

private:
    ScoreEditor *memo() const { return control<ScoreEditor>(*form, "Memo1"); }
    // The lines shown while the run lasts, each once, in order.
    QList<int> linesUntilTheEnd() const;

    QTemporaryDir dataHome;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
};

void TestWindowSoundingLine::initTestCase()
{
    QVERIFY(dataHome.isValid());
    // The window's score and recovery files live here, not in the user's home.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", dataHome.path().toUtf8());
}

void TestWindowSoundingLine::init()
{
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    memo()->setPlainText(kScore);
}

void TestWindowSoundingLine::cleanup()
{
    form.reset();
}

QList<int> TestWindowSoundingLine::linesUntilTheEnd() const
{
    QList<int> shown;
    QElapsedTimer clock;
    clock.start();
    while (form->player() && clock.elapsed() < kRunEnds) {
        const int line = memo()->soundingLine();
        if (line >= 0 && (shown.isEmpty() || shown.last() != line))
            shown << line;
        QTest::qWait(2);
    }
    return shown;
}

void TestWindowSoundingLine::followsEachEntry()
{
    QCOMPARE(memo()->soundingLine(), -1);
    pressPlay(*form);
    QCOMPARE(linesUntilTheEnd(), kEntryLines);
    QVERIFY(!form->player());
    QCOMPARE(memo()->soundingLine(), -1);
    QVERIFY(memo()->extraSelections().isEmpty());
}

void TestWindowSoundingLine::goesWithTheStop()
{
    pressPlay(*form);
    QTRY_COMPARE_WITH_TIMEOUT(memo()->soundingLine(), kEntryLines.first(), kRunEnds);
    pressPlay(*form);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    QCOMPARE(memo()->soundingLine(), -1);
    QTest::qWait(100); // no late poll brings it back
    QCOMPARE(memo()->soundingLine(), -1);
}

// A loop's line runs on below the view while the pointer rests on the
// text, so a click lands where the user aimed; once the pointer leaves,
// the view follows again, and after the stop it comes back to the caret.
void TestWindowSoundingLine::viewHeldUnderThePointer()
{
    memo()->setPlainText(QStringLiteral("60,1\n").repeated(400));
    memo()->moveCursor(QTextCursor::Start);
    QScrollBar *bar = memo()->verticalScrollBar();
    const int linesInView = memo()->viewport()->height() / memo()->fontMetrics().lineSpacing();
    pressPlay(*form);
    QVERIFY(form->player());
    QTest::mouseMove(memo()->viewport(), QPoint(40, 40));
    QTRY_VERIFY(memo()->underMouse());
    const int held = bar->value();
    QTRY_VERIFY_WITH_TIMEOUT(memo()->soundingLine() > held + 2 * linesInView, kRunEnds);
    QCOMPARE(bar->value(), held);

    QTest::mouseMove(control<QWidget>(*form, "B_Play"));
    QTRY_VERIFY(!memo()->underMouse());
    QTRY_VERIFY_WITH_TIMEOUT(bar->value() > held + linesInView, kRunEnds);

    pressPlay(*form);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    QCOMPARE(memo()->textCursor().blockNumber(), 0);
    QCOMPARE(bar->value(), 0);
}

QTEST_MAIN(TestWindowSoundingLine)
#include "test_window_soundingline.moc"
