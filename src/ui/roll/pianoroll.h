#pragma once

#include "core/play/runscope.h"
#include "core/score/ranges.h"
#include "core/score/scoretimeline.h"
#include "ui/settings/notenamesettings.h"
#include "ui/roll/layers/markslayer.h"
#include "ui/roll/layers/paintcontext.h"
#include "ui/roll/layers/pitchlinelayer.h"
#include "ui/roll/pitchplacement.h"
#include "ui/roll/rollfollow.h"
#include "ui/roll/rollgeometry.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QTextCursor>
#include <QTimer>

#include <optional>
#include <utility>
#include <vector>

class QPlainTextEdit;
class RollRuler;
class TThMidi;
struct HeardPitch;

/// The score as a piano roll: a bar for each note at its pitch, laid out in
/// time as a run from the top plays it, drawn from the same line reading as
/// the text and kept up to date as the user types. Clicking a note puts the
/// text's caret on its line; the caret's note is outlined. Dragging a note
/// up or down changes its pitch, dragging its right edge its length; each
/// gesture is one edit of the text. While a run plays, its note is
/// highlighted and a play line moves with what is heard, a page at a time,
/// until the user scrolls by hand.
class PianoRoll : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PianoRoll(QPlainTextEdit *text, QWidget *parent = nullptr);

    /// Follows `player`, started with its entries from `entryLines` of the
    /// text; `loop` when they repeat.
    void follow(const TThMidi *player, const std::vector<qsizetype> &entryLines, bool loop);
    /// The lines of the entries the player takes for its next pass.
    void nextPass(const std::vector<qsizetype> &entryLines);
    /// Stops following; call it before the player goes.
    void stopFollowing();

    using PlayMark = RollPlayMark;
    /// Shows `marks` until the next ones; none takes them away.
    void setPlayMarks(std::vector<PlayMark> marks);
    const std::vector<PlayMark> &playMarks() const { return marks_; }
    /// Draws the pitches a microphone heard during the run followed over the
    /// bars of the notes they played, until the pitch line is cleared: at
    /// the tempo where each sounded, while waiting on the note it played.
    void hearPitches(const std::vector<HeardPitch> &readings);
    void clearPitchLine();
    const std::vector<PitchTracePoint> &pitchLine() const { return pitchLine_; }
    /// Whether the view still moves with the run (the user has not scrolled).
    bool isFollowing() const { return following_; }
    /// The line whose note the run sounds, -1 when none.
    qsizetype soundingLine() const { return soundingLine_; }
    /// Where the play line stands, in ticks of the text's timeline.
    std::optional<double> playTick() const { return playTick_; }

    /// The ticks a length drag moves in: 3, or 1 with Shift held.
    static constexpr int kGrid = 3;

    const ScoreTimeline &timeline() const { return timeline_; }
    const RollView &view() const { return view_; }
    /// The meter of the score's first time signature line; 4/4 without one.
    const Meters &meter() const { return meter_; }
    RollRuler *ruler() const { return ruler_; }

    /// Selects in the text the lines of the notes that start in bars `first`
    /// to `last` (the loop a run from the selection plays); false, and the
    /// selection left alone, when no note starts there.
    bool selectBars(int first, int last);
    /// Whether the selection is exactly the lines selectBars() would select.
    bool areBarsSelected(int first, int last) const;
    /// Takes the text's selection away, the caret where it was.
    void clearSelection();

    /// Rows taller (`steps` > 0) or shorter, about the middle of the view;
    /// kept in the settings.
    void zoomRows(int steps);
    /// Ticks wider or narrower, about the first tick in view; kept too.
    void zoomTime(int steps);
    /// Brings every note's row into view from the highest down, the rows no
    /// taller than the user's zoom and shorter where the notes need it.
    void fitPitches();
    /// Keeps rows at least `pixels` tall, fitted or zoomed (kMinRowHeight
    /// undoes it), so that each keeps its note name; the notes that do not
    /// fit then scroll.
    void setShortestRow(double pixels);
    /// Names the rows as written `semitones` above the sounding pitch, the
    /// keys' black and white after the written notes.
    void setTransposition(int semitones);
    /// Shades the rows outside the instrument's range; none for no range.
    void setRange(std::optional<InstrumentRange> range);

    static constexpr double kMinRowHeight = 4;
    static constexpr double kMaxRowHeight = 32;
    static constexpr double kMinTickWidth = 0.5;
    static constexpr double kMaxTickWidth = 24;

signals:
    /// The ruler has selected bars to loop.
    void barsSelected();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    struct Drag {
        enum class Kind { Pitch, Length };
        Kind kind;
        // At the line's start: moved along when lines come or go above it
        // meanwhile (a step entry from a MIDI keyboard).
        QTextCursor at;
        QString text; // the line as pressed; edited since, it is left alone
        TOnp entry;
        QPointF origin;
        bool moved = false;
        int pitch;
        int length;
    };

    void linesChanged(int position, int removed, int added);
    void readAllLines();
    /// The rows the vertical bar reaches, top and bottom: the notes' and a
    /// little beyond, or a middle range for a score without notes.
    std::pair<int, int> rowRange() const;
    void updateScrollBars();
    void updateView();
    void caretMoved();
    void poll();
    /// Brings the run's clock, and when its entries began, up to date with the player.
    void observePlayer();
    /// Turns to the page that shows `tick` and, if given, the row of `pitch`.
    void keepInSight(double tick, std::optional<int> pitch);
    void userScrolled();
    /// The looped run's lines, else the lines a run from the selection would loop.
    std::optional<LineSpan> loopedLines() const;
    void updateDrag(const QPointF &pos, Qt::KeyboardModifiers modifiers);
    qsizetype dragLine() const { return drag_->at.blockNumber(); }
    void finishDrag();

    QPlainTextEdit *text_;
    ScoreTimeline timeline_;
    bool synced_ = false; // the timeline follows the text while shown
    RollView view_;
    RollColours colours_;
    Meters meter_;
    RollRuler *ruler_;
    int rangeTop_ = 84;   // the highest row the vertical bar reaches
    double keptRowHeight_; // the user's zoom, which a fit never exceeds
    double shortestRow_ = kMinRowHeight;
    NoteNameSettings names_;
    int semitones_ = 0;
    std::optional<InstrumentRange> range_;

    const TThMidi *player_ = nullptr;
    std::vector<qsizetype> entryLines_;
    std::vector<qsizetype> nextLines_;
    std::int32_t passesTaken_ = 0;
    std::optional<LineSpan> runLoop_;
    std::vector<PlayMark> marks_;
    PlayClock clock_;
    WaitingPitchPlacement waitingPitches_;
    TempoPitchPlacement tempoPitches_;
    std::vector<PitchTracePoint> pitchLine_;
    QTimer pollTimer_;
    QElapsedTimer latencyAge_;
    std::chrono::nanoseconds latency_{0};
    bool following_ = true;
    qsizetype soundingLine_ = -1;
    std::optional<double> playTick_;

    std::optional<Drag> drag_;
};
