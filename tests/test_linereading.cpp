#include "core/linereading.h"
#include "core/samplescore.h"
#include "core/scoretext.h"

#include <QtTest>

Q_DECLARE_METATYPE(LineClass)

namespace {

QString kindName(LineWarningKind kind)
{
    switch (kind) {
    case LineWarningKind::PitchUnreadable: return QStringLiteral("pitch-unreadable");
    case LineWarningKind::PitchWrapped: return QStringLiteral("pitch-wrapped");
    case LineWarningKind::PitchSilent: return QStringLiteral("pitch-silent");
    case LineWarningKind::LengthUnreadable: return QStringLiteral("length-unreadable");
    case LineWarningKind::LengthZero: return QStringLiteral("length-zero");
    case LineWarningKind::LengthWrapped: return QStringLiteral("length-wrapped");
    case LineWarningKind::LooksLikeNote: return QStringLiteral("looks-like-note");
    case LineWarningKind::LineSeparator: return QStringLiteral("line-separator");
    }
    return {};
}

QString reasonName(Unreadable why)
{
    switch (why) {
    case Unreadable::Empty: return QStringLiteral("empty");
    case Unreadable::TrailingBlank: return QStringLiteral("trailing-blank");
    case Unreadable::Blank: return QStringLiteral("blank");
    case Unreadable::FullWidth: return QStringLiteral("full-width");
    case Unreadable::OutOfRange: return QStringLiteral("out-of-range");
    case Unreadable::NotANumber: return QStringLiteral("not-a-number");
    }
    return {};
}

// "kind" or "kind/reason", one per warning, with the underlined piece.
QStringList keysOf(const LineReading &reading, QStringView line)
{
    QStringList keys;
    for (int i = 0; i < reading.warningCount; ++i) {
        const LineWarning &w = reading.warnings[std::size_t(i)];
        QString key = kindName(w.kind);
        if (w.kind == LineWarningKind::PitchUnreadable || w.kind == LineWarningKind::LengthUnreadable)
            key += u'/' + reasonName(w.why);
        keys << key + QStringLiteral(" [") + line.sliced(w.start, w.length).toString() + u']';
    }
    return keys;
}

} // namespace

class TestLineReading : public QObject
{
    Q_OBJECT
private slots:
    void classes_data();
    void classes();
    void messages_data();
    void messages();
    void sampleScoreHasNoWarning();
    void entryLinesFollowTheParser();
};

