/*
 * Tests the practice view of a window: how the controls stand in it, what leaving it restores, how
 * the choice is stored, and how the beat light flashes. Before a test runs, the settings folders
 * are emptied and a new window is opened at the designed size, so tests start from the designed
 * layout. Layout tests take snapshots of the named controls, switch the view through its menu
 * action and compare. Since layout settles over several event rounds, many checks wait with the
 * QTRY macros rather than look once.
 */
#include "io/midi/recordout.h"
#include "practiceviewchecks.h"
#include "ui/metronome/beatlight.h"
#include "ui/roll/pianoroll.h"
#include "ui/window/UMain.h"
#include "ui/window/floatscrollbar.h"
#include "ui/settings/appsettings.h"
#include "ui/window/practiceview.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSplitter>

#include <map>
#include <memory>

namespace {

// Size of the client area without the menu bar; resizeClientArea() adds the bar's height on top.
const QSize kDesignedSize(998, 592);
const QString kKey = QStringLiteral("view/practiceLayout");

/// Where a control stands in the window and whether it shows.
struct Placement {
    QRect rect;
    bool visible;

    // Visibility counts as well: a control hidden at an unchanged place is a difference.
    bool operator==(const Placement &other) const { return rect == other.rect && visible == other.visible; }
};

/// Every named control of `window`, by name.
std::map<QString, Placement> placements(const QWidget &window)
{
    std::map<QString, Placement> all;
    for (const QWidget *widget : window.findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        // Qt gives its own inner widgets names such as qt_scrollarea_viewport. Several widgets can
        // share one, and in a map keyed by name they would overwrite each other.
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // Measured from `window`, not from the parent, so a control moved to another parent still
        // compares equal if it stands at the same spot. isVisible() is also false when a parent is
        // hidden.
        all[name] = {QRect(widget->mapTo(&window, QPoint()), widget->size()), widget->isVisible()};
    }
    return all;
}

/// The placements once the layout has stopped moving: a roll just shown
/// takes a few rounds of layout to find its height.
std::map<QString, Placement> settledPlacements(const QWidget &window)
{
    auto last = placements(window);
    // Two equal snapshots 50 ms apart count as settled. After 40 rounds, about 2 s, the latest
    // snapshot is returned even if things still move.
    for (int round = 0; round < 40; ++round) {
        QTest::qWait(50);
        auto now = placements(window);
        if (now == last)
            break;
        last = std::move(now);
    }
    return last;
}

// Lists the controls of `before` that moved, changed size or changed visibility, one per line;
// empty means no difference. The text serves as the failure message.
QString differences(const std::map<QString, Placement> &before, const std::map<QString, Placement> &after)
{
    QString found;
    for (const auto &[name, was] : before) {
        const auto now = after.find(name);
        // Names found in just one of the two snapshots are skipped, so controls created or removed
        // in between are not reported.
        if (now == after.end() || now->second == was)
            continue;
        const QRect &r = now->second.rect;
        found += QStringLiteral("%1 now at (%2, %3) %4 x %5%6\n")
                     .arg(name).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())
                     .arg(now->second.visible == was.visible ? QString() : QStringLiteral(", shown changed"));
    }
    return found;
}

} // namespace

class TestWindowPracticeView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls init() before and cleanup() after each test function, and again for each data
    // row.
    void init();
    void cleanup();

    void designedLayoutIsTheDefault();
    void inTheViewAtTheDesignedSize();
    void leavingBringsTheDesignedLayoutBack_data();
    void leavingBringsTheDesignedLayoutBack();
    void rollAndTextShareTheHeight_data();
    void rollAndTextShareTheHeight();
    void rowsStayReadableWhenZoomedOut();
    void choiceIsKept();
    void usedForRoomLeavesTheChoiceAlone_data();
    void usedForRoomLeavesTheChoiceAlone();
    void menuItem();
    void beatLightFlashesOnABeat();
    void beatLightIsDarkBeforeTheNextFastBeat();
    void beatLightFollowsARun();

