#include "io/audio/pitchdetector.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A window of 2048 samples holds two periods of 47 Hz: below the lowest note
// of a baritone saxophone (A1, 55 Hz). A hop of 256 samples (5.3 ms) keeps the
// judgement close behind the sound.
constexpr unsigned windowSize = 2048;
constexpr unsigned hopSize = 256;
// A note is judged on at least this many readings in a row, whatever the
// hold: one reading is one look, an attack's first look may still be its
// transient, and the first is left out of the cents. (At 40 ms the hold
// itself asks for as many.)
constexpr int minReadings = 3;
// The newest hop must repeat a period back at least this closely (a
// normalised difference, 0 for a perfect repeat, 1 for no likeness): a window
// still holds a note that has just stopped.
constexpr double maxNewestDifference = 0.3;
// YIN's confidence below this is breath, noise or a note's transient.
constexpr float minConfidence = 0.8f;
// Nothing quieter than this is read. The newest hop is gated: a note's
// release tail leaves its upper partials alone and is read as one of them.
// So is the whole window (aubio's own gate measures all it is given): a soft
// attack's first 40 ms may still be unsteady (the built-in alto saxophone's
// G#5 begins an octave low).
constexpr float silenceDb = -40.0f;

} // namespace

struct PitchDetector::Aubio
{
    aubio_pitch_t *pitch = nullptr;
    fvec_t *in = nullptr;
    fvec_t *out = nullptr;

    Aubio()
    {
        // yinfast is YIN's exact difference function computed through the FFT:
        // YIN's freedom from octave errors on low notes at a fraction of its
        // cost, where yinfft drifts on them.
        // The detector hands aubio each whole window itself (see analyseHop),
        // so aubio's hop is the window.
        pitch = new_aubio_pitch("yinfast", windowSize, windowSize, PitchDetectorSettings::sampleRate);
        aubio_pitch_set_unit(pitch, "Hz");
        aubio_pitch_set_silence(pitch, silenceDb);
        in = new_fvec(windowSize);
        out = new_fvec(1);
    }
    ~Aubio()
    {
        del_fvec(out);
        del_fvec(in);
        del_aubio_pitch(pitch);
    }
};

double PitchDetector::clampedReference(double hz)
{
    return std::clamp(hz, 438.0, 446.0);
}

int PitchDetector::clampedTolerance(int cents)
{
    return std::clamp(cents, 10, 50);
}

PitchDetector::PitchDetector(const PitchDetectorSettings &settings)
    : aubio_(std::make_unique<Aubio>())
    , settings_(settings)
    , hop_(hopSize)
    , window_(windowSize, 0.0f)
{
    settings_.referenceA4 = clampedReference(settings.referenceA4);
    settings_.toleranceCents = clampedTolerance(settings.toleranceCents);
    const int hopsPerSecond = PitchDetectorSettings::sampleRate / hopSize;
    holdHops_ = std::max(1, (settings_.holdMs * hopsPerSecond + 999) / 1000);
    holdSamples_ = std::int64_t(settings_.holdMs) * PitchDetectorSettings::sampleRate / 1000;
}

PitchDetector::~PitchDetector() = default;

std::vector<PitchEvent> PitchDetector::feed(const float *samples, std::size_t count)
{
    std::vector<PitchEvent> events;
    while (count > 0) {
        const std::size_t take = std::min(count, hopSize - hopFill_);
        std::copy(samples, samples + take, hop_.begin() + hopFill_);
        hopFill_ += take;
        samples += take;
        count -= take;
        if (hopFill_ == hopSize) {
            hopFill_ = 0;
            position_ += hopSize;
            judge(analyseHop(), events);
        }
    }
    return events;
}

