#pragma once

#include "core/runscope.h"

class QPlainTextEdit;

/// What a run from the caret of `memo`, whose lines are `lines`, plays.
RunScope runScopeAtCaret(const QPlainTextEdit &memo, const QStringList &lines);
