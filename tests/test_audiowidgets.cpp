// The microphone's painted gauges, read back from their pixels: the tuner's
// needle on the side the pitch lies, the level meter's bar as long as the sound.
#include "ui/audio/levelmeter.h"
#include "ui/audio/tunerwindow.h"

#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// The columns of the middle row painted in `colour`: their mean x, or -1.
double meanColumnOf(const QImage &image, const QColor &colour)
{
    const int y = image.height() / 2;
    double sum = 0;
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        if (image.pixelColor(x, y) == colour) {
            sum += x;
            ++count;
        }
    return count ? sum / count : -1;
}

// How many columns of the middle row are painted in `colour`.
int columnsOf(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += image.pixelColor(x, image.height() / 2) == colour;
    return count;
}

} // namespace

class TestAudioWidgets : public QObject
{
    Q_OBJECT
private slots:
    void needlePointsToTheDeviation_data();
    void needlePointsToTheDeviation();
    void meterBarGrowsWithTheLevelAndFallsGradually();
};

void TestAudioWidgets::needlePointsToTheDeviation_data()
{
    QTest::addColumn<std::optional<double>>("cents");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<double>("where"); // 0 left edge, 1 right edge; -1 not drawn

    QTest::newRow("in tune: by the middle, highlighted") << std::optional<double>(4) << QPalette::Highlight << 0.54;
    QTest::newRow("sharp: right") << std::optional<double>(25) << QPalette::Text << 0.75;
    QTest::newRow("flat: left") << std::optional<double>(-25) << QPalette::Text << 0.25;
    QTest::newRow("beyond the scale: at its end") << std::optional<double>(-80) << QPalette::Text << 0.0;
    QTest::newRow("no note: no needle") << std::optional<double>() << QPalette::Text << -1.0;
}

void TestAudioWidgets::needlePointsToTheDeviation()
{
    QFETCH(std::optional<double>, cents);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(double, where);

    TunerNeedle needle;
    needle.resize(216, 40); // a scale 200 px wide between its 8 px margins
    needle.setCents(cents);
    const QImage image = needle.grab().toImage();
    const double x = meanColumnOf(image, needle.palette().color(role));
    if (where < 0) {
        QCOMPARE(x, -1.0);
        return;
    }
    QVERIFY2(std::abs(x - (8 + where * 200)) <= 3, qPrintable(QString::number(x)));
}

void TestAudioWidgets::meterBarGrowsWithTheLevelAndFallsGradually()
{
    LevelMeter meter;
    meter.resize(202, 14);
    const QColor bar = meter.palette().color(QPalette::Highlight);
    const auto barLength = [&] { return columnsOf(meter.grab().toImage(), bar); };

    QCOMPARE(barLength(), 0);
    meter.setLevel(0.01f); // -40 dB: a third of the way
    QVERIFY2(std::abs(barLength() - 67) <= 3, qPrintable(QString::number(barLength())));
    meter.setLevel(0.3f);
    const int loud = barLength();
    QVERIFY(loud > 150);
    // Silence after a note: the bar comes down over a few readings, then is gone.
    meter.setLevel(0);
    QVERIFY(barLength() > 0 && barLength() < loud);
    for (int reading = 0; reading < 40; ++reading)
        meter.setLevel(0);
    QCOMPARE(barLength(), 0);
    QCOMPARE(meter.level(), 0.0f);
}

QTEST_MAIN(TestAudioWidgets)
#include "test_audiowidgets.moc"
