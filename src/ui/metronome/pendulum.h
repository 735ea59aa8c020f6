#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;
class RectangleShape;
class TrapezoidShape;
class TriangleShape;

/// The metronome's rod angle and its swings, on the main thread.
///
/// A swing turns the angle linearly in time from where it stands to a target
/// and ends exactly there. A new swing first makes a running one jump to its
/// target. One periodic timer advances the swing by the real time elapsed
/// and runs only while a swing runs.
class Pendulum : public QObject
{
    Q_OBJECT
public:
    /// Monotonic time since any fixed start.
    using Clock = std::function<std::chrono::nanoseconds()>;

    static constexpr std::chrono::milliseconds stepInterval{10};
    /// Shorter swings set the target at once.
    static constexpr float shortestSwing = 0.001f;

    explicit Pendulum(Clock clock = steadyClock(), QObject *parent = nullptr);

    static Clock steadyClock();

    /// Degrees; positive is clockwise on screen.
    double angle() const { return angle_; }
    bool isSwinging() const { return timer_.isActive(); }

    /// Starts a swing to `target` degrees lasting `seconds` and returns.
    void swing(double target, float seconds);
    /// Brings the running swing up to the clock's time; the timer calls it.
    void advance();

signals:
    void angleChanged(double degrees);

private:
    void setAngle(double degrees);
    void finish();

    Clock clock_;
    QTimer timer_{this};
    double angle_ = 0.0;
    double from_ = 0.0;
    double to_ = 0.0;
    std::chrono::nanoseconds startedAt_{};
    std::chrono::nanoseconds duration_{};
};

/// The metronome drawing, children of its panel in painting order.
struct MetronomeShapes {
    TriangleShape *body;
    RectangleShape *rod;
    TrapezoidShape *base;
};

/// Adds the body, the rod (pivot near its lower end) and the base to `panel`
/// at their fixed places.
MetronomeShapes addMetronomeShapes(QWidget *panel);