void TestLineReading::classes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<LineClass>("lineClass");
    QTest::addColumn<QStringList>("keys");

    const auto note = LineClass::Note;
    const auto differs = LineClass::NoteReadDifferently;
    const auto looks = LineClass::LooksLikeNote;
    const auto skipped = LineClass::Skipped;

    // The parser's own table of lines.
    QTest::newRow("note") << "48,12" << note << QStringList{};
    QTest::newRow("one trailing comma") << "48,12," << note << QStringList{};
    QTest::newRow("rest by empty pitch") << ",12" << note << QStringList{};
    QTest::newRow("one piece") << "48," << skipped << QStringList{};
    QTest::newRow("empty middle piece") << "48,,12" << looks << QStringList{"looks-like-note [48,,12]"};
    QTest::newRow("two trailing commas") << "48,12,," << looks << QStringList{"looks-like-note [48,12,,]"};
    QTest::newRow("empty line") << "" << skipped << QStringList{};
    QTest::newRow("lone comma") << "," << skipped << QStringList{};
    QTest::newRow("two commas") << ",," << differs << QStringList{"length-unreadable/empty [,,]"};
    QTest::newRow("blanks around both") << " 48 , 12 " << differs
        << QStringList{"pitch-unreadable/trailing-blank [ 48 ]", "length-unreadable/trailing-blank [ 12 ]"};
    QTest::newRow("leading blank") << "48, 12" << note << QStringList{};
    QTest::newRow("blank after pitch") << "48 ,12" << differs << QStringList{"pitch-unreadable/trailing-blank [48 ]"};
    QTest::newRow("blank after length") << "60,12 " << differs << QStringList{"length-unreadable/trailing-blank [12 ]"};
    QTest::newRow("quoted pitch") << "\"48\",12" << differs << QStringList{"pitch-unreadable/not-a-number [\"48\"]"};
    QTest::newRow("full-width comma") << QStringLiteral("48，12") << looks << QStringList{"looks-like-note [48，12]"};
    QTest::newRow("full-width digits") << QStringLiteral("４８,12") << differs
        << QStringList{"pitch-unreadable/full-width [４８]"};
    QTest::newRow("dollar hex") << "$3C,$0C" << note << QStringList{};
    QTest::newRow("x and 0x hex") << "x3C,0x0C" << note << QStringList{};
    QTest::newRow("pitch cut to 8 bits") << "300,12" << differs << QStringList{"pitch-wrapped [300]"};
    QTest::newRow("minus one never sounds") << "-1,12" << differs << QStringList{"pitch-silent [-1]"};
    QTest::newRow("above int range") << "2147483648,12" << differs
        << QStringList{"pitch-unreadable/out-of-range [2147483648]"};
    QTest::newRow("zero length") << "60,0" << differs << QStringList{"length-zero [0]"};

    // Each cause on its own.
    QTest::newRow("rest") << "0,12" << note << QStringList{};
    QTest::newRow("highest pitch") << "127,255" << note << QStringList{};
    QTest::newRow("lowest length") << "60,1" << note << QStringList{};
    QTest::newRow("pitch 128") << "128,12" << differs << QStringList{"pitch-silent [128]"};
    QTest::newRow("pitch 256 is a rest") << "256,12" << differs << QStringList{"pitch-wrapped [256]"};
    QTest::newRow("pitch cut into 128-255") << "456,12" << differs << QStringList{"pitch-silent [456]"};
    QTest::newRow("hex nine digits") << "$100000000,12" << differs
        << QStringList{"pitch-unreadable/out-of-range [$100000000]"};
    QTest::newRow("tab before pitch") << "\t48,12" << differs << QStringList{"pitch-unreadable/blank [\t48]"};
    QTest::newRow("blank after sign") << "- 5,12" << differs << QStringList{"pitch-unreadable/blank [- 5]"};
    QTest::newRow("decimal point") << "48.5,12" << differs << QStringList{"pitch-unreadable/not-a-number [48.5]"};
    QTest::newRow("full-width length") << QStringLiteral("48,１２") << differs
        << QStringList{"length-unreadable/full-width [１２]"};
    QTest::newRow("empty length") << "48,," << differs << QStringList{"length-unreadable/empty [,,]"};
    QTest::newRow("length 256") << "60,256" << differs << QStringList{"length-zero [256]"};
    QTest::newRow("length 300") << "60,300" << differs << QStringList{"length-wrapped [300]"};
    QTest::newRow("negative length") << "60,-1" << differs << QStringList{"length-wrapped [-1]"};
    QTest::newRow("both wrong") << "300,0" << differs << QStringList{"pitch-wrapped [300]", "length-zero [0]"};

    // Skipped lines that look like notes, and those that do not.
    QTest::newRow("ideographic comma") << QStringLiteral("48、12") << looks << QStringList{"looks-like-note [48、12]"};
    QTest::newRow("semicolon") << "48;12" << looks << QStringList{"looks-like-note [48;12]"};
    QTest::newRow("full-width semicolon") << QStringLiteral("48；12") << looks
        << QStringList{"looks-like-note [48；12]"};
    QTest::newRow("all full-width") << QStringLiteral("４８，１２") << looks << QStringList{"looks-like-note [４８，１２]"};
    QTest::newRow("blanks and commas") << QStringLiteral("48\u3000,, 12") << looks
        << QStringList{"looks-like-note [48\u3000,, 12]"};
    QTest::newRow("title") << QStringLiteral("サビ") << skipped << QStringList{};
    QTest::newRow("comment with a comma") << QStringLiteral("ここから、ゆっくり") << skipped << QStringList{};
    QTest::newRow("three numbers") << "48,12,6" << skipped << QStringList{};
    QTest::newRow("space between numbers") << "48 12" << skipped << QStringList{};
    QTest::newRow("half a note") << QStringLiteral("48，") << skipped << QStringList{};

    // A line separator is warned about whatever the line's class.
    QTest::newRow("separator in a note") << QStringLiteral("48,12\u2028") << differs
        << QStringList{"length-unreadable/not-a-number [12\u2028]", "line-separator [48,12\u2028]"};
    QTest::newRow("separator between notes") << QStringLiteral("48\u2028,12") << differs
        << QStringList{"pitch-unreadable/not-a-number [48\u2028]", "line-separator [48\u2028,12]"};
    QTest::newRow("separator in a title") << QStringLiteral("サビ\u2028") << skipped
        << QStringList{"line-separator [サビ\u2028]"};
    QTest::newRow("paragraph separator is plain text") << QStringLiteral("サビ\u2029") << skipped << QStringList{};
}

