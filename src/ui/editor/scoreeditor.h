#pragma once

#include "core/score/rangewarnings.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <functional>
#include <optional>

class FixActions;
class NoteColumn;
class ScoreHighlighter;

/// The score area: a plain text edit that shows how each line is read. A
/// gutter inside its frame numbers the lines and marks those with a warning;
/// hovering a warned line tells why and how it would be fixed. Beside the
/// gutter, a column names what each note line plays. While a score plays,
/// the sounding line is highlighted and kept in view.
class ScoreEditor : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit ScoreEditor(QWidget *parent = nullptr);

    /// Highlights `line` (counted from 0) across the full width as the one
    /// sounding, and scrolls it to the middle unless the user is using the
    /// text: the pointer is over the area, or the user has clicked, scrolled
    /// or typed in it in the last 3 seconds.
    void setSoundingLine(int line);
    /// Takes the highlight away.
    void clearSoundingLine();
    /// The highlighted line, or -1.
    int soundingLine() const { return soundingLine_; }

    /// The gutter's width: line numbers and the warning marks.
    int gutterWidth() const;

    /// Whether the text holds something but no entry that sounds; the first
    /// line is then marked and its tooltip says so.
    bool playsNothing() const;

    /// Calls `visit` with each line in view that meets `rect` (in viewport
    /// heights) and the top of the line there.
    void forEachLineInView(const QRect &rect, const std::function<void(const QTextBlock &, qreal)> &visit) const;

    /// Keeps `strip` along the bottom of the area, under the lines rather
    /// than over them: while it is shown the lines give up its height, as
    /// tall as its text wrapped to the area's width takes. The area's own
    /// size stays as it is.
    void setBottomStrip(QWidget *strip);
    /// Sets aside the gutter's and the note column's widths and the bottom
    /// strip's height again: call it when the strip's text or visibility changes.
    void updateMargins();
    /// Warns of the notes outside the range of the instrument the score is
    /// played on, the limits named as the player reads them; note names
    /// typed for the pitch are read and fixed as written.
    void setRangeCheck(const RangeCheck &check);

    NoteColumn *noteColumn() const { return noteColumn_; }
    FixActions *fixActions() const { return fixActions_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    friend class LineGutter;

    void paintGutter(QPaintEvent *event);
    /// The warnings of the line at viewport height `y`, one per line of text.
    QString warningsAtHeight(int y) const;
    void showWarnings(const QPoint &viewportPos, const QPoint &globalPos);
    void placeGutter();
    void scrollGutter(const QRect &rect, int dy);
    void centerOnBlock(const QTextBlock &block);
    bool userHoldsView() const;
    void noteUserActivity();
    void forgetFirstSoundingLine(int position);
    bool warnedInGutter(const QTextBlock &block) const;

    QWidget *gutter_;
    NoteColumn *noteColumn_;
    QWidget *bottomStrip_ = nullptr;
    FixActions *fixActions_;
    ScoreHighlighter *highlighter_;
    RangeCheck rangeCheck_;
    int soundingLine_ = -1;
    QElapsedTimer lastUserActivity_;
    // The first line whose entry sounds, -1 for none; found when asked and
    // kept until a change at or above it.
    mutable std::optional<int> firstSoundingLine_;
};
