#pragma once

#include <fluidsynth.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

/// Keeps the instruments a run plays in memory while the rest of a SoundFont
/// loaded with dynamic sample loading stays on disk. A preset's samples load
/// under the synthesizer's lock, which the audio thread needs to play a
/// word: so they are pinned before a run (on the calling thread or in the
/// background), and during a run a spare synthesizer reads them first into
/// FluidSynth's sample cache, which both share, so that the lock is held
/// only for moments. The few presets pinned last stay pinned. Thread-safe.
class PresetPins
{
public:
    /// How many presets stay pinned; older ones go back to disk.
    static constexpr std::size_t kept = 4;

    PresetPins(fluid_synth_t *synth, int soundFontId, std::string soundFont, const std::atomic<bool> &abandon);
    /// Waits for the background work in progress.
    ~PresetPins();

    PresetPins(const PresetPins &) = delete;
    PresetPins &operator=(const PresetPins &) = delete;

    bool isPinned(int channel, int program) const;
    /// Pins on the calling thread.
    void pinNow(int channel, int program);
    /// Pins on a worker thread, in the order asked, then runs `done` there;
    /// `warmFirst` reads the samples through a spare synthesizer first.
    void pinInBackground(int channel, int program, bool warmFirst, std::function<void()> done = {});
    /// Work is waiting or in progress in the background.
    bool busy() const;
    /// Lets the preset go from memory once no channel has it.
    void unpin(int channel, int program);

private:
    struct Request {
        int bank;
        int program;
        bool warmFirst;
        std::function<void()> done;
    };

    void pin(int bank, int program);
    void warm(int bank, int program);
    void work();

    fluid_synth_t *const synth_;
    const int soundFontId_;
    const std::string soundFont_;
    const std::atomic<bool> &abandon_;

    mutable std::mutex mutex_;
    std::condition_variable requested_;
    std::deque<Request> requests_;
    bool working_ = false;
    bool ending_ = false;
    std::vector<int> pinned_; // bank * 128 + program, the latest last
    std::thread worker_;
};
