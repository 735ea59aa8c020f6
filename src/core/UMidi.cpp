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
constexpr std::uint8_t kPercussionChannel = 9;
constexpr std::uint8_t kClickKit = 0; // General MIDI's standard kit
constexpr std::uint8_t kClickKey = 37;
constexpr std::uint8_t kClickVelocity = 100;
constexpr int kCountInBeats = 4;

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
    // Chosen before the wait, so that the kit is ready for the first click.
    if (options.click || options.countIn)
        MidiOut->shortMsg(MakeShortMsg(kProgramChange, kPercussionChannel, kClickKit, 0));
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

struct TThMidi::TickGrid {
    std::chrono::steady_clock::time_point deadline;
    int phase = 0; // ticks into the current two beats
};

void TThMidi::Execute()
{
    ftm = 0;
    // Ticks end at absolute deadlines, so time spent sending and in beat
    // requests does not add up over a score.
    TickGrid grid{std::chrono::steady_clock::now()};
    if (options.countIn && !onp.empty())
        playTicks(grid, kCountInBeats * kTicksPerBeat, true);
    // A loop without a single tick would send words as fast as it can.
    const bool loop = options.loop
        && std::any_of(onp.begin(), onp.end(), [](const TOnp &entry) { return entry.n > 0; });
    bool wrapped = false;
    while (ftm < std::int32_t(onp.size()) && !Terminated()) {
        // Each word goes with its tick's deadline, so that an output on its
        // own clock plays it on the grid even when this thread woke late.
        const auto due = grid.deadline;
        // After a wrap the last entry of the pass precedes the first.
        if (ftm == 0 && wrapped)
            MidiOut->shortMsgAt(noteStopWord(onp.back().g), due);
        sendEntryWords(onp, std::size_t(ftm), [this, due](std::uint32_t word) { MidiOut->shortMsgAt(word, due); });
        fPlaying.store(ftm, std::memory_order_relaxed);
        const TOnp entry = onp[ftm];
        playTicks(grid, entry.n, options.click);
        ++ftm;
        if (loop && ftm == std::int32_t(onp.size())) {
            ftm = 0;
            wrapped = true;
        }
    }
}

void TThMidi::playTicks(TickGrid &grid, int ticks, bool click)
{
    using Clock = std::chrono::steady_clock;
    using Millis = std::chrono::duration<int, std::milli>;

    for (int count = 0; !Terminated() && count < ticks;) {
        ++count;
        if (click && grid.phase % kTicksPerBeat == 0)
            MidiOut->shortMsgAt(MakeShortMsg(kNoteOn, kPercussionChannel, kClickKey, kClickVelocity), grid.deadline);
        else if (click && grid.phase % kTicksPerBeat == 1)
            MidiOut->shortMsgAt(MakeShortMsg(kNoteOn, kPercussionChannel, kClickKey, 0), grid.deadline);
        const int sp = tickPeriodMs(tmp());
        grid.phase = (grid.phase + 1) % (2 * kTicksPerBeat);
        if (grid.phase % kTicksPerBeat == 0 && OnSwing) {
            const double angle = grid.phase == 0 ? kSwingAngle : -kSwingAngle;
            const float seconds = float(sp) * kTicksPerBeat / 1000.0f;
            synchronize([this, angle, seconds] { OnSwing(angle, seconds); });
        }
        // More than a tick behind (the main thread was blocked): go on
        // from now rather than rush the missed ticks out in a burst.
        grid.deadline = std::max(grid.deadline + Millis(sp), Clock::now());
        std::this_thread::sleep_until(grid.deadline);
    }
}

// Waits until the main thread has run `call`. Should the application object
// go away first, Qt discards the call and releases the wait.
void TThMidi::synchronize(const std::function<void()> &call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::BlockingQueuedConnection);
}