private:
    QAction *toggle() const { return form->practiceView()->toggle(); }
    PianoRoll *roll() const { return form->findChild<PianoRoll *>(); }
    BeatLight *light() const { return control<BeatLight>(*form, "beatLight"); }
    QWidget *clientArea() const { return control<QWidget>(*form, "ClientArea"); }
    void openWindow();
    void resizeClientArea(QSize size);

    // Both folders last for the whole run; init() clears their contents between tests.
    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
};

void TestWindowPracticeView::initTestCase()
{
    QVERIFY(dataHome.isValid());
    QVERIFY(configHome.isValid());
    // Set before the first window exists, so that settings and files go to the temporary folders
    // and not to the user's own. Data and state share one folder, so one removal in init() clears
    // both.
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
}

void TestWindowPracticeView::init()
{
    // removeRecursively() also succeeds when the folder does not exist, as before the first test.
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    QVERIFY(QDir(configHome.path() + "/velmora").removeRecursively());
    record = std::make_shared<MidiRecord>();
    // The recording output has to be the default before openWindow() builds the window.
    setDefaultMidiOutput(RecordOutput::opener(record));
    openWindow();
}

void TestWindowPracticeView::cleanup()
{
    form.reset();
}

void TestWindowPracticeView::openWindow()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    resizeClientArea(kDesignedSize);
}

void TestWindowPracticeView::resizeClientArea(QSize size)
{
    // The menu bar stands above the designed area.
    form->resize(size + QSize(0, control<QMenuBar>(*form, "menuBar")->sizeHint().height()));
    // The window system may apply a resize later, so wait until the client area really has the
    // size.
    QTRY_COMPARE(clientArea()->size(), size);
}

void TestWindowPracticeView::designedLayoutIsTheDefault()
{
    QVERIFY(!toggle()->isChecked());
    QVERIFY(!form->practiceView()->isShown());
    QVERIFY(control<QWidget>(*form, "Panel7")->isVisible());
    QVERIFY(control<QWidget>(*form, "Panel5")->isVisible());
    QVERIFY(!light()->isVisible());
    QVERIFY(!roll()->isVisible());
}

void TestWindowPracticeView::inTheViewAtTheDesignedSize()
{
    const auto designed = placements(*clientArea());
    toggle()->trigger();
    QVERIFY(form->practiceView()->isShown());
    // Waiting for this geometry lets the layout finish before the snapshot below. The height is
    // 592 - 65 = 527.
    QTRY_COMPARE(control<QWidget>(*form, "Panel3")->geometry(), QRect(0, 0, 998, 527));
    const auto inView = placements(*clientArea());

    // The top row is as designed, the light in the gap between the tempo bar and 再生.
    for (const char *name : {"Panel1", "Label2", "cb_sou", "Label1", "lb_tempo", "sb_tempo", "B_Play", "Label3"})
        QVERIFY2(inView.at(name) == designed.at(name), name);
    // geometry() is relative to the parent, so these numbers hold only together with the parent
    // check that follows.
    QCOMPARE(light()->geometry(), QRect(407, 39, 18, 18));
    QCOMPARE(light()->parentWidget(), control<QWidget>(*form, "Panel1"));
    // The score's column takes the width the pendulum and the lists leave.
    QCOMPARE(inView.at("Memo1").rect.topLeft(), QPoint(0, 65 + 49));
    QCOMPARE(inView.at("Memo1").rect.width(), 998);
    // F6 cannot take the roll away while the view needs it.
    QTest::keyClick(form.get(), Qt::Key_F6);
    QVERIFY(roll()->isVisible());
    const QString wrong = practiceview::problems(*clientArea());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestWindowPracticeView::leavingBringsTheDesignedLayoutBack_data()
{
    // Column names and types must match the QFETCH lines of the test.
    QTest::addColumn<bool>("rollChosen");
    QTest::addColumn<bool>("splitMoved");

    QTest::newRow("roll hidden") << false << false;
    QTest::newRow("roll shown") << true << false;
    QTest::newRow("roll shown, split moved in the view") << true << true;
}

void TestWindowPracticeView::leavingBringsTheDesignedLayoutBack()
{
    QFETCH(bool, rollChosen);
    QFETCH(bool, splitMoved);

    auto *splitter = form->findChild<QSplitter *>("rollSplitter");
    QVERIFY(splitter);
    if (rollChosen) {
        QTest::keyClick(form.get(), Qt::Key_F6);
        QTRY_VERIFY(roll()->isVisible());
    }
    // Kept because the view may enlarge the rows; a roll that was shown before must get its old
    // row height back.
    const double rowHeight = roll()->view().rowHeight;
    const auto before = settledPlacements(*form);
    toggle()->trigger();
    QTRY_VERIFY(roll()->isVisible());
    if (splitMoved)
        splitter->setSizes({100, 400});
    // Let the view settle before leaving it, so the way back starts from a finished layout.
    QTRY_VERIFY(practiceview::problems(*clientArea()).isEmpty());
    toggle()->trigger();
    QTRY_VERIFY2(differences(before, placements(*form)).isEmpty(),
                 qPrintable(differences(before, placements(*form))));
    QCOMPARE(roll()->isVisible(), rollChosen);
    if (rollChosen)
        QCOMPARE(roll()->view().rowHeight, rowHeight);
}

void TestWindowPracticeView::rollAndTextShareTheHeight_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("designed size") << kDesignedSize;
    QTest::newRow("larger") << QSize(1200, 800);
    // 1280 x 800 at 200 %, less the menu bar.
    QTest::newRow("small screen") << QSize(640, 370);
}

