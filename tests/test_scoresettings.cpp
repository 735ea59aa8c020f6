/*
 * Checks how text lines such as "テンポ 96" or "time 3/4 pickup 12" become score settings, and how
 * ticks map to bars. Single lines go through readSettingLine, and a whole list goes through
 * readScoreSettings, which picks the line that counts for each kind. The opposite direction is
 * covered by rewriting a value inside an existing line and by building new lines that must read
 * back unchanged. The last tests use Meter alone, converting between ticks and bar numbers with
 * and without a pickup.
 */
#include "core/score/scoresettings.h"

#include <QtTest>

// Lets a Meter be stored in a QVariant, which the table columns and QFETCH below depend on.
Q_DECLARE_METATYPE(Meter)

class TestScoreSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first to fill a table, then runs the slot without the
    // suffix once per row, so both names must change together.
    void values_data();
    void values();
    void firstOfEachKindCounts();
    void valueRewrittenInPlace_data();
    void valueRewrittenInPlace();
    void writtenLinesReadBack();
    void barsOfTicks_data();
    void barsOfTicks();
    void ticksOfBars();
};

void TestScoreSettings::values_data()
{
    QTest::addColumn<QString>("line");
    // The enum is stored as int, so SettingKind needs no metatype declaration of its own.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    QTest::addColumn<Meter>("meter");

    QTest::newRow("テンポ") << QStringLiteral("テンポ 96") << int(SettingKind::Tempo) << 96 << Meter{};
    QTest::newRow("leading zero") << "tempo 096" << int(SettingKind::Tempo) << 96 << Meter{};
    QTest::newRow("音色 with a name") << QStringLiteral("音色 73 フルート") << int(SettingKind::Instrument) << 73
                                     << Meter{};
    QTest::newRow("instrument 0") << "instrument 0" << int(SettingKind::Instrument) << 0 << Meter{};
    // Time rows carry their result in the meter column and their 0 under value is never compared;
    // in the other rows the Meter{} is the unused filler.
    QTest::newRow("3/4") << QStringLiteral("拍子 3/4") << int(SettingKind::Time) << 0 << Meter{3, 4, 0};
    QTest::newRow("3/4 pickup 12") << QStringLiteral("拍子 3/4 弱起 12") << int(SettingKind::Time) << 0
                                   << Meter{3, 4, 12};
    QTest::newRow("6/8 pickup 6") << "time 6/8 Pickup 6" << int(SettingKind::Time) << 0 << Meter{6, 8, 6};
    QTest::newRow("2/2") << "TIME 2/2" << int(SettingKind::Time) << 0 << Meter{2, 2, 0};
}

void TestScoreSettings::values()
{
    QFETCH(QString, line);
    QFETCH(int, kind);
    QFETCH(int, value);
    QFETCH(Meter, meter);

    const auto setting = readSettingLine(line);
    // A failed QVERIFY returns from the test, so the optional is only dereferenced below when it
    // holds a setting.
    QVERIFY(setting);
    QVERIFY(setting->counts());
    QCOMPARE(int(setting->kind), kind);
    if (setting->kind == SettingKind::Time)
        QCOMPARE(setting->meter, meter);
    else
        QCOMPARE(setting->value, value);
}

void TestScoreSettings::firstOfEachKindCounts()
{
    const QStringList lines{
        QStringLiteral("テンポ 400"),        // out of range: not taken
        QStringLiteral("タイトル"),
        QStringLiteral("tempo 96"),          // the first that counts
        QStringLiteral("テンポ 140"),        // a change from there on, not ignored
        QStringLiteral("60,12"),
        QStringLiteral("音色 73 フルート"),
        QStringLiteral("instrument 40"),     // ignored
        QStringLiteral("拍子 3/4 弱起 12"),
    };
    const ScoreSettings settings = readScoreSettings(lines);
    QVERIFY(settings.tempo && settings.instrument && settings.time);
    QCOMPARE(settings.tempo->line, qsizetype(2));
    QCOMPARE(settings.tempo->setting.value, 96);
    QCOMPARE(settings.instrument->line, qsizetype(5));
    QCOMPARE(settings.instrument->setting.value, 73);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(settings.meter(), (Meter{3, 4, 12}));
    QCOMPARE(settings.ignored, (std::vector<qsizetype>{6}));

    // A note line and a keyword without a number set nothing, and meter() then falls back to the
    // default Meter.
    const ScoreSettings none = readScoreSettings({"48,12", "tempo"});
    QVERIFY(!none.tempo && !none.instrument && !none.time);
    QCOMPARE(none.meter(), Meter{});
}

