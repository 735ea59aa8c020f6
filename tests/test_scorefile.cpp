/*
 * Checks how score text is turned into lines and back into bytes, and how it is loaded from and
 * saved to disk. The first tables work in memory: decodeScore() yields lines, an encoding and a
 * line end, these go into encodeScore(), and the bytes are compared as hex and mostly decoded once
 * more. The later tests run ScoreFile on real files. Those share one temporary folder for the
 * whole run, so each test and row keeps to a path of its own below it.
 */
#include "core/files/scorefile.h"
#include "cp932duplicates.h"

#include <QtTest>

#include <sys/stat.h>

Q_DECLARE_METATYPE(ScoreEncoding)

namespace {

// Writes the code units without a mark, so callers put FF FE or FE FF in front. 音, U+97F3, becomes
// F3 97 in little endian, and an emoji becomes its two surrogates, one after the other.
QByteArray utf16(const QString &text, QSysInfo::Endian endian)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char high = char(c.unicode() >> 8);
        const char low = char(c.unicode() & 0xFF);
        // The length is given because one of the two bytes is often zero: "4" is 34 00, and a
        // plain C string would end before the 00.
        bytes += endian == QSysInfo::LittleEndian ? QByteArray{&low, 1} + high
                                                  : QByteArray{&high, 1} + low;
    }
    return bytes;
}

// A file that cannot be opened gives a text no test expects, so it is not mistaken for an empty
// file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Replaces what the file held, and needs its folder to exist. A failed check marks the test as
// failed but leaves just this helper, so the caller runs on.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

const QByteArray utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");

} // namespace

class TestScoreFile : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void withoutMark_data();
    void withoutMark();
    void encoding_data();
    void encoding();
    void decodeErrors_data();
    void decodeErrors();
    void unchangedLinesKeepTheirBytes_data();
    void unchangedLinesKeepTheirBytes();
    void savedFileKeepsDuplicateCodes();

    void pathUnderDataHome();
    void savedFileLoadsInItsEncoding();
    void directoryIsNotTheFile();
    void saveThroughALinkKeepsTheLink();
    void loadFailureNamesPathAndReason_data();
    void loadFailureNamesPathAndReason();
    void failedSaveKeepsPreviousFile_data();
    void failedSaveKeepsPreviousFile();

private:
    // Lives as long as the test object and is deleted with its contents at the end.
    QTemporaryDir m_dir;
};

