/*
 * Shows the score text as a piano roll, follows a run in it and turns drags on bars into edits of
 * the text. The text is where the notes live: it is parsed into timeline_, and a finished drag
 * edits the text, whose change signal brings the result back to the timeline. Parsing goes on only
 * while synced_ is set, from being shown to being hidden. During a run a timer asks the clock
 * which entry is heard, and entryLines_ maps that entry to a line. The scroll bars hold the
 * position, which updateView copies into view_ for the layers.
 */
#include "ui/roll/pianoroll.h"

#include "core/play/UMidi.h"
#include "core/play/barloop.h"
#include "core/score/noteedit.h"
#include "io/audio/audioinput.h"
#include "io/midi/midiout.h"
#include "ui/roll/layers/draglayer.h"
#include "ui/roll/layers/gridlayer.h"
#include "ui/roll/layers/keyslayer.h"
#include "ui/roll/layers/loopbandlayer.h"
#include "ui/roll/layers/noteslayer.h"
#include "ui/roll/layers/playlinelayer.h"
#include "ui/roll/rollruler.h"
#include "ui/run/caretscope.h"
#include "ui/settings/appsettings.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPollMs = 15;
constexpr qint64 kLatencyRefreshMs = 500;
constexpr int kRowPadding = 2;       // rows shown beyond the lowest and highest note
constexpr int kEmptyTop = 72;        // rows an empty score shows
constexpr int kEmptyBottom = 48;
constexpr double kEdgeGrip = 4;      // pixels inside a bar's right edge that take its length
constexpr double kZoomStep = 1.25;      // one wheel notch or key press
const QString kRowHeightKey = QStringLiteral("pianoRoll/rowHeight");
const QString kTickWidthKey = QStringLiteral("pianoRoll/tickWidth");
// Less than the platform's drag distance: a tick is only a few pixels wide.
constexpr double kDragThreshold = 3;

} // namespace

PianoRoll::PianoRoll(QPlainTextEdit *text, QWidget *parent)
    : QAbstractScrollArea(parent)
    , text_(text)
    , ruler_(new RollRuler(this))
{
    const QSettings settings = appSettings();
    // Stored zooms are clamped, so a setting out of range cannot give a degenerate view.
    view_.rowHeight = std::clamp(settings.value(kRowHeightKey, view_.rowHeight).toDouble(), kMinRowHeight,
                                 kMaxRowHeight);
    view_.tickWidth = std::clamp(settings.value(kTickWidthKey, view_.tickWidth).toDouble(), kMinTickWidth,
                                 kMaxTickWidth);
    // The height the user chose. fitPitches may show shorter rows, but leaves this value alone so
    // that they can grow back.
    keptRowHeight_ = view_.rowHeight;
    setAccessibleName(tr("ピアノロール"));
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setViewportMargins(0, RollRuler::kHeight, 0, 0);
    // The horizontal bar counts ticks and the vertical one counts rows.
    horizontalScrollBar()->setSingleStep(kTicksPerBeat);
    verticalScrollBar()->setSingleStep(1);
    // actionTriggered reports the user's scrolling but not setValue, so the roll's own scrolling
    // does not end the following.
    for (QScrollBar *bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QAbstractSlider::actionTriggered, this, &PianoRoll::userScrolled);

    connect(text_->document(), &QTextDocument::contentsChange, this, &PianoRoll::linesChanged);
    connect(text_, &QPlainTextEdit::cursorPositionChanged, this, &PianoRoll::caretMoved);
    connect(text_, &QPlainTextEdit::selectionChanged, viewport(), qOverload<>(&QWidget::update));

    pollTimer_.setInterval(kPollMs);
    pollTimer_.setTimerType(Qt::PreciseTimer);
    connect(&pollTimer_, &QTimer::timeout, this, &PianoRoll::poll);
}

