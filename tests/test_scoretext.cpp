/*
 * Fixes the exact rules by which score text becomes number pairs. The conversion table covers
 * toIntDef, which turns one piece of text into an int or returns the caller's default. The line
 * table builds on it: parseScore splits a line at commas, converts both pieces and appends at most
 * one entry, while entryLines must report the source line for the same entries. The last test runs
 * both functions over the built-in sample score and checks totals and positions, so a change in
 * the splitting or conversion rules shows up there too.
 */
#include "core/files/samplescore.h"
#include "core/score/scoretext.h"

#include <QtTest>

#include <algorithm>
#include <numeric>

// Needed so that a whole expected entry list can be a column of the test table.
Q_DECLARE_METATYPE(TaOnp)

class TestScoreText : public QObject
{
    Q_OBJECT
private slots:
    void conversion_data();
    void conversion();
    void lines_data();
    void lines();
    void sampleScore();
};

void TestScoreText::conversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // the fallback is -7777

    // The default is a number that no valid row produces, so a rejected text cannot be mistaken
    // for a converted one, as it could be with 0.
    const int fallback = -7777;
    QTest::newRow("decimal") << "120" << 120;
    QTest::newRow("leading zeros") << "000000000000048" << 48;
    QTest::newRow("plus") << "+5" << 5;
    QTest::newRow("minus") << "-48" << -48;
    QTest::newRow("leading spaces") << "   12" << 12;
    QTest::newRow("space before sign") << " -5" << -5;
    QTest::newRow("int max") << "2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
    // would not be an int expression.
    QTest::newRow("int min") << "-2147483648" << int(-2147483647 - 1);
    QTest::newRow("above int max") << "2147483648" << fallback;
    QTest::newRow("below int min") << "-2147483649" << fallback;
    QTest::newRow("far too long") << "99999999999999999999999" << fallback;
    QTest::newRow("dollar hex") << "$3C" << 60;
    QTest::newRow("x hex") << "x3C" << 60;
    QTest::newRow("X hex") << "X0c" << 12;
    QTest::newRow("0x hex") << "0x0C" << 12;
    QTest::newRow("0X hex") << "0XfF" << 255;
    // Hex digits fill a 32-bit pattern that is then read as signed, so eight F digits mean -1 and
    // not an overflow.
    QTest::newRow("hex all ones") << "$FFFFFFFF" << -1;
    QTest::newRow("hex sign bit") << "$80000000" << int(-2147483647 - 1);
    QTest::newRow("hex negated") << "-$10" << -16;
    // The sign is applied after the pattern is read: -(-1) is 1.
    QTest::newRow("hex negated all ones") << "-$FFFFFFFF" << 1;
    QTest::newRow("hex leading zeros free") << "$000000000001" << 1;
    // The limit is eight digits after leading zeros are dropped, so this row fails while the
    // twelve-digit one above passes.
    QTest::newRow("hex nine digits") << "$100000000" << fallback;
    QTest::newRow("lone 0x") << "0x" << fallback;
    QTest::newRow("lone dollar") << "$" << fallback;
    QTest::newRow("hex bad digit") << "$3G" << fallback;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("spaces only") << "   " << fallback;
    QTest::newRow("lone plus") << "+" << fallback;
    QTest::newRow("lone minus") << "-" << fallback;
    QTest::newRow("blank after sign") << "- 5" << fallback;
    QTest::newRow("double sign") << "--5" << fallback;
    // Plain spaces are skipped in front only; a blank behind the number, or a tab or no-break
    // space before it, rejects the whole text.
    QTest::newRow("trailing space") << "5 " << fallback;
    QTest::newRow("tab before") << "\t5" << fallback;
    QTest::newRow("no-break space before") << QStringLiteral("\u00A05") << fallback;
    QTest::newRow("full-width digits") << QStringLiteral("４８") << fallback;
    QTest::newRow("exponent") << "1e3" << fallback;
    QTest::newRow("decimal point") << "1.0" << fallback;
    QTest::newRow("group separator") << "1,000" << fallback;
    QTest::newRow("float label") << "153.300003051758" << fallback;
    QTest::newRow("quoted") << "\"48\"" << fallback;
    QTest::newRow("arabic-indic digit") << QStringLiteral("\u0661") << fallback;
}

void TestScoreText::conversion()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(toIntDef(text, -7777), expected);
}

