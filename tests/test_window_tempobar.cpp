/*
 * Checks a scroll bar with fractional values through drags, track clicks, arrow buttons, keys and
 * the wheel. A test starts on a new bar at 120, sends it events at positions read from the bar's
 * own rectangles, then compares value() and the signals that were counted. Drags and track clicks
 * give fractional values, arrow buttons keep a fraction, and keys and wheel notches land on whole
 * numbers. NaN as an expected value means that the test works out the result from the geometry.
 */
#include "ui/window/floatscrollbar.h"

#include <QtTest>

#include <cmath>
#include <memory>

namespace {

enum class Button { Decrease, Increase };

// Within 1e-6 of a whole number counts as whole, so rounding noise in a double is not taken for a
// fraction: 153.3 has one, 299.9999999 has none.
bool hasFraction(double value)
{
    return std::abs(value - std::round(value)) > 1e-6;
}

} // namespace

// Lets addColumn and QFETCH carry a Button. The macro has to stand at global scope, so it comes
// after the anonymous namespace is closed.
Q_DECLARE_METATYPE(Button)

// The tempo bar as the window sets it up: 60 to 300, value 120, arrows and pages by 10.
class TestTempoBar : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void drag_data();
    void drag();
    void trackClick_data();
    void trackClick();
    void arrows_data();
    void arrows();
    void arrowRepeatsWhileHeld();
    void setValue_data();
    void setValue();
    void keys_data();
    void keys();
    void otherKeysPassOn();
    void wheel_data();
    void wheel();
    void focus();
    void settlesOnceLetGo();

private:
    QPoint thumbCentre() const { return bar->thumbRect().center().toPoint(); }
    // The thumb can travel the track's width less its own while the value covers 300 - 60 = 240
    // units. Changing the range in init means changing the 240 too.
    double pixelsPerUnit() const
    {
        return (bar->trackRect().width() - bar->thumbRect().width()) / 240.0;
    }

    std::unique_ptr<QWidget> window;
    // A child of window and deleted with it, so valid from init until cleanup.
    FloatScrollBar *bar = nullptr;
};

// The range is set before the value, because setValue clamps to the range.
void TestTempoBar::init()
{
    window = std::make_unique<QWidget>();
    window->resize(400, 60);
    bar = new FloatScrollBar(window.get());
    bar->setGeometry(104, 39, 297, 18);
    bar->setMinimum(60);
    bar->setMaximum(300);
    bar->setValue(120);
    bar->setSingleStep(10);
    bar->setPageStep(10);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void TestTempoBar::cleanup()
{
    window.reset();
}

void TestTempoBar::drag_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<double>("expected"); // NaN: 120 + dx / pixelsPerUnit, fractional

    const double exact = std::nan("");
    QTest::newRow("a little right") << 7 << exact;
    QTest::newRow("a little left") << -11 << exact;
    QTest::newRow("past the right end") << 400 << 300.0;
    QTest::newRow("past the left end") << -400 << 60.0;
}

// The value follows the distance from the press, so rounding the thumb's centre to a whole pixel
// does not shift the result. The half-way move shows that moves are not added up: after 3 and then
// 7 pixels the thumb must be 7 pixels on, not 10.
void TestTempoBar::drag()
{
    QFETCH(int, dx);
    QFETCH(double, expected);

    QSignalSpy changes(bar, &FloatScrollBar::valueChanged);
    const QPoint start = thumbCentre();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    QTest::mouseMove(bar, start + QPoint(dx / 2, 0));
    QTest::mouseMove(bar, start + QPoint(dx, 0));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(dx, 0));

    if (std::isnan(expected)) {
        QCOMPARE(bar->value(), 120 + dx / pixelsPerUnit());
        QVERIFY2(hasFraction(bar->value()), qPrintable(QString::number(bar->value())));
    } else {
        QCOMPARE(bar->value(), expected);
    }
    QCOMPARE(changes.constLast().at(0).toDouble(), bar->value());
}

