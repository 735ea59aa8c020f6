#pragma once

#include "core/play/UMidi.h"
#include "ui/roll/pianoroll.h"
#include "ui/run/passsummary.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <vector>

class Microphone;
class QPlainTextEdit;
class RunStatus;
struct Intonation;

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
    /// Listens to `microphone` in each play-along: the status line adds the
    /// note it hears and its cents, the roll draws the pitch, and the result
    /// how in tune the notes were.
    void listenTo(Microphone *microphone);
    /// Added to a looped play-along's line, such as the tempo ladder's state; empty for none.
    void setRemark(const QString &remark);

    /// The line shown at the end of a play-along over `notes` notes; one
    /// stopped early counts those it reached.
    static QString summary(const TThMidi::PlayAlongReport &report, PlayAlong mode, int notes);
    /// How in tune the notes heard were: 「平均 +4セント、±10セント以内 7/9音」.
    static QString intonationText(const Intonation &intonation);

signals:
    /// A pass was judged: a looped play-along's, or the whole run's as it ended.
    void passJudged(const PassResult &pass);

private:
    void poll();
    /// Makes results of the passes judged since the last look, and tells them.
    void takePasses(const TThMidi::PlayAlongReport &report);
    /// The last pass and the best, with the remark; empty before a pass.
    QString passLine() const;
    /// Adds how in tune the microphone's notes of `pass` were.
    void addIntonation(PassResult &pass);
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
    std::size_t centsTaken_ = 0; // of the microphone's notes, those a pass has taken
    QString remark_;
    std::int32_t awaited_ = -1;
    Microphone *microphone_ = nullptr;
};