// A file is read, and the lines read are written back.
void TestScoreFile::roundTrip_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ScoreEncoding>("encoding");
    // Differs from the file where reading makes things uniform: mixed line breaks, NUL bytes, and
    // codes that have a standard twin.
    QTest::addColumn<QByteArray>("written");

    // ｻﾝﾌﾟﾙ, then the NEC specials ①Ⅰ㈱, the IBM extensions 纊ⅰ, ≒￢.
    const QByteArray cp932 = QByteArray::fromHex("bbddccdfd92c3132") + "\r\n"
                             + QByteArray::fromHex("87408754878afa5cfa4081e081ca");
    const QStringList cp932Lines{QStringLiteral("ｻﾝﾌﾟﾙ,12"), QStringLiteral("①Ⅰ㈱纊ⅰ≒￢")};
    QTest::newRow("cp932 half-width kana and extensions")
        << cp932 << cp932Lines << ScoreEncoding::Cp932 << cp932;
    // The NEC-selected row ED reads the same characters, written in the IBM row.
    QTest::newRow("cp932 NEC-selected IBM extension")
        << QByteArray::fromHex("ed40") << QStringList{QStringLiteral("纊")} << ScoreEncoding::Cp932
        << QByteArray::fromHex("fa5c");

    const QString text = QStringLiteral("音程,長さ\r\n48,12\r\n😀");
    const QStringList lines{QStringLiteral("音程,長さ"), "48,12", QStringLiteral("😀")};
    QTest::newRow("utf-8 with mark") << utf8Mark + text.toUtf8() << lines << ScoreEncoding::Utf8
                                     << utf8Mark + text.toUtf8();
    const QByteArray le = "\xFF\xFE" + utf16(text, QSysInfo::LittleEndian);
    QTest::newRow("utf-16 le with mark") << le << lines << ScoreEncoding::Utf16LE << le;
    const QByteArray be = "\xFE\xFF" + utf16(text, QSysInfo::BigEndian);
    QTest::newRow("utf-16 be with mark") << be << lines << ScoreEncoding::Utf16BE << be;
    // One mark is taken off as a mark. The second stays as U+FEFF at the start of the text and has
    // to be written again.
    QTest::newRow("second utf-8 mark is text")
        << utf8Mark + utf8Mark + "A" << QStringList{QStringLiteral("\uFEFFA")} << ScoreEncoding::Utf8
        << utf8Mark + utf8Mark + "A";

    // No text follows, so there are no lines at all, not one empty line; the remembered encoding
    // alone brings the mark back.
    QTest::newRow("only a utf-8 mark") << utf8Mark << QStringList{} << ScoreEncoding::Utf8 << utf8Mark;
    QTest::newRow("only a utf-16 le mark")
        << QByteArray("\xFF\xFE") << QStringList{} << ScoreEncoding::Utf16LE << QByteArray("\xFF\xFE");
    QTest::newRow("only a utf-16 be mark")
        << QByteArray("\xFE\xFF") << QStringList{} << ScoreEncoding::Utf16BE << QByteArray("\xFE\xFF");
    // Text of pure ASCII without a mark counts as UTF-8 without a mark, and so does an empty file.
    const ScoreEncoding ascii = ScoreEncoding::Utf8Unmarked;
    QTest::newRow("empty") << QByteArray() << QStringList{} << ascii << QByteArray();

    // A final break shows up as an empty last line. That line is what makes the break come back on
    // writing.
    QTest::newRow("lf kept, final break too")
        << QByteArray("48,12\n50,12\n") << QStringList{"48,12", "50,12", ""} << ascii
        << QByteArray("48,12\n50,12\n");
    QTest::newRow("lf without a final break")
        << QByteArray("48,12\n50,12") << QStringList{"48,12", "50,12"} << ascii << QByteArray("48,12\n50,12");
    QTest::newRow("ends in cr lf") << QByteArray("48,12\r\n50,12\r\n")
                                   << QStringList{"48,12", "50,12", ""} << ascii
                                   << QByteArray("48,12\r\n50,12\r\n");
    QTest::newRow("only cr lf") << QByteArray("\r\n") << QStringList{"", ""} << ascii << QByteArray("\r\n");
    // The first break is CR LF, so the lone LF at the very end is unlike it: it adds no empty
    // line, and these written bytes end without a break.
    QTest::newRow("cr lf file ending in a lone lf")
        << QByteArray("a\r\nb\n") << QStringList{"a", "b"} << ascii << QByteArray("a\r\nb");
    // LF, CR LF and CR each end a line when read, but one kind is written throughout: LF here,
    // because it comes first.
    QTest::newRow("the first break decides") << QByteArray("a\nb\r\nc\rd") << QStringList{"a", "b", "c", "d"}
                                             << ascii << QByteArray("a\nb\nc\nd");
    // CR before LF is one break, LF before CR is two. That gives the empty line between b and c,
    // and with CR as the first break both are written as CR.
    QTest::newRow("lone cr, lf cr is two breaks")
        << QByteArray("a\rb\n\rc\r") << QStringList{"a", "b", "", "c", ""} << ascii
        << QByteArray("a\rb\r\rc\r");
    // The text area breaks a line at U+2029, so the file's reading does too.
    QTest::newRow("u+2029 breaks a line")
        << QByteArray("60,12\xE2\x80\xA9" "62,12\r\n64,12") << QStringList{"60,12", "62,12", "64,12"}
        << ascii << QByteArray("60,12\r\n62,12\r\n64,12");
    // The size is given because the bytes hold NULs; ten also takes in the closing NUL of the
    // literal, which is dropped like the others. With the NUL between CR and LF gone, the two form
    // one break.
    QTest::newRow("nul bytes dropped")
        << QByteArray("4\0008,12\r\0\n", 10) << QStringList{"48,12", ""} << ascii << QByteArray("48,12\r\n");
    QTest::newRow("nul dropped before line breaks")
        << "\xFF\xFE" + utf16(QStringLiteral("a\r\u0000\nb"), QSysInfo::LittleEndian)
        << QStringList{"a", "b"} << ScoreEncoding::Utf16LE
        << "\xFF\xFE" + utf16(QStringLiteral("a\r\nb"), QSysInfo::LittleEndian);
}

