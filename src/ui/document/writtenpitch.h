#pragma once

#include "core/score/scoresettings.h"

#include <QObject>

#include <set>

class NoticeLine;
struct TransposingInstrument;
class QAction;
class QComboBox;
class QPlainTextEdit;

/// The pitch the player reads: the score's transposition line sets how far
/// the written notes lie above the sounding ones, and 表示 → 記譜音 / 実音
/// switches between the two without touching the score. 記譜音 without a
/// line reads as the chosen instrument's parts are usually written.
/// Choosing an instrument that transposes, when the score has no line,
/// offers the line once in the notice line; when its line is the old
/// instrument's, the line follows the new one in place. The score's
/// numbers stay the sounding pitch whatever is shown.
class WrittenPitch : public QObject
{
    Q_OBJECT
public:
    WrittenPitch(QPlainTextEdit *area, QComboBox *instruments, NoticeLine *notice, QObject *parent);

    /// Semitones the notes shown lie above the sounding ones: 0 for 実音.
    int semitones() const { return semitones_; }
    /// The instrument whose range the notes are checked against: the list's
    /// once the score names one in its instrument line or the user has
    /// chosen one, as --lint does; -1 before, so that the instrument the
    /// window starts on does not judge a score written for another.
    int rangeProgram() const { return rangeProgram_; }

    /// The transposition line the score lacks for what is shown: null when
    /// the score has a line or nothing is transposed.
    QString missingLine(SettingWords words) const;

    /// 表示 → 記譜音 and 実音, one checked.
    QList<QAction *> viewActions() const;
    void retranslate();

signals:
    /// The semitones shown or the range's instrument have changed.
    void changed();

private:
    enum class Choice { FollowScore, Written, Sounding };

    /// Adds the line for `instrument` at the top of the score, as one undo
    /// step, unless the score has one by now or may not be edited.
    void addLine(const TransposingInstrument &instrument);
    void reread();
    void choose(Choice choice);
    /// The user has chosen an instrument: the line follows, or is offered.
    void instrumentChosen();
    /// Rewrites the score's line for `instrument` when it is the one for the
    /// instrument chosen before.
    void followInstrument(const TransposingInstrument &instrument);
    /// The chosen instrument's usual transposition, 0 when it has none.
    int instrumentSemitones() const;

    QPlainTextEdit *area_;
    QComboBox *instruments_;
    NoticeLine *notice_;
    QAction *written_;
    QAction *sounding_;
    Choice choice_ = Choice::FollowScore;
    std::optional<int> scoreSemitones_; // the score's line, if it has one
    int semitones_ = 0;
    int rangeProgram_ = -1;
    bool instrumentChosen_ = false; // by the user, in the list
    std::set<int> offered_; // programs offered the line already
    int program_ = -1;      // the instrument chosen, and the one before it
    int previousProgram_ = -1;
};