// Takes up a run that has not started yet. entryLines gives the text line of each of the player's
// entries, in the same order. The player is not owned and must stay alive until stopFollowing.
void PianoRoll::follow(const TThMidi *player, const std::vector<qsizetype> &entryLines, bool loop)
{
    player_ = player;
    entryLines_ = entryLines;
    passesTaken_ = 0;
    runLoop_ = loop && !entryLines.empty() ? std::optional(LineSpan{entryLines.front(), entryLines.back()})
                                           : std::nullopt;
    // The player only reads its entries once started, so reading them here is safe.
    std::vector<int> lengths;
    std::vector<int> pitches;
    lengths.reserve(player->onp.size());
    pitches.reserve(player->onp.size());
    for (const TOnp &entry : player->onp) {
        lengths.push_back(entry.n);
        pitches.push_back(entry.g);
    }
    // The lengths are needed three times, so only the last call, to the clock, moves them away.
    waitingPitches_.start(std::move(pitches), lengths);
    tempoPitches_.start(lengths);
    clock_.start(std::move(lengths), loop);
    // Makes the next observePlayer ask for the latency at once.
    latencyAge_.invalidate();
    following_ = true;
    pollTimer_.start();
}

// Only sets the lines aside. The pass being played still needs the old ones, so observePlayer
// swaps them in when the player's count of passes changes.
void PianoRoll::nextPass(const std::vector<qsizetype> &entryLines)
{
    nextLines_ = entryLines;
}

void PianoRoll::setPlayMarks(std::vector<PlayMark> marks)
{
    // A play-along hands the same marks over and over while it waits.
    if (marks == marks_)
        return;
    marks_ = std::move(marks);
    viewport()->update();
}

// Places each reading within the run and stores it by line and ticks into the note. While the run
// waits for the right key, time alone does not tell the place, so the pitch is passed along too;
// readings that find no entry are dropped.
void PianoRoll::hearPitches(const std::vector<HeardPitch> &readings)
{
    if (!player_ || readings.empty())
        return;
    // Readings newer than the clock's last look at the player.
    observePlayer();
    const bool waiting = player_->options.playAlong == PlayAlong::Wait;
    const auto tick = std::chrono::duration_cast<PlayClock::Clock::duration>(
        TickGrid::durationOf(1, player_->tmp(), player_->speed()));
    for (const HeardPitch &reading : readings) {
        const std::optional<PlayPosition> at =
            waiting ? waitingPitches_.place(reading.time, reading.pitch, player_->playing(), tick)
                    : tempoPitches_.place(reading.time, tick);
        if (at && at->entry < entryLines_.size())
            pitchLine_.push_back({entryLines_[at->entry], at->ticksIn, reading.pitch});
    }
    viewport()->update();
}

void PianoRoll::clearPitchLine()
{
    if (pitchLine_.empty())
        return;
    pitchLine_.clear();
    viewport()->update();
}

// Lets go of the player and the playback line. The play marks and the pitch line stay, so they can
// still be looked at after the run.
void PianoRoll::stopFollowing()
{
    pollTimer_.stop();
    player_ = nullptr;
    runLoop_.reset();
    soundingLine_ = -1;
    playTick_.reset();
    viewport()->update();
}

// Reads again only the lines a change touched. With 10 lines, splitting one leaves a change
// spanning 2 of now 11, so 2 - (11 - 10) = 1 old line is replaced by two. Joining two leaves 1 of
// 9, so 1 - (9 - 10) = 2 old lines become one.
void PianoRoll::linesChanged(int position, int, int added)
{
    // Changes made while hidden are ignored here; showEvent reads the whole text again.
    if (!synced_)
        return;
    const QTextDocument *document = text_->document();
    const QTextBlock firstBlock = document->findBlock(position);
    QTextBlock lastBlock = document->findBlock(position + added);
    // A change that reaches the end counts the document's final separator.
    if (!lastBlock.isValid())
        lastBlock = document->lastBlock();
    const qsizetype first = firstBlock.blockNumber();
    const qsizetype last = lastBlock.blockNumber();
    // The lines the change replaced: those it now spans, less the ones it added.
    const qsizetype replaced = (last - first + 1) - (document->blockCount() - timeline_.lineCount());
    QStringList lines;
    for (QTextBlock block = firstBlock; block.isValid() && block.blockNumber() <= last; block = block.next())
        lines.append(block.text().remove(QChar::Null));
    timeline_.replace(first, replaced, lines);
    // Must follow the replacement and precede updateScrollBars, which uses the meter to size the
    // room at the end.
    meter_ = timeline_.meters();
    updateScrollBars();
    viewport()->update();
}

// Replaces the whole timeline with the text as it is now, and from then on lets linesChanged keep
// it up to date line by line.
void PianoRoll::readAllLines()
{
    QStringList lines;
    for (QTextBlock block = text_->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text().remove(QChar::Null));
    timeline_.replace(0, timeline_.lineCount(), lines);
    meter_ = timeline_.meters();
    synced_ = true;
    updateScrollBars();
    viewport()->update();
}