void TestScoreFile::roundTrip()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QFETCH(ScoreEncoding, encoding);
    QFETCH(QByteArray, written);

    const DecodedScore decoded = decodeScore(file);
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.lines, lines);
    const EncodedScore encoded = encodeScore(decoded.lines, decoded.encoding, decoded.lineEnd);
    QCOMPARE(encoded.encoding, encoding);
    // As hex, a mismatch shows the differing bytes even where they are no printable text.
    QCOMPARE(encoded.bytes.toHex(' '), written.toHex(' '));
    // Reading the written bytes again must give the same lines, also in the rows where the bytes
    // themselves changed.
    QCOMPARE(decodeScore(encoded.bytes).lines, lines);
}

// A file without a mark is refused rather than shown with replacement
// characters, and what is shown is what is written back.
void TestScoreFile::withoutMark_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ScoreEncoding>("encoding");
    QTest::addColumn<QByteArray>("written");

    const QStringList japanese{QStringLiteral("音程,長さ"), "48,12", QStringLiteral("ｻﾝﾌﾟﾙ")};
    QTest::newRow("utf-8 with japanese")
        << QStringLiteral("音程,長さ\n48,12\nｻﾝﾌﾟﾙ\n").toUtf8() << false << japanese + QStringList{""}
        << ScoreEncoding::Utf8Unmarked << QStringLiteral("音程,長さ\n48,12\nｻﾝﾌﾟﾙ\n").toUtf8();
    // These bytes are valid in both encodings. UTF-8 is preferred, so the text does not turn into
    // other characters.
    QTest::newRow("utf-8 that would read as cp932")
        << QByteArray("長,音") << false << QStringList{QStringLiteral("長,音")}
        << ScoreEncoding::Utf8Unmarked << QByteArray("長,音");
    QTest::newRow("utf-8 beyond cp932") << QByteArray("😀€") << false
                                        << QStringList{QStringLiteral("😀€")}
                                        << ScoreEncoding::Utf8Unmarked << QByteArray("😀€");
    // 音程 ｻﾝﾌﾟﾙ in CP932, not valid UTF-8.
    const QByteArray cp932 = QByteArray::fromHex("89b992f60d0abbddccdfd9");
    QTest::newRow("cp932 kept byte for byte")
        << cp932 << false << QStringList{QStringLiteral("音程"), QStringLiteral("ｻﾝﾌﾟﾙ")}
        << ScoreEncoding::Cp932 << cp932;
    // ICU reads 1A 1C 7F as U+001C U+007F U+001A; they keep their ASCII meaning.
    const QByteArray controls = QByteArray::fromHex("89b992f61a1c7f1b");
    QTest::newRow("cp932 control codes")
        << controls << false << QStringList{QStringLiteral("音程\u001A\u001C\u007F\u001B")} << ScoreEncoding::Cp932
        << controls;
    QTest::newRow("pure ascii is utf-8") << QByteArray("48,12\n60,3") << false << QStringList{"48,12", "60,3"}
                                         << ScoreEncoding::Utf8Unmarked << QByteArray("48,12\n60,3");

    const QStringList none;
    // In a refused row the last three columns are fillers; withoutMark() returns before it would
    // compare them.
    QTest::newRow("lone lead byte at the end")
        << QByteArray("48,12\r\n\x82") << true << none << ScoreEncoding::Cp932 << QByteArray();
    QTest::newRow("utf-8 cut at the end")
        << QByteArray("48,12\xE9") << true << none << ScoreEncoding::Cp932 << QByteArray();
    QTest::newRow("part of a utf-8 mark")
        << QByteArray("\xEF\xBB") << true << none << ScoreEncoding::Cp932 << QByteArray();
    QTest::newRow("undefined double byte")
        << QByteArray("\x85\x40") << true << none << ScoreEncoding::Cp932 << QByteArray();
    for (const char *byte : {"\x80", "\xA0", "\xFD", "\xFE", "\xFF"}) {
        // Through uchar the name reads "byte 80". A plain char may be signed, and its negative
        // value would print as ffffff80.
        QTest::addRow("byte %02x", uchar(*byte))
            << QByteArray("60,3") + byte << true << none << ScoreEncoding::Cp932 << QByteArray();
    }
}

