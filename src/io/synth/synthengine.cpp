#include "io/synth/synthengine.h"
#include "io/midi/midiout.h"
#include "io/synth/presetpins.h"
#include "io/synth/soundfontfile.h"
#include "io/synth/synthschedule.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <string_view>
#include <utility>

namespace {

// Words play at their own frames whatever the period; 512 frames (10.7 ms
// at 48 kHz) played without dropouts on a busy machine, and costs little CPU
// while a run plays.
constexpr int periodSize = 512;
constexpr int periodCount = 2;

// A new stream's first periods fill the server's buffer at once, so a word's
// sound would come early; once those are rendered, it renders in step with
// the sound card and a word sounds as late as it will for the rest of a run.
// Two periods more: the server takes the second at once or a little later,
// and a first note timed by it alone came a block early in 2 of 21 takes.
constexpr long settledFrames = long(periodSize) * (periodCount + 2);
constexpr auto settlePoll = std::chrono::milliseconds(2);
// An audio server that neither answers nor refuses must not hold up a run.
constexpr auto streamStartLimit = std::chrono::seconds(1);

constexpr auto pollInterval = std::chrono::milliseconds(5);

// FluidSynth reports through a global log; keep its last error to quote in
// our own message instead of letting every failed attempt reach stderr.
std::mutex logMutex;
std::string lastFluidError;

void keepFluidError(int, const char *message, void *)
{
    std::lock_guard lock(logMutex);
    lastFluidError = message;
}

void quietFluidLog(int, const char *, void *) {}

std::string takeFluidError()
{
    std::lock_guard lock(logMutex);
    return std::exchange(lastFluidError, {});
}

void routeFluidLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        fluid_set_log_function(FLUID_PANIC, keepFluidError, nullptr);
        fluid_set_log_function(FLUID_ERR, keepFluidError, nullptr);
        fluid_set_log_function(FLUID_WARN, quietFluidLog, nullptr);
        fluid_set_log_function(FLUID_INFO, quietFluidLog, nullptr);
        fluid_set_log_function(FLUID_DBG, quietFluidLog, nullptr);
    });
}

} // namespace

SynthEngine::SynthEngine(Audio audio, std::string soundFont)
    : audio_(audio)
    , soundFont_(std::move(soundFont))
{
    programs_.fill(-1);
}

SynthEngine::~SynthEngine()
{
    abandonLoad_ = true;
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    stateChanged_.notify_all();
    if (worker_.joinable())
        worker_.join();
    freeHandles();
}

bool SynthEngine::claimLoad()
{
    std::lock_guard lock(mutex_);
    if (state_ != State::Idle)
        return false;
    state_ = State::Loading;
    return true;
}

void SynthEngine::startLoading()
{
    if (!claimLoad())
        return;
    worker_ = std::thread([this] {
        loadNow();
        if (audio_ == Audio::Driver)
            keepStream();
    });
}

void SynthEngine::load()
{
    if (!claimLoad())
        return;
    loadNow();
    if (audio_ == Audio::Driver)
        worker_ = std::thread([this] { keepStream(); });
}

void SynthEngine::loadNow()
{
    routeFluidLog();
    if (soundFont_.empty()) {
        becomeSilent("no General MIDI SoundFont found in /usr/share/sounds/sf2 "
                     "(install fluid-soundfont-gm)");
        return;
    }
    createSynth();
    const int soundFontId = synth_ ? loadSoundFont(synth_, settings_, soundFont_, abandonLoad_) : -1;
    if (soundFontId < 0) {
        if (abandonLoad_)
            return;
        becomeSilent("cannot load the SoundFont " + soundFont_);
        return;
    }
    pointChannelsAtBanks(synth_);
    schedule_ = std::make_unique<SynthSchedule>(synth_, sampleRate);
    pins_ = std::make_unique<PresetPins>(synth_, soundFontId, soundFont_, abandonLoad_);
    std::lock_guard lock(mutex_);
    if (preparedProgram_)
        pins_->pinInBackground(0, *preparedProgram_, false);
    for (const Pending &event : pending_)
        deliver(event);
    pending_.clear();
    state_ = State::Ready;
    stateChanged_.notify_all();
}

void SynthEngine::createSynth()
{
    settings_ = new_fluid_settings();
    fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
    fluid_settings_setint(settings_, "audio.period-size", periodSize);
    fluid_settings_setint(settings_, "audio.periods", periodCount);
    fluid_settings_setint(settings_, "audio.pulseaudio.adjust-latency", 1);
    fluid_settings_setstr(settings_, "audio.pulseaudio.media-role", "music");
    fluid_settings_setint(settings_, "synth.threadsafe-api", 1);
    // Only the instruments played take memory; see PresetPins.
    fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
    synth_ = new_fluid_synth(settings_);
}

