/*
 * Checks how a metronome's pendulum is drawn and how its rod swings. The drawing tests grab the
 * panel of one shared window into an image and sort single pixels into background, fill and line.
 * The swing tests step a Pendulum first on a clock held by the test, then on its own timer, then
 * from a player's beat requests, and last through a whole window started by its play button.
 * initTestCase() must have built the window before panel_ is read, and render() leaves its angle
 * set on the rod for whatever test runs next.
 */
#include "core/play/UMidi.h"
#include "io/midi/recordout.h"
#include "ui/window/UMain.h"
#include "ui/metronome/pendulum.h"
#include "ui/metronome/shapes.h"

#include <QMenuBar>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// One swing() call to replay: made when the test clock reads atMs, towards target in degrees,
// lasting seconds. A row lists its requests in time order, since swingRule() sets its clock to
// each atMs in turn.
struct Request {
    int atMs;
    double target;
    float seconds;
};
using Requests = QList<Request>;

enum class Look { Background, Fill, Line };

} // namespace

// The declarations let QtTest carry both types through its data columns; Qt derives the list type
// Requests from Request by itself.
Q_DECLARE_METATYPE(Request)
Q_DECLARE_METATYPE(Look)

class TestPendulum : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    // QtTest runs the slots in the order declared here. This one expects the rod at angle 0, so it
    // has to come before rodTop(), whose last row leaves the rod at -25.
    void panelAtDesignSize();
    void outline_data();
    void outline();
    void pixels_data();
    void pixels();
    void onlyLineAcrossBodyIsBaseTop_data();
    void onlyLineAcrossBodyIsBaseTop();
    void rodTop_data();
    void rodTop();
    void anyThemeKeepsTheLook();
    void keepsPlacesOnResize();

    void swingRule_data();
    void swingRule();
    void timerDrivesSwingThenStops();
    void firstSwingsOfRun();
    void rodRestsWhereRunLeftIt();

private:
    QImage render(double rodAngle = 0);
    Look lookAt(const QImage &image, QPointF point) const;
    Shape *rod() const { return panel_->findChild<Shape *>(QStringLiteral("SP_Metro")); }

    // Declared before window_ and so destroyed after it: the directory still exists while the
    // window is torn down.
    QTemporaryDir dataHome_;
    // Shared with the output opener, so firstSwingsOfRun() can read back the MIDI words a player
    // sent.
    std::shared_ptr<MidiRecord> record_ = std::make_shared<MidiRecord>();
    // Needs window_ to be set. It uses the size hint, which can be asked before the window has
    // been shown and laid out.
    int menuBarHeight() const { return window_->findChild<QMenuBar *>()->sizeHint().height(); }

    std::unique_ptr<TForm1> window_;
    // Owned by window_; it is looked up once after the window is exposed.
    QWidget *panel_ = nullptr;
};

void TestPendulum::initTestCase()
{
    QVERIFY(dataHome_.isValid());
    // The variables must be set before the window is built, so that what it looks up under them
    // falls in the temporary directory.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(dataHome_.path()));
    setDefaultMidiOutput(RecordOutput::opener(record_));

    window_ = std::make_unique<TForm1>();
    // The designed area is 998 x 592; the menu bar stands above it.
    window_->resize(QSize(998, 592) + QSize(0, menuBarHeight()));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    panel_ = window_->findChild<QWidget *>(QStringLiteral("Panel7"));
    // When a check fails in initTestCase(), QtTest skips the other tests, so they can use panel_
    // without testing it.
    QVERIFY(panel_);
}

// grab() paints the panel and its children at once, so no paint event has to be awaited. Callers
// index the image with panel coordinates, which holds at a device pixel ratio of 1.
QImage TestPendulum::render(double rodAngle)
{
    rod()->setRotation(rodAngle);
    return panel_->grab().toImage();
}

