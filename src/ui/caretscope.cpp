#include "ui/caretscope.h"

#include <QPlainTextEdit>
#include <QTextBlock>

RunScope runScopeAtCaret(const QPlainTextEdit &memo, const QStringList &lines)
{
    const QTextDocument *document = memo.document();
    const QTextCursor cursor = memo.textCursor();
    const auto lineAt = [document](int position) { return qsizetype(document->findBlock(position).blockNumber()); };
    std::optional<LineSpan> selection;
    if (cursor.hasSelection()) {
        LineSpan span{lineAt(cursor.selectionStart()), lineAt(cursor.selectionEnd())};
        // Lines selected with Shift+Down end at the start of the next line,
        // which the user did not mean to include.
        if (span.last > span.first && document->findBlock(cursor.selectionEnd()).position() == cursor.selectionEnd())
            --span.last;
        selection = span;
    }
    return runScopeAt(lines, lineAt(cursor.position()), selection);
}
