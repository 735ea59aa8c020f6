#include "core/play/UMidi.h"

#include <QCoreApplication>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <tuple>
#include <utility>

namespace {

constexpr std::uint8_t kProgramChange = 12;
constexpr std::uint8_t kNoteOn = 9;
constexpr std::uint8_t kChannel = 0;
constexpr double kSwingAngle = 25.0;
constexpr std::uint8_t kPercussionChannel = 9;
constexpr std::uint8_t kClickKit = 0; // General MIDI's standard kit
constexpr std::uint8_t kClickKey = 37;
constexpr std::uint8_t kClickVelocity = 100;
constexpr int kCountInBeats = 4;
constexpr std::uint8_t kQuietVelocity = 40;
// How often a play-along waiting for a key looks whether it was stopped.
constexpr std::chrono::milliseconds kKeyPoll{20};

bool hasTicks(const TaOnp &score)
{
    return std::any_of(score.begin(), score.end(), [](const TOnp &entry) { return entry.n > 0; });
}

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

std::uint32_t noteStartWord(std::uint8_t pitch, std::uint8_t velocity)
{
    return MakeShortMsg(kNoteOn, kChannel, pitch, velocity);
}

std::uint32_t noteStopWord(std::uint8_t pitch)
{
    return MakeShortMsg(kNoteOn, kChannel, pitch, 0);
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

bool TThMidi::setNextPass(TaOnp entries, TempoMarks tempos)
{
    // A pass without a single tick would send words as fast as it can.
    if (!hasTicks(entries))
        return false;
    const std::lock_guard lock(shared_);
    nextPass_ = std::pair{std::move(entries), std::move(tempos)};
    return true;
}

std::optional<std::pair<TaOnp, TempoMarks>> TThMidi::takeNextPass()
{
    const std::lock_guard lock(shared_);
    return std::exchange(nextPass_, std::nullopt);
}

void TThMidi::keyDown(std::uint8_t pitch, std::chrono::steady_clock::time_point struck, PlayInput from)
{
    if (pitch == 0 || pitch > 127)
        return;
    MidiOut->shortMsg(noteStartWord(pitch));
    inputs_.fetch_or(unsigned(from), std::memory_order_relaxed);
    keys_.press({pitch, struck});
}

void TThMidi::noteHeard(std::uint8_t pitch, std::chrono::steady_clock::time_point onset)
{
    if (pitch == 0 || pitch > 127)
        return;
    inputs_.fetch_or(unsigned(PlayInput::Microphone), std::memory_order_relaxed);
    keys_.press({pitch, onset});
}

void TThMidi::keyUp(std::uint8_t pitch)
{
    if (pitch == 0 || pitch > 127)
        return;
    MidiOut->shortMsg(noteStopWord(pitch));
}

TThMidi::PlayAlongReport TThMidi::report() const
{
    const std::lock_guard lock(shared_);
    return report_;
}

void TThMidi::run()
{
    requestRealtimeScheduling();
    // Chosen before the wait, so that the kit is ready for the first click.
    if (options.click || options.countIn || options.playAlong == PlayAlong::Tempo)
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

struct TThMidi::Timeline {
    TickGrid grid;
    std::int64_t tick = 0; // ticks since the start of the run, count-in included
};

void TThMidi::Execute()
{
    ftm = 0;
    const std::int32_t startTempo = tmp();
    // The count-in beats at the tempo the first entry plays at.
    takeTempoMark(startTempo);
    // Ticks end at absolute deadlines, so time spent sending and in beat
    // requests does not add up over a score.
    Timeline timeline{TickGrid(std::chrono::steady_clock::now(), tmp(), speed())};
    const bool click = options.click || options.playAlong == PlayAlong::Tempo;
    if (options.countIn && !onp.empty())
        playTicks(timeline, kCountInBeats * kTicksPerBeat, true);
    // A loop without a single tick would send words as fast as it can.
    const bool loop = options.loop && hasTicks(onp);
    const auto started = std::chrono::steady_clock::now();
    passJudge_ = PassJudge(options.onTimeWindow);
    // After a wrap the last entry of the pass before precedes the first.
    std::optional<std::uint8_t> endOfPass;
    while (ftm < std::int32_t(onp.size()) && !Terminated()) {
        const TOnp entry = onp[ftm];
        takeTempoMark(startTempo);
        if (options.playAlong == PlayAlong::Wait) {
            fPlaying.store(ftm, std::memory_order_relaxed);
            if (entry.g != 0) {
                if (!awaitKey(entry.g))
                    break;
            } else {
                // A rest runs at the tempo from when the note before was played.
                timeline.grid.moveTo(timeline.tick, std::chrono::steady_clock::now());
                playTicks(timeline, entry.n, click);
            }
        } else {
            // Each word goes with its tick's deadline, so that an output on its
            // own clock plays it on the grid even when this thread woke late.
            const auto due = timeline.grid.timeOf(timeline.tick);
            sendEntry(due, std::exchange(endOfPass, std::nullopt));
            if (options.playAlong == PlayAlong::Tempo && entry.g != 0)
                passJudge_.noteStarted({ftm, entry.g, due});
            fPlaying.store(ftm, std::memory_order_relaxed);
            if (options.playAlong == PlayAlong::Tempo)
                judgeReadyPasses(timeline);
            playTicks(timeline, entry.n, click);
        }
        ++ftm;
        if (loop && ftm == std::int32_t(onp.size()) && !Terminated()) {
            ftm = 0;
            endOfPass = onp.back().g;
            endPass(timeline);
            if (auto next = takeNextPass()) {
                onp = std::move(next->first);
                tempos = std::move(next->second);
                fPassesTaken.fetch_add(1, std::memory_order_relaxed);
            }
        }
    }
    if (options.playAlong == PlayAlong::Tempo) {
        const auto until = std::chrono::steady_clock::now() + options.listenAfter;
        while (!Terminated() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::min<std::chrono::nanoseconds>(kKeyPoll, until - std::chrono::steady_clock::now()));
    }
    // Stopped before the last entry: always so for a loop, unless the stop
    // came while its last entry sounded.
    const bool stopped = ftm < std::int32_t(onp.size());
    std::vector<JudgedPass> last;
    if (options.playAlong == PlayAlong::Tempo) {
        if (!stopped)
            passJudge_.passEnded(timeline.grid.timeOf(timeline.tick));
        passJudge_.keysStruck(keys_.takeAll());
        passPaces_.emplace_back(speed(), tmp());
        for (PassTiming &pass : passJudge_.judgeRest(timeline.grid.span(kTicksPerBeat)))
            last.push_back({std::move(pass.timing), {}, pass.stopped});
    } else if (options.playAlong == PlayAlong::Wait) {
        const WaitTally tally = report().tally;
        // A stopped loop's pass that never reached a note is no pass.
        const bool reached = tally.notes > 0 || tally.missedCurrent || !tally.wrongKeys.empty();
        if (reached || report().passes.empty()) {
            passPaces_.emplace_back(speed(), tmp());
            last.push_back({std::nullopt, tally, stopped});
        }
    }
    addPasses(std::move(last));
    const std::lock_guard lock(shared_);
    report_.taken = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
}

void TThMidi::endPass(const Timeline &timeline)
{
    passPaces_.emplace_back(speed(), tmp());
    if (options.playAlong == PlayAlong::Tempo) {
        passJudge_.passEnded(timeline.grid.timeOf(timeline.tick));
        judgeReadyPasses(timeline);
    } else if (options.playAlong == PlayAlong::Wait) {
        WaitTally tally;
        {
            const std::lock_guard lock(shared_);
            std::swap(tally, report_.tally);
        }
        addPasses({{std::nullopt, std::move(tally), false}});
    }
}

void TThMidi::judgeReadyPasses(const Timeline &timeline)
{
    passJudge_.keysStruck(keys_.takeAll());
    std::vector<JudgedPass> judged;
    for (PassTiming &pass : passJudge_.judgeReady(std::chrono::steady_clock::now(), timeline.grid.span(kTicksPerBeat)))
        judged.push_back({std::move(pass.timing), {}, pass.stopped});
    addPasses(std::move(judged));
}

void TThMidi::addPasses(std::vector<JudgedPass> passes)
{
    if (passes.empty())
        return;
    const std::lock_guard lock(shared_);
    for (JudgedPass &pass : passes) {
        const std::size_t index = report_.passes.size();
        if (index < passPaces_.size())
            std::tie(pass.speed, pass.tempo) = passPaces_[index];
        pass.inputs = inputs_.exchange(0, std::memory_order_relaxed);
        if (pass.timing)
            report_.timing = pass.timing;
        report_.passes.push_back(std::move(pass));
    }
}

void TThMidi::takeTempoMark(std::int32_t startTempo)
{
    const auto mark = std::lower_bound(tempos.begin(), tempos.end(), ftm,
                                       [](const TempoMark &m, std::int32_t entry) { return m.entry < entry; });
    if (mark != tempos.end() && mark->entry == ftm)
        setTmp(mark->tempo);
    else if (ftm == 0 && options.loop)
        setTmp(startTempo);
}

void TThMidi::sendEntry(std::chrono::steady_clock::time_point due, std::optional<std::uint8_t> stopFirst)
{
    const auto send = [this, due](std::uint32_t word) { MidiOut->shortMsgAt(word, due); };
    if (stopFirst)
        send(noteStopWord(*stopFirst));
    if (options.playAlong != PlayAlong::Tempo)
        sendEntryWords(onp, std::size_t(ftm), send);
    // At the tempo the keys are the user's: the melody is silent, or soft.
    else if (options.quietMelody)
        sendEntryWords(onp, std::size_t(ftm), send, kQuietVelocity);
}

bool TThMidi::awaitKey(std::uint8_t pitch)
{
    while (!Terminated()) {
        const std::optional<PlayedKey> key = keys_.next(std::chrono::steady_clock::now() + kKeyPoll);
        if (!key)
            continue;
        const std::lock_guard lock(shared_);
        if (judgeKey(report_.tally, ftm, pitch, key->pitch))
            return true;
    }
    return false;
}

void TThMidi::playTicks(Timeline &timeline, int ticks, bool click)
{
    TickGrid &grid = timeline.grid;
    for (int count = 0; !Terminated() && count < ticks; ++count) {
        const auto due = grid.timeOf(timeline.tick);
        const auto beatTick = timeline.tick % kTicksPerBeat;
        if (click && beatTick == 0)
            MidiOut->shortMsgAt(MakeShortMsg(kNoteOn, kPercussionChannel, kClickKey, kClickVelocity), due);
        else if (click && beatTick == 1)
            MidiOut->shortMsgAt(MakeShortMsg(kNoteOn, kPercussionChannel, kClickKey, 0), due);
        grid.changeTempo(timeline.tick, tmp(), speed());
        ++timeline.tick;
        if (timeline.tick % kTicksPerBeat == 0 && OnSwing) {
            const double angle = timeline.tick % (2 * kTicksPerBeat) == 0 ? kSwingAngle : -kSwingAngle;
            const auto beat = std::chrono::duration<double>(grid.span(kTicksPerBeat));
            const float seconds = float(beat.count());
            synchronize([this, angle, seconds] { OnSwing(angle, seconds); });
        }
        // More than a tick behind (the main thread was blocked): go on
        // from now rather than rush the missed ticks out in a burst.
        const auto now = std::chrono::steady_clock::now();
        if (grid.timeOf(timeline.tick) < now)
            grid.moveTo(timeline.tick, now);
        std::this_thread::sleep_until(grid.timeOf(timeline.tick));
    }
}

// Waits until the main thread has run `call`. Should the application object
// go away first, Qt discards the call and releases the wait.
void TThMidi::synchronize(const std::function<void()> &call)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::BlockingQueuedConnection);
}