void TestPendulum::panelAtDesignSize()
{
    QCOMPARE(panel_->size(), QSize(289, 527));
    QStringList children;
    for (const QObject *child : panel_->children())
        children << child->objectName();
    // The order matters as much as the names: later children are painted over earlier ones, so the
    // base covers the rod's foot and the rod covers the body. The exact list also rules out a
    // layout or any further child.
    QCOMPARE(children, (QStringList{"RadiantTriangle1", "SP_Metro", "RadiantTrapezoid1"}));
    QCOMPARE(rod()->rotation(), 0.0);
}

// A point belongs to the pixel it falls in, so 96.5 reads row 96. Fill needs an exact colour match
// and is tested first; of the remaining pixels, one counts as line when its brightest channel is
// below 128.
Look TestPendulum::lookAt(const QImage &image, QPointF point) const
{
    const QColor colour = image.pixelColor(int(std::floor(point.x())), int(std::floor(point.y())));
    if (colour.rgba() == Shape::fillColor)
        return Look::Fill;
    if (std::max({colour.red(), colour.green(), colour.blue()}) < 128)
        return Look::Line;
    return Look::Background;
}

// Corners are in panel coordinates. The halves put an edge through the middle of a pixel: the
// rod's left edge at x 136.5 colours column 136, which pixels_data() expects.
void TestPendulum::outline_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QPolygonF>("expected");

    QTest::newRow("body") << "RadiantTriangle1"
                          << QPolygonF{{144.5, 33.889}, {256.344, 440.5}, {32.656, 440.5}};
    QTest::newRow("rod") << "SP_Metro"
                         << QPolygonF{{136.5, 96.5}, {152.5, 96.5}, {152.5, 432.5}, {136.5, 432.5}};
    QTest::newRow("base") << "RadiantTrapezoid1"
                          << QPolygonF{{58.223, 344.5}, {230.777, 344.5}, {256.348, 440.5}, {32.652, 440.5}};
}

void TestPendulum::outline()
{
    QFETCH(QString, shape);
    QFETCH(QPolygonF, expected);

    const QPolygonF actual = panel_->findChild<Shape *>(shape)->outline();
    // The sizes must agree before the loop indexes both polygons; QCOMPARE leaves the test if they
    // don't.
    QCOMPARE(actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        // The expected corners are rounded to three decimals, so half a unit of the last one is
        // the most that rounding can add.
        QVERIFY2(std::abs(actual[i].x() - expected[i].x()) < 0.0005, qPrintable(QString::number(actual[i].x(), 'f', 4)));
        QVERIFY2(std::abs(actual[i].y() - expected[i].y()) < 0.0005, qPrintable(QString::number(actual[i].y(), 'f', 4)));
    }
}

// Most rows come in neighbours one pixel apart on the two sides of an edge, so an outline shifted
// or thickened by a pixel changes at least one of them.
void TestPendulum::pixels_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<Look>("look");

    QTest::newRow("above the apex") << QPointF(144, 30) << Look::Background;
    QTest::newRow("apex") << QPointF(144, 33) << Look::Line;
    QTest::newRow("body under the apex") << QPointF(144, 50) << Look::Fill;
    QTest::newRow("left of the apex") << QPointF(140, 34) << Look::Background;
    QTest::newRow("bottom left corner") << QPointF(32, 440) << Look::Line;
    QTest::newRow("left of bottom left") << QPointF(31, 440) << Look::Background;
    QTest::newRow("below bottom left") << QPointF(33, 441) << Look::Background;
    QTest::newRow("bottom right corner") << QPointF(256, 440) << Look::Line;
    QTest::newRow("right of bottom right") << QPointF(257, 440) << Look::Background;
    QTest::newRow("bottom edge") << QPointF(144, 440) << Look::Line;
    QTest::newRow("base inside") << QPointF(144, 420) << Look::Fill;
    QTest::newRow("base top edge") << QPointF(100, 344) << Look::Line;
    QTest::newRow("body above base top") << QPointF(100, 343) << Look::Fill;
    QTest::newRow("base below its top") << QPointF(100, 345) << Look::Fill;
    QTest::newRow("rod top edge") << QPointF(144, 96) << Look::Line;
    QTest::newRow("body above the rod") << QPointF(144, 95) << Look::Fill;
    QTest::newRow("rod left edge") << QPointF(136, 200) << Look::Line;
    QTest::newRow("rod right edge") << QPointF(152, 200) << Look::Line;
    QTest::newRow("rod inside") << QPointF(144, 200) << Look::Fill;
    QTest::newRow("body left of the rod") << QPointF(135, 200) << Look::Fill;
    QTest::newRow("body right of the rod") << QPointF(153, 200) << Look::Fill;
    QTest::newRow("rod left edge just above base") << QPointF(136, 343) << Look::Line;
    // From here on the points lie on the rod but below the base's top edge at row 344, so the
    // base's fill shows instead of the rod's line.
    QTest::newRow("rod left edge hidden") << QPointF(136, 360) << Look::Fill;
    QTest::newRow("pivot hidden") << QPointF(144, 399) << Look::Fill;
    QTest::newRow("rod bottom hidden") << QPointF(144, 432) << Look::Fill;
}

