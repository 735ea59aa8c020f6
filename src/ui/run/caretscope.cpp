/*
 * Translates between the editor's selection and whole lines, where a line is a text block numbered
 * from 0. runScopeAtCaret() passes both the caret's line and the selected lines on to
 * runScopeAt().
 */
#include "ui/run/caretscope.h"

#include <QPlainTextEdit>
#include <QTextBlock>

std::optional<LineSpan> selectedLines(const QPlainTextEdit &memo)
{
    const QTextDocument *document = memo.document();
    const QTextCursor cursor = memo.textCursor();
    if (!cursor.hasSelection())
        return std::nullopt;
    const auto lineAt = [document](int position) { return qsizetype(document->findBlock(position).blockNumber()); };
    // Qt orders start and end whichever way the user dragged, so first never exceeds last.
    LineSpan span{lineAt(cursor.selectionStart()), lineAt(cursor.selectionEnd())};
    // Lines selected with Shift+Down end at the start of the next line,
    // which the user did not mean to include.
    if (span.last > span.first && document->findBlock(cursor.selectionEnd()).position() == cursor.selectionEnd())
        --span.last;
    return span;
}

QTextCursor linesCursor(QTextDocument *document, LineSpan lines)
{
    // Both lines must exist in the document. A block's length counts its separator: "abc" at
    // position 10 has length 4, so the selection ends at 13, before the break.
    const QTextBlock last = document->findBlockByNumber(int(lines.last));
    QTextCursor cursor(document->findBlockByNumber(int(lines.first)));
    cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    return cursor;
}

void selectLines(QPlainTextEdit &memo, LineSpan lines)
{
    memo.setTextCursor(linesCursor(memo.document(), lines));
}

RunScope runScopeAtCaret(const QPlainTextEdit &memo, const QStringList &lines)
{
    return runScopeAt(lines, memo.textCursor().blockNumber(), selectedLines(memo));
}