void TestScoreSettings::valueRewrittenInPlace_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("rewritten");

    QTest::newRow("tempo") << QStringLiteral("テンポ 96") << 120 << QStringLiteral("テンポ 120");
    // Only the digits are replaced, so the tabs and the blanks at both ends must survive.
    QTest::newRow("blanks kept") << QStringLiteral("  tempo\t\t96  ") << 60 << QStringLiteral("  tempo\t\t60  ");
    QTest::newRow("name kept") << QStringLiteral("音色 73 フルート") << 5 << QStringLiteral("音色 5 フルート");
}

void TestScoreSettings::valueRewrittenInPlace()
{
    QFETCH(QString, line);
    QFETCH(int, value);
    QFETCH(QString, rewritten);
    QCOMPARE(withSettingValue(line, *readSettingLine(line), value), rewritten);
}

void TestScoreSettings::writtenLinesReadBack()
{
    for (const SettingWords words : {SettingWords::Japanese, SettingWords::English}) {
        const auto tempo = readSettingLine(tempoLine(96, words));
        // The && chain stops at an empty optional, so a line that fails to parse is reported as a
        // failure instead of being dereferenced.
        QVERIFY(tempo && tempo->counts() && tempo->value == 96);
        // A name with a trailing space (program 88) leaves none at the end.
        const QString instrument = instrumentLine(88, QStringLiteral("ファンタジア "), words);
        QVERIFY(!instrument.endsWith(u' '));
        const auto program = readSettingLine(instrument);
        QVERIFY(program && program->counts() && program->value == 88);
        const auto time = readSettingLine(timeLine({3, 4, 12}, words));
        QVERIFY(time && time->counts());
        QCOMPARE(time->meter, (Meter{3, 4, 12}));
    }
    // A pickup of 0 is left out of the written line altogether.
    QCOMPARE(timeLine({4, 4, 0}, SettingWords::Japanese), QStringLiteral("拍子 4/4"));
    QCOMPARE(timeLine({3, 4, 12}, SettingWords::English), QStringLiteral("time 3/4 pickup 12"));
}

void TestScoreSettings::barsOfTicks_data()
{
    QTest::addColumn<Meter>("meter");
    QTest::addColumn<int>("tick");
    QTest::addColumn<int>("bar");

    const Meter common{};
    // A 3/4 bar is 36 ticks, so with a 12-tick pickup bar 1 covers ticks 12 to 47. Tick 48 gives
    // (48 - 12) / 36 + 1 = 2.
    const Meter waltzPickup{3, 4, 12};
    QTest::newRow("4/4 first tick") << common << 0 << 1;
    QTest::newRow("4/4 last tick of bar 1") << common << 47 << 1;
    QTest::newRow("4/4 bar 2") << common << 48 << 2;
    QTest::newRow("pickup start") << waltzPickup << 0 << 0;
    QTest::newRow("pickup end") << waltzPickup << 11 << 0;
    QTest::newRow("bar 1 after the pickup") << waltzPickup << 12 << 1;
    QTest::newRow("bar 1 end") << waltzPickup << 47 << 1;
    QTest::newRow("bar 2") << waltzPickup << 48 << 2;
    QTest::newRow("6/8 bar 2") << Meter{6, 8, 0} << 36 << 2;
    // Negative ticks are clamped to the pickup bar rather than numbered below it.
    QTest::newRow("before the start") << waltzPickup << -5 << 0;
}

void TestScoreSettings::barsOfTicks()
{
    QFETCH(Meter, meter);
    QFETCH(int, tick);
    QFETCH(int, bar);
    QCOMPARE(meter.barOfTick(tick), bar);
}

void TestScoreSettings::ticksOfBars()
{
    const Meter waltz{3, 4, 12};
    QCOMPARE(waltz.barTicks(), 36);
    QCOMPARE(waltz.tickOfBar(0), std::int64_t(0));
    QCOMPARE(waltz.tickOfBar(1), std::int64_t(12));
    // 12 ticks of pickup plus two full bars of 36.
    QCOMPARE(waltz.tickOfBar(3), std::int64_t(84));
    // Each bar's start lies in that bar, the tick before it in the one before.
    for (int bar = 1; bar < 10; ++bar) {
        // For bar 9 the start is 12 + 8 * 36 = 300, and tick 299 must still give bar 8. The loop
        // starts at 1 because no bar precedes the pickup bar.
        QCOMPARE(waltz.barOfTick(waltz.tickOfBar(bar)), bar);
        QCOMPARE(waltz.barOfTick(waltz.tickOfBar(bar) - 1), bar - 1);
    }
    QCOMPARE(Meter{}.tickOfBar(1), std::int64_t(0));
    // Numbering starts at 1 without a pickup; bar 0 exists only to hold one.
    QCOMPARE(Meter{}.firstBar(), 1);
    QCOMPARE(waltz.firstBar(), 0);
}

// Runs the slots under a QCoreApplication, so no display is needed. The moc file has to be
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestScoreSettings)
#include "test_scoresettings.moc"
