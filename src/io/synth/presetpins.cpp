/*
 * Pins SoundFont presets in a FluidSynth synthesizer, at once or through a queue served by one
 * worker thread, and unpins the oldest when more than `kept` are held. The mutex guards the queue,
 * the flags and the list of pinned keys, and is released around FluidSynth calls, so isPinned()
 * and busy() do not wait for samples to load.
 */
#include "io/synth/presetpins.h"
#include "io/synth/soundfontfile.h"

#include <algorithm>

// The worker starts last, once the members it uses exist. `abandon` is kept by reference, so the
// flag must outlive this object.
PresetPins::PresetPins(fluid_synth_t *synth, int soundFontId, std::string soundFont, const std::atomic<bool> &abandon)
    : synth_(synth)
    , soundFontId_(soundFontId)
    , soundFont_(std::move(soundFont))
    , abandon_(abandon)
    , worker_([this] { work(); })
{
}

PresetPins::~PresetPins()
{
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss it between testing its condition and
        // going to sleep. Requests still queued are dropped without their `done` being run.
        ending_ = true;
    }
    requested_.notify_all();
    worker_.join();
}

bool PresetPins::isPinned(int channel, int program) const
{
    std::lock_guard lock(mutex_);
    // Bank and program share one key: bank 1, program 5 gives 133, and 133 / 128 and 133 % 128
    // give them back. That holds only for programs 0 to 127.
    return std::find(pinned_.begin(), pinned_.end(), soundFontBank(channel) * 128 + program) != pinned_.end();
}

bool PresetPins::busy() const
{
    std::lock_guard lock(mutex_);
    return working_ || !requests_.empty();
}

void PresetPins::pinNow(int channel, int program)
{
    pin(soundFontBank(channel), program);
}

void PresetPins::unpin(int channel, int program)
{
    const int bank = soundFontBank(channel);
    {
        std::lock_guard lock(mutex_);
        const auto pinned = std::find(pinned_.begin(), pinned_.end(), bank * 128 + program);
        if (pinned == pinned_.end())
            return;
        // Forgotten before the lock goes, so a second caller finds nothing and does not unpin
        // again.
        pinned_.erase(pinned);
    }
    fluid_synth_unpin_preset(synth_, soundFontId_, bank, program);
}

void PresetPins::pinInBackground(int channel, int program, bool warmFirst, std::function<void()> done)
{
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({soundFontBank(channel), program, warmFirst, std::move(done)});
    }
    requested_.notify_all();
}

void PresetPins::pin(int bank, int program)
{
    const int key = bank * 128 + program;
    std::vector<int> released;
    {
        std::lock_guard lock(mutex_);
        if (std::find(pinned_.begin(), pinned_.end(), key) != pinned_.end())
            return;
    }
    fluid_synth_pin_preset(synth_, soundFontId_, bank, program);
    {
        std::lock_guard lock(mutex_);
        if (std::find(pinned_.begin(), pinned_.end(), key) != pinned_.end())
            return; // pinned meanwhile on another thread
        pinned_.push_back(key);
        // With 4 kept, pinning a fifth releases the one at the front. Asking again for a pinned
        // preset does not move it back, so age counts from when it was pinned.
        if (pinned_.size() > kept) {
            released.assign(pinned_.begin(), pinned_.end() - kept);
            pinned_.erase(pinned_.begin(), pinned_.end() - kept);
        }
    }
    for (const int old : released)
        fluid_synth_unpin_preset(synth_, soundFontId_, old / 128, old % 128);
}

// The spare's samples stay in the sample cache while the synthesizer's own
// pin refers to them; the spare goes when it has done its part.
void PresetPins::warm(int bank, int program)
{
    fluid_settings_t *settings = new_fluid_settings();
    // Makes the spare read only the samples of the preset pinned in it, not the whole SoundFont.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t *spare = new_fluid_synth(settings);
    if (spare) {
        const int id = loadSoundFont(spare, settings, soundFont_, abandon_);
        if (id >= 0)
            fluid_synth_pin_preset(spare, id, bank, program);
    }
    // Runs even when the spare could not be made or loaded; the samples are then read under the
    // synthesizer's lock. The settings go last, as a synthesizer must be deleted before the
    // settings it was made with.
    pin(bank, program);
    if (spare)
        delete_fluid_synth(spare);
    delete_fluid_settings(settings);
}

void PresetPins::work()
{
    std::unique_lock lock(mutex_);
    while (true) {
        requested_.wait(lock, [this] { return ending_ || !requests_.empty(); });
        if (ending_)
            return;
        Request request = std::move(requests_.front());
        requests_.pop_front();
        // Set in the same locked stretch as the pop, so busy() never sees an empty queue while
        // this request is still to be done.
        working_ = true;
        const bool pinned = std::find(pinned_.begin(), pinned_.end(), request.bank * 128 + request.program)
            != pinned_.end();
        // pin() takes the mutex itself, and `done` may call back into this object, so it cannot
        // stay locked.
        lock.unlock();
        if (!pinned && request.warmFirst && !abandon_)
            warm(request.bank, request.program);
        else if (!abandon_)
            pin(request.bank, request.program);
        // Runs even if the preset was already pinned or the work was abandoned, and busy() still
        // answers true during it.
        if (request.done)
            request.done();
        lock.lock();
        working_ = false;
    }
}
