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

std::uint32_t programChangeWord(std::uint8_t program)
{
    return MakeShortMsg(kProgramChange, kChannel, program, 0);
}

std::uint32_t noteStartWord(std::uint8_t pitch)
{
    return MakeShortMsg(kNoteOn, kChannel, pitch, kVelocity);
}

std::uint32_t noteStopWord(std::uint8_t pitch)
{
    return MakeShortMsg(kNoteOn, kChannel, pitch, 0);
}

int tickPeriodMs(std::int32_t tempo)
{
    return int(std::trunc(60000.0 / tempo / kTicksPerBeat));
}

TThMidi::TThMidi(std::uint8_t sou, std::int32_t tempo)
{
    fNeiro = sou;
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    fTmp.store(tempo, std::memory_order_relaxed);
    MidiOut = openDefaultMidiOutput();
    MidiOut->shortMsg(programChangeWord(fNeiro));
}

TThMidi::~TThMidi() = default;

void TThMidi::pfNeiro(std::uint8_t v)
{
    if (v > 127)
        v = 66;
    fNeiro = v;
    MidiOut->shortMsg(programChangeWord(v));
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
        sendEntryWords(onp, std::size_t(ftm), [this](std::uint32_t word) { MidiOut->shortMsg(word); });
        const TOnp entry = onp[ftm];
        fPlaying.store(ftm, std::memory_order_relaxed);
        for (int count = 0; !Terminated() && count < entry.n;) {
            ++count;
            const int sp = tickPeriodMs(tmp());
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