void TestLineReading::classes()
{
    QFETCH(QString, line);
    QFETCH(LineClass, lineClass);
    QFETCH(QStringList, keys);

    const LineReading reading = readLine(line);
    QCOMPARE(reading.lineClass, lineClass);
    QCOMPARE(keysOf(reading, line), keys);

    // The reading agrees with the parser on the entry.
    TaOnp score;
    parseScore({line}, score);
    QCOMPARE(reading.makesEntry(), score.size() == 1);
    if (reading.makesEntry()) {
        QCOMPARE(reading.entry.g, score.front().g);
        QCOMPARE(reading.entry.n, score.front().n);
    }
}

void TestLineReading::messages_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    QTest::newRow("trailing blank on pitch") << "48 ,12" << "音程「48 」は末尾に空白があるため、休符になります";
    QTest::newRow("full-width pitch") << QStringLiteral("４８,12") << "音程「４８」は全角文字を含むため、休符になります";
    QTest::newRow("pitch wrapped") << "300,12" << "音程 300 は範囲外で、下位8ビットの 44 として鳴ります";
    QTest::newRow("pitch wrapped to a rest") << "256,12" << "音程 256 は範囲外で、下位8ビットの 0 になるため休符になります";
    QTest::newRow("pitch silent") << "200,12" << "音程 200 は 0〜127 の範囲外のため、鳴りません";
    QTest::newRow("pitch cut and silent") << "-1,12" << "音程 -1 は下位8ビットの 255 になり、0〜127 の範囲外のため鳴りません";
    QTest::newRow("trailing blank on length") << "60,12 " << "長さ「12 」は末尾に空白があるため 0 になり、音が鳴りません";
    QTest::newRow("empty length") << ",," << "長さが空のため 0 になり、音が鳴りません";
    QTest::newRow("length zero") << "60,0" << "長さ 0 のため、音が鳴りません";
    QTest::newRow("length cut to zero") << "60,512" << "長さ 512 は下位8ビットの 0 になるため、音が鳴りません";
    QTest::newRow("length wrapped") << "60,300" << "長さ 300 は 1〜255 の範囲外で、下位8ビットの 44 になります";
    QTest::newRow("length too large") << "60,99999999999" << "長さ「99999999999」は32ビットに収まらないため 0 になり、音が鳴りません";
    QTest::newRow("full-width comma") << QStringLiteral("48，12") << "音符に見えますが、全角のカンマ「，」があるため読み飛ばされます";
    QTest::newRow("several slips") << QStringLiteral("４８、 12") << "音符に見えますが、全角数字、読点「、」、空白があるため読み飛ばされます";
    QTest::newRow("doubled comma") << "48,,12" << "音符に見えますが、連続したカンマがあるため読み飛ばされます";
    QTest::newRow("separator") << QStringLiteral("サビ\u2028") << "行区切り文字 (U+2028) を含み、2行に見えますが1行として読まれます";
    QTest::newRow("two warnings, one line each") << "300,0"
        << "音程 300 は範囲外で、下位8ビットの 44 として鳴ります\n長さ 0 のため、音が鳴りません";
    QTest::newRow("nothing to say") << "48,12" << "";
}

void TestLineReading::messages()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    QCOMPARE(warningMessages(line), message);
}

void TestLineReading::sampleScoreHasNoWarning()
{
    for (const QString &line : sampleScoreLines()) {
        const LineReading reading = readLine(line);
        QVERIFY2(!reading.warned(), qPrintable(line));
        QVERIFY(reading.lineClass == LineClass::Note || reading.lineClass == LineClass::Skipped);
    }
}

void TestLineReading::entryLinesFollowTheParser()
{
    const QStringList sample = sampleScoreLines();
    const std::vector<qsizetype> lines = entryLines(sample);
    QCOMPARE(lines.size(), std::size_t(122));
    QCOMPARE(lines.front(), qsizetype(3)); // after the two headings and an empty line
    QCOMPARE(sample.at(lines.back()), QStringLiteral("10,3"));

    const QStringList mixed{"サビ", "48,12", "", "48，12", " 48 , 12 ", ",,", "48,", "60,3,"};
    QCOMPARE(entryLines(mixed), (std::vector<qsizetype>{1, 4, 5, 7}));
}

QTEST_GUILESS_MAIN(TestLineReading)
#include "test_linereading.moc"
