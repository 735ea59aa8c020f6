#pragma once

#include "core/play/runscope.h"

#include <QTextCursor>

#include <optional>

class QPlainTextEdit;
class QTextDocument;

/// The lines the selection of `memo` covers, as a run from the caret takes
/// them; nothing without a selection.
std::optional<LineSpan> selectedLines(const QPlainTextEdit &memo);

/// A cursor over `lines` of `document` whole, from the first one's start
/// to the last one's end (its line break left out).
QTextCursor linesCursor(QTextDocument *document, LineSpan lines);

/// Selects `lines` of `memo` whole, the caret at the end of the last one.
void selectLines(QPlainTextEdit &memo, LineSpan lines);

/// What a run from the caret of `memo`, whose lines are `lines`, plays.
RunScope runScopeAtCaret(const QPlainTextEdit &memo, const QStringList &lines);
