/*
 * Formats a block from what readLine() says of its text, using two formats prepared once in the
 * constructor.
 */
#include "ui/scorehighlighter.h"

#include "core/linereading.h"

namespace {

const QColor kSkippedText(0x8a, 0x94, 0xa3);
const QColor kWarningUnderline(0xd2, 0x3c, 0x3c);

} // namespace

ScoreHighlighter::ScoreHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    skipped_.setForeground(kSkippedText);
    warned_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    warned_.setUnderlineColor(kWarningUnderline);
}

void ScoreHighlighter::highlightBlock(const QString &text)
{
    const LineReading reading = readLine(text);
    // Grey goes on first, since the loop below reads it back.
    if (reading.lineClass == LineClass::Skipped)
        setFormat(0, int(text.size()), skipped_);
    for (int i = 0; i < reading.warningCount; ++i) {
        const LineWarning &warning = reading.warnings[std::size_t(i)];
        // Keeps the grey of a skipped line under the wave.
        QTextCharFormat format = this->format(int(warning.start));
        format.merge(warned_);
        // setFormat() replaces what was there, hence the merged format. It takes its base from the
        // warning's first character.
        setFormat(int(warning.start), int(warning.length), format);
    }
}
