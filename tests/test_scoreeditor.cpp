// The score area on its own: formats, gutter, tooltips, the sounding line.
#include "core/score/linereading.h"
#include "ui/editor/fixactions.h"
#include "ui/editor/notecolumn.h"
#include "ui/editor/scoreeditor.h"
#include "ui/editor/scorehighlighter.h"

#include <QtTest>

Q_DECLARE_METATYPE(NoteNaming)
Q_DECLARE_METATYPE(MiddleC)

#include <QAction>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace {

// init() joins these into the text, so an index here is also the block number. Rows, tooltips and
// fixes below refer to lines by that number, so new lines belong at the end, and even there
// fixAllInOneStep() has to follow.
const QStringList kLines{
    QStringLiteral("サビ"),     // skipped
    QStringLiteral("48,12"),    // note
    QStringLiteral("48 ,12"),   // pitch becomes a rest
    QStringLiteral("48，12"),   // looks like a note
    QStringLiteral("60,300"),   // length cut
};

// A stretch of one line, counted in UTF-16 units from the line's start. The comparison lets
// QCOMPARE work on lists of pieces.
struct Piece {
    int start;
    int length;
    bool operator==(const Piece &other) const { return start == other.start && length == other.length; }
};

// Reads the formats laid over the text in the block's layout. They are not part of the document's
// own character formats, so cursor.charFormat() would not show them.
QList<Piece> wavyPieces(const QTextBlock &block)
{
    QList<Piece> pieces;
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
            pieces.append({range.start, range.length});
    }
    return pieces;
}

// Asks whether the first format spans the line's whole text and sets a foreground. block.length()
// counts the block separator too: for サビ it is 3, and the format must be 2 long. A line without
// formats is not grey.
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
    void fixTheCaretLine();
    void fixAllInOneStep();
    void noteColumnChoicesKept();
    void noteColumnDrawsNoteLines();
    void settingOverruledByALineAbove();
    void soundingLineKeptInView();
    void soundingLineLeftAloneAfterUser_data();
    void soundingLineLeftAloneAfterUser();

private:
    QTextBlock block(int line) const { return editor->document()->findBlockByNumber(line); }
    // The result is in viewport coordinates and moves with scrolling. Code that looks into a
    // picture of the whole editor has to add the viewport's own top.
    int lineTop(int line) const
    {
        return editor->cursorRect(QTextCursor(block(line))).top();
    }
    void setLines(int count);
    bool hasMark(int line) const;
    QString tooltipAt(int line, bool inGutter) const;

    // Made anew by init() and destroyed by cleanup() around each test row, so edits, scrolling and
    // undo history do not pass from one row to the next.
    std::unique_ptr<ScoreEditor> editor;
};

void TestScoreEditor::init()
{
    // The pointer away from the window: over the text it holds the view.
    QCursor::setPos(3000, 3000);
    editor = std::make_unique<ScoreEditor>();
    // Without wrapping a line takes one row on screen, so lineTop() plus one font height covers it
    // when pixels are searched.
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    // gutterInsideTheFrame() compares against this size, and soundingLineKeptInView() needs a view
    // far shorter than 400 lines.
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
    // The wavy line covers the pitch field with its blank, "48 ", and stops before the comma. For
    // the cut length below it covers just the 300, from position 3.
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
    // Puts the cursor between 48 and the blank, so that deleteChar() takes the blank away. The
    // cursor stays at position 2, where the full-width space is then inserted.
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
    // There must still be work waiting here. Otherwise the removal below would not touch a
    // half-finished reading, and the test would pass without trying it.
    QVERIFY(highlighter->hasPending());

    // Lines removed above the waiting ones before their turn.
    QTextCursor cursor(editor->document());
    // Selects ten whole lines from the top. Ten is even, so warned notes stay on even numbers and
    // titles on odd ones, as the loop below expects; 99990 lines remain.
    cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 10);
    cursor.removeSelectedText();

    QTRY_VERIFY_WITH_TIMEOUT(!highlighter->hasPending(), 20000);
    QCOMPARE(editor->blockCount(), 99990);
    // Goes through the whole text, since a slip in the waiting ranges after the removal could
    // leave any stretch unread. The message of a failure is the number of the first wrong line.
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next()) {
        const bool title = b.blockNumber() % 2 == 1;
        QVERIFY2(greyAll(b) == title && wavyPieces(b).size() == (title ? 0 : 1),
                 qPrintable(QString::number(b.blockNumber())));
    }
}

