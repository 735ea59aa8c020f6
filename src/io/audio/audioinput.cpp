#include "io/audio/audioinput.h"

#include "io/audio/audiosources.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// 256 frames (5.3 ms) a read, a hop of the detector: the capture hands each
// on as soon as it arrives.
constexpr std::size_t blockFrames = 256;
// How often a named source is looked for: the server moves a stream whose
// source goes away to another one, silently.
constexpr std::chrono::seconds watchInterval(1);
// A second of audio waiting means the detector cannot keep up: the oldest
// goes, so the judgement stays close behind the sound.
constexpr std::size_t maxQueuedBlocks = PitchDetectorSettings::sampleRate / blockFrames;
// Readings nobody takes (no run listens) are kept for about five seconds.
constexpr std::size_t maxReadings = 5 * PitchDetectorSettings::sampleRate / blockFrames;

} // namespace

std::optional<AudioSourceChoice> parseAudioSource(const char *value, bool *valid)
{
    if (valid)
        *valid = true;
    if (!value || !*value)
        return AudioSourceChoice{};
    const std::string text(value);
    if (text == "none")
        return std::nullopt;
    if (text == "default")
        return AudioSourceChoice{};
    const std::string prefix = "pulse:";
    if (text.rfind(prefix, 0) == 0 && text.size() > prefix.size())
        return AudioSourceChoice{text.substr(prefix.size())};
    if (valid)
        *valid = false;
    return std::nullopt;
}

AudioInput::AudioInput(AudioSourceChoice choice, PitchDetectorSettings settings, NoteReceiver notes,
                       FailureReceiver failed)
    : choice_(std::move(choice))
    , detector_(settings)
    , notes_(std::move(notes))
    , failed_(std::move(failed))
{
    detector_thread_ = std::thread([this] { detect(); });
    capture_thread_ = std::thread([this] { capture(); });
    // The server's own names (@DEFAULT_MONITOR@) are never listed: only a real name is looked for.
    if (!choice_.source.empty() && choice_.source.front() != '@')
        watch_thread_ = std::thread([this] { watchSource(); });
}

AudioInput::~AudioInput()
{
    {
        std::lock_guard lock(watchLock_);
        stopping_ = true;
    }
    stopped_.notify_all();
    if (watch_thread_.joinable())
        watch_thread_.join();
    capture_thread_.join();
    queued_.notify_all();
    detector_thread_.join();
}

std::optional<std::pair<int, double>> AudioInput::held() const
{
    const int note = heldNote_.load();
    if (note < 0)
        return std::nullopt;
    return std::make_pair(note, heldCents_.load());
}

std::vector<HeardPitch> AudioInput::takeReadings()
{
    std::lock_guard lock(readingsLock_);
    std::vector<HeardPitch> taken(readings_.begin(), readings_.end());
    readings_.clear();
    return taken;
}

void AudioInput::setSampleReceiver(SampleReceiver receiver)
{
    std::lock_guard lock(samplesLock_);
    samples_ = std::move(receiver);
}

void AudioInput::watchSource()
{
    std::unique_lock lock(watchLock_);
    while (!stopped_.wait_for(lock, watchInterval, [this] { return stopping_.load(); })) {
        lock.unlock();
        const AudioSourceList listed = listAudioSources();
        const bool there = std::any_of(listed.sources.begin(), listed.sources.end(),
                                       [this](const AudioSourceInfo &source) { return source.name == choice_.source; });
        lock.lock();
        // A server that cannot be asked is the capture's to report.
        if (listed.error.empty() && !there && !stopping_) {
            stopping_ = true;
            failed_(pa_strerror(PA_ERR_NOENTITY));
        }
    }
}

void AudioInput::capture()
{
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32NE, PitchDetectorSettings::sampleRate, 1};
    // A small fragment: PulseAudio otherwise hands over audio in 2 s chunks.
    pa_buffer_attr attributes;
    std::memset(&attributes, 0xff, sizeof attributes);
    attributes.fragsize = blockFrames * sizeof(float);
    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Velmora", PA_STREAM_RECORD,
                                      choice_.source.empty() ? nullptr : choice_.source.c_str(),
                                      "microphone", &sampleFormat, nullptr, &attributes, &error);
    if (!stream) {
        failed_(pa_strerror(error));
    } else {
        while (!stopping_) {
            Block block{std::vector<float>(blockFrames), {}};
            if (pa_simple_read(stream, block.samples.data(), blockFrames * sizeof(float), &error) < 0) {
                failed_(pa_strerror(error));
                break;
            }
            // Dated by when its last sample reached the source, not by when
            // the read returned: a thread that fell behind reads a backlog,
            // and PulseAudio knows how long it has waited.
            block.captured = Clock::now();
            if (const pa_usec_t waited = pa_simple_get_latency(stream, &error); waited != pa_usec_t(-1))
                block.captured -= std::chrono::microseconds(waited);
            float peak = 0;
            for (const float sample : block.samples)
                peak = std::max(peak, std::abs(sample));
            level_ = peak;
            {
                std::lock_guard lock(queueLock_);
                if (queue_.size() >= maxQueuedBlocks)
                    queue_.pop_front();
                queue_.push_back(std::move(block));
            }
            queued_.notify_one();
        }
        pa_simple_free(stream);
    }
    {
        std::lock_guard lock(queueLock_);
        captureEnded_ = true;
    }
    queued_.notify_all();
}

void AudioInput::detect()
{
    std::int64_t position = 0;
    for (;;) {
        Block block;
        {
            std::unique_lock lock(queueLock_);
            queued_.wait(lock, [this] { return !queue_.empty() || captureEnded_ || stopping_; });
            if (queue_.empty())
                return;
            block = std::move(queue_.front());
            queue_.pop_front();
        }
        position += static_cast<std::int64_t>(block.samples.size());
        {
            std::lock_guard lock(samplesLock_);
            if (samples_)
                samples_(block.samples.data(), block.samples.size(), block.captured);
        }
        // When the sound at `sample` reached the input.
        const auto timeOf = [&](std::int64_t sample) {
            const auto back = std::chrono::duration<double>(double(position - sample) / PitchDetectorSettings::sampleRate);
            return block.captured - std::chrono::duration_cast<Clock::duration>(back);
        };
        for (const PitchEvent &event : detector_.feed(block.samples.data(), block.samples.size()))
            notes_(event, timeOf(event.onset));
        if (const std::vector<PitchReading> readings = detector_.takeReadings(); !readings.empty()) {
            std::lock_guard lock(readingsLock_);
            for (const PitchReading &reading : readings)
                readings_.push_back({timeOf(reading.sample), reading.pitch});
            while (readings_.size() > maxReadings)
                readings_.pop_front();
        }
        const auto held = detector_.held();
        heldCents_ = held ? held->second : 0.0;
        heldNote_ = held ? held->first : -1;
    }
}
