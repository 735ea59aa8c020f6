/*
 * Drives the main window with key presses, a context menu and a playback run, to check a piano
 * roll that can be shown below the score text. Before every test the saved settings are cleared,
 * MIDI output is pointed at a recorder and a new window is opened at a fixed size, on which the
 * pixel positions checked here depend. One test closes and reopens the window to see that the
 * roll's shown or hidden state lasts. Another samples the roll while the player sounds, then again
 * once the player has gone.
 */
#include "io/midi/recordout.h"
#include "ui/window/UMain.h"
#include "ui/window/floatscrollbar.h"
#include "ui/roll/pianoroll.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QSplitter>

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>

namespace {

constexpr int kRunEnds = 5000; // ms
// Size of ClientArea, without the menu bar. The literal positions in the tests (49, 479, 478, 526)
// hold only at this size.
const QSize kDesignedSize(998, 592);
const QString kItem = QStringLiteral("ピアノロール");

} // namespace

class TestWindowPianoRoll : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void hiddenAtFirst();
    void f6ShowsBelowTheText();
    void contextMenuItem();
    void keptBetweenRuns();
    void followsARun();

private:
    PianoRoll *roll() const { return form->findChild<PianoRoll *>(); }
    QPlainTextEdit *memo() const { return control<QPlainTextEdit>(*form, "Memo1"); }
    QRect geometryOf(const char *name) const { return inPanel(*control<QWidget>(*form, name)); }
    /// Where `widget` stands in the panel that holds it, through the splitter
    /// between the text and the roll.
    static QRect inPanel(const QWidget &widget);
    void openWindow();

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
};

// Set once, before init builds the first window, so that settings are kept in the temporary
// folders.
void TestWindowPianoRoll::initTestCase()
{
    QVERIFY(dataHome.isValid());
    QVERIFY(configHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
}

void TestWindowPianoRoll::init()
{
    // A roll left shown by an earlier test would otherwise be restored here and break
    // hiddenAtFirst. Removing a folder that does not exist counts as success, so the first test
    // gets through too.
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    QVERIFY(QDir(configHome.path() + "/velmora").removeRecursively());
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    openWindow();
}

void TestWindowPianoRoll::cleanup()
{
    form.reset();
}

QRect TestWindowPianoRoll::inPanel(const QWidget &widget)
{
    const QWidget *panel = widget.parentWidget();
    // The climb starts at the parent, so a widget that is itself a panel is placed within the one
    // around it. The widget must have an ancestor named Panel... or ClientArea, as nothing else
    // ends the loop.
    while (!panel->objectName().startsWith(QLatin1String("Panel")) && panel->objectName() != "ClientArea")
        panel = panel->parentWidget();
    return {widget.mapTo(panel, QPoint()), widget.size()};
}

void TestWindowPianoRoll::openWindow()
{
    form = std::make_unique<TForm1>();
    // The designed area below the menu bar.
    form->resize(kDesignedSize + QSize(0, control<QWidget>(*form, "menuBar")->sizeHint().height()));
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTRY_COMPARE(control<QWidget>(*form, "ClientArea")->size(), kDesignedSize);
}

void TestWindowPianoRoll::hiddenAtFirst()
{
    QVERIFY(roll());
    QVERIFY(!roll()->isVisible());
    QCOMPARE(geometryOf("Memo1"), QRect(0, 49, 479, 478));
}

void TestWindowPianoRoll::f6ShowsBelowTheText()
{
    // Taken while the roll is still hidden, to compare with once it has taken its room.
    const QRect panel3 = geometryOf("Panel3");
    const QRect panel5 = geometryOf("Panel5");
    const QRect panel7 = geometryOf("Panel7");
    QTest::keyClick(memo(), Qt::Key_F6);
    QTRY_VERIFY(roll()->isVisible());
    // The lower part of the score's column; the other panels keep their sizes.
    QTRY_VERIFY(geometryOf("Memo1").height() < 478);
    const QRect text = geometryOf("Memo1");
    QCOMPARE(text.topLeft(), QPoint(0, 49));
    // Below the text and the splitter's handle, down to the bottom.
    const QRect below = inPanel(*roll());
    QVERIFY(below.top() > text.bottom());
    // QRect::bottom() is the last row inside, so the row below the text is bottom + 1. A text 250
    // high from row 49 ends at row 298, and the roll may start at 299 at the earliest, or later by
    // at most the handle's width.
    QVERIFY(below.top() <= text.bottom() + 1 + control<QSplitter>(*form, "rollSplitter")->handleWidth());
    QCOMPARE(below.left(), 0);
    QCOMPARE(below.width(), 479);
    // The last row the text reached when it had the column to itself: 49 + 478 - 1.
    QCOMPARE(below.bottom(), 526);
    QVERIFY2(text.height() >= 250, "the text stays readable");
    QCOMPARE(geometryOf("Panel3"), panel3);
    QCOMPARE(geometryOf("Panel5"), panel5);
    QCOMPARE(geometryOf("Panel7"), panel7);
    // The sample score is drawn: its first note is in view.
    QVERIFY(barOfLine(roll()->timeline(), roll()->view(), 3));
    QVERIFY(!rollBars(roll()->timeline(), roll()->view()).empty());
    // F6 from the roll's side of the window too; the text keeps the focus.
    QTest::keyClick(form.get(), Qt::Key_F6);
    QTRY_VERIFY(!roll()->isVisible());
    QTRY_COMPARE(geometryOf("Memo1"), QRect(0, 49, 479, 478));
}

void TestWindowPianoRoll::contextMenuItem()
{
    bool found = false;
    bool checkable = false;
    bool separated = false;
    // Queued before the event is sent, because the open menu holds up sendEvent: the lambda has to
    // run while the menu is up, and the flags are read as soon as sendEvent returns.
    QTimer::singleShot(0, this, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction *> items = menu->actions();
        const auto item = std::find_if(items.begin(), items.end(), [](const QAction *a) { return a->text() == kItem; });
        found = item != items.end();
        if (!found) {
            // Without an item to click, the menu has to be closed here for sendEvent to return and
            // the test to fail on `found`.
            menu->close();
            return;
        }
        // Must also be unticked, as the roll is hidden at this point.
        checkable = (*item)->isCheckable() && !(*item)->isChecked();
        separated = item != items.begin() && (*std::prev(item))->isSeparator();
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*item).center());
    });
    QWidget *area = memo()->viewport();
    const QPoint at = area->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &event);
    QVERIFY(found);
    QVERIFY(checkable);
    QVERIFY(separated);
    QTRY_VERIFY(roll()->isVisible());
}

