#pragma once

#include "core/play/runscope.h"

#include <QObject>
#include <QTextCursor>

#include <vector>

class QPlainTextEdit;
class TThMidi;

/// Lets a loop hear the edits of its own lines: after an edit that changes
/// what the looped lines play (their notes or
/// tempos), the player gets their new entries for its
/// next pass. Edits elsewhere leave the run as it is.
class LoopEdits : public QObject
{
    Q_OBJECT
public:
    explicit LoopEdits(QPlainTextEdit *area, QObject *parent = nullptr);

    /// Watches `span` while `player` loops `entries` at `tempos`, read from those lines.
    void watch(TThMidi *player, LineSpan span, TaOnp entries, TempoMarks tempos);
    /// Stops watching; call it before the player goes.
    void stop();

signals:
    /// The player will play these lines from its next pass on, one for each entry.
    void passQueued(const std::vector<qsizetype> &entryLines);

private:
    void changed();

    QPlainTextEdit *area_;
    TThMidi *player_ = nullptr;
    QTextCursor span_; // from the first line's start to the last one's end; edits move it
    TaOnp entries_;
    TempoMarks tempos_;
};
