#pragma once

#include <QTimer>
#include <QWidget>

/// The metronome in a few pixels: a round light that flashes on each beat,
/// small enough to stand beside the tempo where the pendulum has no room.
/// It takes the same per-beat request the pendulum does.
class BeatLight : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDiameter = 18;
    /// However long the beat, a flash stays short enough to read as a blink.
    static constexpr int kLongestFlashMs = 150;
    static constexpr int kShortestFlashMs = 40;

    explicit BeatLight(QWidget *parent);

    /// Lights up now, for a part of the beat that lasts `beatSeconds`.
    void flash(float beatSeconds);
    bool isLit() const { return off_.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QTimer off_{this};
};
