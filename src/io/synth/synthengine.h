#pragma once

#include <fluidsynth.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class PresetPins;
class SynthSchedule;

/// The FluidSynth synthesizer behind every SynthOutput of a program run. It is
/// created and given its SoundFont once, on a thread of its own, so nobody
/// waits for the SoundFont; words that arrive meanwhile wait in order. Each
/// word sounds one fixed latency after it was sent, on the audio's own
/// sample clock (see SynthSchedule); only the instruments played are kept in
/// memory (see PresetPins). A channel sounds once a Program Change has
/// chosen its instrument, channel 10 its drum kit. The
/// audio stream runs only while an output is open and for a short grace after
/// the last one closes, so an idle program costs no CPU. When the SoundFont or
/// the audio output cannot be had it says so on standard error and stays
/// silent. Every member is thread-safe.
class SynthEngine
{
public:
    /// Driver plays through PulseAudio, else ALSA; Offline renders only on
    /// request, through renderOffline().
    enum class Audio { Driver, Offline };

    static constexpr int sampleRate = 48000;
    /// How long the audio stream outlives the last open output, so that a
    /// quick restart sounds at once.
    static constexpr std::chrono::milliseconds streamGrace{2000};

    explicit SynthEngine(Audio audio, std::string soundFont = findSoundFont());
    /// Abandons a load in progress.
    ~SynthEngine();

    SynthEngine(const SynthEngine &) = delete;
    SynthEngine &operator=(const SynthEngine &) = delete;

    /// Starts the load on a background thread; only the first call counts.
    void startLoading();
    /// Loads on the calling thread instead; returns when ready or silent.
    /// Does nothing once a load has started.
    void load();

    /// An output onto the engine opened or closed: the audio stream runs
    /// while any is open.
    void outputOpened();
    void outputClosed();

    void send(std::uint32_t word);
    /// `word` as if sent at `stamp`: it sounds one fixed latency after it
    /// (offline, rendered with the stream clock below).
    void send(std::uint32_t word, std::chrono::steady_clock::time_point stamp);
    /// Starts bringing the instrument `program` (on channel 1) into memory
    /// in the background, so that a run with it starts at once; before the
    /// SoundFont has loaded, once it has.
    void preparePreset(int program);
    /// Every voice on every channel stops at once, and the reverb's and
    /// chorus's tails with them; each channel keeps its program.
    void allSoundsOff();
    /// Channel 10 lets its drum kit go, from memory too, until a Program
    /// Change chooses one again.
    void releasePercussion();
    /// Blocks until the engine is ready or silent and, while an output is
    /// open, its audio stream plays or could not be had (the stream's start
    /// is waited for a second at most), or `cancelled()` turns true (polled
    /// every few milliseconds).
    void waitReady(const std::function<bool()> &cancelled);
    bool isReady() const;
    /// Voices sounding now, release phases included; 0 when not ready.
    int activeVoiceCount() const;

    /// Renders the next `frames` frames of an offline engine, the words sent
    /// before at its next block however long ago they came; silence when it
    /// is not ready or plays through a driver.
    void renderOffline(float *left, float *right, int frames);
    /// Renders as the audio stream's callback at `at` would, words due at
    /// their frames against the steady clock.
    void renderOffline(float *left, float *right, int frames, std::chrono::steady_clock::time_point at);

    /// The stream that renderOffline(..., at) stands in for has stopped, as
    /// the audio stream does a grace after the last output closed.
    void endOfflineStream();

    /// From a word sent to its due frame while the audio stream plays.
    std::optional<double> latencyMs() const;

    /// The most the audio output is set to buffer, in milliseconds.
    static double configuredLatencyMs();

    /// The first General MIDI SoundFont that exists, or an empty string.
    static std::string findSoundFont();

private:
    enum class State { Idle, Loading, Ready, Silent };
    enum class Stream { Stopped, Starting, Playing, Failed };
    struct Pending {
        bool soundsOff;
        std::uint32_t word;
    };

    /// Moves Idle to Loading; false when a load has already begun.
    bool claimLoad();
    void loadNow();
    void createSynth();
    void becomeSilent(const std::string &why);
    void deliver(const Pending &event);
    void dispatch(std::uint32_t word, std::chrono::steady_clock::time_point stamp);
    void changeProgram(std::uint32_t word, std::chrono::steady_clock::time_point stamp);
    void silence();
    void freeHandles();

    void keepStream();
    bool streamWaitedFor() const;
    bool startAudio();
    void stopAudio();
    static int renderStream(void *engine, int frames, int effectCount, float *effects[], int outCount, float *out[]);

    const Audio audio_;
    const std::string soundFont_;

    mutable std::mutex mutex_;
    std::condition_variable stateChanged_;
    State state_ = State::Idle;
    std::vector<Pending> pending_;
    std::array<int, 16> programs_; // per channel, -1 before the first Program Change
    bool notesSinceSilence_ = false;
    std::optional<int> preparedProgram_; // asked for before the load ended
    std::thread worker_;
    std::atomic<bool> abandonLoad_{false};
    bool ending_ = false;

    int openOutputs_ = 0;
    std::chrono::steady_clock::time_point lastClosed_;
    Stream stream_ = Stream::Stopped;
    bool audioFailureSaid_ = false;
    std::atomic<long> streamFrames_{0};

    fluid_settings_t *settings_ = nullptr;
    fluid_synth_t *synth_ = nullptr;
    fluid_audio_driver_t *driver_ = nullptr;
    std::unique_ptr<SynthSchedule> schedule_;
    std::unique_ptr<PresetPins> pins_;
};
