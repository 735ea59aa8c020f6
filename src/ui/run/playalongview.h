#pragma once

#include "core/play/UMidi.h"
#include "ui/roll/pianoroll.h"
#include "ui/run/passsummary.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class QPlainTextEdit;
class RunStatus;

/// What the window shows of a play-along: the caret on the note awaited,
/// the wrong keys on the roll and the count in the status line while it
/// runs, then the result line and, at the tempo, each note's timing on the
/// roll. A looped play-along shows each pass's as it is judged.
class PlayAlongView : public QObject
{
    Q_OBJECT
public:
    PlayAlongView(QPlainTextEdit *area, PianoRoll *roll, RunStatus *status, QObject *parent = nullptr);

    /// Follows `player`, a play-along of `mode` over the entries of
    /// `entryLines`, which begin in the bars `barOfEntry`.
    void follow(const TThMidi *player, PlayAlong mode, std::vector<qsizetype> entryLines, std::vector<int> barOfEntry,
                int notes);
    /// The run has ended: shows its result. Call it before the player goes.
    void finish();
    /// Takes away the last result, as a new run starts or another score comes.
    void clear();
    /// While a run goes on, the status line adds what `heard` says: the
    /// note a microphone hears now and its cents, or nothing.
    void showHeard(std::function<QString()> heard);
    /// Called with each pass's result before it is told, for what only
    /// others know of it, such as the intonation the microphone heard.
    void fillPassesWith(std::function<void(PassResult &)> fill);
    /// Added to a looped play-along's line, such as the tempo ladder's state; empty for none.
    void setRemark(const QString &remark);

    /// The line shown at the end of a play-along over `notes` notes; one
    /// stopped early counts those it reached.
    static QString summary(const TThMidi::PlayAlongReport &report, PlayAlong mode, int notes);

signals:
    /// A pass was judged: a looped play-along's, or the whole run's as it ended.
    void passJudged(const PassResult &pass);

private:
    void poll();
    /// Makes results of the passes judged since the last look, and tells them.
    void takePasses(const TThMidi::PlayAlongReport &report);
    /// The last pass and the best, with the remark; empty before a pass.
    QString passLine() const;
    std::vector<PianoRoll::PlayMark> marksOf(const TThMidi::PlayAlongReport &report) const;

    QPlainTextEdit *area_;
    PianoRoll *roll_;
    RunStatus *status_;
    QTimer timer_;
    const TThMidi *player_ = nullptr;
    PlayAlong mode_ = PlayAlong::Off;
    std::vector<qsizetype> entryLines_;
    int notes_ = 0;
    bool looped_ = false;
    PassSummary passes_;
    std::size_t passesTaken_ = 0;
    QString remark_;
    std::function<void(PassResult &)> fill_;
    std::int32_t awaited_ = -1;
    std::function<QString()> heard_;
};
