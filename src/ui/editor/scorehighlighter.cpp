#include "ui/editor/scorehighlighter.h"

#include "core/score/linereading.h"

#include <QTextDocument>
#include <QTimer>

#include <algorithm>

namespace {

const QColor kSkippedText(0x8a, 0x94, 0xa3);
const QColor kWarningUnderline(0xd2, 0x3c, 0x3c);

// Time for reading lines in one pass over a change; the rest waits for
// later turns of the event loop.
constexpr qint64 kPassBudgetMs = 20;

// Block states. A change of state makes QSyntaxHighlighter read the next
// line too, so a pending line read later pulls in the ones after it until
// the budget is spent. A line read keeps, above its lowest bit, the kinds
// of setting that it and the lines above it set: a setting line added or
// removed above another of its kind thus reads that one again.
constexpr int kPending = 1;

// Only the kinds a later line is ignored for are kept.
int settingBit(SettingKind kind)
{
    return onlyFirstLineCounts(kind) ? 1 << int(kind) : 0;
}

// The kinds set up to and including the line before `state`'s.
int settingsIn(int state)
{
    return state < 0 || state == kPending ? 0 : state >> 1;
}

} // namespace

ScoreHighlighter::ScoreHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    skipped_.setForeground(kSkippedText);
    warned_.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    warned_.setUnderlineColor(kWarningUnderline);
    // Connected after QSyntaxHighlighter's own handler: runs once a change
    // has been read.
    connect(document, &QTextDocument::contentsChange, this, &ScoreHighlighter::changed);
}

void ScoreHighlighter::highlightBlock(const QString &text)
{
    if (overBudget()) {
        setCurrentBlockState(kPending);
        if (pendingFrom_ < 0 || currentBlock().blockNumber() < pendingFrom_)
            pendingFrom_ = currentBlock().blockNumber();
        return;
    }
    const LineReading reading = readLine(text);
    int settings = settingsIn(previousBlockState());
    const bool counts = reading.setting && reading.setting->counts();
    if (counts && (settings & settingBit(reading.setting->kind)) != 0)
        setFormat(0, int(text.size()), warned_);
    if (counts)
        settings |= settingBit(reading.setting->kind);
    setCurrentBlockState(settings << 1);
    if (reading.lineClass == LineClass::Skipped)
        setFormat(0, int(text.size()), skipped_);
    if (reading.makesEntry() && range_.of(reading.entry))
        setFormat(0, int(text.indexOf(u',')), warned_);
    for (int i = 0; i < reading.warningCount; ++i) {
        const LineWarning &warning = reading.warnings[std::size_t(i)];
        // Keeps the grey of a skipped line under the wave.
        QTextCharFormat format = this->format(int(warning.start));
        format.merge(warned_);
        setFormat(int(warning.start), int(warning.length), format);
    }
}

bool ScoreHighlighter::overruled(const QTextBlock &block)
{
    const auto setting = readSettingLine(block.text());
    return setting && setting->counts()
        && (settingsIn(block.previous().userState()) & settingBit(setting->kind)) != 0;
}

void ScoreHighlighter::setRangeCheck(const RangeCheck &check)
{
    range_ = check;
    rehighlight();
    // Lines beyond the pass's budget wait for their turn, as after an edit.
    endPass();
}

std::optional<RangeWarning> ScoreHighlighter::outsideRange(const QString &text) const
{
    if (range_.program < 0)
        return std::nullopt;
    const LineReading reading = readLine(text);
    return reading.makesEntry() ? range_.of(reading.entry) : std::nullopt;
}

bool ScoreHighlighter::overBudget()
{
    if (!pass_.isValid())
        pass_.start();
    return pass_.elapsed() >= kPassBudgetMs;
}

void ScoreHighlighter::changed(int from)
{
    // Lines removed above the pending ones move them up.
    const QTextBlock changedBlock = document()->findBlock(from);
    if (hasPending() && changedBlock.isValid())
        pendingFrom_ = std::min(pendingFrom_, changedBlock.blockNumber());
    endPass();
}

void ScoreHighlighter::endPass()
{
    pass_.invalidate();
    if (hasPending() && !scheduled_) {
        scheduled_ = true;
        QTimer::singleShot(0, this, &ScoreHighlighter::readPending);
    }
}

void ScoreHighlighter::readPending()
{
    scheduled_ = false;
    QTextBlock block = document()->findBlockByNumber(pendingFrom_);
    pendingFrom_ = -1;
    while (block.isValid() && block.userState() != kPending)
        block = block.next();
    if (block.isValid())
        rehighlightBlock(block);
    endPass();
}
