/*
 * Checks how the text that names a microphone source is parsed, one data row at a time. Each row
 * gives the raw value and three expected results: whether it is valid, whether it opens a source,
 * and that source's name. Validity and opening are separate columns because "none" is accepted and
 * yet opens nothing.
 */
#include "io/audio/audioinput.h"

#include <QTest>

class TestAudioSource : public QObject
{
    Q_OBJECT
private slots:
    void parsesTheNamedSource_data();
    void parsesTheNamedSource();
};

void TestAudioSource::parsesTheNamedSource_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("source");

    QTest::newRow("empty: the default source") << QByteArray() << true << true << QString();
    QTest::newRow("default, as the kept choice says it") << QByteArray("default") << true << true << QString();
    QTest::newRow("none") << QByteArray("none") << true << false << QString();
    QTest::newRow("a source") << QByteArray("pulse:mic.monitor") << true << true << QStringLiteral("mic.monitor");
    QTest::newRow("no name after pulse:") << QByteArray("pulse:") << false << false << QString();
    QTest::newRow("another system") << QByteArray("alsa:hw:0") << false << false << QString();
    QTest::newRow("a bare name") << QByteArray("mic") << false << false << QString();
}

void TestAudioSource::parsesTheNamedSource()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, valid);
    QFETCH(bool, opens);
    QFETCH(QString, source);

    bool parsedValid = false;
    // An empty row goes in as a null pointer, since constData() of an empty QByteArray is not
    // null.
    const auto choice = parseAudioSource(value.isEmpty() ? nullptr : value.constData(), &parsedValid);
    QCOMPARE(parsedValid, valid);
    QCOMPARE(choice.has_value(), opens);
    if (choice)
        QCOMPARE(QString::fromStdString(choice->source), source);
}

QTEST_APPLESS_MAIN(TestAudioSource)
#include "test_audiosource.moc"