void TestScoreFile::withoutMark()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, refused);
    QFETCH(QStringList, lines);
    QFETCH(ScoreEncoding, encoding);
    QFETCH(QByteArray, written);

    const DecodedScore decoded = decodeScore(file);
    if (refused) {
        // The message names both encodings, since a file without a mark is refused after it fits
        // neither.
        QVERIFY2(decoded.error.contains("neither valid UTF-8 nor valid Windows-31J"),
                 qPrintable(decoded.error));
        return;
    }
    QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
    QCOMPARE(decoded.lines, lines);
    QCOMPARE(decoded.encoding, encoding);
    const EncodedScore encoded = encodeScore(decoded.lines, decoded.encoding, decoded.lineEnd);
    QCOMPARE(encoded.bytes.toHex(' '), written.toHex(' '));
    QCOMPARE(decodeScore(encoded.bytes).lines.join('\n'), lines.join('\n'));
}

// The encoding a text is written in, and the lossless fallback to UTF-8.
void TestScoreFile::encoding_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<ScoreEncoding>("remembered");
    QTest::addColumn<ScoreEncoding>("written");

    QTest::newRow("cp932 stays") << QStringList{QStringLiteral("ｻﾝﾌﾟﾙのﾃﾞｰﾀです。")}
                                 << ScoreEncoding::Cp932 << ScoreEncoding::Cp932;
    // The fallback is UTF-8 with a mark, so the next reading does not depend on guessing from the
    // bytes.
    QTest::newRow("euro sign") << QStringList{"48,12", QStringLiteral("€")} << ScoreEncoding::Cp932
                               << ScoreEncoding::Utf8;
    QTest::newRow("yen sign, whose byte reads as backslash")
        << QStringList{QStringLiteral("¥")} << ScoreEncoding::Cp932 << ScoreEncoding::Utf8;
    QTest::newRow("emoji") << QStringList{QStringLiteral("😀")} << ScoreEncoding::Cp932
                           << ScoreEncoding::Utf8;
    QTest::newRow("leading U+FEFF") << QStringList{QStringLiteral("\uFEFF48,12")}
                                    << ScoreEncoding::Cp932 << ScoreEncoding::Utf8;
    // Encoded as the byte pair of № without an error, so it would read back as №.
    QTest::newRow("one-way mapping")
        << QStringList{QStringLiteral("\uF86F")} << ScoreEncoding::Cp932 << ScoreEncoding::Utf8;
    QTest::newRow("unmarked utf-8 stays") << QStringList{QStringLiteral("€")}
                                          << ScoreEncoding::Utf8Unmarked << ScoreEncoding::Utf8Unmarked;
    QTest::newRow("unmarked utf-8, now ascii")
        << QStringList{"48,12"} << ScoreEncoding::Utf8Unmarked << ScoreEncoding::Utf8Unmarked;
    // Its first bytes would be read as a mark.
    QTest::newRow("unmarked utf-8, leading U+FEFF")
        << QStringList{QStringLiteral("\uFEFF音")} << ScoreEncoding::Utf8Unmarked << ScoreEncoding::Utf8;
    QTest::newRow("unmarked utf-8, only ascii with DEL")
        << QStringList{QStringLiteral("\u007F")} << ScoreEncoding::Utf8Unmarked << ScoreEncoding::Utf8Unmarked;
    // Typed text Windows-31J cannot hold: the control codes go to UTF-8 as they are.
    QTest::newRow("cp932 control codes, then a euro")
        << QStringList{QStringLiteral("\u001A\u001C\u007F音"), QStringLiteral("€")} << ScoreEncoding::Cp932
        << ScoreEncoding::Utf8;
    QTest::newRow("cp932 control codes stay")
        << QStringList{QStringLiteral("\u001A\u001C\u007F音")} << ScoreEncoding::Cp932 << ScoreEncoding::Cp932;
    // C3 A9 in Windows-31J, which reads as UTF-8 é.
    QTest::newRow("cp932 bytes that are utf-8")
        << QStringList{QStringLiteral("ﾃｩ")} << ScoreEncoding::Cp932 << ScoreEncoding::Utf8;
    QTest::newRow("utf-16 keeps a euro") << QStringList{QStringLiteral("€")} << ScoreEncoding::Utf16BE
                                         << ScoreEncoding::Utf16BE;
}