void TestPendulum::pixels()
{
    QFETCH(QPointF, point);
    QFETCH(Look, look);
    QCOMPARE(lookAt(render(), point), look);
}

void TestPendulum::onlyLineAcrossBodyIsBaseTop_data()
{
    // Both columns miss the rod, which spans 136 to 152.
    QTest::addColumn<int>("x");
    QTest::newRow("left of the rod") << 120;
    QTest::newRow("right of the rod") << 170;
}

void TestPendulum::onlyLineAcrossBodyIsBaseTop()
{
    QFETCH(int, x);
    const QImage image = render();
    QList<int> lineRows;
    // At row 140 the body reaches about 29 px to each side of 144.5, from 115 to 173, so columns
    // 120 and 170 are already inside it. The loop stops before row 440, the body's bottom line.
    for (int y = 140; y < 440; ++y) {
        if (lookAt(image, QPointF(x, y)) != Look::Fill)
            lineRows << y;
    }
    QCOMPARE(lineRows, QList<int>{344});
}

void TestPendulum::rodTop_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("topCentre");
    QTest::addColumn<Look>("beyondTop");

    // At rest the pixel beyond the rod's top is still body; at 25 degrees the tip has left the
    // body's slanting side and panel background follows.
    QTest::newRow("at rest") << 0.0 << QPointF(144.5, 96) << Look::Fill;
    // The rod turns about a point near y 399: 128.2 px sideways divided by sin 25 gives a length
    // of about 303 px, and 96 + 303 = 399. A positive angle leans right.
    QTest::newRow("+25 leans right") << 25.0 << QPointF(272.7, 124.4) << Look::Background;
    QTest::newRow("-25 leans left") << -25.0 << QPointF(16.3, 124.4) << Look::Background;
}

void TestPendulum::rodTop()
{
    QFETCH(double, angle);
    QFETCH(QPointF, topCentre);
    QFETCH(Look, beyondTop);

    const QImage image = render(angle);
    const double radians = qDegreesToRadians(angle);
    // Unit vector down the rod from its top: (0, 1) at rest, about (-0.42, 0.91) at +25. Half a
    // pixel along it hits the edge line, 4 px the fill, and 2 px the other way is past the rod.
    const QPointF towardsPivot(-std::sin(radians), std::cos(radians));
    QCOMPARE(lookAt(image, topCentre + towardsPivot * 0.5), Look::Line);
    QCOMPARE(lookAt(image, topCentre + towardsPivot * 4), Look::Fill);
    QCOMPARE(lookAt(image, topCentre - towardsPivot * 2), beyondTop);
    // A rod widget reaching outside the panel would be clipped while leaning.
    QVERIFY(image.rect().contains(rod()->geometry()));
}

