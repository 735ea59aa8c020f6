#pragma once

#include <QObject>

class BeatLight;
class PianoRollPanel;
class QAction;
class QWidget;
class ReferenceFit;

/// 「練習向けの配置」: the piano roll and the score text share the window's
/// height, the roll's rows tall enough for their note names; the pendulum
/// gives way to a beat light beside the tempo and the reference lists hide.
/// The designed layout stays the default and comes back whole when the view
/// is left. The choice is kept in the settings; a screen too small for the
/// designed window uses the view without changing it.
class PracticeView : public QObject
{
    Q_OBJECT
public:
    /// Rows this tall name every note in type that can be read.
    static constexpr double kReadableRow = 12;

    struct Parts {
        QWidget *metronome;       ///< the pendulum's panel
        QWidget *tempo;           ///< the tempo bar, which the light stands beside
        ReferenceFit *references;
        PianoRollPanel *roll;
    };

    PracticeView(const Parts &parts, QObject *parent);

    /// The checkable item; disabled while the screen leaves no choice.
    QAction *toggle() const { return toggle_; }
    BeatLight *beatLight() const { return light_; }
    bool isShown() const { return shown_; }

    /// Uses the view for want of room (`needed`), or goes back to the kept choice.
    void useForRoom(bool needed);

private:
    void apply();
    void nameToggle();
    bool kept() const;

    Parts parts_;
    BeatLight *light_;
    QAction *toggle_;
    bool forRoom_ = false;
    bool shown_ = false;
};
