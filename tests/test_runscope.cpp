#include "core/play/runscope.h"
#include "core/score/scoretext.h"

#include <QtTest>

Q_DECLARE_METATYPE(TaOnp)
Q_DECLARE_METATYPE(std::optional<LineSpan>)

namespace {

// Entries on lines 1, 3, 5 and 6; the rest are comments and blanks.
const QStringList kLines{"題", "60,1", "", "62,2", "メモ", "64,3", "65,4", "終わり"};

QString describe(const TaOnp &entries)
{
    QStringList parts;
    for (const TOnp &entry : entries)
        parts << QStringLiteral("%1,%2").arg(entry.g).arg(entry.n);
    return parts.join(u' ');
}

} // namespace

class TestRunScope : public QObject
{
    Q_OBJECT
private slots:
    void scope_data();
    void scope();
};

void TestRunScope::scope_data()
{
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<std::optional<LineSpan>>("selection");
    QTest::addColumn<TaOnp>("entries");
    QTest::addColumn<bool>("loop");

    const std::optional<LineSpan> none;
    const TaOnp all{{60, 1}, {62, 2}, {64, 3}, {65, 4}};
    QTest::newRow("caret on the title") << 0 << none << all << false;
    QTest::newRow("caret on a note line") << 3 << none << TaOnp{{62, 2}, {64, 3}, {65, 4}} << false;
    QTest::newRow("caret on a comment") << 4 << none << TaOnp{{64, 3}, {65, 4}} << false;
    QTest::newRow("caret on a blank") << 2 << none << TaOnp{{62, 2}, {64, 3}, {65, 4}} << false;
    QTest::newRow("caret after the last note") << 7 << none << TaOnp{} << false;
    QTest::newRow("selection over two notes") << 7 << std::optional(LineSpan{3, 5}) << TaOnp{{62, 2}, {64, 3}}
                                              << true;
    QTest::newRow("selection of one note line") << 0 << std::optional(LineSpan{6, 6}) << TaOnp{{65, 4}} << true;
    QTest::newRow("selection of everything") << 7 << std::optional(LineSpan{0, 7}) << all << true;
    QTest::newRow("selection of comments only: from the caret")
        << 4 << std::optional(LineSpan{4, 4}) << TaOnp{{64, 3}, {65, 4}} << false;
    QTest::newRow("selection of a blank, caret after the notes")
        << 7 << std::optional(LineSpan{2, 2}) << TaOnp{} << false;
}

void TestRunScope::scope()
{
    QFETCH(int, caretLine);
    QFETCH(std::optional<LineSpan>, selection);
    QFETCH(TaOnp, entries);
    QFETCH(bool, loop);

    const RunScope scope = runScopeAt(kLines, caretLine, selection);
    QCOMPARE(describe(scope.entries), describe(entries));
    QCOMPARE(scope.loop, loop);
    // The sounding line follows these: each entry's line must hold it.
    QCOMPARE(scope.entryLines.size(), scope.entries.size());
    for (std::size_t i = 0; i < scope.entries.size(); ++i) {
        TaOnp own;
        parseScore({kLines.at(scope.entryLines[i])}, own);
        QCOMPARE(describe(own), describe({scope.entries[i]}));
    }
}

QTEST_GUILESS_MAIN(TestRunScope)
#include "test_runscope.moc"
