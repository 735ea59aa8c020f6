#include "core/UMidi.h"

#include <QCoreApplication>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

constexpr std::uint8_t kProgramChange = 12;
constexpr std::uint8_t kNoteOn = 9;
constexpr std::uint8_t kChannel = 0;
constexpr std::uint8_t kVelocity = 127;
constexpr int kTicksPerBeat = 12;
constexpr double kSwingAngle = 25.0;

// Best effort: without the privilege the run keeps normal scheduling.
void requestRealtimeScheduling()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 10;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}

} // namespace

std::uint32_t MakeShortMsg(std::uint8_t cmd, std::uint8_t ch, std::uint8_t d1, std::uint8_t d2)
{
    return std::uint32_t(cmd) * 16 + ch + std::uint32_t(d1) * 256 + std::uint32_t(d2) * 65536;
}

TThMidi::TThMidi(std::uint8_t sou, std::int32_t tempo)
{
    fNeiro = sou;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    fTmp.store(tempo, std::memory_order_relaxed);
    MidiOut = openDefaultMidiOutput();
    MidiOut->shortMsg(MakeShortMsg(kProgramChange, kChannel, fNeiro, 0));
}

TThMidi::~TThMidi() = default;

void TThMidi::pfNeiro(std::uint8_t v)
{
    if (v > 127)
        v = 66;
    fNeiro = v;
    MidiOut->shortMsg(MakeShortMsg(kProgramChange, kChannel, v, 0));
}

void TThMidi::run()
{
    requestRealtimeScheduling();
    MidiOut->waitReady([this] { return Terminated(); });
    try {
        Execute();
    } catch (...) {
        // An error ends the run like the end of the score.
    }
    if (OnTerminate)
        synchronize([this] { OnTerminate(this); });
    MidiOut->reset();
    MidiOut.reset();
}

void TThMidi::Execute()
{
    using Clock = std::chrono::steady_clock;
    using Millis = std::chrono::duration<int, std::milli>;

    ftm = 0;
    int phase = 0;
    // Ticks end at absolute deadlines, so time spent sending and in beat
    // requests does not add up over a score.
    Clock::time_point deadline = Clock::now();
    while (ftm < std::int32_t(onp.size()) && !Terminated()) {
        if (ftm > 0)
            MidiOut->shortMsg(MakeShortMsg(kNoteOn, kChannel, onp[ftm - 1].g, 0));
        const TOnp entry = onp[ftm];
        fPlaying.store(ftm, std::memory_order_relaxed);
        if (entry.g != 0)
            MidiOut->shortMsg(MakeShortMsg(kNoteOn, kChannel, entry.g, kVelocity));
        for (int count = 0; !Terminated() && count < entry.n;) {
            ++count;
            const int sp = int(std::trunc(60000.0 / tmp() / kTicksPerBeat));
            phase = (phase + 1) % (2 * kTicksPerBeat);
            if (phase % kTicksPerBeat == 0 && OnSwing) {
                const double angle = phase == 0 ? kSwingAngle : -kSwingAngle;
                const float seconds = float(sp) * kTicksPerBeat / 1000.0f;
                synchronize([this, angle, seconds] { OnSwing(angle, seconds); });
            }
            // More than a tick behind (the main thread was blocked): go on
            // from now rather than rush the missed ticks out in a burst.
            deadline = std::max(deadline + Millis(sp), Clock::now());
            std::this_thread::sleep_until(deadline);
        }
        ++ftm;
    }
}

// Waits until the main thread has run `call`. Should the application object
// go away first, Qt discards the call and releases the wait.
void TThMidi::synchronize(const std::function<void()> &call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::BlockingQueuedConnection);
}
