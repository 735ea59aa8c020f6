// The score area on its own: formats, gutter, tooltips, the sounding line.
#include "core/linereading.h"
#include "ui/scoreeditor.h"
#include "ui/scorehighlighter.h"

#include <QtTest>

#include <QHelpEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace {

const QStringList kLines{
    QStringLiteral("サビ"),     // skipped
    QStringLiteral("48,12"),    // note
    QStringLiteral("48 ,12"),   // pitch becomes a rest
    QStringLiteral("48，12"),   // looks like a note
    QStringLiteral("60,300"),   // length cut
};

struct Piece {
    int start;
    int length;
    bool operator==(const Piece &other) const { return start == other.start && length == other.length; }
};

QList<Piece> wavyPieces(const QTextBlock &block)
{
    QList<Piece> pieces;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            pieces.append({range.start, range.length});
    }
    return pieces;
}

bool greyAll(const QTextBlock &block)
{
    const auto formats = block.layout()->formats();
    return !formats.isEmpty() && formats.first().start == 0 && formats.first().length == block.length() - 1
        && formats.first().format.hasProperty(QTextFormat::ForegroundBrush);
}

} // namespace

class TestScoreEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void formatsFollowTheReading_data();
    void formatsFollowTheReading();
    void editingOneLineUpdatesItsMarks();
    void longScoreReadInTurns();
    void gutterInsideTheFrame();
    void warnedLinesAreMarked();
    void tooltipTellsWhy_data();
    void tooltipTellsWhy();
    void noNotesToldOnTheFirstLine();
    void soundingLineKeptInView();
    void soundingLineLeftAloneAfterUser_data();
    void soundingLineLeftAloneAfterUser();

private:
    QTextBlock block(int line) const { return editor->document()->findBlockByNumber(line); }
    int lineTop(int line) const
    {
        return editor->cursorRect(QTextCursor(block(line))).top();
    }
    void setLines(int count);
    bool hasMark(int line) const;
    QString tooltipAt(int line, bool inGutter) const;

    std::unique_ptr<ScoreEditor> editor;
};

void TestScoreEditor::init()
{
    editor = std::make_unique<ScoreEditor>();
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    editor->resize(479, 478);
    editor->setPlainText(kLines.join(u'\n'));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
}

void TestScoreEditor::cleanup()
{
    editor.reset();
}

void TestScoreEditor::setLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("%1,12").arg(48 + i % 24);
    editor->setPlainText(lines.join(u'\n'));
}

void TestScoreEditor::formatsFollowTheReading_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<QList<Piece>>("wavy");

    QTest::newRow("skipped") << 0 << true << QList<Piece>{};
    QTest::newRow("note") << 1 << false << QList<Piece>{};
    QTest::newRow("pitch read as a rest") << 2 << false << QList<Piece>{{0, 3}};
    QTest::newRow("looks like a note") << 3 << false << QList<Piece>{{0, 5}};
    QTest::newRow("length cut") << 4 << false << QList<Piece>{{3, 3}};
}

void TestScoreEditor::formatsFollowTheReading()
{
    QFETCH(int, line);
    QFETCH(bool, grey);
    QFETCH(QList<Piece>, wavy);

    QCOMPARE(greyAll(block(line)), grey);
    QCOMPARE(wavyPieces(block(line)), wavy);
}

void TestScoreEditor::editingOneLineUpdatesItsMarks()
{
    QTextCursor cursor(block(2));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
    cursor.deleteChar(); // "48 ,12" -> "48,12"
    QVERIFY(wavyPieces(block(2)).isEmpty());

    cursor.insertText(QStringLiteral("\u3000"));
    QCOMPARE(wavyPieces(block(2)), (QList<Piece>{{0, 3}}));

    // A pasted line break makes two lines, each read on its own.
    QTextCursor(block(0)).insertText(QStringLiteral("60,0\n"));
    QCOMPARE(wavyPieces(block(0)), (QList<Piece>{{3, 1}}));
    QVERIFY(greyAll(block(1)));
}

void TestScoreEditor::longScoreReadInTurns()
{
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines << (i % 2 ? QStringLiteral("サビ") : QStringLiteral("60 ,12"));
    QCoreApplication::processEvents(); // a turn of its own, as a paste has
    editor->setPlainText(lines.join(u'\n'));
    const auto *highlighter = editor->document()->findChild<ScoreHighlighter *>();
    QVERIFY(highlighter);
    // The first lines at once, the rest once the event loop has run.
    QVERIFY(greyAll(block(1)));
    QCOMPARE(wavyPieces(block(0)), (QList<Piece>{{0, 3}}));
    QVERIFY(highlighter->hasPending());

    // Lines removed above the waiting ones before their turn.
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 10);
    cursor.removeSelectedText();

    QTRY_VERIFY_WITH_TIMEOUT(!highlighter->hasPending(), 20000);
    QCOMPARE(editor->blockCount(), 99990);
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        const bool title = b.blockNumber() % 2 == 1;
        QVERIFY2(greyAll(b) == title && wavyPieces(b).size() == (title ? 0 : 1),
                 qPrintable(QString::number(b.blockNumber())));
    }
}

void TestScoreEditor::gutterInsideTheFrame()
{
    QVERIFY(editor->gutterWidth() > 0);
    QCOMPARE(editor->viewport()->geometry().left(), editor->contentsRect().left() + editor->gutterWidth());
    QCOMPARE(editor->size(), QSize(479, 478));

    // Room for every line number, and narrow for short scores.
    const int narrow = editor->gutterWidth();
    QVERIFY(narrow < 60);
    setLines(100000);
    QVERIFY(editor->gutterWidth() > narrow);
    QCOMPARE(editor->viewport()->geometry().left(), editor->contentsRect().left() + editor->gutterWidth());
}