void TestPendulum::anyThemeKeepsTheLook()
{
    const QImage themed = render();
    const QString theme = window_->styleSheet();
    window_->setStyleSheet(theme + QStringLiteral("* { background-color: #3050c0; border: 3px solid #ff0000; }"));
    const QImage hostile = render();
    // Restored before the first check, because a failing check returns and would leave the shared
    // window in these colours.
    window_->setStyleSheet(theme);

    int shapePixels = 0;
    QList<QPoint> changed;
    for (int y = 0; y < themed.height(); ++y) {
        for (int x = 0; x < themed.width(); ++x) {
            const Look look = lookAt(themed, QPointF(x, y));
            // The background is free to follow the theme, so pixels that showed it are not
            // compared.
            if (look == Look::Background)
                continue;
            ++shapePixels;
            if (lookAt(hostile, QPointF(x, y)) != look)
                changed << QPoint(x, y);
        }
    }
    // Guards against an empty comparison: the body triangle alone covers about 224 x 407 / 2 =
    // 45,500 pixels.
    QVERIFY(shapePixels > 40000);
    QCOMPARE(changed, QList<QPoint>{});
}

void TestPendulum::keepsPlacesOnResize()
{
    const auto shapes = panel_->findChildren<Shape *>();
    QList<QRect> places;
    for (const Shape *shape : shapes)
        places << shape->geometry();

    // Larger, then too low for the shapes (420 - 65 = 355, while the body ends at 440), then back
    // to the design size for the tests that follow.
    for (const QSize size : {QSize(1400, 900), QSize(998, 420), QSize(998, 592)}) {
        window_->resize(size + QSize(0, menuBarHeight()));
        // The layout may settle after resize() returns, so the height is awaited. At the design
        // size it is 592 - 65 = 527.
        QTRY_COMPARE(panel_->height(), size.height() - 65);
        QCOMPARE(panel_->width(), 289);
        for (int i = 0; i < shapes.size(); ++i)
            QCOMPARE(shapes[i]->geometry(), places[i]);
    }
}

// angleOnReturn is the angle right after the last request, expected the one at checkAtMs. Swings
// are linear: from 25 to -25 in 1000 ms, 750 ms gives 25 - 50 x 0.75 = -12.5.
void TestPendulum::swingRule_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<Requests>("requests");
    QTest::addColumn<double>("angleOnReturn");
    QTest::addColumn<int>("checkAtMs");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("swinging");

    QTest::newRow("first swing starts where it stands") << 0.0 << Requests{{0, -25, 0.5f}} << 0.0 << 0 << 0.0 << true;
    QTest::newRow("first swing midpoint") << 0.0 << Requests{{0, -25, 0.5f}} << 0.0 << 250 << -12.5 << true;
    QTest::newRow("linear in time") << 0.0 << Requests{{0, -25, 0.5f}} << 0.0 << 100 << -5.0 << true;
    QTest::newRow("full swing midpoint") << -25.0 << Requests{{0, 25, 0.5f}} << -25.0 << 250 << 0.0 << true;
    QTest::newRow("from a rest after a run") << 25.0 << Requests{{0, -25, 1.0f}} << 25.0 << 750 << -12.5 << true;
    QTest::newRow("ends exactly on target") << -25.0 << Requests{{0, 25, 0.5f}} << -25.0 << 500 << 25.0 << false;
    QTest::newRow("stays on target") << -25.0 << Requests{{0, 25, 0.5f}} << -25.0 << 5000 << 25.0 << false;
    // A request during a swing first puts the rod on the old target, here from -5 to -25, and the
    // new swing starts there.
    QTest::newRow("mid-swing request jumps to old target")
        << 0.0 << Requests{{0, -25, 0.5f}, {100, 25, 0.5f}} << -25.0 << 100 << -25.0 << true;
    QTest::newRow("then swings from the old target")
        << 0.0 << Requests{{0, -25, 0.5f}, {100, 25, 0.5f}} << -25.0 << 350 << 0.0 << true;
    // At 300 ms the rod jumps to -25 and has 200 ms to reach 25, so at 400 ms it is halfway, at 0.
    QTest::newRow("tempo 60 to 300 mid-swing")
        << 25.0 << Requests{{0, -25, 1.0f}, {300, 25, 0.2f}} << -25.0 << 400 << 0.0 << true;
    QTest::newRow("request after the end starts from the target")
        << 0.0 << Requests{{0, -25, 0.2f}, {600, 25, 0.4f}} << -25.0 << 800 << 0.0 << true;
    // Durations below 1 ms, zero, negative and NaN set the target at once with no swing; the last
    // row pins 1 ms as the shortest that animates.
    QTest::newRow("under 1 ms jumps") << 0.0 << Requests{{0, 25, 0.0009f}} << 25.0 << 0 << 25.0 << false;
    QTest::newRow("zero jumps") << 10.0 << Requests{{0, -25, 0.0f}} << -25.0 << 0 << -25.0 << false;
    QTest::newRow("negative jumps") << 0.0 << Requests{{0, -25, -1.0f}} << -25.0 << 0 << -25.0 << false;
    QTest::newRow("NaN jumps") << 0.0 << Requests{{0, -25, std::nanf("")}} << -25.0 << 0 << -25.0 << false;
    QTest::newRow("jump stops a running swing")
        << 0.0 << Requests{{0, -25, 0.5f}, {100, 25, 0.0f}} << 25.0 << 300 << 25.0 << false;
    QTest::newRow("1 ms animates") << 0.0 << Requests{{0, 25, 0.001f}} << 0.0 << 0 << 0.0 << true;
}