// The highest and lowest row to offer, in that order. Notes from 60 to 72 give 74 and 58; near the
// ends the padding is cut at 127 and 0.
std::pair<int, int> PianoRoll::rowRange() const
{
    const auto range = timeline_.soundingRange();
    if (!range)
        return {kEmptyTop, kEmptyBottom};
    return {std::min(127, range->second + kRowPadding), std::max(0, range->first - kRowPadding)};
}

// Fits both scroll bars to the score, the zoom and the viewport, so it has to run after a change
// to any of them.
void PianoRoll::updateScrollBars()
{
    const auto [top, bottom] = rowRange();
    // Keep the rows in view where they were when the range grows or shrinks above them.
    const int shownTop = rangeTop_ - verticalScrollBar()->value();
    // With the top at 74 and scrolled by 3, the first row shown is 71; when the range grows to 80,
    // the value becomes 80 - 71 = 9 and the same row stays first.
    rangeTop_ = top;
    view_.size = viewport()->size();
    const int rows = top - bottom + 1;
    QScrollBar *vertical = verticalScrollBar();
    // The range is set before the value, because Qt clamps the value to it.
    vertical->setRange(0, std::max(0, rows - view_.visibleRows()));
    vertical->setPageStep(std::max(1, view_.visibleRows()));
    vertical->setValue(top - shownTop);

    QScrollBar *horizontal = horizontalScrollBar();
    const int visible = std::max(1, int(view_.visibleTicks()));
    horizontal->setPageStep(visible);
    // Room after the last note for a drag to lengthen it.
    horizontal->setRange(0, int(std::max<std::int64_t>(0, timeline_.totalTicks() + meter_.at(timeline_.totalTicks()).barTicks() - visible)));
    // A scroll bar whose value stays the same reports nothing, yet the size or rangeTop_ may have
    // changed, so the view is refreshed in any case.
    updateView();
}

void PianoRoll::updateView()
{
    view_.size = viewport()->size();
    view_.firstTick = horizontalScrollBar()->value();
    view_.topPitch = rangeTop_ - verticalScrollBar()->value();
    ruler_->update();
}

// Repaints everything rather than shifting the pixels, since the key strip stays in place while
// the notes move.
void PianoRoll::scrollContentsBy(int, int)
{
    updateView();
    viewport()->update();
}

// With Ctrl the wheel zooms the rows, with Ctrl and Shift the time; without Ctrl it scrolls as
// usual.
void PianoRoll::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Some platforms turn a wheel with Shift into a sideways one.
    const QPoint delta = event->angleDelta();
    const int notches = (delta.y() != 0 ? delta.y() : delta.x()) / QWheelEvent::DefaultDeltasPerStep;
    if (event->modifiers() & Qt::ShiftModifier)
        zoomTime(notches);
    else
        zoomRows(notches);
    event->accept();
}

// Zooms around the pitch in the middle. With 80 on top, 200 pixels and rows of 10, the middle is
// 80 - 20 / 2 = 70. One step makes the rows 12.5 pixels, so 16 fit and the top becomes 70 + 8 =
// 78.
void PianoRoll::zoomRows(int steps)
{
    const double middle = view_.topPitch - view_.size.height() / view_.rowHeight / 2;
    view_.rowHeight = std::clamp(view_.rowHeight * std::pow(kZoomStep, steps), shortestRow_, kMaxRowHeight);
    keptRowHeight_ = view_.rowHeight;
    QSettings settings = appSettings();
    settings.setValue(kRowHeightKey, view_.rowHeight);
    // The scroll range must fit the new row height first, or the value set next would be clamped
    // to the old range.
    updateScrollBars();
    const double rowsShown = view_.size.height() / view_.rowHeight;
    verticalScrollBar()->setValue(rangeTop_ - int(std::lround(middle + rowsShown / 2)));
    updateView();
    viewport()->update();
}

// The scroll position is kept in ticks, so the left edge holds still unless the new range cuts it
// off.
void PianoRoll::zoomTime(int steps)
{
    view_.tickWidth = std::clamp(view_.tickWidth * std::pow(kZoomStep, steps), kMinTickWidth, kMaxTickWidth);
    QSettings settings = appSettings();
    settings.setValue(kTickWidthKey, view_.tickWidth);
    updateScrollBars();
    viewport()->update();
}

