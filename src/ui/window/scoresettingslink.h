#pragma once

#include "core/score/scoresettings.h"

#include <QObject>
#include <QTextBlock>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class FloatScrollBar;
class QAction;
class QComboBox;
class QPlainTextEdit;
class WrittenPitch;

/// Keeps the window's controls a view of the score's setting lines: the
/// tempo bar, the instrument list, and any control added as a view. The
/// tempo bar shows the tempo line in force where the user is: at the caret,
/// or during a run at the sounding line; the others show their first line. Every
/// change of the text (typing, a paste, a reload, an undo, an import, a fix)
/// that changes what a setting line sets shows at once in its control; a line
/// being typed counts once it is left or the typing pauses. A control shows
/// its start value when its line goes. A value the user settles on in a
/// control rewrites the value of the line that sets it, as one undo step,
/// and adds no line by itself: where none does, it is the value the score
/// starts at. Its menu item writes the tempo and instrument
/// lines at the top.
class ScoreSettingsLink : public QObject
{
    Q_OBJECT
public:
    /// How long typing in a setting line may pause before the line counts.
    static constexpr std::chrono::milliseconds kTypingPause{1000};

    /// A control that shows one kind of setting.
    struct View
    {
        SettingKind kind = SettingKind::Tempo;
        std::int32_t startValue = 0;                 ///< shown while no line sets it
        std::function<std::int32_t()> shown;         ///< the value the control shows
        std::function<void(std::int32_t value)> show; ///< shows `value`, writing nothing back
    };

    /// The tempo bar and the instrument list are its first two views.
    ScoreSettingsLink(QPlainTextEdit *area, FloatScrollBar *tempo, QComboBox *instruments, QObject *parent);

    /// Adds a control; what the user settles on there should go to keep().
    void addView(View view);

    /// The score has just been opened: every view shows its line's value,
    /// or its start value without one.
    void follow();
    /// Shows now what a text change not yet followed sets (a line still being
    /// typed): before anything plays or exports what the controls show.
    void settle();
    /// The value the control of `kind` shows into the line that sets it, if one does.
    void keep(SettingKind kind);
    /// The tempo where no line sets one: the bar's start value, or what the
    /// user set it to there.
    std::int32_t freeTempo() const { return freeTempo_; }
    /// The line a run sounds, none once it has ended: the tempo bar shows
    /// the tempo in force there rather than at the caret.
    void followSounding(std::optional<qsizetype> line);
    /// True while a control shows what a line sets: its change comes from
    /// the text, not from the user.
    bool showing() const { return showing_; }
    /// Writes the tempo and the instrument into the score: their lines
    /// rewritten where they are, added at the top where not, with the
    /// transposition shown when the score has none; one undo step.
    void writeLines();
    /// Where the transposition shown comes from.
    void setWrittenPitch(const WrittenPitch *written) { written_ = written; }

    /// 「テンポと音色を楽譜に書く」, for the area's menu.
    QAction *writeAction() const { return write_; }
    void retranslate();

private:
    /// The text changed: followed at once, or once a line being typed is done.
    void textChanged(int position, int removed, int added);
    /// Shows what the lines set now: for every view when `all`, otherwise
    /// for those whose line changed since the text was last read.
    void showLines(bool all);
    const View *viewOf(SettingKind kind) const;
    /// The line that sets `kind` where the user is, if one does.
    std::optional<ScoreSetting> lineSetting(SettingKind kind, const QStringList &lines) const;
    /// The line the tempo bar follows.
    qsizetype place() const;

    QPlainTextEdit *area_;
    QAction *write_;
    std::vector<View> views_;
    /// What the text set when last read, one for each view; none without a line.
    std::vector<std::optional<std::int32_t>> known_;
    std::int32_t freeTempo_ = 0;
    FloatScrollBar *tempoBar_;
    std::optional<qsizetype> sounding_;
    int caretLine_ = 0;
    bool showing_ = false;
    QTimer settle_;
    QTextBlock typed_; ///< the line being typed, while its change waits
    const WrittenPitch *written_ = nullptr;
};
