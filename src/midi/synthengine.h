#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>


/// The FluidSynth synthesizer behind every SynthOutput of a program run. It is
/// created and given its SoundFont once, on a thread of its own, so nobody
/// waits for the SoundFont; words that arrive meanwhile wait in order. When
/// the SoundFont or the audio output cannot be had it says so once on
/// standard error and stays silent. Every member is thread-safe.
class SynthEngine
{
public:
    /// Driver plays through PulseAudio, else ALSA; Offline renders only on
    /// request, through renderOffline().
    enum class Audio { Driver, Offline };

    static constexpr int sampleRate = 48000;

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

    void send(std::uint32_t word);
    /// Every voice on every channel stops at once; programs stay.
    void allSoundsOff();
    /// Blocks until the engine is ready or silent, or `cancelled()` turns true
    /// (polled every few milliseconds).
    void waitReady(const std::function<bool()> &cancelled);
    bool isReady() const;
    /// Voices sounding now, release phases included; 0 when not ready.
    int activeVoiceCount() const;

    /// Renders the next `frames` frames of an offline engine; silence when
    /// it is not ready or plays through a driver.
    void renderOffline(float *left, float *right, int frames);

    /// The most the audio output is set to buffer, in milliseconds.
    static double configuredLatencyMs();

    /// The first General MIDI SoundFont that exists, or an empty string.
    static std::string findSoundFont();

private:
    enum class State { Idle, Loading, Ready, Silent };
    struct Pending {
        bool soundsOff;
        std::uint32_t word;
    };

    void loadNow();
    void createSynth();
    bool startAudio();
    bool loadSoundFont();
    void becomeSilent(const std::string &why);
    void deliver(const Pending &event);
    void freeHandles();

    const Audio audio_;
    const std::string soundFont_;

    mutable std::mutex mutex_;
    std::condition_variable stateChanged_;
    State state_ = State::Idle;
    std::vector<Pending> pending_;
    std::thread loader_;
    std::atomic<bool> abandonLoad_{false};

    fluid_settings_t *settings_ = nullptr;
    fluid_synth_t *synth_ = nullptr;
    fluid_audio_driver_t *driver_ = nullptr;
};