void TestScoreFile::encoding()
{
    QFETCH(QStringList, lines);
    QFETCH(ScoreEncoding, remembered);
    QFETCH(ScoreEncoding, written);

    // The line end is the same for all rows, as this table is about the encoding alone.
    const EncodedScore encoded = encodeScore(lines, remembered, LineEnd::CrLf);
    QCOMPARE(encoded.encoding, written);
    const DecodedScore back = decodeScore(encoded.bytes);
    // The reader must arrive at the encoding the writer reports. This is what rules out Cp932 for
    // ﾃｩ: its bytes are valid UTF-8, and the reader would prefer that.
    QCOMPARE(back.encoding, written);
    QCOMPARE(back.lines, lines);
}

// Lines written back beside the file they were read from: a line whose
// text did not change keeps its bytes, whatever else changed.
void TestScoreFile::unchangedLinesKeepTheirBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("lines");
    // True keeps the breaks as they were read, even after a changed line; false writes the file's
    // first kind of break everywhere.
    QTest::addColumn<bool>("keepBreaks");
    QTest::addColumn<QByteArray>("written");

    // ≒ (87 90, standard 81 E0), ⅰ (EE EF, standard FA 40), 纊 (ED 40, standard FA 5C).
    const QByteArray title = QByteArray::fromHex("2320879020eeef20ed40");
    const QString titleText = QStringLiteral("# ≒ ⅰ 纊");
    QTest::newRow("untouched line") << title + "\r\n60,12" << QStringList{titleText, "62,12"} << false
                                    << title + "\r\n62,12";
    // The title goes from first to second line and still keeps its bytes, so old lines are found
    // by their text and not by their position.
    QTest::newRow("moved line") << title + "\r\n60,12" << QStringList{"60,12", titleText, "64,12"} << false
                                << "60,12\r\n" + title + "\r\n64,12";
    // The new line holds 纊 and ≒, which the title spells ED 40 and 87 90. It takes those codes
    // over, so one character does not appear in two forms.
    QTest::newRow("a changed line takes the file's forms")
        << title + "\r\n60,12" << QStringList{titleText, QStringLiteral("# 纊≒")} << false
        << title + "\r\n# " + QByteArray::fromHex("ed408790");
    QTest::newRow("a character the file lacks takes the standard form")
        << title << QStringList{titleText, QStringLiteral("# ⅱ")} << false
        << title + "\r\n# " + QByteArray::fromHex("fa41");
    // The untouched line keeps its NUL and the changed one loses it. The literal is split after \0
    // because the 0 of "0,12" would otherwise be read as part of the octal escape.
    QTest::newRow("NUL bytes of an untouched line")
        << QByteArray("4\0" "8,12\n6\0" "0,12", 12) << QStringList{"48,12", "62,12"} << false
        << QByteArray("4\0" "8,12\n62,12", 12);
    QTest::newRow("utf-16 untouched line")
        << "\xFF\xFE" + utf16(QStringLiteral("a\0b\r\nc"), QSysInfo::LittleEndian) << QStringList{"ab", "d"}
        << false << "\xFF\xFE" + utf16(QStringLiteral("a\0b\r\nd"), QSysInfo::LittleEndian);
    // Line b became B, and the CR LF after it stays. A break is kept by its place even when the
    // text before it is new.
    QTest::newRow("breaks as read") << QByteArray("a\nb\r\nc\rd") << QStringList{"a", "B", "c", "d"} << true
                                    << QByteArray("a\nB\r\nc\rd");
    // A last break unlike the first adds no line, yet is a break of its own.
    QTest::newRow("last break as read") << QByteArray("a\r\nb\n") << QStringList{"A", "b"} << true
                                        << QByteArray("A\r\nb\n");
    QTest::newRow("breaks made one") << QByteArray("a\nb\r\nc\rd") << QStringList{"a", "B", "c", "d"} << false
                                     << QByteArray("a\nB\nc\nd");
    // Windows-31J cannot hold the new line: every line becomes UTF-8.
    QTest::newRow("a character beyond windows-31j")
        << title << QStringList{titleText, QStringLiteral("😀")} << false
        << utf8Mark + (titleText + QStringLiteral("\r\n😀")).toUtf8();
}