void TestScoreEditor::gutterInsideTheFrame()
{
    QVERIFY(editor->gutterWidth() > 0);
    QVERIFY(editor->noteColumn()->columnWidth() > 0);
    // Worked out anew on each call, because the gutter grows once the text has 100000 lines.
    const auto textLeft = [this] {
        return editor->contentsRect().left() + editor->gutterWidth() + editor->noteColumn()->columnWidth();
    };
    QCOMPARE(editor->viewport()->geometry().left(), textLeft());
    QCOMPARE(editor->noteColumn()->geometry().left(), editor->contentsRect().left() + editor->gutterWidth());
    // The gutter and the note column take their room from inside the editor, so its outer size
    // stays what init() set.
    QCOMPARE(editor->size(), QSize(479, 478));

    // Room for every line number, and narrow for short scores.
    const int narrow = editor->gutterWidth();
    // Five lines need one digit and 100000 lines need six, so the width has to follow the line
    // count, and the text has to move right with it.
    QVERIFY(narrow < 60);
    setLines(100000);
    QVERIFY(editor->gutterWidth() > narrow);
    QCOMPARE(editor->viewport()->geometry().left(), textLeft());
}

void TestScoreEditor::warnedLinesAreMarked()
{
    QVERIFY(!hasMark(0));
    QVERIFY(!hasMark(1));
    QVERIFY(hasMark(2));
    QVERIFY(hasMark(3));
    QVERIFY(hasMark(4));
}

// Looks for the mark in a picture of the editor: one strongly red, half green and hardly blue
// pixel in the left half of the gutter, within the line's height, is enough. The line must be in
// view, since its place comes from lineTop().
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

