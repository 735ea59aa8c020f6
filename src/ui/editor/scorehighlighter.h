#pragma once

#include "core/score/rangewarnings.h"

#include <QElapsedTimer>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>

/// Shows how each line of a score is read: skipped lines in grey, the piece
/// a warning is about with a wavy underline. Only changed lines are read
/// again; when a large text arrives at once, the lines beyond a short time
/// budget are read in later turns of the event loop.
class ScoreHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit ScoreHighlighter(QTextDocument *document);

    /// Whether lines still wait for their turn.
    bool hasPending() const { return pendingFrom_ >= 0; }

    /// Whether `block` is a setting line that an earlier line of its kind
    /// overrules, as far as the lines above have been read.
    static bool overruled(const QTextBlock &block);

    /// Underlines the pitch of notes outside the range `check` gives.
    void setRangeCheck(const RangeCheck &check);
    /// The range warning of a line, if it is a note outside the range.
    std::optional<RangeWarning> outsideRange(const QString &text) const;

protected:
    void highlightBlock(const QString &text) override;

private:
    bool overBudget();
    void changed(int from);
    void endPass();
    void readPending();

    QTextCharFormat skipped_;
    QTextCharFormat warned_;
    RangeCheck range_;
    QElapsedTimer pass_;    // started by the first line read in this pass
    int pendingFrom_ = -1;  // the first line left for later, or -1
    bool scheduled_ = false;
};
