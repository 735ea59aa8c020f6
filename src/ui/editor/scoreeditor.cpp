/*
 * A plain text editor with a line number gutter, a note name column, warnings and a highlight on
 * the line being played. The margins reserve room for the side strips, and updateMargins() must
 * run whenever a width or the bottom strip's height may change, because it also places the strips.
 * Playback moves the highlight through setSoundingLine(), which scrolls only if the user has not
 * touched the view lately. Gutter marks and tooltips are worked out on demand from readLine() and
 * the highlighter, while the search for a first sounding line is cached until an edit may affect
 * it.
 */
#include "ui/editor/scoreeditor.h"

#include "core/score/linereading.h"
#include "core/score/scoretext.h"
#include "ui/editor/fixactions.h"
#include "ui/editor/notecolumn.h"
#include "ui/editor/scorehighlighter.h"

#include <QAction>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>

namespace {

constexpr int kMinimumDigits = 3;
constexpr int kGutterPadding = 4;
constexpr int kMarkDiameter = 6;
constexpr qint64 kUserHoldsViewMs = 3000;
const QColor kGutterBackground(0xf3, 0xf5, 0xf8);
const QColor kGutterBorder(0xe1, 0xe6, 0xed);
const QColor kLineNumber(0x9a, 0xa3, 0xb0);
const QColor kWarningMark(0xe0, 0x7a, 0x00);
const QColor kSoundingLine(0xff, 0xef, 0xb0);

} // namespace

/// The strip left of the text; the editor paints it and answers its hovers.
class LineGutter : public QWidget
{
public:
    explicit LineGutter(ScoreEditor *editor)
        : QWidget(editor)
        , editor_(editor)
    {
    }

protected:
    void paintEvent(QPaintEvent *event) override { editor_->paintGutter(event); }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            const auto *help = static_cast<QHelpEvent *>(event);
            // Only the height picks the line. The gutter and the viewport share the same top edge,
            // so y needs no conversion.
            editor_->showWarnings(QPoint(0, help->pos().y()), help->globalPos());
            // Taking the event here keeps it from going on to the parent editor.
            return true;
        }
        return QWidget::event(event);
    }

private:
    ScoreEditor *editor_;
};

// gutter_ must exist before noteColumn_, which puts its menu actions on it.
ScoreEditor::ScoreEditor(QWidget *parent)
    : QPlainTextEdit(parent)
    , gutter_(new LineGutter(this))
    , noteColumn_(new NoteColumn(this, gutter_))
    , fixActions_(new FixActions(this))
    , highlighter_(new ScoreHighlighter(document()))
{
    connect(noteColumn_, &NoteColumn::widthChanged, this, &ScoreEditor::updateMargins);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &ScoreEditor::updateMargins);
    connect(this, &QPlainTextEdit::updateRequest, this, &ScoreEditor::scrollGutter);
    // actionTriggered is not emitted for setValue(), so the scrolling done by centerOnBlock() does
    // not count as the user's.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, &ScoreEditor::noteUserActivity);
    connect(document(), &QTextDocument::contentsChange, this, &ScoreEditor::forgetFirstSoundingLine);
    updateMargins();
}

void ScoreEditor::setSoundingLine(int line)
{
    // A repeated report of the same line neither rebuilds the highlight nor pulls the view back to
    // it.
    if (line == soundingLine_)
        return;
    soundingLine_ = line;
    // Lines deleted while a run plays may have taken the line away.
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid()) {
        setExtraSelections({});
        return;
    }
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(block);
    selection.format.setBackground(kSoundingLine);
    // A full-width selection colours the whole row although the cursor selects no text, so empty
    // lines show it too.
    selection.format.setProperty(QTextFormat::FullWidthSelection, true);
    setExtraSelections({selection});
    // The highlight moves in either case; only the scrolling waits for the user.
    if (!userHoldsView())
        centerOnBlock(block);
}

// The timer is invalid until the first activity, so an untouched editor follows playback at once.
// After 2999 ms the user still holds the view, after 3000 ms no longer.
bool ScoreEditor::userHoldsView() const
{
    // Scrolled under the pointer, the text would take a click meant for one
    // line on another.
    return underMouse() || (lastUserActivity_.isValid() && lastUserActivity_.elapsed() < kUserHoldsViewMs);
}

void ScoreEditor::clearSoundingLine()
{
    // Without this reset, playing the same line again would hit the early return in
    // setSoundingLine() and show no highlight.
    soundingLine_ = -1;
    setExtraSelections({});
}

int ScoreEditor::gutterWidth() const
{
    // 42 lines still take 3 digits and 1000 lines take 4. With digits 7 pixels wide, three of them
    // give 4 + 6 + 4 + 21 + 4 = 39.
    const int digits = std::max(kMinimumDigits, int(QString::number(blockCount()).size()));
    return kGutterPadding + kMarkDiameter + kGutterPadding
        + digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + kGutterPadding;
}