// Shrinks the rows until the whole range fits, but does not grow them past the user's height. For
// 17 rows in 340 pixels the fitting height is 20: a kept 14 stays 14, a kept 25 becomes 20. At
// shortestRow_ the shrinking stops and the rest has to be scrolled to.
void PianoRoll::fitPitches()
{
    const auto [top, bottom] = rowRange();
    const double fitting = viewport()->height() / double(top - bottom + 1);
    view_.rowHeight = std::clamp(std::min(keptRowHeight_, fitting), shortestRow_, kMaxRowHeight);
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    updateView();
    viewport()->update();
}

void PianoRoll::setShortestRow(double pixels)
{
    // Kept within the limits, because the other clamps use it as their lower bound and need it no
    // greater than kMaxRowHeight.
    shortestRow_ = std::clamp(pixels, kMinRowHeight, kMaxRowHeight);
    fitPitches();
}

void PianoRoll::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const QRect notes = viewport()->geometry();
    // The ruler is a child of the scroll area, not of the viewport, and fills the margin reserved
    // above the notes.
    ruler_->setGeometry(notes.left(), notes.top() - RollRuler::kHeight, notes.width(), RollRuler::kHeight);
    updateScrollBars();
}

void PianoRoll::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // The window restored from its icon: nothing was missed.
    if (event->spontaneous())
        return;
    names_ = NoteNameSettings::read();
    // The text has to be read before fitPitches asks for its range, and synced_ has to be set
    // before caretMoved, which otherwise returns at once.
    readAllLines();
    fitPitches();
    // Shown again (F6 twice) the view follows the run once more.
    following_ = true;
    caretMoved();
}

void PianoRoll::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setAccessibleName(tr("ピアノロール"));
        // A naming never chosen follows the language.
        names_ = NoteNameSettings::read();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

void PianoRoll::hideEvent(QHideEvent *event)
{
    QAbstractScrollArea::hideEvent(event);
    // Hidden, the roll costs the text nothing; a minimised window keeps it.
    if (!event->spontaneous())
        synced_ = false;
}

// One scroll by the user stops the view from trailing the run, until the next run starts or the
// roll is shown again.
void PianoRoll::userScrolled()
{
    following_ = false;
}

void PianoRoll::caretMoved()
{
    if (!synced_)
        return;
    viewport()->update();
    // While a run is followed, poll moves the view, and the caret must not pull it away.
    if (player_ && following_)
        return;
    // The caret's note, or on a line without one the next note: where a run from the caret starts.
    for (qsizetype line = text_->textCursor().blockNumber(); line < timeline_.lineCount(); ++line) {
        if (timeline_.line(line).sounds()) {
            keepInSight(double(timeline_.startTick(line)), timeline_.line(line).entry.g);
            return;
        }
    }
}

// Scrolls only when needed. With 80 on top and 20 rows shown, pitches 61 to 80 are in sight. For
// 55 in a range topped by 90 the value becomes 90 - 55 - 10 = 25, which puts 65 on top and the
// note half way down.
void PianoRoll::keepInSight(double tick, std::optional<int> pitch)
{
    if (const auto start = pageStart(tick, view_.firstTick, view_.visibleTicks()))
        horizontalScrollBar()->setValue(int(std::lround(*start)));
    if (pitch && (*pitch > view_.topPitch || *pitch <= view_.topPitch - view_.visibleRows()))
        verticalScrollBar()->setValue(rangeTop_ - *pitch - view_.visibleRows() / 2);
}

// Brings the clocks up to date with the player. Both poll and hearPitches call it, after checking
// that there is a player.
void PianoRoll::observePlayer()
{
    // The latency is asked for again at most every half second, not at each poll.
    if (!latencyAge_.isValid() || latencyAge_.elapsed() >= kLatencyRefreshMs) {
        latency_ = defaultMidiLatency();
        latencyAge_.start();
    }
    // A pass's lengths are read from the text, which a hidden roll does not follow.
    if (const std::int32_t taken = player_->passesTaken(); synced_ && taken != passesTaken_) {
        // The count is stored only while synced, so a pass taken while the roll was hidden is
        // still noticed once it is shown.
        passesTaken_ = taken;
        entryLines_ = nextLines_;
        std::vector<int> lengths;
        // A line that is gone counts as 0 ticks instead of being left out, so that the later
        // entries keep their numbers.
        for (const qsizetype line : entryLines_)
            lengths.push_back(line < timeline_.lineCount() ? timeline_.line(line).entry.n : 0);
        clock_.start(std::move(lengths), true);
    }
    const auto now = PlayClock::Clock::now();
    clock_.observe(player_->playing(), now, player_->tmp(), player_->speed());
    tempoPitches_.observe(player_->playing(), now);
}

