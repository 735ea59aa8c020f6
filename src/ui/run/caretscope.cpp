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
    LineSpan span{lineAt(cursor.selectionStart()), lineAt(cursor.selectionEnd())};
    // Lines selected with Shift+Down end at the start of the next line,
    // which the user did not mean to include.
    if (span.last > span.first && document->findBlock(cursor.selectionEnd()).position() == cursor.selectionEnd())
        --span.last;
    return span;
}

void selectLines(QPlainTextEdit &memo, LineSpan lines)
{
    const QTextDocument *document = memo.document();
    const QTextBlock last = document->findBlockByNumber(int(lines.last));
    QTextCursor selection(document->findBlockByNumber(int(lines.first)));
    selection.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
    memo.setTextCursor(selection);
}

RunScope runScopeAtCaret(const QPlainTextEdit &memo, const QStringList &lines)
{
    return runScopeAt(lines, memo.textCursor().blockNumber(), selectedLines(memo));
}