void ScoreEditor::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // A wrapped strip's height follows the width.
    updateMargins();
}

void ScoreEditor::changeEvent(QEvent *event)
{
    // The base class goes first.
    QPlainTextEdit::changeEvent(event);
    // The theme sets the font after construction.
    if (event->type() == QEvent::FontChange)
        updateMargins();
}

bool ScoreEditor::viewportEvent(QEvent *event)
{
    // The press is only noted, then passed on below so that the caret still moves.
    if (event->type() == QEvent::MouseButtonPress)
        noteUserActivity();
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        showWarnings(help->pos(), help->globalPos());
        return true;
    }
    return QPlainTextEdit::viewportEvent(event);
}

void ScoreEditor::keyPressEvent(QKeyEvent *event)
{
    // Whether the area used the key shows in the event only after the base class has handled it.
    QPlainTextEdit::keyPressEvent(event);
    // Keys the text area has no use for (function keys, Escape) leave the view to the player.
    if (event->isAccepted())
        noteUserActivity();
}

void ScoreEditor::inputMethodEvent(QInputMethodEvent *event)
{
    noteUserActivity();
    QPlainTextEdit::inputMethodEvent(event);
}

void ScoreEditor::insertFromMimeData(const QMimeData *source)
{
    // Pasted and dropped text both arrive here, and a drop involves no key press.
    noteUserActivity();
    QPlainTextEdit::insertFromMimeData(source);
}

void ScoreEditor::paintGutter(QPaintEvent *event)
{
    QPainter painter(gutter_);
    painter.fillRect(event->rect(), kGutterBackground);
    painter.setPen(kGutterBorder);
    painter.drawLine(gutter_->width() - 1, event->rect().top(), gutter_->width() - 1, event->rect().bottom());
    painter.setFont(font());
    painter.setRenderHint(QPainter::Antialiasing);

    const int numberRight = gutter_->width() - kGutterPadding;
    const int lineHeight = fontMetrics().height();
    forEachLineInView(event->rect(), [&](const QTextBlock &block, qreal top) {
        painter.setPen(kLineNumber);
        // Block numbers start at 0, the numbers shown at 1. The box is one line high, so a wrapped
        // block has its number beside its first row.
        painter.drawText(QRectF(0, top, numberRight, lineHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(block.blockNumber() + 1));
        // The gutter shows only visible lines, so reading them here is cheap.
        if (warnedInGutter(block)) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(kWarningMark);
            painter.drawEllipse(
                QRectF(kGutterPadding, top + (lineHeight - kMarkDiameter) / 2.0, kMarkDiameter, kMarkDiameter));
        }
    });
}

void ScoreEditor::setRangeCheck(const RangeCheck &check)
{
    if (check == rangeCheck_)
        return;
    rangeCheck_ = check;
    // The highlighter, the fixes and the gutter must all work from the same check: the gutter's
    // marks come from highlighter_->outsideRange(), hence the repaint at the end.
    highlighter_->setRangeCheck(check);
    fixActions_->setTransposition(check.semitones);
    gutter_->update();
}

void ScoreEditor::forEachLineInView(const QRect &rect,
                                    const std::function<void(const QTextBlock &, qreal)> &visit) const
{
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    // Tops are summed block by block. For a rect from 20 to 40 and blocks 16 high starting at 0,
    // the first ends at 16 and is skipped, those at 16 and 32 are visited, and the one at 48 ends
    // the walk.
    while (block.isValid() && top <= rect.bottom()) {
        const qreal bottom = top + blockBoundingRect(block).height();
        if (block.isVisible() && bottom >= rect.top())
            visit(block, top);
        block = block.next();
        top = bottom;
    }
}

QString ScoreEditor::warningsAtHeight(int y) const
{
    const QTextBlock block = cursorForPosition(QPoint(0, y)).block();
    const QRectF line = blockBoundingGeometry(block).translated(contentOffset());
    // cursorForPosition() returns the nearest line even for a point below the text, so empty space
    // would otherwise show the last line's warnings.
    if (y < line.top() || y >= line.bottom())
        return {};
    QStringList warnings;
    const QString text = block.text();
    if (const LineReading reading = readLine(text, rangeCheck_.semitones); reading.warned()) {
        warnings << warningMessages(text, rangeCheck_.semitones);
        if (reading.hasFix())
            warnings << QStringLiteral("%1 (%2): %3")
                            .arg(fixActions_->fixLineAction()->text(),
                                 fixActions_->fixLineAction()->shortcut().toString(QKeySequence::NativeText),
                                 reading.fix);
    }
    if (ScoreHighlighter::overruled(block))
        warnings << warningMessage(ignoredSettingWarning(text), text);
    if (const auto outside = highlighter_->outsideRange(text))
        warnings << rangeCheck_.message(*outside);
    // A warning about the whole score has no line of its own, so the first line carries it.
    if (block.blockNumber() == 0 && playsNothing())
        warnings << noNotesMessage();
    return warnings.join(QLatin1Char('\n'));
}

