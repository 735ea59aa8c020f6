#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

/// Shows how each line of a score is read: skipped lines in grey, the piece
/// a warning is about with a wavy underline. Only changed lines are read again.
class ScoreHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit ScoreHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat skipped_;
    QTextCharFormat warned_;
};