void PianoRoll::poll()
{
    if (!player_)
        return;
    // Runs even while the roll is hidden, so that the clock has not fallen behind when it is shown
    // again.
    observePlayer();
    if (!synced_)
        return;
    const auto now = PlayClock::Clock::now();
    const auto heard = clock_.heard(now, std::chrono::duration_cast<PlayClock::Clock::duration>(latency_));
    if (!heard || heard->entry >= entryLines_.size())
        return;
    const qsizetype line = entryLines_[heard->entry];
    // Lines typed or deleted during the run may have moved or taken the line.
    if (line >= timeline_.lineCount())
        return;
    const ScoreTimeline::Line &read = timeline_.line(line);
    // The line may have been edited since the run began. If the note was cut to 24 ticks and the
    // clock is 30 into it, the playback line waits at 24; a line without an entry holds it at its
    // start.
    const double length = read.makesEntry ? read.entry.n : 0;
    soundingLine_ = line;
    playTick_ = double(timeline_.startTick(line)) + std::min(heard->ticksIn, length);
    if (following_)
        keepInSight(*playTick_, read.sounds() ? std::optional<int>(read.entry.g) : std::nullopt);
    viewport()->update();
}

// Selects in the text, which is what a run and the loop band go by. Gives false and leaves the
// selection alone when no lines belong to those bars.
bool PianoRoll::selectBars(int first, int last)
{
    const std::optional<LineSpan> lines = linesOfBars(timeline_, first, last, meter_);
    if (!lines)
        return false;
    selectLines(*text_, *lines);
    emit barsSelected();
    return true;
}

// Compares lines rather than how they came to be selected, so a selection made in the text counts
// as well.
bool PianoRoll::areBarsSelected(int first, int last) const
{
    const std::optional<LineSpan> selected = selectedLines(*text_);
    return selected && selected == linesOfBars(timeline_, first, last, meter_);
}

void PianoRoll::clearSelection()
{
    QTextCursor cursor = text_->textCursor();
    cursor.clearSelection();
    text_->setTextCursor(cursor);
}

// During a run this is the span fixed at its start, or nothing when it does not loop, so selecting
// text meanwhile does not move the band.
std::optional<LineSpan> PianoRoll::loopedLines() const
{
    if (player_)
        return runLoop_;
    return selectedLines(*text_);
}

// The layers go from back to front. The loop band lies behind the notes, the playback line over
// them, and the keys come last to cover whatever reaches into their strip.
void PianoRoll::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), colours_.background);
    const RollPaintContext context{painter, view_, timeline_, colours_, semitones_};
    paintGrid(context, meter_, range_);
    paintLoopBand(context, loopedLines());
    const bool dragging = drag_ && drag_->moved;
    // The bar is hidden only once the drag has moved, so a mere click does not make it flicker.
    paintNotes(context, {soundingLine_, text_->textCursor().blockNumber(), dragging ? dragLine() : -1});
    if (dragging)
        paintDragPreview(context, {dragLine(), drag_->pitch, drag_->length}, names_);
    paintMarks(context, marks_);
    paintPitchLine(context, pitchLine_);
    if (playTick_)
        paintPlayLine(context, *playTick_);
    paintKeys(context, names_);
}

void PianoRoll::setTransposition(int semitones)
{
    semitones_ = semitones;
    viewport()->update();
}

void PianoRoll::setRange(std::optional<InstrumentRange> range)
{
    range_ = range;
    viewport()->update();
}

// Only records what was grabbed; the text is not touched until the button is released.
void PianoRoll::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const auto line = lineAt(timeline_, view_, event->position());
    if (!line)
        return;
    const TOnp entry = timeline_.line(*line).entry;
    const QRectF rect = *barOfLine(timeline_, view_, *line);
    // On a bar ending at 130, a press at 126 or beyond takes the length and one before that the
    // pitch.
    const auto kind = event->position().x() >= rect.right() - kEdgeGrip ? Drag::Kind::Length : Drag::Kind::Pitch;
    const QTextBlock block = text_->document()->findBlockByNumber(int(*line));
    // The cursor travels with its block when lines are added or removed above, and the copied text
    // shows later whether the line itself changed. Pitch and length start at the note's own
    // values, as a drag changes just one of them.
    drag_ = Drag{kind, QTextCursor(block), block.text(), entry, event->position(), false, entry.g, entry.n};
}

