#pragma once

#include "core/play/runscope.h"

#include <optional>

class QPlainTextEdit;

/// The lines the selection of `memo` covers, as a run from the caret takes
/// them; nothing without a selection.
std::optional<LineSpan> selectedLines(const QPlainTextEdit &memo);

/// Selects `lines` of `memo` whole, the caret at the end of the last one.
void selectLines(QPlainTextEdit &memo, LineSpan lines);

/// What a run from the caret of `memo`, whose lines are `lines`, plays.
RunScope runScopeAtCaret(const QPlainTextEdit &memo, const QStringList &lines);
