#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

/// What the detector heard: a note starts or ends, in a stream of samples.
struct PitchEvent
{
    enum class Kind { NoteOn, NoteOff };
    Kind kind = Kind::NoteOn;
    int note = 0;         ///< MIDI note number
    /// Deviation from the note: on a note-on its mean while it was judged, on
    /// a note-off its mean over the whole note (a vibrato averages out).
    double cents = 0;
    std::int64_t onset = 0; ///< sample where the note (or the silence) began
    std::int64_t heard = 0; ///< sample at which the judgement was made
};

/// One reading of a held note's pitch, for drawing how it was played.
struct PitchReading
{
    std::int64_t sample = 0; ///< sample where the reading's sound began
    double pitch = 0;        ///< MIDI note number with cents as a fraction: 60.12
};

struct PitchDetectorSettings
{
    static constexpr int sampleRate = 48000;
    double referenceA4 = 440.0;   ///< 438–446 Hz
    int toleranceCents = 50;      ///< 10–50: how far from a note still counts as it
    /// How long a pitch must hold to be a note, counted from where its tone
    /// began (as far back as its first reading has heard it, never past a
    /// silence) to its latest reading, which must be of the newest sound;
    /// at least three readings in a row, each within the tolerance of it.
    int holdMs = 40;
};

/// A monophonic pitch detector for wind, string and voice players: turns mono
/// 48 kHz samples into note-on and note-off events. Not thread-safe; one
/// thread feeds it.
class PitchDetector
{
public:
    explicit PitchDetector(const PitchDetectorSettings &settings = {});
    ~PitchDetector();
    PitchDetector(const PitchDetector &) = delete;
    PitchDetector &operator=(const PitchDetector &) = delete;

    /// Takes any number of samples and returns what was judged in them.
    std::vector<PitchEvent> feed(const float *samples, std::size_t count);

    /// The readings of held notes since the last call: one a hop from a
    /// note's onset while it holds; none in silence, nor of a note too short
    /// to be heard.
    std::vector<PitchReading> takeReadings();

    /// The note held now and its latest cents, for a live display.
    std::optional<std::pair<int, double>> held() const;

    static double clampedReference(double hz);
    static int clampedTolerance(int cents);

private:
    struct Reading
    {
        int note;
        double cents;
        double period; ///< in samples
        int extent;    ///< how many samples back the sound reaches
    };
    std::optional<Reading> analyseHop();
    static double refinedHz(double roughHz, const float *newestFirst, int extent);
    static int soundExtent(const float *newestFirst, double period);
    static bool newestHopRepeats(const float *newestFirst, double period);
    static std::int64_t soundBehind(const Reading &reading);
    double heldMeanCents() const;
    void judge(const std::optional<Reading> &reading, std::vector<PitchEvent> &events);

    struct Aubio;
    std::unique_ptr<Aubio> aubio_;
    PitchDetectorSettings settings_;
    int holdHops_;              // hops without the note that end it
    std::int64_t holdSamples_;  // how long a pitch holds before it is a note
    std::vector<float> hop_;
    std::size_t hopFill_ = 0;
    std::vector<float> window_; // the latest samples, as aubio sees them
    std::int64_t position_ = 0; // samples fed so far, at the end of the last full hop

    // The note being tried and how long it has held.
    std::optional<int> candidate_;
    int candidateHops_ = 0;
    double candidateCentsSum_ = 0;
    std::int64_t candidateOnset_ = 0;
    std::int64_t claimedUntil_ = 0; // end of the last reading of another note
    std::vector<PitchReading> candidateReadings_;

    std::optional<int> held_;
    double heldCents_ = 0;
    double heldCentsSum_ = 0;
    int heldReadings_ = 0;
    int missedHops_ = 0;
    std::int64_t missedSince_ = 0;
    std::vector<PitchReading> readings_;
};