void TestScoreEditor::warnedLinesAreMarked()
{
    QVERIFY(!hasMark(0));
    QVERIFY(!hasMark(1));
    QVERIFY(hasMark(2));
    QVERIFY(hasMark(3));
    QVERIFY(hasMark(4));
}

bool TestScoreEditor::hasMark(int line) const
{
    const QImage image = editor->grab().toImage();
    const int top = editor->viewport()->geometry().top() + lineTop(line);
    const int height = editor->fontMetrics().height();
    for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < editor->gutterWidth() / 2; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 160 && c.blue() < 80)
                return true;
        }
    }
    return false;
}

QString TestScoreEditor::tooltipAt(int line, bool inGutter) const
{
    // A tip hides after a delay.
    QToolTip::hideText();
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(a tip stays)");
    const int y = line < editor->blockCount() ? lineTop(line) + 2 : editor->viewport()->height() - 2;
    QWidget *target = inGutter ? editor->childAt(2, editor->viewport()->geometry().top() + y)
                               : editor->viewport();
    if (!target || (target != editor->viewport()) != inGutter)
        return QStringLiteral("(no target)");
    const QPoint pos(inGutter ? 2 : 20, y);
    QHelpEvent help(QEvent::ToolTip, pos, target->mapToGlobal(pos));
    QCoreApplication::sendEvent(target, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void TestScoreEditor::tooltipTellsWhy_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("inGutter");
    QTest::addColumn<QString>("expected");

    QTest::newRow("warned line") << 2 << false << warningMessages(kLines[2]);
    QTest::newRow("warned line, gutter") << 4 << true << warningMessages(kLines[4]);
    QTest::newRow("plain note") << 1 << false << QString();
    QTest::newRow("below the text") << 20 << false << QString();
}

void TestScoreEditor::tooltipTellsWhy()
{
    QFETCH(int, line);
    QFETCH(bool, inGutter);
    QFETCH(QString, expected);

    QCOMPARE(tooltipAt(line, inGutter), expected);
}

void TestScoreEditor::noNotesToldOnTheFirstLine()
{
    QVERIFY(!editor->playsNothing());
    editor->setPlainText(QStringLiteral("t120 o4 l8 cdefedc4\nドレミファミレド\n0,12"));
    QVERIFY(editor->playsNothing());
    QVERIFY(hasMark(0));
    QVERIFY(!hasMark(1));
    QCOMPARE(tooltipAt(0, true), noNotesMessage());

    // A note below the first line takes it away, and breaking it brings it back.
    QTextCursor cursor(editor->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n60,12"));
    QVERIFY(!editor->playsNothing());
    QVERIFY(!hasMark(0));
    QCOMPARE(tooltipAt(0, true), QString());
    cursor.insertText(QStringLiteral(" "));
    QVERIFY(editor->playsNothing());
    QVERIFY(hasMark(0));

    // With a warning of its own, the first line says both.
    editor->setPlainText(QStringLiteral("60.12"));
    QCOMPARE(tooltipAt(0, true), warningMessages(u"60.12") + u'\n' + noNotesMessage());

    // An empty score is no slip.
    editor->clear();
    QVERIFY(!editor->playsNothing());
    QVERIFY(!hasMark(0));
}

void TestScoreEditor::soundingLineKeptInView()
{
    setLines(400);
    QCOMPARE(editor->soundingLine(), -1);
    // Keys the text has no use for, such as a play key, do not hold the view.
    QTest::keyClick(editor.get(), Qt::Key_F5);
    QTest::keyClick(editor.get(), Qt::Key_Escape);
    for (int line : {200, 5, 399}) {
        editor->setSoundingLine(line);
        QCOMPARE(editor->soundingLine(), line);
        const auto selections = editor->extraSelections();
        QCOMPARE(selections.size(), 1);
        QCOMPARE(selections.first().cursor.blockNumber(), line);
        QVERIFY(selections.first().format.boolProperty(QTextFormat::FullWidthSelection));
        const int top = lineTop(line);
        QVERIFY2(top >= 0 && top + editor->fontMetrics().height() <= editor->viewport()->height(),
                 qPrintable(QString::number(top)));
        if (line == 200) // in the middle where it can be
            QVERIFY(qAbs(top - editor->viewport()->height() / 2) < 2 * editor->fontMetrics().lineSpacing());
    }
    editor->clearSoundingLine();
    QCOMPARE(editor->soundingLine(), -1);
    QVERIFY(editor->extraSelections().isEmpty());

    // Lines deleted while a run plays: the run's line may no longer be there.
    editor->setSoundingLine(1000);
    QVERIFY(editor->extraSelections().isEmpty());
}

void TestScoreEditor::soundingLineLeftAloneAfterUser_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("scroll bar") << "bar";
    QTest::newRow("mouse wheel") << "wheel";
    QTest::newRow("moving the caret") << "key";
    QTest::newRow("typing") << "type";
}

void TestScoreEditor::soundingLineLeftAloneAfterUser()
{
    QFETCH(QString, action);

    setLines(400);
    if (action == "bar") {
        editor->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (action == "wheel") {
        const QPoint at(50, 50);
        QWheelEvent wheel(at, editor->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(editor->viewport(), &wheel);
    } else if (action == "key") {
        QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
    } else {
        QTest::keyClicks(editor.get(), QStringLiteral("60,12"));
    }
    const int held = editor->verticalScrollBar()->value();
    for (int line : {300, 100, 200}) {
        editor->setSoundingLine(line);
        QCOMPARE(editor->soundingLine(), line);
        QCOMPARE(editor->verticalScrollBar()->value(), held);
    }
}

QTEST_MAIN(TestScoreEditor)
#include "test_scoreeditor.moc"