void TestWindowPianoRoll::keptBetweenRuns()
{
    QTest::keyClick(memo(), Qt::Key_F6);
    QTRY_VERIFY(roll()->isVisible());
    // The old window goes before the new one is built. Assigning over it in openWindow would
    // construct the new window first, before the old one had closed.
    form.reset();
    openWindow();
    QVERIFY(roll()->isVisible());
    QTest::keyClick(memo(), Qt::Key_F6);
    form.reset();
    openWindow();
    QVERIFY(!roll()->isVisible());
}

void TestWindowPianoRoll::followsARun()
{
    // At 300 an entry of 24 ticks lasts 400 ms.
    memo()->setPlainText(QStringLiteral("題\n60,24\n62,24\n64,24\n65,24"));
    control<FloatScrollBar>(*form, "sb_tempo")->setValue(300);
    QTest::keyClick(memo(), Qt::Key_F6);
    QTRY_VERIFY(roll()->isVisible());
    QTest::keyClick(memo(), Qt::Key_F5);
    QVERIFY(form->player());
    QTRY_VERIFY_WITH_TIMEOUT(roll()->soundingLine() >= 2, kRunEnds);
    // The play line moves within a note, not a note at a time.
    std::set<double> ticks;
    // Eight samples 20 ms apart span about 160 ms, less than half of a 400 ms note. A line that
    // jumped from note to note would give two different ticks at most, not four.
    for (int i = 0; i < 8; ++i) {
        if (roll()->playTick())
            ticks.insert(*roll()->playTick());
        QTest::qWait(20);
    }
    QVERIFY2(ticks.size() >= 4, qPrintable(QString::number(ticks.size())));
    QVERIFY(roll()->isFollowing());
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kRunEnds);
    // With the player gone there is no sounding line, told as -1, and no play position.
    QCOMPARE(roll()->soundingLine(), -1);
    QVERIFY(!roll()->playTick());
}

QTEST_MAIN(TestWindowPianoRoll)
#include "test_window_pianoroll.moc"
