#pragma once

#include <QObject>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QPlainTextEdit;
class StepFrame;

/// Step entry on the score area: while it is on, the computer's keyboard is
/// a piano and each note played goes in as a new line below the caret. A
/// coloured frame and a status line over the area show the mode, the
/// length and the octave. Lives as long as the area.
class StepEntry : public QObject
{
    Q_OBJECT
public:
    /// `runPlaying` tells whether a run plays: Escape then stops the run
    /// rather than leaving the mode.
    StepEntry(QPlainTextEdit *area, std::function<bool()> runPlaying);

    /// 「ステップ入力」, checkable, Ctrl+R anywhere in the window.
    QAction *toggleAction() const { return toggle_; }
    bool isOn() const;
    void setOn(bool on);

    /// The length the next entry gets, in ticks.
    int length() const;
    /// What the status line shows.
    QString statusText() const;

    /// Inserts `pitch,length` below the caret and moves the caret there;
    /// `pitch` sounds, and is named as written.
    void enterPitch(int pitch);
    void enterRest();
    /// Lengthens the last line entered by the current length.
    void lengthenLast();
    /// Removes the last line entered.
    void removeLast();
    /// The sounding pitch for `key` in the current octave, the keys being a
    /// piano of written notes; Z and X move the octave and give none, as any
    /// other key does, and a key whose note would not sound. Works in the
    /// mode or not, for playing along.
    std::optional<int> playedPitch(int key);
    /// The keys play written notes `semitones` above the sounding pitch: on
    /// a tenor saxophone's +14, the written C5 key enters 58.
    void setTransposition(int semitones);
    /// The name the player reads for sounding pitch `pitch`.
    QString nameAsWritten(int pitch) const;

    /// Shows `message` in the status line until the next key.
    void say(const QString &message);

signals:
    /// A key of the computer's keyboard entered `pitch`, to be heard.
    void keyPlayed(int pitch);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entered {
        QTextCursor line; // follows its line through edits above it
        int pitch;
        int length;
    };

    /// Does what `key` means in step mode; false for a key left to the area.
    bool handleKey(int key, bool autoRepeat);
    bool takesKey(int key) const;
    void insertLine(int pitch);
    void writeLine(Entered &entry);
    void moveCaretByLine(int step);
    void shiftOctave(int step);
    void chooseLength(int ticks);
    void toggleDot();
    void showStatus();

    QPlainTextEdit *area_;
    std::function<bool()> runPlaying_;
    QAction *toggle_;
    StepFrame *frame_;
    int baseLength_ = 6;
    bool dotted_ = false;
    int octaveC_ = 60; // written
    int semitones_ = 0;
    // The lines this run of entries made, oldest first; an edit of the user's
    // own ends it, as the lines may then no longer be ours.
    std::vector<Entered> session_;
    bool editing_ = false;
    bool imeWasEnabled_ = true;
    QString message_;
};