// Close to an end the thumb cannot centre on the click, as it stops at the edge of the track, so
// 0.99 and 0.01 give the limits themselves.
void TestTempoBar::trackClick_data()
{
    QTest::addColumn<double>("trackFraction"); // where on the track the click lands
    QTest::addColumn<double>("expected");      // NaN: the thumb centres on the click

    const double centred = std::nan("");
    QTest::newRow("right of the thumb") << 0.71 << centred;
    QTest::newRow("left of the thumb") << 0.09 << centred;
    QTest::newRow("right end") << 0.99 << 300.0;
    QTest::newRow("left end") << 0.01 << 60.0;
}

void TestTempoBar::trackClick()
{
    QFETCH(double, trackFraction);
    QFETCH(double, expected);

    const QRectF track = bar->trackRect();
    const QPoint at(int(track.left() + trackFraction * track.width()), bar->height() / 2);
    QTest::mouseClick(bar, Qt::LeftButton, {}, at);

    if (std::isnan(expected)) {
        QCOMPARE(bar->thumbRect().center().x(), double(at.x()));
        QVERIFY2(hasFraction(bar->value()), qPrintable(QString::number(bar->value())));
    } else {
        QCOMPARE(bar->value(), expected);
    }
}

// An arrow adds or takes 10 without rounding, so 153.3 becomes 163.3. A step beyond an end is cut
// short, not refused: 295.5 goes to 300 with one signal, while a step up from 300 gives none.
void TestTempoBar::arrows_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<Button>("button");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("changes");

    QTest::newRow("up by 10") << 120.0 << Button::Increase << 130.0 << 1;
    QTest::newRow("down by 10") << 120.0 << Button::Decrease << 110.0 << 1;
    QTest::newRow("up keeps fraction") << 153.3 << Button::Increase << 163.3 << 1;
    QTest::newRow("down keeps fraction") << 153.3 << Button::Decrease << 143.3 << 1;
    QTest::newRow("up stops at 300") << 295.5 << Button::Increase << 300.0 << 1;
    QTest::newRow("down stops at 60") << 64.2 << Button::Decrease << 60.0 << 1;
    QTest::newRow("up at 300") << 300.0 << Button::Increase << 300.0 << 0;
    QTest::newRow("down at 60") << 60.0 << Button::Decrease << 60.0 << 0;
}

void TestTempoBar::arrows()
{
    QFETCH(double, start);
    QFETCH(Button, button);
    QFETCH(double, expected);
    QFETCH(int, changes);

    bar->setValue(start);
    QSignalSpy spy(bar, &FloatScrollBar::valueChanged);
    const QRectF rect = button == Button::Increase ? bar->increaseButtonRect()
                                                   : bar->decreaseButtonRect();
    QTest::mouseClick(bar, Qt::LeftButton, {}, rect.center().toPoint());

    QCOMPARE(bar->value(), expected);
    QCOMPARE(spy.count(), changes);
}

// Starting at 60.5 leaves room for 23 steps, up to 290.5, before the limit would take the fraction
// away. Four signals show that the press was followed by repeats, and the wait after the release
// shows that they stopped.
void TestTempoBar::arrowRepeatsWhileHeld()
{
    bar->setValue(60.5);
    QSignalSpy spy(bar, &FloatScrollBar::valueChanged);
    const QPoint arrow = bar->increaseButtonRect().center().toPoint();
    QTest::mousePress(bar, Qt::LeftButton, {}, arrow);
    QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 4, 5000);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, arrow);

    const double released = bar->value();
    QVERIFY2(hasFraction(released), qPrintable(QString::number(released)));
    QTest::qWait(200);
    QCOMPARE(bar->value(), released);
}

void TestTempoBar::setValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("changes");

    QTest::newRow("same") << 120.0 << 120.0 << 0;
    QTest::newRow("other") << 153.3 << 153.3 << 1;
    QTest::newRow("above the range") << 1000.0 << 300.0 << 1;
    QTest::newRow("below the range") << -5.0 << 60.0 << 1;
    QTest::newRow("not a number") << std::nan("") << 120.0 << 0;
}