// Sends the help event a resting pointer would cause and returns the tip's text, or an empty
// string when none shows. The texts in parentheses report a step that failed; they match no
// expected tip, so the comparison fails and prints the cause.
QString TestScoreEditor::tooltipAt(int line, bool inGutter) const
{
    // A tip hides after a delay.
    QToolTip::hideText();
    // A tip still showing from an earlier call would be taken for the answer to this one.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
        return QStringLiteral("(a tip stays)");
    // A line number past the end stands for the empty space below the text, such as 20 in a text
    // of five lines; the point is then just above the viewport's lower edge.
    const int y = line < editor->blockCount() ? lineTop(line) + 2 : editor->viewport()->height() - 2;
    QWidget *target = inGutter ? editor->childAt(2, editor->viewport()->geometry().top() + y)
                               : editor->viewport();
    // For the gutter the child found must be some widget other than the viewport, or the event
    // would ask the text for its tip instead.
    if (!target || (target != editor->viewport()) != inGutter)
        return QStringLiteral("(no target)");
    const QPoint pos(inGutter ? 2 : 20, y);
    QHelpEvent help(QEvent::ToolTip, pos, target->mapToGlobal(pos));
    // sendEvent() returns after the event was handled, so the tip can be asked for at once.
    QCoreApplication::sendEvent(target, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void TestScoreEditor::tooltipTellsWhy_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<bool>("inGutter");
    QTest::addColumn<QString>("expected");

    // The fix is named in the tip when there is a certain one. The row after this, 60,300, has
    // none and shows the bare warning.
    QTest::newRow("warned line, with its fix") << 2 << false
        << warningMessages(kLines[2]) + QStringLiteral("\nこの行を直す (Ctrl+.): 48,12");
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
    // None of these lines plays a note, though the last has the form of pitch and length. The
    // message belongs to the first line alone.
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
    // The cursor still stands after the text it inserted, so the last line becomes "60,12 ", and
    // that one blank is enough to leave the score without a note.
    cursor.insertText(QStringLiteral(" "));
    QVERIFY(editor->playsNothing());
    QVERIFY(hasMark(0));

    // With a warning of its own, the first line says both.
    editor->setPlainText(QStringLiteral("60.12"));
    // Three parts in a fixed order, one per line: the line's own warning, its fix, then the
    // message about the whole score.
    QCOMPARE(tooltipAt(0, true),
             warningMessages(u"60.12") + QStringLiteral("\nこの行を直す (Ctrl+.): 60,12\n") + noNotesMessage());

    // An empty score is no slip.
    editor->clear();
    QVERIFY(!editor->playsNothing());
    QVERIFY(!hasMark(0));
}

void TestScoreEditor::fixTheCaretLine()
{
    QAction *fixLine = editor->fixActions()->fixLineAction();
    QCOMPARE(fixLine->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Period));
    editor->setTextCursor(QTextCursor(block(1))); // a plain note
    QVERIFY(!fixLine->isEnabled());
    editor->setTextCursor(QTextCursor(block(2))); // 48 ,12
    QVERIFY(fixLine->isEnabled());

    editor->setFocus();
    // Goes by way of the key rather than trigger(), so the shortcut itself is tried; the editor
    // has the focus for it.
    QTest::keyClick(editor.get(), Qt::Key_Period, Qt::ControlModifier);
    QCOMPARE(block(2).text(), QStringLiteral("48,12"));
    // The caret has not moved. The action has to notice that the line under it changed and has
    // nothing left to fix.
    QVERIFY(!fixLine->isEnabled());
    QVERIFY(wavyPieces(block(2)).isEmpty());
    editor->undo();
    QCOMPARE(block(2).text(), kLines[2]);

    // A line with no certain fix offers none.
    editor->setTextCursor(QTextCursor(block(4))); // 60,300
    QVERIFY(!fixLine->isEnabled());
    // Even when triggered directly, the action must leave the line as it is.
    fixLine->trigger();
    QCOMPARE(block(4).text(), kLines[4]);
}