void TestScoreFile::unchangedLinesKeepTheirBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, lines);
    QFETCH(bool, keepBreaks);
    QFETCH(QByteArray, written);

    const DecodedScore read = decodeScore(file);
    QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
    Rewrite rewrite;
    // Only a pointer is handed over, so the decoded score has to stay alive until encodeScore()
    // returns.
    rewrite.read = &read;
    rewrite.keepBreaks = keepBreaks;
    const EncodedScore encoded = encodeScore(lines, read.encoding, read.lineEnd, rewrite);
    QCOMPARE(encoded.bytes.toHex(' '), written.toHex(' '));
    QCOMPARE(decodeScore(encoded.bytes).lines, lines);
}

// Every code whose character is written back as another code, on a line
// nobody touched, through a load, an edit elsewhere and a save.
void TestScoreFile::savedFileKeepsDuplicateCodes()
{
    const QByteArray codes = cp932Duplicates();
    // 398 codes of two bytes each. The count guards the test itself: a shorter list would pass
    // while trying less.
    QCOMPARE(codes.size(), 398 * 2);
    const QString path = m_dir.filePath("duplicates.txt");
    const QByteArray title = "# " + codes + "\r\n";
    writeAll(path, title + "60,12\r\n64,12\r\n");

    ScoreFile file(path);
    QStringList lines;
    QString error;
    QVERIFY2(file.load(lines, error), qPrintable(error));
    // The duplicate codes can be kept in this encoding alone; if the file were taken for another,
    // the byte comparison below would fail with a less clear cause.
    QCOMPARE(file.encoding(), ScoreEncoding::Cp932);
    lines[1] = "62,12";
    QVERIFY2(file.save(lines, error), qPrintable(error));
    QCOMPARE(readAll(path).toHex(' '), (title + "62,12\r\n64,12\r\n").toHex(' '));
    // The bytes saved are the ones the next save keeps.
    lines.insert(2, QStringLiteral("# ") + lines[0].mid(2, 3));
    QVERIFY2(file.save(lines, error), qPrintable(error));
    QCOMPARE(readAll(path).toHex(' '), (title + "62,12\r\n# " + codes.left(6) + "\r\n64,12\r\n").toHex(' '));
}

