/*
 * Moves an angle over time and builds the metronome's drawing. swing() records start, target and
 * clock time; the timer then calls advance(), which works out the angle from the time elapsed, so
 * late or lost ticks cause no drift.
 */
#include "ui/metronome/pendulum.h"

#include "ui/metronome/shapes.h"

Pendulum::Pendulum(Clock clock, QObject *parent)
    : QObject(parent)
    , clock_(std::move(clock))
{
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(stepInterval);
    connect(&timer_, &QTimer::timeout, this, &Pendulum::advance);
}

Pendulum::Clock Pendulum::steadyClock()
{
    return [] { return std::chrono::steady_clock::now().time_since_epoch(); };
}

void Pendulum::swing(double target, float seconds)
{
    if (isSwinging())
        finish();
    // Also catches a NaN duration, which would make every angle NaN.
    if (!(seconds >= shortestSwing)) {
        setAngle(target);
        return;
    }
    // After finish() this is the interrupted swing's target, so the new swing starts there.
    from_ = angle_;
    to_ = target;
    duration_ = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(seconds));
    startedAt_ = clock_();
    timer_.start();
}

void Pendulum::advance()
{
    if (!isSwinging())
        return;
    const auto elapsed = clock_() - startedAt_;
    if (elapsed >= duration_) {
        finish();
        return;
    }
    const double progress = double(elapsed.count()) / double(duration_.count());
    // From -20 to 20 over 500 ms, 125 ms in: progress 0.25, angle -10.
    setAngle(from_ + (to_ - from_) * progress);
}

void Pendulum::finish()
{
    // Stopped before the signal goes out, so a slot that starts a new swing does not have its
    // timer stopped.
    timer_.stop();
    setAngle(to_);
}

void Pendulum::setAngle(double degrees)
{
    if (degrees == angle_)
        return;
    angle_ = degrees;
    emit angleChanged(degrees);
}

MetronomeShapes addMetronomeShapes(QWidget *panel)
{
    auto *body = new TriangleShape(panel);
    body->setObjectName(QStringLiteral("RadiantTriangle1"));
    body->setBox({32, 32, 225, 409});

    auto *rod = new RectangleShape(panel);
    rod->setObjectName(QStringLiteral("SP_Metro"));
    rod->setBox({136, 96, 17, 337});
    // Puts the turning point at (144.5, 399.3) in the panel.
    rod->setPivot({0.5, 0.9});

    auto *base = new TrapezoidShape(panel);
    base->setObjectName(QStringLiteral("RadiantTrapezoid1"));
    base->setBox({32, 344, 225, 97});
    base->setBottomAngle(75);

    return {body, rod, base};
}