void TestPendulum::swingRule()
{
    QFETCH(double, from);
    QFETCH(Requests, requests);
    QFETCH(double, angleOnReturn);
    QFETCH(int, checkAtMs);
    QFETCH(double, expected);
    QFETCH(bool, swinging);

    std::chrono::milliseconds now{0};
    // The clock reads now by reference, so time moves only when the test assigns it. No event loop
    // runs here, so the pendulum's own timer cannot step in between.
    Pendulum pendulum([&now] { return std::chrono::nanoseconds(now); });
    // A duration of 0 jumps, which places the rod at the row's starting angle.
    pendulum.swing(from, 0);
    for (const Request &request : requests) {
        now = std::chrono::milliseconds(request.atMs);
        // Stepped before the request, as the timer would have done, so a swing that is already
        // over has ended by then.
        pendulum.advance();
        pendulum.swing(request.target, request.seconds);
    }
    QCOMPARE(pendulum.angle(), angleOnReturn);

    now = std::chrono::milliseconds(checkAtMs);
    pendulum.advance();
    // The durations are floats, and 0.2f is not exactly 0.2, so the angle is compared with a small
    // tolerance.
    QVERIFY2(std::abs(pendulum.angle() - expected) < 1e-4, qPrintable(QString::number(pendulum.angle())));
    QCOMPARE(pendulum.isSwinging(), swinging);
}

void TestPendulum::timerDrivesSwingThenStops()
{
    Pendulum pendulum;
    auto *timer = pendulum.findChild<QTimer *>();
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 10);
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QVERIFY(!timer->isActive());

    QList<double> angles;
    // Connected before swing(), so an emission at the start would be recorded too.
    connect(&pendulum, &Pendulum::angleChanged, this, [&angles](double angle) { angles << angle; });
    pendulum.swing(25, 0.3f);
    QVERIFY(timer->isActive());
    QCOMPARE(pendulum.angle(), 0.0);

    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 5000);
    QCOMPARE(pendulum.angle(), 25.0);
    // Steps are late on a busy machine; one between start and end is enough.
    QVERIFY2(angles.size() >= 2, "no step between start and end");
    // A first value strictly between the ends shows that the timer stepped the rod and swing() did
    // not jump.
    QVERIFY(angles.first() > 0 && angles.first() < 25);
    QVERIFY(std::is_sorted(angles.cbegin(), angles.cend()));
    QCOMPARE(angles.last(), 25.0);
}