void TestScoreText::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<TaOnp>("entries");

    QTest::newRow("note") << "48,12" << TaOnp{{48, 12}};
    // One comma at the end is dropped before the pieces are counted, and exactly two pieces must
    // remain for an entry.
    QTest::newRow("one trailing comma") << "48,12," << TaOnp{{48, 12}};
    QTest::newRow("rest by empty pitch") << ",12" << TaOnp{{0, 12}};
    QTest::newRow("one piece") << "48," << TaOnp{};
    QTest::newRow("empty middle piece") << "48,,12" << TaOnp{};
    // Dropping one comma still leaves three pieces, "48", "12" and an empty one, so there is no
    // entry.
    QTest::newRow("two trailing commas") << "48,12,," << TaOnp{};
    QTest::newRow("empty line") << "" << TaOnp{};
    QTest::newRow("lone comma") << "," << TaOnp{};
    // After one comma is dropped, the other separates two empty pieces. Both convert to the
    // default 0, so the line does yield an entry, unlike the lone comma above.
    QTest::newRow("two commas") << ",," << TaOnp{{0, 0}};
    QTest::newRow("blanks around both") << " 48 , 12 " << TaOnp{{0, 0}};
    QTest::newRow("leading blank") << "48, 12" << TaOnp{{48, 12}};
    // A piece that fails to convert becomes 0 but does not cancel the entry; here "48 " fails
    // because of its trailing blank.
    QTest::newRow("blank after pitch") << "48 ,12" << TaOnp{{0, 12}};
    QTest::newRow("blank after length") << "60,12 " << TaOnp{{60, 0}};
    QTest::newRow("quoted pitch") << "\"48\",12" << TaOnp{{0, 12}};
    QTest::newRow("full-width comma") << QStringLiteral("48，12") << TaOnp{};
    QTest::newRow("ideographic comma") << QStringLiteral("48、12") << TaOnp{};
    QTest::newRow("semicolon") << "48;12" << TaOnp{};
    QTest::newRow("full-width digits") << QStringLiteral("４８,12") << TaOnp{{0, 12}};
    QTest::newRow("dollar hex") << "$3C,$0C" << TaOnp{{60, 12}};
    QTest::newRow("x and 0x hex") << "x3C,0x0C" << TaOnp{{60, 12}};
    // Values keep their low 8 bits: 300 - 256 = 44, and likewise -48 + 256 = 208 further down.
    QTest::newRow("cut to 8 bits") << "300,12" << TaOnp{{44, 12}};
    QTest::newRow("256 is 0") << "256,256" << TaOnp{{0, 0}};
    QTest::newRow("minus one") << "-1,12" << TaOnp{{255, 12}};
    QTest::newRow("minus 48") << "-48,12" << TaOnp{{208, 12}};
    // This 0 comes from the failed conversion, not from cutting to 8 bits.
    QTest::newRow("out of range") << "2147483648,12" << TaOnp{{0, 12}};
    QTest::newRow("zero length") << "60,0" << TaOnp{{60, 0}};
    QTest::newRow("pitch above 127 kept") << "200,3" << TaOnp{{200, 3}};
    QTest::newRow("line separator inside") << QStringLiteral("48,12\u2028") << TaOnp{{48, 0}};
    QTest::newRow("heading without ascii comma")
        << QStringLiteral("音程と長さのデータをカンマ区切りで入れていきます。") << TaOnp{};
}

void TestScoreText::lines()
{
    QFETCH(QString, line);
    QFETCH(TaOnp, entries);

    TaOnp score;
    parseScore({line}, score);
    // A size mismatch ends the test here, which keeps the indexing in the loop below within both
    // lists.
    QCOMPARE(score.size(), entries.size());
    // The input is a single line, so the expected result is one 0 per entry, or an empty list when
    // the line gives none.
    QCOMPARE(entryLines({line}), std::vector<qsizetype>(entries.size(), 0));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        QCOMPARE(score[i].g, entries[i].g);
        QCOMPARE(score[i].n, entries[i].n);
    }
}

void TestScoreText::sampleScore()
{
    const QStringList lines = sampleScoreLines();
    QCOMPARE(lines.size(), 138);
    QCOMPARE(lines.first(), QStringLiteral("サンプルのﾃﾞｰﾀです。"));
    QCOMPARE(lines.at(133), QStringLiteral("10,3"));

    // Starts with one entry already present to show that parsing adds behind it.
    TaOnp score{{1, 1}};
    parseScore(lines, score);
    QCOMPARE(score.size(), std::size_t(1 + 122));
    QCOMPARE(score.front().g, 1); // appends, never clears
    // Skips the entry put in beforehand, so the sum covers only the 122 parsed ones.
    const int ticks = std::accumulate(score.begin() + 1, score.end(), 0,
                                      [](int sum, const TOnp &e) { return sum + e.n; });
    QCOMPARE(ticks, 691);
    QCOMPARE(score[1].g, 48);
    QCOMPARE(score[1].n, 12);

    // These positions refer to parsed entries alone, so lineOf[i] belongs to score[i + 1] here.
    const std::vector<qsizetype> lineOf = entryLines(lines);
    QCOMPARE(lineOf.size(), std::size_t(122));
    QVERIFY(std::is_sorted(lineOf.begin(), lineOf.end()));
    QCOMPARE(lineOf.front(), 3);
    QCOMPARE(lineOf[8], 12); // the rest after the first scale
    // The four lines after this one, 134 to 137, add nothing to the score.
    QCOMPARE(lineOf.back(), 133);
}

QTEST_GUILESS_MAIN(TestScoreText)
#include "test_scoretext.moc"