void PianoRoll::mouseMoveEvent(QMouseEvent *event)
{
    if (drag_) {
        updateDrag(event->position(), event->modifiers());
        return;
    }
    const auto line = lineAt(timeline_, view_, event->position());
    if (!line) {
        viewport()->unsetCursor();
        return;
    }
    // The same test as in mousePressEvent, so the cursor's shape tells which kind of drag a press
    // would start.
    const QRectF rect = *barOfLine(timeline_, view_, *line);
    viewport()->setCursor(event->position().x() >= rect.right() - kEdgeGrip ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

// Works from the press position and the original note each time, so rounding does not add up. Once
// moved is set the threshold no longer applies, and dragging back restores the old value.
void PianoRoll::updateDrag(const QPointF &pos, Qt::KeyboardModifiers modifiers)
{
    const QPointF moved = pos - drag_->origin;
    if (!drag_->moved && moved.manhattanLength() < kDragThreshold)
        return;
    drag_->moved = true;
    if (drag_->kind == Drag::Kind::Pitch) {
        // Screen y grows downwards, hence the minus: 24 pixels down with rows of 12 turn 60 into
        // 58.
        drag_->pitch = std::clamp(drag_->entry.g - int(std::lround(moved.y() / view_.rowHeight)), 1, 127);
    } else {
        const int grid = modifiers & Qt::ShiftModifier ? 1 : kGrid;
        const double ticks = drag_->entry.n + moved.x() / view_.tickWidth;
        const int steps = int(std::lround(ticks / grid));
        // The length itself lands on the grid, not the change to it. It is at least one step and
        // at most the largest multiple within 255: a grid of 12 would stop at 252, a grid of 1 at
        // 255.
        drag_->length = std::clamp(steps * grid, grid, 255 / grid * grid);
    }
    viewport()->update();
}

void PianoRoll::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !drag_)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    // The release may lie beyond the last move event, so its position is taken in before deciding
    // between a drag and a click.
    updateDrag(event->position(), event->modifiers());
    if (drag_->moved) {
        finishDrag();
    } else {
        // A click puts the caret at the start of the note's line.
        text_->setTextCursor(QTextCursor(drag_->at.block()));
        text_->ensureCursorVisible();
    }
    // Cleared only now, because finishDrag still reads it.
    drag_.reset();
    viewport()->update();
}

// Writes the dragged value into the text. The timeline is not changed here: the edit comes back
// through linesChanged.
void PianoRoll::finishDrag()
{
    const TOnp entry = drag_->entry;
    if (drag_->pitch == entry.g && drag_->length == entry.n)
        return;
    const QTextBlock block = drag_->at.block();
    const QString line = block.text();
    // The line was edited during the drag, so its values belong to a note that may no longer be
    // there, and the drag is dropped.
    if (line != drag_->text)
        return;
    const auto edited = drag_->kind == Drag::Kind::Pitch ? withPitch(line, drag_->pitch)
                                                         : withLength(line, drag_->length);
    if (!edited)
        return;
    // One edit of only the characters that differ: one undo step, and a caret
    // elsewhere on the line stays where it was.
    const qsizetype shorter = std::min(line.size(), edited->size());
    // Turning "ab12c" into "ab34c" gives a head of 2 and a tail of 1, so only "12" is replaced.
    qsizetype head = 0;
    while (head < shorter && line[head] == edited->at(head))
        ++head;
    qsizetype tail = 0;
    // The bound keeps head and tail from overlapping: from "aa" to "aaa" the head takes 2, the
    // tail gets 0, and one "a" is inserted at the end.
    while (tail < shorter - head && line[line.size() - 1 - tail] == edited->at(edited->size() - 1 - tail))
        ++tail;
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    cursor.setPosition(block.position() + int(head));
    cursor.setPosition(block.position() + int(line.size() - tail), QTextCursor::KeepAnchor);
    // Replaces the selected characters; with nothing selected it just inserts, and with an empty
    // middle it just deletes.
    cursor.insertText(edited->mid(head, edited->size() - head - tail));
    cursor.endEditBlock();
}