std::optional<PitchDetector::Reading> PitchDetector::analyseHop()
{
    std::copy(window_.begin() + hopSize, window_.end(), window_.begin());
    std::copy(hop_.begin(), hop_.end(), window_.end() - hopSize);
    double energy = 0;
    for (const float sample : hop_)
        energy += double(sample) * sample;
    if (energy <= 0 || 10 * std::log10(energy / hopSize) < silenceDb)
        return std::nullopt;
    // YIN compares the first half of its window with what follows it, and
    // never looks at the rest. Given oldest first, it reads the sound of half
    // a window ago; given newest first (a period reads the same both ways),
    // it reads the sound now.
    const float *newestFirst = aubio_->in->data;
    std::reverse_copy(window_.begin(), window_.end(), aubio_->in->data);
    aubio_pitch_do(aubio_->pitch, aubio_->in, aubio_->out);
    const double roughHz = aubio_->out->data[0];
    if (roughHz <= 0 || aubio_pitch_get_confidence(aubio_->pitch) < minConfidence)
        return std::nullopt;
    const int extent = soundExtent(newestFirst, PitchDetectorSettings::sampleRate / roughHz);
    const double hz = refinedHz(roughHz, newestFirst, extent);
    const double period = PitchDetectorSettings::sampleRate / hz;
    if (!newestHopRepeats(newestFirst, period))
        return std::nullopt;
    const double midi = 69.0 + 12.0 * std::log2(hz / settings_.referenceA4);
    const int note = static_cast<int>(std::lround(midi));
    const double cents = (midi - note) * 100.0;
    if (note < 0 || note > 127 || std::abs(cents) > settings_.toleranceCents)
        return std::nullopt;
    return Reading{note, cents, period, extent};
}

// How far back from the newest sample the sound reaches: up to the first
// stretch, a period and at least 2 ms long, quieter than a thirty-second of
// the newest hop's peak. A note's waveform may be that quiet for part of its
// period (a low sawtooth's ramp crosses zero slowly), never for a whole one.
int PitchDetector::soundExtent(const float *newestFirst, double period)
{
    float peak = 0;
    for (unsigned j = 0; j < hopSize; ++j)
        peak = std::max(peak, std::abs(newestFirst[j]));
    const float quiet = peak / 32;
    const unsigned gap = std::max(PitchDetectorSettings::sampleRate / 500, static_cast<int>(period));
    unsigned quietRun = 0;
    for (unsigned j = 0; j < windowSize; ++j) {
        quietRun = std::abs(newestFirst[j]) < quiet ? quietRun + 1 : 0;
        if (quietRun == gap)
            return static_cast<int>(j + 1 - gap);
    }
    return windowSize;
}

// YIN stays confident while a note that has stopped still fills most of what
// it compares: the newest hop itself must repeat a period back.
bool PitchDetector::newestHopRepeats(const float *newestFirst, double period)
{
    const int lag = static_cast<int>(std::lround(period));
    double difference = 0, energy = 0;
    for (unsigned j = 0; j < hopSize; ++j) {
        const double now = newestFirst[j], before = newestFirst[j + lag];
        difference += (now - before) * (now - before);
        energy += now * now + before * before;
    }
    return energy > 0 && difference <= maxNewestDifference * energy;
}

// aubio places YIN's dip by a parabola through three lags of its normalised
// difference: a few cents off on high notes, where a period spans a dozen
// samples, and pulled by noise on low ones. Measuring the raw difference at
// the longest whole number of periods the sound in the window allows divides
// that error by the number of periods.
//
// A note that has only begun fills part of the window: silence compared
// with the note grows with the lag and pulls the dip sharp, so only the
// sound is compared.
double PitchDetector::refinedHz(double roughHz, const float *newestFirst, int extent)
{
    const double period = PitchDetectorSettings::sampleRate / roughHz;
    const int halfWindow = static_cast<int>(windowSize / 2);
    const int span = std::clamp(extent / 2, std::min(halfWindow, static_cast<int>(1.5 * period)),
                                halfWindow);
    const int periods = std::max(1, static_cast<int>((span - period / 4) / period));
    const float *x = newestFirst;
    const int length = span - static_cast<int>(period / 4) - 1;
    auto difference = [&](int lag) {
        double sum = 0;
        for (int j = 0; j < length; ++j) {
            const double d = x[j] - x[j + lag];
            sum += d * d;
        }
        return sum;
    };
    // The parabola spans a sixteenth of a period, where the dip is still a
    // parabola: on a low note, lags one sample apart differ by less than
    // noise does.
    const int step = std::max(1, static_cast<int>(period / 16));
    int lag = std::clamp(static_cast<int>(std::lround(periods * period)), step, span - step);
    double before = difference(lag - step), at = difference(lag), after = difference(lag + step);
    // aubio's guess may miss the dip on a low note under noise: walk
    // downhill to it, within a quarter period.
    for (int walked = 0; walked < 4 && (before < at || after < at); ++walked) {
        const int move = before < after ? -step : step;
        if (lag + move - step < 1 || lag + move + step > span)
            break;
        lag += move;
        if (move < 0) {
            after = at;
            at = before;
            before = difference(lag - step);
        } else {
            before = at;
            at = after;
            after = difference(lag + step);
        }
    }
    const double curvature = before - 2 * at + after;
    const double shift = curvature > 0 ? step * std::clamp(0.5 * (before - after) / curvature, -1.0, 1.0) : 0.0;
    return PitchDetectorSettings::sampleRate * periods / (lag + shift);
}