void SynthEngine::becomeSilent(const std::string &why)
{
    std::fprintf(stderr, "Velmora: the built-in synthesizer stays silent: %s.\n", why.c_str());
    freeHandles();
    std::lock_guard lock(mutex_);
    pending_.clear();
    state_ = State::Silent;
    stateChanged_.notify_all();
}

void SynthEngine::freeHandles()
{
    stopAudio();
    pins_.reset();
    schedule_.reset();
    if (synth_)
        delete_fluid_synth(std::exchange(synth_, nullptr));
    if (settings_)
        delete_fluid_settings(std::exchange(settings_, nullptr));
}

void SynthEngine::deliver(const Pending &event)
{
    if (event.soundsOff)
        silence();
    else
        dispatch(event.word, std::chrono::steady_clock::now());
}

void SynthEngine::dispatch(std::uint32_t word, std::chrono::steady_clock::time_point stamp)
{
    if ((word & 0xF0) == 0xC0) {
        changeProgram(word, stamp);
        return;
    }
    if (MidiOutput::isNoteStart(word))
        notesSinceSilence_ = true;
    schedule_->schedule(word, stamp);
}

// The audio thread must never load samples: a Program Change plays once its
// preset is in memory. Before a run that is at once; during one, the notes
// go on with the instrument they had until the new one has loaded.
void SynthEngine::changeProgram(std::uint32_t word, std::chrono::steady_clock::time_point stamp)
{
    const int channel = int(word & 0x0F);
    const int program = int(word >> 8 & 0x7F);
    programs_[channel] = program;
    if (pins_->busy() || (notesSinceSilence_ && !pins_->isPinned(channel, program))) {
        pins_->pinInBackground(channel, program, notesSinceSilence_, [schedule = schedule_.get(), word] {
            schedule->schedule(word, std::chrono::steady_clock::now());
        });
        return;
    }
    pins_->pinNow(channel, program);
    schedule_->schedule(word, stamp);
}

void SynthEngine::preparePreset(int program)
{
    std::lock_guard lock(mutex_);
    if (state_ == State::Ready)
        pins_->pinInBackground(0, program & 0x7F, notesSinceSilence_);
    else
        preparedProgram_ = program & 0x7F;
}

void SynthEngine::silence()
{
    // The system reset empties the chorus and the reverb, whose tails an
    // all-sounds-off alone leaves fading for half a second; but in FluidSynth
    // 2.3 it lets the voices play on, and it forgets the programs and the
    // banks. Queued words go first: neither reset touches them, and a Note
    // On still queued would sound after it and hang.
    schedule_->dropQueued(true, [this] {
        fluid_synth_system_reset(synth_);
        fluid_synth_all_sounds_off(synth_, -1);
        pointChannelsAtBanks(synth_);
        for (int channel = 0; channel < int(programs_.size()); ++channel) {
            if (programs_[channel] >= 0)
                fluid_synth_program_change(synth_, channel, programs_[channel]);
        }
    });
    notesSinceSilence_ = false;
}

void SynthEngine::releasePercussion()
{
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready || programs_[percussionChannel] < 0)
        return;
    pins_->unpin(percussionChannel, programs_[percussionChannel]);
    programs_[percussionChannel] = -1;
    fluid_synth_unset_program(synth_, percussionChannel);
    // The samples are many small blocks: freed, they would stay with the
    // process.
    malloc_trim(0);
}

void SynthEngine::outputOpened()
{
    {
        std::lock_guard lock(mutex_);
        ++openOutputs_;
    }
    stateChanged_.notify_all();
}

void SynthEngine::outputClosed()
{
    {
        std::lock_guard lock(mutex_);
        --openOutputs_;
        lastClosed_ = std::chrono::steady_clock::now();
    }
    stateChanged_.notify_all();
}

void SynthEngine::send(std::uint32_t word)
{
    send(word, std::chrono::steady_clock::now());
}

void SynthEngine::send(std::uint32_t word, std::chrono::steady_clock::time_point stamp)
{
    std::lock_guard lock(mutex_);
    // Without a stream nothing would render the words: they would pile up
    // inside the synthesizer and burst out when the next stream starts.
    if (state_ == State::Ready && stream_ != Stream::Failed)
        dispatch(word, stamp);
    else if (state_ == State::Idle || state_ == State::Loading)
        pending_.push_back({false, word});
}

void SynthEngine::allSoundsOff()
{
    std::lock_guard lock(mutex_);
    if (state_ == State::Ready)
        silence();
    else if (state_ != State::Silent)
        pending_.push_back({true, 0});
}

void SynthEngine::waitReady(const std::function<bool()> &cancelled)
{
    std::unique_lock lock(mutex_);
    while (state_ != State::Ready && state_ != State::Silent && !cancelled())
        stateChanged_.wait_for(lock, pollInterval);
    while (state_ == State::Ready && pins_->busy() && !cancelled())
        stateChanged_.wait_for(lock, pollInterval);
    const auto limit = std::chrono::steady_clock::now() + streamStartLimit;
    while (streamWaitedFor() && std::chrono::steady_clock::now() < limit && !cancelled())
        stateChanged_.wait_for(lock, pollInterval);
}

