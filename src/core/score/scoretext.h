#pragma once

#include "core/play/UMidi.h"

#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <vector>

constexpr char16_t kIdeographicSpace = u'\u3000';

/// A blank as a user sees one: a space, a tab, an ideographic space.
constexpr bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == kIdeographicSpace;
}

constexpr bool isFullWidthDigit(char16_t c)
{
    return c >= u'\uFF10' && c <= u'\uFF19';
}

/// Converts decimal or hexadecimal text ("$1F", "x1F", "0x1F") to a signed
/// 32-bit integer; returns `fallback` where the text does not convert.
std::int32_t toIntDef(QStringView text, std::int32_t fallback);

/// The parser's split, from the positions of a line's first two commas (-1
/// where there is none): the end of the length piece, or -1 when the line is
/// not a note.
qsizetype noteLengthEnd(QStringView line, qsizetype firstComma, qsizetype secondComma);

/// Appends one entry to `score` for every line that holds exactly two pieces
/// ("pitch,length"); every other line is skipped.
void parseScore(const QStringList &lines, TaOnp &score);

/// Whether an entry makes a sound: a pitch from 1 to 127 held for at least
/// one tick (0 is a rest, 128 to 255 never sound).
bool sounds(const TOnp &entry);
/// Whether any entry of `score` sounds.
bool hasSoundingNote(const TaOnp &score);

/// The index in `lines` of each entry parseScore() appends, in the same order.
std::vector<qsizetype> entryLines(const QStringList &lines);