void TestScoreEditor::fixAllInOneStep()
{
    editor->appendPlainText(QStringLiteral("ド4,12\n60.12\n60,12,0"));
    QAction *fixAll = editor->fixActions()->fixAllAction();
    fixAll->trigger();
    QStringList lines;
    for (QTextBlock b = editor->document()->begin(); b.isValid(); b = b.next())
        lines << b.text();
    QCOMPARE(lines, (QStringList{kLines[0], "48,12", "48,12", "48,12", "60,300", "60,12", "60,12", "60,12,0"}));
    // One undo takes back the four fixes together and stops there; the lines appended before them
    // stay.
    editor->undo();
    QCOMPARE(editor->toPlainText(), kLines.join(u'\n') + QStringLiteral("\nド4,12\n60.12\n60,12,0"));

    // The menu offers it only while something can be fixed; a right click
    // puts the caret on the line clicked.
    const QPoint onLine3(20, lineTop(3) + 2);
    // Emits the signal of a right click without opening a menu by mouse. What is connected to it
    // moves the caret and brings the actions up to date before emit returns.
    emit editor->customContextMenuRequested(onLine3);
    QCOMPARE(editor->textCursor().blockNumber(), 3);
    QVERIFY(fixAll->isEnabled());
    QVERIFY(editor->fixActions()->fixLineAction()->isEnabled());
    editor->setPlainText(QStringLiteral("48,12\n60,300"));
    emit editor->customContextMenuRequested(QPoint(20, lineTop(1) + 2));
    QVERIFY(!fixAll->isEnabled());
    QCOMPARE(editor->fixActions()->fixAllLines(), 0);
    // setPlainText() clears the undo history, so an undo step here could come only from
    // fixAllLines(), which must not leave an empty edit behind.
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestScoreEditor::noteColumnChoicesKept()
{
    NoteColumn *column = editor->noteColumn();
    const QList<QAction *> choices = column->actions();
    // The order matters below: 0 is solfege and 1 letters, 2 is middle C as C4 and 3 as C3, and 4
    // switches the names off and on.
    QCOMPARE(choices.size(), 5);
    // The line numbers offer the same menu, so a hidden column can come back.
    QWidget *lineNumbers = editor->childAt(2, editor->viewport()->geometry().top() + 2);
    QVERIFY(lineNumbers && lineNumbers != column);
    QCOMPARE(lineNumbers->actions(), choices);
    QCOMPARE(column->contextMenuPolicy(), Qt::ActionsContextMenu);

    QCOMPARE(column->naming(), NoteNaming::Solfege);
    QCOMPARE(column->middleC(), MiddleC::C4);
    choices[1]->trigger(); // CDE
    choices[3]->trigger(); // middle C as C3
    QCOMPARE(column->naming(), NoteNaming::Letters);
    QCOMPARE(column->middleC(), MiddleC::C3);
    // Measured with letters shown and compared further down with solfege, so the column must be
    // equally wide for both.
    const int shownLeft = editor->viewport()->geometry().left();
    choices[4]->trigger(); // no names
    QCOMPARE(column->columnWidth(), 0);
    QCOMPARE(editor->viewport()->geometry().left(), editor->contentsRect().left() + editor->gutterWidth());

    // A new score area starts as it was left.
    ScoreEditor next;
    QCOMPARE(next.noteColumn()->naming(), NoteNaming::Letters);
    QCOMPARE(next.noteColumn()->middleC(), MiddleC::C3);
    QVERIFY(!next.noteColumn()->namesShown());
    // The choices outlive the editor, so they are put back here. Left as they were, the names
    // would stay hidden and noteColumnDrawsNoteLines() would find an empty column.
    choices[4]->trigger();
    choices[0]->trigger();
    choices[2]->trigger();
    QCOMPARE(editor->viewport()->geometry().left(), shownLeft);
    ScoreEditor reset;
    QVERIFY(reset.noteColumn()->namesShown());
    QCOMPARE(reset.noteColumn()->naming(), NoteNaming::Solfege);
    QCOMPARE(reset.noteColumn()->middleC(), MiddleC::C4);
}

// Names are drawn beside note lines only, in the warning colour where the
// line plays something else than it seems to.
void TestScoreEditor::noteColumnDrawsNoteLines()
{
    const QImage image = editor->grab().toImage();
    const QRect column = editor->noteColumn()->geometry();
    // Tells whether any pixel of the note column, over the height of one line, meets the given
    // test. The picture is taken once, and the column's rectangle is already in the editor's
    // coordinates.
    const auto inks = [&](int line, auto isInk) {
        const int top = editor->viewport()->geometry().top() + lineTop(line);
        for (int y = top; y < top + editor->fontMetrics().height(); ++y) {
            for (int x = column.left(); x <= column.right(); ++x) {
                if (isInk(image.pixelColor(x, y)))
                    return true;
            }
        }
        return false;
    };
    const auto dark = [](const QColor &c) { return c.lightness() < 160; };
    // Red must lead green by more than 40, so grey and black text edges do not count: (200, 120,
    // 0) passes, (160, 150, 90) does not.
    const auto orange = [](const QColor &c) { return c.red() > 150 && c.blue() < 100 && c.red() - c.green() > 40; };
    QVERIFY(!inks(0, dark));   // skipped
    QVERIFY(inks(1, dark));    // a note
    QVERIFY(!inks(1, orange));
    QVERIFY(inks(2, orange));  // read as a rest
    QVERIFY(!inks(3, dark));   // skipped, though it looks like a note
    QVERIFY(inks(4, orange));  // length cut
}

// A second instrument line is warned as long as the first stands above it
// (a second tempo line is a change, and is not); the column names what the
// one that counts sets.
void TestScoreEditor::settingOverruledByALineAbove()
{
    editor->setPlainText(QStringLiteral("instrument 73\n60,12\ninstrument 40\ninstrument 400\ntempo 96\ntempo 120"));
    QCOMPARE(wavyPieces(block(0)), QList<Piece>{});
    QVERIFY(!greyAll(block(0)));
    // All 13 characters of "instrument 40" are marked, because the whole line is overruled. In
    // "instrument 400" just the number, from position 11, is marked.
    QCOMPARE(wavyPieces(block(2)), (QList<Piece>{{0, 13}}));
    QCOMPARE(wavyPieces(block(3)), (QList<Piece>{{11, 3}}));
    QCOMPARE(wavyPieces(block(5)), QList<Piece>{});
    QCOMPARE(tooltipAt(2, false), warningMessage(ignoredSettingWarning(u"instrument 40"), u"instrument 40"));
    QVERIFY(hasMark(2));

    const QImage image = editor->grab().toImage();
    const QRect column = editor->noteColumn()->geometry();
    bool ink = false;
    const int top = editor->viewport()->geometry().top() + lineTop(0);
    for (int y = top; y < top + editor->fontMetrics().height() && !ink; ++y) {
        for (int x = column.left(); x <= column.right() && !ink; ++x)
            ink = image.pixelColor(x, y).lightness() < 160;
    }
    QVERIFY(ink);

    // The first line gone, the second counts.
    QTextCursor cursor(block(0));
    // Selects the first line with its break, so no empty line stays behind and the others move up
    // by one.
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QCOMPARE(editor->toPlainText(), QStringLiteral("60,12\ninstrument 40\ninstrument 400\ntempo 96\ntempo 120"));
    // The text of this line was not edited. Its mark has to go because of a change above it, so
    // reading the edited line alone would not do.
    QCOMPARE(wavyPieces(block(1)), QList<Piece>{});
    QVERIFY(!hasMark(1));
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
    QTest::newRow("a click") << "click";
    QTest::newRow("the pointer over the text") << "pointer";
}

void TestScoreEditor::soundingLineLeftAloneAfterUser()
{
    QFETCH(QString, action);

    setLines(400);
    if (action == "bar") {
        editor->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    } else if (action == "wheel") {
        const QPoint at(50, 50);
        // An angle of -240 is two notches of an ordinary wheel, turned so that the text moves on
        // downwards.
        QWheelEvent wheel(at, editor->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(editor->viewport(), &wheel);
    } else if (action == "click") {
        // Sent to the text alone, the pointer elsewhere: the click holds the view.
        const QPoint at(50, 50);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, at, editor->viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(editor->viewport(), &click);
        }
        // Being under the pointer holds the view as well, so this makes sure that the click alone
        // is what the loop below tries.
        QVERIFY(!editor->underMouse());
    } else if (action == "pointer") {
        QTest::mouseMove(editor->viewport(), QPoint(50, 50));
        // The editor learns of the pointer through events that arrive later, so the check is
        // repeated for a while.
        QTRY_VERIFY(editor->underMouse());
    } else if (action == "key") {
        QTest::keyClick(editor.get(), Qt::Key_End, Qt::ControlModifier);
    } else {
        QTest::keyClicks(editor.get(), QStringLiteral("60,12"));
    }
    // Taken after the action, since paging, the wheel or Ctrl+End may have scrolled the text
    // already. From here on the value must not change.
    const int held = editor->verticalScrollBar()->value();
    // The lines lie too far apart to share one view, so at least two of them would cause scrolling
    // if the view were not held. The highlighted line still changes.
    for (int line : {300, 100, 200}) {
        editor->setSoundingLine(line);
        QCOMPARE(editor->soundingLine(), line);
        QCOMPARE(editor->verticalScrollBar()->value(), held);
    }
}

QTEST_MAIN(TestScoreEditor)
#include "test_scoreeditor.moc"