// The player's beat requests reach the pendulum as the window wires them.
void TestPendulum::firstSwingsOfRun()
{
    // What a beat request saw, taken inside the callback: the words sent before it, and the
    // pendulum right after swing() returned.
    struct Swing {
        double angle;
        float seconds;
        std::size_t wordsBefore;
        std::uint32_t lastWord;
        double angleOnReturn;
        bool swinging;
    };
    QList<Swing> swings;
    Pendulum pendulum;
    record_->clear();

    auto *player = new TThMidi(66, 120);
    // Twenty-four entries of one tick with rising pitches, so the last word tells which tick a
    // request followed. At 120 a beat of 12 ticks lasts 0.5 s.
    for (std::uint8_t tick = 0; tick < 24; ++tick)
        player->onp.push_back({std::uint8_t(60 + tick), 1});
    bool ended = false;
    player->OnTerminate = [&ended](TThMidi *) { ended = true; };
    player->OnSwing = [&](double angle, float seconds) {
        const auto words = record_->words();
        pendulum.swing(angle, seconds);
        swings << Swing{angle, seconds, words.size(), words.back(), pendulum.angle(), pendulum.isSwinging()};
    };
    // Nothing here deletes the player. The pointer turning null shows that it is gone before the
    // locals its callbacks refer to.
    QPointer<TThMidi> alive(player);
    player->Start();
    QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
    QTRY_VERIFY(alive.isNull());

    // One tick per entry: the program change, then a note on, then an off
    // and an on for each further tick.
    QCOMPARE(swings.size(), 2);
    QCOMPARE(swings[0].angle, -25.0);
    QCOMPARE(swings[0].seconds, 0.5f);
    // One program change, the first note on, then 11 ticks of an off and an on: 1 + 1 + 22 = 24.
    // The request thus comes after the twelfth tick's note.
    QCOMPARE(swings[0].wordsBefore, std::size_t(24));
    QCOMPARE(swings[0].lastWord, MakeShortMsg(9, 0, 60 + 11, 127));
    QCOMPARE(swings[0].angleOnReturn, 0.0);
    QVERIFY(swings[0].swinging);

    QCOMPARE(swings[1].angle, 25.0);
    QCOMPARE(swings[1].seconds, 0.5f);
    QCOMPARE(swings[1].wordsBefore, std::size_t(48));
    QCOMPARE(swings[1].lastWord, MakeShortMsg(9, 0, 60 + 23, 127));
    // This holds whether the first swing has just ended or is a moment short of it, since a new
    // request starts from the old target.
    QCOMPARE(swings[1].angleOnReturn, -25.0);
    QVERIFY(swings[1].swinging);

    QTRY_VERIFY(!pendulum.isSwinging());
    QCOMPARE(pendulum.angle(), 25.0);
}

void TestPendulum::rodRestsWhereRunLeftIt()
{
    // A window of its own, so the run doesn't touch the shared one.
    TForm1 window;
    auto *rod = window.findChild<Shape *>(QStringLiteral("SP_Metro"));
    auto *play = window.findChild<QPushButton *>(QStringLiteral("B_Play"));
    auto *score = window.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    QVERIFY(rod && play && score);

    // Two beats, then one: the rod ends at +25, then at -25.
    for (const auto &[ticks, restingAngle] : {std::pair{24, 25.0}, std::pair{13, -25.0}}) {
        const double angleBefore = rod->rotation();
        score->setPlainText(QStringLiteral("60,%1").arg(ticks));
        play->click();
        QVERIFY(window.player());
        // Starting a run leaves the rod where it stood; the second pass checks this at +25.
        QCOMPARE(rod->rotation(), angleBefore);
        QTRY_VERIFY_WITH_TIMEOUT(!window.player(), 10000);
        // The last swing can still be moving when the player is already gone, so the angle is
        // awaited.
        QTRY_COMPARE(rod->rotation(), restingAngle);
        // A late return to another angle would show within this wait.
        QTest::qWait(50);
        QCOMPARE(rod->rotation(), restingAngle);
    }
}

// The class is declared in a .cpp file, so its moc output has to be included here.
QTEST_MAIN(TestPendulum)
#include "test_pendulum.moc"
