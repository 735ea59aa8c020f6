#pragma once

#include "core/practice/passresult.h"

#include <QString>

#include <optional>

/// The words the practice log and its CSV write for a pass's mode and
/// inputs: plain ASCII, the same in every language, so a file reads the
/// same wherever it is opened.
QString modeWord(PlayAlong mode);
std::optional<PlayAlong> modeOfWord(const QString &word);

/// PlayInput flags as their words joined by '+' ("keys+microphone");
/// empty for none.
QString inputWords(unsigned inputs);
/// Nothing when a word is unknown.
std::optional<unsigned> inputsOfWords(const QString &words);
