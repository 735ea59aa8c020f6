/*
 * Checks which part of a score a run plays for a caret line or a selection, and which tempos go
 * with it. Rows from the _data slots feed runScopeAt() in two of the tests and
 * TempoLines::inForceAt() in the third; lists of entries and marks are turned into text by
 * describe() before they are compared. Line numbers start at 0 and the expected values count
 * positions in kLines and kTempoLines, so a line added to either shifts the rows that use it.
 */
#include "core/play/runscope.h"
#include "core/score/scoretext.h"

#include <QtTest>

Q_DECLARE_METATYPE(TaOnp)
Q_DECLARE_METATYPE(std::optional<LineSpan>)
Q_DECLARE_METATYPE(TempoMarks)
Q_DECLARE_METATYPE(std::optional<TempoChange>)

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

// A heading's tempo, a change, two changes in a row (the later holds) and a
// line out of range; entries on lines 2, 3, 5, 8 and 10.
const QStringList kTempoLines{"題",       "テンポ 90", "60,12",      "62,12", "テンポ 100", "64,12",
                              "tempo 70", "テンポ 80", "65,12",      "テンポ 400", "67,12"};

// Gives "0:90 2:100" for two marks. The first number is the entry's position within the run, not a
// line of the score, and no marks give an empty string.
QString describe(const TempoMarks &marks)
{
    QStringList parts;
    for (const TempoMark &mark : marks)
        parts << QStringLiteral("%1:%2").arg(mark.entry).arg(mark.tempo);
    return parts.join(u' ');
}

} // namespace

class TestRunScope : public QObject
{
    Q_OBJECT
private slots:
    void scope_data();
    void scope();
    void tempoInForce_data();
    void tempoInForce();
    void tempoMarks_data();
    void tempoMarks();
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
    // A selection without an entry is passed over: the run starts from the caret and does not
    // loop, as if nothing were selected.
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
    // Reads each reported line again by itself and expects exactly the entry at the same position.
    // The sizes were compared first, so the index holds for both lists.
    for (std::size_t i = 0; i < scope.entries.size(); ++i) {
        TaOnp own;
        parseScore({kLines.at(scope.entryLines[i])}, own);
        QCOMPARE(describe(own), describe({scope.entries[i]}));
    }
}

void TestRunScope::tempoInForce_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("line");
    QTest::addColumn<std::optional<TempoChange>>("inForce");

    const std::optional<TempoChange> none;
    QTest::newRow("above the heading's tempo: it holds from the top")
        << kTempoLines << 0 << std::optional(TempoChange{1, 90});
    QTest::newRow("on the tempo line") << kTempoLines << 1 << std::optional(TempoChange{1, 90});
    QTest::newRow("before the change") << kTempoLines << 3 << std::optional(TempoChange{1, 90});
    QTest::newRow("at the change") << kTempoLines << 4 << std::optional(TempoChange{4, 100});
    QTest::newRow("after two in a row: the later") << kTempoLines << 8 << std::optional(TempoChange{7, 80});
    QTest::newRow("out of range changes nothing") << kTempoLines << 10 << std::optional(TempoChange{7, 80});
    QTest::newRow("no tempo line") << QStringList{"60,12", "62,12"} << 1 << none;
    QTest::newRow("first line after a note: the start tempo above it")
        << QStringList{"60,12", "テンポ 100", "62,12"} << 0 << none;
    QTest::newRow("first line after a note, below it")
        << QStringList{"60,12", "テンポ 100", "62,12"} << 2 << std::optional(TempoChange{1, 100});
    QTest::newRow("no note at all") << QStringList{"題", "テンポ 100"} << 0 << std::optional(TempoChange{1, 100});
}

void TestRunScope::tempoInForce()
{
    QFETCH(QStringList, lines);
    QFETCH(int, line);
    QFETCH(std::optional<TempoChange>, inForce);

    const std::optional<TempoChange> found = TempoLines(lines).inForceAt(line);
    QCOMPARE(found.has_value(), inForce.has_value());
    // QCOMPARE leaves the function on a mismatch, so inForce holds a value here whenever found
    // does.
    if (found) {
        QCOMPARE(found->line, inForce->line);
        QCOMPARE(found->tempo, inForce->tempo);
    }
}

void TestRunScope::tempoMarks_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<std::optional<LineSpan>>("selection");
    QTest::addColumn<TempoMarks>("marks");

    const std::optional<LineSpan> none;
    QTest::newRow("from the top") << kTempoLines << 0 << none << TempoMarks{{0, 90}, {2, 100}, {3, 80}};
    QTest::newRow("started after a change") << kTempoLines << 5 << none << TempoMarks{{0, 100}, {1, 80}};
    QTest::newRow("started on the tempo line") << kTempoLines << 4 << none << TempoMarks{{0, 100}, {1, 80}};
    QTest::newRow("started after the last change") << kTempoLines << 10 << none << TempoMarks{{0, 80}};
    QTest::newRow("a loop across a change: its start's tempo, then the change")
        << kTempoLines << 0 << std::optional(LineSpan{3, 5}) << TempoMarks{{0, 90}, {1, 100}};
    // Entry 0 gets no mark, since no line sets a tempo above it; the list may therefore begin with
    // a later entry.
    QTest::newRow("first line after a note: the start tempo is the bar's")
        << QStringList{"60,12", "テンポ 100", "62,12"} << 0 << none << TempoMarks{{1, 100}};
    QTest::newRow("no tempo line") << kLines << 0 << none << TempoMarks{};
}

// The player takes a mark as its entry begins: the marks say what the lines
// say over the part of the score a run plays.
void TestRunScope::tempoMarks()
{
    QFETCH(QStringList, lines);
    QFETCH(int, caretLine);
    QFETCH(std::optional<LineSpan>, selection);
    QFETCH(TempoMarks, marks);

    QCOMPARE(describe(runScopeAt(lines, caretLine, selection).tempos), describe(marks));
}

QTEST_GUILESS_MAIN(TestRunScope)
#include "test_runscope.moc"