// How long the pitch of a first reading has sounded, at least: YIN's dip
// reaches the confidence only once a tone spans some periods, or, for a
// period longer than a fifth of the window, once most of the half window it
// compares holds the tone; and never longer than the sound itself reaches
// back, when silence came before it.
std::int64_t PitchDetector::soundBehind(const Reading &reading)
{
    const double needed = std::min(2.5 * reading.period, windowSize / 2 + reading.period / 2);
    return std::min(static_cast<std::int64_t>(needed), std::int64_t(reading.extent));
}

void PitchDetector::judge(const std::optional<Reading> &reading, std::vector<PitchEvent> &events)
{
    // Each reading is of the newest hop.
    const std::int64_t readingStart = position_ - hopSize;

    if (reading && held_ && reading->note == *held_) {
        readings_.push_back({readingStart, reading->note + reading->cents / 100.0});
        heldCents_ = reading->cents;
        heldCentsSum_ += reading->cents;
        ++heldReadings_;
        missedHops_ = 0;
        candidate_.reset();
        claimedUntil_ = position_;
        return;
    }

    if (reading) {
        if (candidate_ == reading->note) {
            ++candidateHops_;
            candidateCentsSum_ += reading->cents;
        } else {
            candidate_ = reading->note;
            candidateHops_ = 1;
            // The first reading, of a sound that has only begun, places the
            // note but is too short a look for its cents.
            candidateCentsSum_ = 0;
            // The first reading vouches for the sound it needed to be
            // confident, but not for sound another note's reading claimed.
            candidateOnset_ = std::max(position_ - soundBehind(*reading), claimedUntil_);
            candidateReadings_.clear();
        }
        candidateReadings_.push_back(
            {candidateHops_ == 1 ? candidateOnset_ : readingStart, reading->note + reading->cents / 100.0});
        if (candidateHops_ >= minReadings && position_ - candidateOnset_ >= holdSamples_) {
            if (held_)
                events.push_back({PitchEvent::Kind::NoteOff, *held_, heldMeanCents(), candidateOnset_, position_});
            held_ = candidate_;
            heldCents_ = candidateCentsSum_ / (candidateHops_ - 1);
            heldCentsSum_ = candidateCentsSum_;
            heldReadings_ = candidateHops_ - 1;
            events.push_back({PitchEvent::Kind::NoteOn, *held_, heldCents_, candidateOnset_, position_});
            // The note is drawn from its onset, not from when it was judged.
            readings_.insert(readings_.end(), candidateReadings_.begin(), candidateReadings_.end());
            candidateReadings_.clear();
            candidate_.reset();
            missedHops_ = 0;
        }
        claimedUntil_ = position_;
        return;
    }

    candidate_.reset();
    if (!held_)
        return;
    if (missedHops_++ == 0)
        missedSince_ = readingStart;
    // A note ends only after a silence as long as the hold: a reading lost to
    // a breath or a flicker does not split it in two.
    if (missedHops_ >= holdHops_) {
        events.push_back({PitchEvent::Kind::NoteOff, *held_, heldMeanCents(), missedSince_, position_});
        held_.reset();
        missedHops_ = 0;
    }
}

std::vector<PitchReading> PitchDetector::takeReadings()
{
    return std::exchange(readings_, {});
}

double PitchDetector::heldMeanCents() const
{
    return heldReadings_ > 0 ? heldCentsSum_ / heldReadings_ : heldCents_;
}

std::optional<std::pair<int, double>> PitchDetector::held() const
{
    if (!held_)
        return std::nullopt;
    return std::make_pair(*held_, heldCents_);
}