void ScoreEditor::showWarnings(const QPoint &viewportPos, const QPoint &globalPos)
{
    const QString warnings = warningsAtHeight(viewportPos.y());
    // An open tooltip would otherwise stay up with the text of another line.
    if (warnings.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, warnings, this);
}

void ScoreEditor::setBottomStrip(QWidget *strip)
{
    // The strip is placed in this editor's coordinates, so it has to be a child of the editor.
    bottomStrip_ = strip;
    updateMargins();
}

void ScoreEditor::updateMargins()
{
    int bottom = 0;
    // isHidden() is true only for a strip hidden explicitly, so one whose window has not been
    // shown yet already gets its room.
    if (bottomStrip_ && !bottomStrip_->isHidden()) {
        // Under the gutter and the lines, beside the vertical scroll bar.
        const int width = viewport()->geometry().right() + 1 - contentsRect().left();
        // A strip with wrapping text needs its height worked out for the real width; its size hint
        // serves only when height does not depend on width.
        bottom = bottomStrip_->hasHeightForWidth() ? bottomStrip_->heightForWidth(width)
                                                   : bottomStrip_->sizeHint().height();
    }
    // Has to come before placeGutter(), which reads the viewport geometry that these margins
    // produce.
    setViewportMargins(gutterWidth() + noteColumn_->columnWidth(), 0, 0, bottom);
    placeGutter();
}

void ScoreEditor::placeGutter()
{
    const QRect frame = contentsRect();
    gutter_->setGeometry(frame.left(), frame.top(), gutterWidth(), frame.height());
    noteColumn_->setGeometry(frame.left() + gutterWidth(), frame.top(), noteColumn_->columnWidth(), frame.height());
    if (bottomStrip_) {
        const QRect text = viewport()->geometry();
        bottomStrip_->setGeometry(frame.left(), text.bottom() + 1, text.right() + 1 - frame.left(),
                                  viewportMargins().bottom());
        // The side strips run the full height of the frame, so the bottom strip must lie on top to
        // cover their lower ends.
        bottomStrip_->raise();
    }
}

void ScoreEditor::scrollGutter(const QRect &rect, int dy)
{
    for (QWidget *strip : {gutter_, static_cast<QWidget *>(noteColumn_)}) {
        // Scrolling shifts the pixels already drawn and repaints only what comes into view;
        // without a shift, just the band that changed in the text is repainted.
        if (dy != 0)
            strip->scroll(0, dy);
        else
            strip->update(0, rect.y(), strip->width(), rect.height());
    }
}

void ScoreEditor::centerOnBlock(const QTextBlock &block)
{
    // The vertical bar counts lines of text, so a block that a U+2028 shows
    // as two lines is found by its first.
    const int linesInView = viewport()->height() / std::max(1, fontMetrics().lineSpacing());
    verticalScrollBar()->setValue(block.firstLineNumber() - linesInView / 2);
}

void ScoreEditor::noteUserActivity()
{
    lastUserActivity_.start();
}

bool ScoreEditor::playsNothing() const
{
    if (document()->isEmpty())
        return false;
    // No value means not searched yet, -1 means searched and nothing sounds. The search stops at
    // the first sounding line, so it covers the whole score only when that line is late or absent.
    if (!firstSoundingLine_) {
        firstSoundingLine_ = -1;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const LineReading reading = readLine(block.text());
            if (reading.makesEntry() && sounds(reading.entry)) {
                firstSoundingLine_ = block.blockNumber();
                break;
            }
        }
    }
    return *firstSoundingLine_ < 0;
}

void ScoreEditor::forgetFirstSoundingLine(int position)
{
    if (firstSoundingLine_ && *firstSoundingLine_ >= 0
        && document()->findBlock(position).blockNumber() > *firstSoundingLine_)
        return;
    firstSoundingLine_.reset();
    // The first line's mark may come or go with a change far below it.
    gutter_->update();
}

bool ScoreEditor::warnedInGutter(const QTextBlock &block) const
{
    // The same four kinds of warning that warningsAtHeight() lists, so a new kind belongs in both.
    // playsNothing() comes last and only for the first block, since it may read many lines.
    return readLine(block.text()).warned() || ScoreHighlighter::overruled(block)
        || highlighter_->outsideRange(block.text())
        || (block.blockNumber() == 0 && playsNothing());
}