void TestScoreFile::decodeErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("reason");

    // A part of the message, looked for with contains(), so the wording around it may change.
    const QString badUtf8 = "not valid UTF-8";
    const QString oddUtf16 = "ends in a single byte";
    QTest::newRow("invalid byte after utf-8 mark") << utf8Mark + "48,\xFF" << badUtf8;
    QTest::newRow("cut sequence after utf-8 mark") << utf8Mark + "48\xE3\x81" << badUtf8;
    // ED A0 80 would be the surrogate U+D800 and C0 AF an overlong slash. Both follow the bit
    // pattern of UTF-8, yet the standard forbids them, so looking at lead and following bytes is
    // not enough.
    QTest::newRow("encoded surrogate after utf-8 mark") << utf8Mark + "\xED\xA0\x80" << badUtf8;
    QTest::newRow("overlong after utf-8 mark") << utf8Mark + "\xC0\xAF" << badUtf8;
    QTest::newRow("single byte after utf-16 le mark") << QByteArray("\xFF\xFE" "A") << oddUtf16;
    // After the mark come 00 41, a whole A, and one byte too many. The size is given because of
    // the NULs.
    QTest::newRow("odd byte after utf-16 be mark") << QByteArray("\xFE\xFF\0A\0", 5) << oddUtf16;
}

void TestScoreFile::decodeErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, reason);
    QVERIFY2(decodeScore(file).error.contains(reason), qPrintable(decodeScore(file).error));
}

void TestScoreFile::pathUnderDataHome()
{
    // The variable stays set for the rest of the process. The other file tests pass their own path
    // and do not depend on it.
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    QCOMPARE(ScoreFile::defaultPath(), m_dir.filePath("data/velmora/Velmora.txt"));
}

void TestScoreFile::savedFileLoadsInItsEncoding()
{
    // Neither folder exists yet, so save() has to create both on the way.
    const QString path = m_dir.filePath("new/folder/Velmora.txt");
    QString error;
    ScoreFile first(path);
    QVERIFY(!first.exists());
    // A new file is written as Linux programs expect: UTF-8, lines ending in LF.
    QVERIFY2(first.save({QStringLiteral("ド"), "48,12", ""}, error), qPrintable(error));
    QCOMPARE(readAll(path), QStringLiteral("ド\n48,12\n").toUtf8());

    writeAll(path, "\xFE\xFF" + utf16("60,3\r\n", QSysInfo::BigEndian));
    ScoreFile second(path);
    QVERIFY(second.exists());
    // load() must replace what the list held, not add to it.
    QStringList lines{"replaced"};
    QVERIFY2(second.load(lines, error), qPrintable(error));
    QCOMPARE(lines, (QStringList{"60,3", ""}));
    QCOMPARE(second.encoding(), ScoreEncoding::Utf16BE);
    QCOMPARE(second.lineEnd(), LineEnd::CrLf);
    // The object remembers encoding and line end from load(): the two lines come back in
    // big-endian UTF-16 with its mark and with CR LF, not in the form of a new file.
    QVERIFY2(second.save({"72,6", ""}, error), qPrintable(error));
    QCOMPARE(readAll(path), "\xFE\xFF" + utf16("72,6\r\n", QSysInfo::BigEndian));
}

void TestScoreFile::directoryIsNotTheFile()
{
    const QString path = m_dir.filePath("dir-at-path/Velmora.txt");
    // Makes a folder with the very name of the score file. Something is there, but nothing that
    // could be loaded as a score.
    QVERIFY(QDir().mkpath(path));
    QVERIFY(!ScoreFile(path).exists());
}

