#include "io/synth/synthschedule.h"
#include "io/midi/midiout.h"

#include <algorithm>
#include <utility>

namespace {

// FluidSynth renders, and takes in events, 64 frames at a time.
constexpr int blockFrames = 64;

void play(fluid_synth_t *synth, std::uint32_t word)
{
    const int status = word & 0xFF;
    const int channel = status & 0x0F;
    const int data1 = (word >> 8) & 0x7F;
    const int data2 = (word >> 16) & 0x7F;
    switch (status & 0xF0) {
    case 0x80: fluid_synth_noteoff(synth, channel, data1); break;
    case 0x90: fluid_synth_noteon(synth, channel, data1, data2); break; // velocity 0 stops the note
    case 0xA0: fluid_synth_key_pressure(synth, channel, data1, data2); break;
    case 0xB0: fluid_synth_cc(synth, channel, data1, data2); break;
    case 0xC0: fluid_synth_program_change(synth, channel, data1); break;
    case 0xD0: fluid_synth_channel_pressure(synth, channel, data1); break;
    case 0xE0: fluid_synth_pitch_bend(synth, channel, data1 | data2 << 7); break;
    default: break; // system messages mean nothing to the synthesizer
    }
}

} // namespace

StreamClock::StreamClock(int rate, Clock::time_point origin)
    : rate_(rate)
    , origin_(origin)
{
}

std::int64_t StreamClock::framesAt(Clock::time_point at) const
{
    return std::int64_t(std::chrono::duration<double>(at - origin_).count() * rate_);
}

void StreamClock::observe(std::int64_t renderedEnd, Clock::time_point at)
{
    const std::int64_t now = framesAt(at);
    const std::int64_t lead = renderedEnd - now;
    const std::int64_t windowFrames = std::int64_t(rate_) * window.count() / 1000;
    const std::int64_t stall = std::int64_t(rate_) * stallStep.count() / 1000;
    if (now - lastObserved_.load() > windowFrames || lead < lead_.load() - stall)
        count_ = 0; // a new stream, or one after a stall: its past says nothing
    while (count_ > 0 && (now - window_[oldest_].at > windowFrames || count_ == window_.size())) {
        oldest_ = (oldest_ + 1) % window_.size();
        --count_;
    }
    window_[(oldest_ + count_) % window_.size()] = {now, lead};
    ++count_;
    lead_ = leadOfWindow();
    lastObserved_ = now;
}

void StreamClock::reset()
{
    count_ = 0;
    lead_ = 0;
    lastObserved_ = 0;
}

// Three in four of the window's callbacks reach this lead; with four or
// fewer, the furthest: a new stream's first callback, before the server's
// buffer has filled, has far less.
std::int64_t StreamClock::leadOfWindow()
{
    for (std::size_t i = 0; i < count_; ++i)
        leads_[i] = window_[(oldest_ + i) % window_.size()].lead;
    const std::size_t rank = (3 * (count_ - 1) + 3) / 4;
    std::nth_element(leads_.begin(), leads_.begin() + std::ptrdiff_t(rank), leads_.begin() + std::ptrdiff_t(count_));
    return leads_[rank];
}

std::optional<std::int64_t> StreamClock::lead(Clock::time_point at) const
{
    const std::int64_t windowFrames = std::int64_t(rate_) * window.count() / 1000;
    const std::int64_t last = lastObserved_.load();
    if (last == 0 || framesAt(at) - last > windowFrames)
        return std::nullopt;
    return lead_.load();
}

SynthSchedule::SynthSchedule(fluid_synth_t *synth, int rate)
    : synth_(synth)
    , clock_(rate, Clock::now())
{
}

void SynthSchedule::schedule(std::uint32_t word, Clock::time_point stamp)
{
    const std::int64_t marginFrames = clock_.framesAt(stamp + margin) - clock_.framesAt(stamp);
    // Under the lock, so that a stream's stop comes wholly before or after.
    std::lock_guard lock(mutex_);
    const auto lead = clock_.lead(stamp);
    std::int64_t due = lead ? clock_.framesAt(stamp) + *lead + marginFrames : rendered_.load();
    // Later words never overtake earlier ones, whatever the lead did meanwhile.
    if (lastDue_)
        due = std::max(due, *lastDue_);
    lastDue_ = due;
    std::optional<Clock::time_point> expiry;
    if (clock_.running() && MidiOutput::isNoteStart(word))
        expiry = stamp + noteOnExpiry;
    words_.push_back({due, expiry, word});
}

void SynthSchedule::streamStopped()
{
    std::lock_guard lock(mutex_);
    clock_.reset();
    // Their due frames came from the stopped stream's lead.
    const std::int64_t next = rendered_.load();
    for (Word &queued : words_)
        queued = {next, std::nullopt, queued.word};
    lastDue_ = words_.empty() ? std::nullopt : std::optional(next);
}

std::optional<std::int64_t> SynthSchedule::latencyFrames(Clock::time_point at) const
{
    const auto lead = clock_.lead(at);
    if (!lead)
        return std::nullopt;
    return *lead + clock_.framesAt(at + margin) - clock_.framesAt(at);
}

void SynthSchedule::renderStream(float *left, float *right, int frames, Clock::time_point at)
{
    clock_.observe(rendered_.load() + frames, at);
    render(left, right, frames, at);
}

void SynthSchedule::renderDetached(float *left, float *right, int frames)
{
    render(left, right, frames, std::nullopt);
}

void SynthSchedule::render(float *left, float *right, int frames, std::optional<Clock::time_point> at)
{
    for (int done = 0; done < frames;) {
        const std::int64_t position = rendered_.load();
        // Pieces end on FluidSynth's own block boundaries, where a word takes effect.
        const int piece = std::min(frames - done, blockFrames - int(position % blockFrames));
        if (position % blockFrames == 0)
            playDue(position, at);
        // The PulseAudio and ALSA drivers pass no effects buffers: the reverb
        // and chorus are mixed into the dry ones.
        float *out[] = {left + done, right + done};
        float *effects[] = {left + done, right + done, left + done, right + done};
        fluid_synth_process(synth_, piece, 4, effects, 2, out);
        rendered_ = position + piece;
        done += piece;
    }
}

// Words due nearer this block's start than the next one's play now: within
// half a block of their frame.
void SynthSchedule::playDue(std::int64_t blockStart, std::optional<Clock::time_point> at)
{
    std::lock_guard lock(mutex_);
    while (!words_.empty() && words_.front().due < blockStart + blockFrames / 2) {
        const Word word = words_.front();
        words_.pop_front();
        if (at && word.expiry && *at > *word.expiry)
            continue;
        const bool noteStart = MidiOutput::isNoteStart(word.word);
        if (noteStart && std::exchange(reverbResting_, false))
            fluid_synth_reverb_on(synth_, -1, 1);
        play(synth_, word.word);
    }
}
