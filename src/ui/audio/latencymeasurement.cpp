/*
 * Plays clicks from a worker thread while the microphone's samples gather in a shared capture,
 * then compares the times sent with the times heard. start() installs the receiver and launches
 * the worker, which posts finish() back to the object's own thread. The thread handle doubles as
 * the running flag, so it must be joined before another run can start.
 */
#include "ui/audio/latencymeasurement.h"

#include "core/play/UMidi.h"
#include "io/audio/clickonsets.h"
#include "io/audio/pitchdetector.h"
#include "io/midi/midiout.h"
#include "ui/audio/audiosettings.h"
#include "ui/entry/microphone.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

// The run's click: General MIDI's standard kit, side stick, on the percussion channel.
constexpr std::uint8_t kProgramChange = 12;
constexpr std::uint8_t kNoteOn = 9;
constexpr std::uint8_t kPercussionChannel = 9;
constexpr std::uint8_t kClickKey = 37;
constexpr std::uint8_t kClickVelocity = 110;
// Room for the output to wake before the first click is due.
constexpr std::chrono::milliseconds kLeadIn(300);
// The last click may come back this late and still count.
constexpr std::chrono::milliseconds kLongest(AudioSettings::kLongestLatencyMs);

// What the microphone captured, filled on its thread and read once it is off.
struct Capture
{
    std::mutex lock;
    CapturedAudio audio{PitchDetectorSettings::sampleRate};
};

} // namespace

LatencyMeasurement::LatencyMeasurement(Microphone *microphone, QObject *parent)
    : QObject(parent)
    , microphone_(microphone)
{
}

// The flag is raised before the join, so that the worker leaves its loops early. The microphone
// may already be gone, in which case the QPointer is null.
LatencyMeasurement::~LatencyMeasurement()
{
    cancelled_ = true;
    if (worker_.joinable())
        worker_.join();
    if (microphone_)
        microphone_->setSampleReceiver({});
}

// A call during a run starts nothing new and returns true, since `finished` is still to come.
bool LatencyMeasurement::start()
{
    if (isRunning())
        return true;
    if (!microphone_)
        return false;
    // Shared by the receiver and the worker, so it lives until the last of them lets go of it.
    auto capture = std::make_shared<Capture>();
    const bool listening = microphone_->setSampleReceiver(
        [capture](const float *samples, std::size_t count, std::chrono::steady_clock::time_point captured) {
            const std::lock_guard lock(capture->lock);
            capture->audio.append(samples, count, captured);
        });
    if (!listening)
        return false;
    cancelled_ = false;
    worker_ = std::thread([this, capture] {
        const std::unique_ptr<MidiOutput> output = openDefaultMidiOutput();
        output->shortMsg(MakeShortMsg(kProgramChange, kPercussionChannel, 0, 0));
        output->waitReady([this] { return cancelled_.load(); });
        std::vector<std::chrono::steady_clock::time_point> sent;
        // With a lead of 300 ms and a spacing of 500 ms the six clicks fall due at 300, 800, 1300,
        // 1800, 2300 and 2800 ms.
        const auto first = std::chrono::steady_clock::now() + kLeadIn;
        for (int i = 0; i < kClicks && !cancelled_; ++i) {
            const auto due = first + i * kSpacing;
            std::this_thread::sleep_until(due);
            output->shortMsgAt(MakeShortMsg(kNoteOn, kPercussionChannel, kClickKey, kClickVelocity), due);
            // In MIDI a note-on with velocity 0 is a note-off, so no note is left sounding.
            output->shortMsgAt(MakeShortMsg(kNoteOn, kPercussionChannel, kClickKey, 0), due);
            sent.push_back(due);
        }
        // Leaves 1000 + 500 ms after the last click for its sound to return. The wait goes in
        // steps of 20 ms, so that a cancel is noticed soon.
        const auto waitUntil = std::chrono::steady_clock::now() + kLongest + kSpacing;
        while (!cancelled_ && std::chrono::steady_clock::now() < waitUntil)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        output->reset();
        if (cancelled_)
            return;
        std::vector<std::chrono::steady_clock::time_point> heard;
        {
            // The receiver stays in place until finish(), so samples may still arrive while the
            // onsets are sought.
            const std::lock_guard lock(capture->lock);
            for (const std::int64_t onset :
                 clickOnsets(capture->audio.samples(), PitchDetectorSettings::sampleRate))
                heard.push_back(capture->audio.timeOf(onset));
        }
        const auto latency = clickLatency(sent, heard, kLongest);
        // Queued because finish() joins this very thread, which a thread cannot do to itself.
        QMetaObject::invokeMethod(this, [this, latency] { finish(latency); }, Qt::QueuedConnection);
    });
    return true;
}

void LatencyMeasurement::finish(std::optional<std::chrono::milliseconds> latency)
{
    // The join and the removal of the receiver come before the signal: a slot may then call
    // start() again without being taken for a running measurement or losing its new receiver.
    worker_.join();
    if (microphone_)
        microphone_->setSampleReceiver({});
    emit finished(latency);
}