// The second call must be silent even where the first was clamped: 1000 is kept as 300, and 1000
// again is no change. NaN is ignored and leaves 120.
void TestTempoBar::setValue()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    QFETCH(int, changes);

    QSignalSpy spy(bar, &FloatScrollBar::valueChanged);
    bar->setValue(value);
    QCOMPARE(bar->value(), expected);
    QCOMPARE(spy.count(), changes);
    bar->setValue(value);
    QCOMPARE(spy.count(), changes);
}

// Going up, the value is rounded down before the step is added; going down, it is rounded up
// before the step is taken off. So 96.4 goes to 96 + 1 = 97 or 97 - 1 = 96, and by pages to 96 +
// 10 = 106 or 97 - 10 = 87. The arrow keys step by 1, not by the single step of 10 that the arrow
// buttons use.
void TestTempoBar::keys_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<double>("expected");

    QTest::newRow("Right") << 120.0 << int(Qt::Key_Right) << 121.0;
    QTest::newRow("Left") << 120.0 << int(Qt::Key_Left) << 119.0;
    QTest::newRow("Up") << 120.0 << int(Qt::Key_Up) << 121.0;
    QTest::newRow("Down") << 120.0 << int(Qt::Key_Down) << 119.0;
    QTest::newRow("Right from a fraction") << 96.4 << int(Qt::Key_Right) << 97.0;
    QTest::newRow("Left from a fraction") << 96.4 << int(Qt::Key_Left) << 96.0;
    QTest::newRow("PageUp") << 120.0 << int(Qt::Key_PageUp) << 130.0;
    QTest::newRow("PageDown") << 120.0 << int(Qt::Key_PageDown) << 110.0;
    QTest::newRow("PageUp from a fraction") << 96.4 << int(Qt::Key_PageUp) << 106.0;
    QTest::newRow("PageDown from a fraction") << 96.4 << int(Qt::Key_PageDown) << 87.0;
    QTest::newRow("Home") << 153.3 << int(Qt::Key_Home) << 60.0;
    QTest::newRow("End") << 153.3 << int(Qt::Key_End) << 300.0;
    QTest::newRow("Right stops at 300") << 299.5 << int(Qt::Key_Right) << 300.0;
    QTest::newRow("PageUp stops at 300") << 295.5 << int(Qt::Key_PageUp) << 300.0;
    QTest::newRow("PageDown stops at 60") << 64.2 << int(Qt::Key_PageDown) << 60.0;
    QTest::newRow("Right at 300") << 300.0 << int(Qt::Key_Right) << 300.0;
    QTest::newRow("Left at 60") << 60.0 << int(Qt::Key_Left) << 60.0;
    QTest::newRow("Home at 60") << 60.0 << int(Qt::Key_Home) << 60.0;
}

void TestTempoBar::keys()
{
    QFETCH(double, start);
    QFETCH(int, key);
    QFETCH(double, expected);

    bar->setValue(start);
    bar->setFocus();
    QSignalSpy spy(bar, &FloatScrollBar::valueChanged);
    QTest::keyClick(bar, Qt::Key(key));
    QCOMPARE(bar->value(), expected);
    QCOMPARE(spy.count(), expected == start ? 0 : 1);
}

// The window's own keys (F5, Escape...) and Tab are not the bar's.
void TestTempoBar::otherKeysPassOn()
{
    for (const Qt::Key key : {Qt::Key_F5, Qt::Key_Escape, Qt::Key_Space, Qt::Key_A}) {
        // Qt offers a key event that the bar does not accept to its parent. Here that is a plain
        // QWidget, which ignores it as well, so the event still reads as not accepted afterwards.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QVERIFY2(!press.isAccepted(), qPrintable(QKeySequence(key).toString()));
    }
    QCOMPARE(bar->value(), 120.0);
}