bool SynthEngine::streamWaitedFor() const
{
    return audio_ == Audio::Driver && state_ == State::Ready && openOutputs_ > 0
        && (stream_ == Stream::Stopped || stream_ == Stream::Starting);
}

// On the worker thread once the synthesizer is ready: starts the audio stream
// when an output opens and ends it a grace after the last one closed.
void SynthEngine::keepStream()
{
    std::unique_lock lock(mutex_);
    while (!ending_ && state_ == State::Ready) {
        if (openOutputs_ > 0 && stream_ == Stream::Stopped) {
            stream_ = Stream::Starting;
            lock.unlock();
            const bool started = startAudio();
            lock.lock();
            if (!started) {
                stream_ = Stream::Failed;
                if (!std::exchange(audioFailureSaid_, true))
                    std::fprintf(stderr, "Velmora: the built-in synthesizer is silent: no audio output through "
                                         "PulseAudio or ALSA (%s).\n", takeFluidError().c_str());
                stateChanged_.notify_all();
            }
        } else if (stream_ == Stream::Starting && streamFrames_ >= settledFrames) {
            stream_ = Stream::Playing;
            audioFailureSaid_ = false;
            stateChanged_.notify_all();
        } else if (openOutputs_ == 0 && stream_ == Stream::Failed) {
            stream_ = Stream::Stopped; // the next output tries again
        } else if (openOutputs_ == 0 && stream_ != Stream::Stopped) {
            const auto graceEnd = lastClosed_ + streamGrace;
            if (!stateChanged_.wait_until(lock, graceEnd, [this] { return ending_ || openOutputs_ > 0; })) {
                stream_ = Stream::Stopped; // an output opened meanwhile waits for the next stream
                lock.unlock();
                stopAudio();
                schedule_->streamStopped();
                lock.lock();
            }
        } else if (stream_ == Stream::Starting) {
            stateChanged_.wait_for(lock, settlePoll);
        } else {
            stateChanged_.wait(lock);
        }
    }
}

bool SynthEngine::startAudio()
{
    streamFrames_ = 0;
    for (const char *driver : {"pulseaudio", "alsa"}) {
        fluid_settings_setstr(settings_, "audio.driver", driver);
        driver_ = new_fluid_audio_driver2(settings_, renderStream, this);
        if (driver_)
            return true;
    }
    return false;
}

void SynthEngine::stopAudio()
{
    if (driver_)
        delete_fluid_audio_driver(std::exchange(driver_, nullptr));
}

// On the audio driver's thread.
int SynthEngine::renderStream(void *engine, int frames, int, float *[], int outCount, float *out[])
{
    auto *self = static_cast<SynthEngine *>(engine);
    if (outCount < 2)
        return FLUID_FAILED;
    self->schedule_->renderStream(out[0], out[1], frames, std::chrono::steady_clock::now());
    self->streamFrames_ += frames;
    return FLUID_OK;
}

bool SynthEngine::isReady() const
{
    std::lock_guard lock(mutex_);
    return state_ == State::Ready;
}

int SynthEngine::activeVoiceCount() const
{
    std::lock_guard lock(mutex_);
    return state_ == State::Ready ? fluid_synth_get_active_voice_count(synth_) : 0;
}

void SynthEngine::renderOffline(float *left, float *right, int frames)
{
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (audio_ == Audio::Offline && state_ == State::Ready)
        schedule_->renderDetached(left, right, frames);
}

void SynthEngine::renderOffline(float *left, float *right, int frames, std::chrono::steady_clock::time_point at)
{
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (audio_ == Audio::Offline && state_ == State::Ready)
        schedule_->renderStream(left, right, frames, at);
}

void SynthEngine::endOfflineStream()
{
    std::lock_guard lock(mutex_);
    if (audio_ == Audio::Offline && state_ == State::Ready)
        schedule_->streamStopped();
}

std::optional<double> SynthEngine::latencyMs() const
{
    std::lock_guard lock(mutex_);
    if (state_ != State::Ready)
        return std::nullopt;
    const auto frames = schedule_->latencyFrames(std::chrono::steady_clock::now());
    if (!frames)
        return std::nullopt;
    return 1000.0 * double(*frames) / sampleRate;
}

double SynthEngine::configuredLatencyMs()
{
    return 1000.0 * periodSize * periodCount / sampleRate;
}

std::string SynthEngine::findSoundFont()
{
    const std::filesystem::path folder = "/usr/share/sounds/sf2";
    for (const char *name : {"default-GM.sf2", "FluidR3_GM.sf2", "TimGM6mb.sf2"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder / name, error))
            return (folder / name).string();
    }
    return {};
}
