#pragma once

#include <fluidsynth.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>

/// Where the audio stream's rendering stands against the steady clock: the
/// frame it has rendered up to, less the steady clock's time in frames, as
/// far as three in four callbacks of the last half second reach. A callback
/// that comes late (a busy machine) has less lead, one that comes early (the
/// server catching up after a stall of its own) more, though the stream
/// plays on as before: neither may move the notes. The rendered-sample clock
/// runs a little fast or slow against the steady clock and steps where the
/// stream stalled or restarted, so the lead is measured afresh at every
/// callback rather than fixed once. `observe` runs on the audio thread only;
/// `lead` on any thread.
class StreamClock
{
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::chrono::milliseconds window{500};
    /// A callback whose lead falls this far below the one in use follows a
    /// stall: the stream plays later than before from now on. A shorter stall
    /// is forgotten with the window: a callback a little late under load
    /// must not move the notes.
    static constexpr std::chrono::milliseconds stallStep{20};

    StreamClock(int rate, Clock::time_point origin);

    /// A callback at `at` is about to render up to frame `renderedEnd`.
    void observe(std::int64_t renderedEnd, Clock::time_point at);
    /// The stream has stopped: nothing of it may time the next one. Only
    /// while no callback can come.
    void reset();
    /// A callback came since the clock was made or reset.
    bool running() const { return lastObserved_.load() != 0; }
    /// The lead at `at`, in frames; nothing when no callback came within the
    /// window before it (no stream, or a stream stalled for that long).
    std::optional<std::int64_t> lead(Clock::time_point at) const;

    std::int64_t framesAt(Clock::time_point at) const;

private:
    struct Observation {
        std::int64_t at; // in frames of the steady clock
        std::int64_t lead;
    };

    std::int64_t leadOfWindow();

    const int rate_;
    const Clock::time_point origin_;
    // The window's callbacks, oldest first: the audio thread's own state,
    // kept without allocating (the oldest go first when callbacks are tiny).
    std::array<Observation, 512> window_{};
    std::size_t oldest_ = 0;
    std::size_t count_ = 0;
    std::array<std::int64_t, 512> leads_{};
    // Published for the other threads.
    std::atomic<std::int64_t> lead_{0};
    std::atomic<std::int64_t> lastObserved_{0}; // in frames of the steady clock
};

/// Plays words at the frames they are due in a synthesizer's audio: each is
/// stamped with the steady-clock time it is due (when it was sent, unless
/// the sender says) and sounds one fixed latency later, to within half a
/// 64-frame block, wherever the audio callback falls and however many
/// frames it asks for. Thread-safe: words come from any thread, rendering
/// happens on the audio thread (or on request, offline).
class SynthSchedule
{
public:
    using Clock = std::chrono::steady_clock;

    /// Added to the lead so that a word stamped before a callback began and
    /// sent during it is still due after what that callback renders: the
    /// player stamps each word with its tick, and its thread may wake that
    /// much late without real-time priority.
    static constexpr std::chrono::milliseconds margin{5};
    /// A Note On that a running stream reaches this long after it was due
    /// (the stream stalled) is dropped rather than sounded out of time. One
    /// sent while no stream runs waits for the next one's first callback.
    static constexpr std::chrono::milliseconds noteOnExpiry{150};

    SynthSchedule(fluid_synth_t *synth, int rate);

    /// Queues `word`, stamped `stamp`, for its due frame; the words in the
    /// order they are sent. Without a stream clock a word is due at once.
    void schedule(std::uint32_t word, Clock::time_point stamp);
    /// Forgets every queued word; `then` runs before any other word can
    /// play. With `restReverb` the reverb stays off until the next note
    /// sounds: what a reset leaves in it would otherwise still come out
    /// faintly (near -70 dBFS) a little later.
    template <typename Then>
    void dropQueued(bool restReverb, Then then)
    {
        std::lock_guard lock(mutex_);
        words_.clear();
        lastDue_.reset();
        then();
        if (restReverb) {
            fluid_synth_reverb_on(synth_, -1, 0);
            reverbResting_ = true;
        }
    }

    /// Renders `frames` frames, mixed into `left` and `right`, as the audio
    /// stream's callback at `at`.
    void renderStream(float *left, float *right, int frames, Clock::time_point at);
    /// Renders `frames` frames outside of any stream: every word plays at
    /// its block whatever the time, the stream clock is left alone.
    void renderDetached(float *left, float *right, int frames);
    /// The audio stream has stopped (no callback can come until the next
    /// starts): words still queued, and those sent until the next stream's
    /// first callback, play from that callback on.
    void streamStopped();

    std::int64_t renderedFrames() const { return rendered_.load(); }
    /// Frames between a word's stamp and its due frame while a stream plays;
    /// nothing without one.
    std::optional<std::int64_t> latencyFrames(Clock::time_point at) const;

private:
    struct Word {
        std::int64_t due;
        std::optional<Clock::time_point> expiry; // Note Ons sent while a stream runs
        std::uint32_t word;
    };

    /// `at`: the stream callback's time; nothing when detached.
    void render(float *left, float *right, int frames, std::optional<Clock::time_point> at);
    void playDue(std::int64_t blockStart, std::optional<Clock::time_point> at);

    fluid_synth_t *const synth_;
    StreamClock clock_;
    std::mutex mutex_;
    std::deque<Word> words_;
    std::optional<std::int64_t> lastDue_;
    bool reverbResting_ = false;
    std::atomic<std::int64_t> rendered_{0};
};
