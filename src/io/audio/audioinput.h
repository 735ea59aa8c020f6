#pragma once

#include "io/audio/pitchdetector.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

/// Which recording source to listen to: the system's default, or one named.
struct AudioSourceChoice
{
    std::string source; ///< PulseAudio source name; empty for the default
};

/// Reads VELMORA_AUDIO_IN's value (or the kept choice, in the same form):
/// empty, unset or `default` for the default source, `none` for no input,
/// `pulse:SOURCE` for a named one. Null for `none`; `valid` is false for a
/// value of another form.
std::optional<AudioSourceChoice> parseAudioSource(const char *value, bool *valid = nullptr);

/// A held note's pitch as it reached the input: a note number with cents
/// as a fraction.
struct HeardPitch
{
    std::chrono::steady_clock::time_point time;
    double pitch = 0;
};

/// The microphone as notes: captures a PulseAudio source at 48 kHz mono on
/// one thread and runs the pitch detector on another, so that neither the
/// GUI nor the capture ever waits for the analysis.
class AudioInput
{
public:
    using Clock = std::chrono::steady_clock;
    /// A note judged, with the moment its onset reached the input. Called on
    /// the detector's thread.
    using NoteReceiver = std::function<void(const PitchEvent &event, Clock::time_point onset)>;
    /// The source could not be opened, or went away; the input has stopped.
    /// Called on the capture thread, with PulseAudio's reason.
    using FailureReceiver = std::function<void(const std::string &reason)>;
    /// Samples as captured, with the moment the last of them was read.
    /// Called on the detector's thread.
    using SampleReceiver = std::function<void(const float *samples, std::size_t count, Clock::time_point captured)>;

    AudioInput(AudioSourceChoice choice, PitchDetectorSettings settings, NoteReceiver notes,
               FailureReceiver failed);
    ~AudioInput();
    AudioInput(const AudioInput &) = delete;
    AudioInput &operator=(const AudioInput &) = delete;

    /// The readings of held notes since the last call, oldest first; any
    /// thread. Those never taken go after a few seconds.
    std::vector<HeardPitch> takeReadings();

    /// The held note and its cents now, for a live display; any thread.
    std::optional<std::pair<int, double>> held() const;
    /// The loudest sample of the last block, 0–1, for a level meter.
    float level() const { return level_.load(); }
    /// Hands every block captured from now on to `receiver` too, until it is
    /// replaced (an empty one stops it); any thread.
    void setSampleReceiver(SampleReceiver receiver);

private:
    struct Block
    {
        std::vector<float> samples;
        Clock::time_point captured; // when its last sample was read
    };

    void capture();
    void detect();
    void watchSource();

    AudioSourceChoice choice_;
    PitchDetector detector_;
    NoteReceiver notes_;
    FailureReceiver failed_;
    std::atomic<bool> stopping_{false};
    std::atomic<float> level_{0.0f};
    std::atomic<int> heldNote_{-1};
    std::atomic<double> heldCents_{0.0};

    std::mutex queueLock_;
    std::condition_variable queued_;
    std::deque<Block> queue_;
    std::mutex samplesLock_;
    SampleReceiver samples_;
    bool captureEnded_ = false;

    std::mutex readingsLock_;
    std::deque<HeardPitch> readings_;

    std::thread detector_thread_;
    std::thread capture_thread_;
    std::mutex watchLock_;
    std::condition_variable stopped_;
    std::thread watch_thread_;
};