void TestWindowPracticeView::rollAndTextShareTheHeight()
{
    QFETCH(QSize, size);

    toggle()->trigger();
    resizeClientArea(size);
    auto *memo = control<QPlainTextEdit>(*form, "Memo1");
    QTRY_VERIFY(roll()->isVisible());
    // Each part must have at least two fifths of the sum. With 500 pixels in all, each needs 200,
    // so neither can exceed 300. Multiplying instead of dividing avoids rounding.
    const int column = memo->height() + roll()->height();
    QVERIFY2(memo->height() * 5 >= column * 2 && roll()->height() * 5 >= column * 2,
             qPrintable(QStringLiteral("text %1, roll %2").arg(memo->height()).arg(roll()->height())));
    const QString wrong = practiceview::problems(*clientArea());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestWindowPracticeView::rowsStayReadableWhenZoomedOut()
{
    toggle()->trigger();
    QTRY_VERIFY(roll()->isVisible());
    roll()->zoomRows(-20);
    // Equality shows that zooming out stops exactly at the limit; fitting the pitches must stop
    // there too.
    QCOMPARE(roll()->view().rowHeight, PracticeView::kReadableRow);
    roll()->fitPitches();
    QCOMPARE(roll()->view().rowHeight, PracticeView::kReadableRow);
    // Out of the view the rows may shrink again, to show the whole score.
    toggle()->trigger();
    // The roll was not chosen before the view, so leaving hides it and F6 has to bring it up.
    QTest::keyClick(form.get(), Qt::Key_F6);
    QTRY_VERIFY(roll()->isVisible());
    QVERIFY(roll()->view().rowHeight < PracticeView::kReadableRow);
}

void TestWindowPracticeView::choiceIsKept()
{
    toggle()->trigger();
    QCOMPARE(appSettings().value(kKey), QVariant(true));
    // Destroying and reopening the window stands in for a restart. The settings survive, as init()
    // does not run in between.
    form.reset();
    openWindow();
    QVERIFY(toggle()->isChecked());
    QVERIFY(form->practiceView()->isShown());
    QVERIFY(!control<QWidget>(*form, "Panel7")->isVisible());
    QTRY_VERIFY(practiceview::problems(*clientArea()).isEmpty());

    toggle()->trigger();
    QCOMPARE(appSettings().value(kKey), QVariant(false));
    QVERIFY(control<QWidget>(*form, "Panel7")->isVisible());
}

void TestWindowPracticeView::usedForRoomLeavesTheChoiceAlone_data()
{
    QTest::addColumn<bool>("chosen");

    QTest::newRow("designed layout chosen") << false;
    QTest::newRow("practice view chosen") << true;
}

void TestWindowPracticeView::usedForRoomLeavesTheChoiceAlone()
{
    QFETCH(bool, chosen);

    if (chosen)
        toggle()->trigger();
    PracticeView *view = form->practiceView();
    // The view shows when it is chosen or needed for room. Not chosen, it goes again at
    // useForRoom(false); chosen, it stays.
    view->useForRoom(true);
    QVERIFY(view->isShown());
    // The item shows the view in use and offers no choice the screen cannot take.
    QVERIFY(toggle()->isChecked());
    QVERIFY(!toggle()->isEnabled());
    QVERIFY(toggle()->text().startsWith(QStringLiteral("練習向けの配置（")));
    // The key may be absent when the choice was never made; the default false covers that.
    QCOMPARE(appSettings().value(kKey, false).toBool(), chosen);

    view->useForRoom(false);
    QCOMPARE(view->isShown(), chosen);
    QCOMPARE(toggle()->isChecked(), chosen);
    QVERIFY(toggle()->isEnabled());
    QCOMPARE(toggle()->text(), QStringLiteral("練習向けの配置"));
    QCOMPARE(appSettings().value(kKey, false).toBool(), chosen);
}

void TestWindowPracticeView::menuItem()
{
    QMenu *viewMenu = nullptr;
    for (QAction *menu : control<QMenuBar>(*form, "menuBar")->actions()) {
        if (menu->text() == QStringLiteral("表示(&V)"))
            viewMenu = menu->menu();
    }
    // Stays null if no menu has that title, so check it before use.
    QVERIFY(viewMenu);
    QVERIFY(viewMenu->actions().contains(toggle()));
    QVERIFY(toggle()->isCheckable());
    QCOMPARE(toggle()->text(), QStringLiteral("練習向けの配置"));
}

void TestWindowPracticeView::beatLightFlashesOnABeat()
{
    toggle()->trigger();
    QTRY_VERIFY(light()->isVisible());
    const QPoint middle(BeatLight::kDiameter / 2, BeatLight::kDiameter / 2);
    // Taken before any flash, as the reference for the lit and the faded colour.
    const QColor dark = light()->grab().toImage().pixelColor(middle);
    QVERIFY(!light()->isLit());

    form->SwingPendulum(-25, 0.5f);
    // Checked without waiting: the light must be on when SwingPendulum() returns.
    QVERIFY(light()->isLit());
    QVERIFY(light()->grab().toImage().pixelColor(middle) != dark);
    QTRY_VERIFY(!light()->isLit());
    QCOMPARE(light()->grab().toImage().pixelColor(middle), dark);
}

void TestWindowPracticeView::beatLightIsDarkBeforeTheNextFastBeat()
{
    // 300 beats a minute: the next beat comes 0.2 s later.
    QElapsedTimer clock;
    clock.start();
    // The view is not entered here, so the light is hidden; its lit state is timed all the same.
    light()->flash(0.2f);
    while (light()->isLit())
        QTest::qWait(5);
    // 60 / 300 = 0.2 s, or 200 ms, between beats. The limit of 190 leaves at least 10 ms of dark,
    // and the 5 ms polling counts towards the measured time.
    QVERIFY2(clock.elapsed() < 190, qPrintable(QStringLiteral("lit for %1 ms").arg(clock.elapsed())));
}

void TestWindowPracticeView::beatLightFollowsARun()
{
    toggle()->trigger();
    control<QPlainTextEdit>(*form, "Memo1")->setPlainText(QStringLiteral("60,12\n62,12\n64,12\n65,12"));
    control<FloatScrollBar>(*form, "sb_tempo")->setValue(300);
    pressPlay(*form);
    QTRY_VERIFY_WITH_TIMEOUT(light()->isLit(), 3000);
    // Wait for the run to end by itself, so that cleanup() does not destroy the window during
    // playback.
    QTRY_VERIFY_WITH_TIMEOUT(form->player() == nullptr, 5000);
}

QTEST_MAIN(TestWindowPracticeView)
#include "test_window_practiceview.moc"