// Parts of a notch are saved up until they reach 120: one 60 moves nothing, a second one completes
// a step, and six times 40 is 240, two steps. A single event of 360 makes three.
void TestTempoBar::wheel_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QList<int>>("deltas"); // one wheel event each, 120 a notch
    QTest::addColumn<double>("expected");

    QTest::newRow("a notch up") << 120.0 << QList<int>{120} << 121.0;
    QTest::newRow("a notch down") << 120.0 << QList<int>{-120} << 119.0;
    QTest::newRow("up from a fraction") << 96.4 << QList<int>{120} << 97.0;
    QTest::newRow("down from a fraction") << 96.4 << QList<int>{-120} << 96.0;
    QTest::newRow("three notches at once") << 120.0 << QList<int>{360} << 123.0;
    QTest::newRow("half a notch") << 120.0 << QList<int>{60} << 120.0;
    QTest::newRow("two halves") << 120.0 << QList<int>{60, 60} << 121.0;
    QTest::newRow("touchpad parts") << 120.0 << QList<int>{40, 40, 40, 40, 40, 40} << 122.0;
    QTest::newRow("up at 300") << 300.0 << QList<int>{120} << 300.0;
}

void TestTempoBar::wheel()
{
    QFETCH(double, start);
    QFETCH(QList<int>, deltas);
    QFETCH(double, expected);

    bar->setValue(start);
    const QPointF at = bar->trackRect().center();
    for (const int delta : deltas) {
        QWheelEvent wheel(at, bar->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        // Accepted even where the value stays, as after half a notch or at 300, so the event does
        // not go on to the parent.
        QVERIFY(wheel.isAccepted());
    }
    QCOMPARE(bar->value(), expected);
}

// A click gives the focus; the focused bar shows a ring in its focus colour.
void TestTempoBar::focus()
{
    const QColor ring(0x3f, 0x6f, 0xd6);
    bar->setFocusColor(ring);
    bar->clearFocus();
    // A point just inside the top edge, where the ring is drawn when the bar has the focus.
    const QPoint topMiddle(bar->width() / 2, 1);
    QVERIFY(bar->grab().toImage().pixelColor(topMiddle) != ring);

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->increaseButtonRect().center().toPoint());
    QVERIFY(bar->hasFocus());
    // The click that brings the focus still works the arrow, so 120 becomes 130.
    QCOMPARE(bar->value(), 130.0);
    QCOMPARE(bar->grab().toImage().pixelColor(topMiddle), ring);
}

// A drag settles once, at its release; keys and wheel notches at once;
// setValue and a release where it began never.
void TestTempoBar::settlesOnceLetGo()
{
    QSignalSpy settled(bar, &FloatScrollBar::valueSettled);
    const QPoint start = thumbCentre();
    QTest::mousePress(bar, Qt::LeftButton, {}, start);
    for (int dx = 5; dx <= 30; dx += 5)
        QTest::mouseMove(bar, start + QPoint(dx, 0));
    QCOMPARE(settled.count(), 0);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, start + QPoint(30, 0));
    QCOMPARE(settled.count(), 1);
    QCOMPARE(settled.constLast().at(0).toDouble(), bar->value());

    // Read again, because the drag has moved the thumb.
    const QPoint thumb = thumbCentre();
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, thumb);
    QCOMPARE(settled.count(), 1);

    bar->setValue(200);
    QCOMPARE(settled.count(), 1);

    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(settled.count(), 2);
    QCOMPARE(settled.constLast().at(0).toDouble(), 201.0);
    QTest::keyClick(bar, Qt::Key_End);
    QTest::keyClick(bar, Qt::Key_End); // already there
    // The first End goes from 201 to 300 and settles; the second changes nothing and stays silent.
    QCOMPARE(settled.count(), 3);
}

QTEST_MAIN(TestTempoBar)
#include "test_window_tempobar.moc"
