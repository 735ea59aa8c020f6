/*
 * Compares what the looped lines play now with what the player last accepted, and queues any
 * difference for the next pass. watch() starts this and stop() ends it; in between, each change of
 * the document leads to changed(), which reads the lines afresh.
 */
#include "ui/run/loopedits.h"

#include "ui/document/scoredocument.h"
#include "ui/run/caretscope.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>

LoopEdits::LoopEdits(QPlainTextEdit *area, QObject *parent)
    : QObject(parent)
    , area_(area)
{
    // Queued: the text and its blocks are whole again by then.
    connect(area->document(), &QTextDocument::contentsChanged, this, &LoopEdits::changed, Qt::QueuedConnection);
}

void LoopEdits::watch(TThMidi *player, LineSpan span, TaOnp entries, TempoMarks tempos)
{
    span_ = linesCursor(area_->document(), span);
    player_ = player;
    entries_ = std::move(entries);
    tempos_ = std::move(tempos);
}

void LoopEdits::stop()
{
    player_ = nullptr;
    span_ = QTextCursor();
}

void LoopEdits::changed()
{
    // A queued call can still arrive after stop().
    if (!player_ || span_.isNull())
        return;
    const QTextDocument *document = area_->document();
    const LineSpan span{document->findBlock(span_.selectionStart()).blockNumber(),
                        document->findBlock(span_.selectionEnd()).blockNumber()};
    // The cursor has moved with the edits, so lines inserted above the loop shift the span with
    // it.
    RunScope scope = runScopeAt(linesOf(*area_), span.first, span);
    const bool same = std::equal(scope.entries.begin(), scope.entries.end(), entries_.begin(), entries_.end(),
                                 [](const TOnp &a, const TOnp &b) { return a.g == b.g && a.n == b.n; })
        && scope.tempos == tempos_;
    // A span left without a note, or without a tick to play, keeps the loop it had.
    if (!scope.loop || same || !player_->setNextPass(scope.entries, scope.tempos))
        return;
    // Stored only once the player has taken the pass; after a refusal the next edit is still
    // compared with the pass before it.
    entries_ = std::move(scope.entries);
    tempos_ = std::move(scope.tempos);
    emit passQueued(scope.entryLines);
}
