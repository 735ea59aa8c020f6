/*
 * Feeds lists of deviations in cents to intonationOf and checks the mean, the number of notes
 * within ten cents and the note count that come back. The data slot supplies the rows; the test
 * slot runs once for each.
 */
#include "core/practice/intonation.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::vector<double>)

class TestIntonation : public QObject
{
    Q_OBJECT
private slots:
    void ofNotesHeard_data();
    void ofNotesHeard();
};

void TestIntonation::ofNotesHeard_data()
{
    QTest::addColumn<std::vector<double>>("cents");
    QTest::addColumn<double>("mean");
    QTest::addColumn<int>("within");

    QTest::newRow("one in tune") << std::vector<double>{0.0} << 0.0 << 1;
    // Sharp and flat do not hide each other in the count, only in the mean.
    QTest::newRow("sharp and flat") << std::vector<double>{30.0, -30.0, 4.0} << 4.0 / 3 << 1;
    // The sum is 0.49 over four notes, so the mean is 0.1225; 10.0 and -10.0 count as within, 10.5
    // and -10.01 do not.
    QTest::newRow("the edges count") << std::vector<double>{10.0, -10.0, 10.5, -10.01} << 0.1225 << 2;
    QTest::newRow("all sharp") << std::vector<double>{12.0, 14.0, 16.0} << 14.0 << 0;
}

void TestIntonation::ofNotesHeard()
{
    QFETCH(std::vector<double>, cents);
    QFETCH(double, mean);
    QFETCH(int, within);
    const std::optional<Intonation> intonation = intonationOf(cents);
    QVERIFY(intonation);
    QVERIFY2(std::abs(intonation->meanCents - mean) < 1e-9, qPrintable(QString::number(intonation->meanCents)));
    QCOMPARE(intonation->withinTenCents, within);
    QCOMPARE(intonation->notes, int(cents.size()));
    QVERIFY(!intonationOf({}));
}

QTEST_APPLESS_MAIN(TestIntonation)
#include "test_intonation.moc"