// A score file kept elsewhere behind a link stays there.
void TestScoreFile::saveThroughALinkKeepsTheLink()
{
    const QString target = m_dir.filePath("elsewhere.txt");
    const QString path = m_dir.filePath("linked/Velmora.txt");
    writeAll(target, "48,12");
    QVERIFY(QDir().mkpath(m_dir.filePath("linked")));
    QVERIFY(QFile::link(target, path));

    ScoreFile file(path);
    QStringList lines;
    QString error;
    QVERIFY2(file.load(lines, error), qPrintable(error));
    QVERIFY2(file.save({"60,3"}, error), qPrintable(error));
    // Replacing the name in the folder by a new file would leave an ordinary file here and the old
    // text in the target. Both the link and the target's new content are checked.
    QCOMPARE(QFileInfo(path).symLinkTarget(), target);
    QCOMPARE(readAll(target), QByteArray("60,3"));
}

void TestScoreFile::loadFailureNamesPathAndReason_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // none for the pipe
    QTest::addColumn<QString>("reason");

    QTest::newRow("invalid utf-8") << "bad-utf8" << utf8Mark + "\xFF" << "not valid UTF-8";
    QTest::newRow("no mark, neither encoding")
        << "neither" << QByteArray("48,12\x80") << "neither valid UTF-8 nor valid Windows-31J";
    QTest::newRow("pipe") << "pipe" << QByteArray() << "not a regular file";
}

void TestScoreFile::loadFailureNamesPathAndReason()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    const QString path = m_dir.filePath(name + "/Velmora.txt");
    QVERIFY(QDir().mkpath(m_dir.filePath(name)));
    // Opening a pipe for reading normally waits for a writer, and there is none here, so load()
    // has to look at the kind of file before it reads.
    if (name == "pipe")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else
        writeAll(path, bytes);

    ScoreFile file(path);
    // The path counts as existing even for the pipe, unlike a folder, so the failure has to be
    // reported by load() and not taken for a missing file.
    QVERIFY(file.exists());
    QStringList lines{"kept"};
    QString error;
    QVERIFY(!file.load(lines, error));
    // A failed load leaves the caller's lines as they were; a text being edited is not lost to a
    // broken file.
    QCOMPARE(lines, QStringList{"kept"});
    QVERIFY2(error.contains('"' + path + '"'), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
}

// Failures that bind root too; the full disk is tried against the program.
void TestScoreFile::failedSaveKeepsPreviousFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("directory at the path") << "dir" << "directory";
    QTest::newRow("folder path through a file") << "file" << "Not a directory";
}

void TestScoreFile::failedSaveKeepsPreviousFile()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    const QString base = m_dir.filePath("save-" + name);
    QVERIFY(QDir().mkpath(base));
    QString path;
    QString kept;
    // In the first case a folder stands at the score's path, with a file inside that must survive.
    // In the second an ordinary file stands where the score's folder should be, so the folder
    // cannot be made.
    if (name == "dir") {
        path = base + "/Velmora.txt";
        kept = path + "/inside";
        QVERIFY(QDir().mkpath(path));
    } else {
        kept = base + "/velmora";
        path = kept + "/Velmora.txt";
    }
    writeAll(kept, "previous");

    QString error;
    QVERIFY(!ScoreFile(path).save({"48,12"}, error));
    QVERIFY2(error.contains('"' + path + '"'), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(readAll(kept), QByteArray("previous"));
    // The file is the sole entry of its folder, hidden entries aside, so a failed save must not
    // leave a half-written helper file beside it.
    QCOMPARE(QDir(QFileInfo(kept).path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             QStringList{QFileInfo(kept).fileName()});
}

QTEST_GUILESS_MAIN(TestScoreFile)
#include "test_scorefile.moc"
