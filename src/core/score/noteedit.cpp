/*
 * Replaces one number in a note line and copies the text around it unchanged. The line is cut at
 * its commas, the chosen piece is rewritten in its own notation, and the parts are joined again. A
 * line that noteLengthEnd() turns down gives nullopt.
 */
#include "core/score/noteedit.h"

#include "core/score/scoretext.h"

namespace {

struct Piece {
    qsizetype start;
    qsizetype length;
};

// The pieces as the parser splits a note line.
std::optional<std::pair<Piece, Piece>> notePieces(QStringView line)
{
    const qsizetype first = line.indexOf(u',');
    const qsizetype second = first < 0 ? -1 : line.indexOf(u',', first + 1);
    const qsizetype lengthEnd = noteLengthEnd(line, first, second);
    if (lengthEnd < 0)
        return std::nullopt;
    return std::pair{Piece{0, first}, Piece{first + 1, lengthEnd - first - 1}};
}

// The number written in the piece's own manner: its leading blanks kept,
// hexadecimal with the prefix it had, else decimal.
QString rewritten(QStringView piece, int value)
{
    // Only plain spaces count as leading blanks; blanks after the number are dropped with it, so
    // "48 ,12" set to 60 gives "60,12".
    qsizetype blanks = 0;
    while (blanks < piece.size() && piece[blanks] == u' ')
        ++blanks;
    const QStringView number = piece.sliced(blanks);
    QString prefix;
    if (number.startsWith(u"0x", Qt::CaseInsensitive))
        prefix = number.first(2).toString();
    else if (number.startsWith(u'$') || number.startsWith(u'x', Qt::CaseInsensitive))
        prefix = number.first(1).toString();
    // Hexadecimal is padded to two digits in capitals while the prefix keeps its case: 60 over
    // "0x40" gives "0x3C", 5 over "$40" gives "$05". The value is written without a range check.
    const QString digits = prefix.isEmpty() ? QString::number(value)
                                            : QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
    return piece.first(blanks).toString() + prefix + digits;
}

std::optional<QString> withPiece(QStringView line, bool pitch, int value)
{
    const auto pieces = notePieces(line);
    if (!pieces)
        return std::nullopt;
    const Piece piece = pitch ? pieces->first : pieces->second;
    return line.first(piece.start).toString() + rewritten(line.sliced(piece.start, piece.length), value)
        + line.sliced(piece.start + piece.length).toString();
}

} // namespace

std::optional<QString> withPitch(QStringView line, int pitch)
{
    return withPiece(line, true, pitch);
}

std::optional<QString> withLength(QStringView line, int length)
{
    return withPiece(line, false, length);
}
