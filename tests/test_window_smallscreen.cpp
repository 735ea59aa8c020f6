/*
 * Opens the window on a small or a large offscreen screen, moves it across, and checks that the
 * practice view or the designed layout is in use and that the frame fits. openOn() has to come
 * first: it builds the form, notes its designed size and attaches ScreenFit, while moveTo() needs
 * the native window that show() has created. The layout may follow a move only after some event
 * processing, so the checks right after one are retried.
 */
#include "io/midi/recordout.h"
#include "practiceviewchecks.h"
#include "ui/settings/appsettings.h"
#include "ui/window/UMain.h"
#include "ui/window/practiceview.h"
#include "ui/window/screenfit.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAction>
#include <QScreen>
#include <QWindow>

#include <memory>

// Run at 200 % on two offscreen screens (tests/twoscreens.json): 1280 x 800,
// which leaves 640 x 400 for the window, and one twice as large.
class TestWindowSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensInThePracticeViewInsideTheScreen();
    void takesBackTheDesignedLayoutOnALargerScreen();
    void usesTheViewAgainBackOnTheSmallScreen();

private:
    static QScreen *screenNamed(const QString &name);
    void openOn(QScreen *screen);
    void moveTo(QScreen *screen);
    /// An empty text when the window stands inside `screen`'s available area.
    QString outside(const QScreen &screen) const;

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    std::unique_ptr<TForm1> form;
    QSize designed;
};

void TestWindowSmallScreen::initTestCase()
{
    QVERIFY(dataHome.isValid());
    QVERIFY(configHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    QVERIFY2(screenNamed("small") && screenNamed("large"), "run with the two screens of twoscreens.json");
    // Checks the scale as well as the screen: 1280 x 800 at 200 % is 640 x 400 in the units
    // widgets use, so a run without scaling stops here.
    QCOMPARE(screenNamed("small")->size(), QSize(640, 400));
}

void TestWindowSmallScreen::init()
{
    QVERIFY(QDir(dataHome.path() + "/velmora").removeRecursively());
    // The settings go too, so a layout stored by one test cannot decide the layout of the next.
    QVERIFY(QDir(configHome.path() + "/velmora").removeRecursively());
    setDefaultMidiOutput(RecordOutput::opener(std::make_shared<MidiRecord>()));
}

void TestWindowSmallScreen::cleanup()
{
    form.reset();
}

// Returns null for an unknown name. The tests use the result unchecked because a failed
// initTestCase() keeps them from running.
QScreen *TestWindowSmallScreen::screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

void TestWindowSmallScreen::openOn(QScreen *screen)
{
    form = std::make_unique<TForm1>();
    // Read before ScreenFit exists and can resize the form.
    designed = form->size();
    form->setScreen(screen);
    form->move(screen->availableGeometry().topLeft());
    // As the program's start does.
    new ScreenFit(form.get(), form->practiceView());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(form->screen(), screen);
}

void TestWindowSmallScreen::moveTo(QScreen *screen)
{
    form->move(screen->availableGeometry().topLeft() + QPoint(10, 10));
    // What the platform reports when the window crosses into another screen.
    form->windowHandle()->setScreen(screen);
    QCOMPARE(form->screen(), screen);
}

QString TestWindowSmallScreen::outside(const QScreen &screen) const
{
    // The frame includes the title bar and borders, so content that just fits can still fail: 640
    // x 400 of content under a title bar is taller than the small screen.
    const QRect frame = form->frameGeometry();
    if (screen.availableGeometry().contains(frame))
        return {};
    return QStringLiteral("the window's frame (%1, %2) %3 x %4 is outside the screen")
        .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
}

void TestWindowSmallScreen::opensInThePracticeViewInsideTheScreen()
{
    QScreen *small = screenNamed("small");
    openOn(small);
    QTRY_VERIFY2(outside(*small).isEmpty(), qPrintable(outside(*small)));
    QVERIFY(form->practiceView()->isShown());
    QTRY_VERIFY2(practiceview::problems(*form).isEmpty(), qPrintable(practiceview::problems(*form)));
    // The screen's need, not the user's choice: nothing is kept.
    QVERIFY(!form->practiceView()->toggle()->isEnabled());
    // Meaningful because init() removed the settings folder: a key found here would have been
    // written during this test.
    QVERIFY(!appSettings().contains(QStringLiteral("view/practiceLayout")));
}

void TestWindowSmallScreen::takesBackTheDesignedLayoutOnALargerScreen()
{
    openOn(screenNamed("small"));
    // Waits for the view to be up first; otherwise the check after the move could pass on the
    // state before it was shown.
    QTRY_VERIFY(form->practiceView()->isShown());
    QScreen *large = screenNamed("large");
    moveTo(large);
    QTRY_VERIFY(!form->practiceView()->isShown());
    QTRY_COMPARE(form->size(), designed);
    QVERIFY(control<QWidget>(*form, "Panel7")->isVisible());
    QVERIFY(control<QWidget>(*form, "Panel5")->isVisible());
    QVERIFY(form->practiceView()->toggle()->isEnabled());
    QVERIFY(!form->practiceView()->toggle()->isChecked());
    QVERIFY2(outside(*large).isEmpty(), qPrintable(outside(*large)));
}

void TestWindowSmallScreen::usesTheViewAgainBackOnTheSmallScreen()
{
    QScreen *large = screenNamed("large");
    openOn(large);
    QTRY_VERIFY(QTest::qWaitForWindowActive(form.get()));
    QVERIFY(!form->practiceView()->isShown());
    QCOMPARE(form->size(), designed);

    QScreen *small = screenNamed("small");
    // The form stood at its designed size until now, so the view shown next comes from the change
    // of screen and not from opening.
    moveTo(small);
    QTRY_VERIFY(form->practiceView()->isShown());
    QTRY_VERIFY2(outside(*small).isEmpty(), qPrintable(outside(*small)));
    QTRY_VERIFY2(practiceview::problems(*form).isEmpty(), qPrintable(practiceview::problems(*form)));
}

QTEST_MAIN(TestWindowSmallScreen)
#include "test_window_smallscreen.moc"
