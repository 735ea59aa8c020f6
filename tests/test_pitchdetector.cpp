/*
 * Checks that a pitch detector fed raw samples reports the right notes, cents and times. Most
 * tests have render() build a tone with a known start and end, let detect() feed it to a fresh
 * PitchDetector and collect the events, then compare those with the numbers the tone was made
 * from. One test takes its sound from the synthesizer instead, and one keeps its detector between
 * calls to follow the readings as well. Event times are sample positions counted from the first
 * sample fed, so expected positions are worked out from the silence that render() puts in front.
 */
#include "io/audio/pitchdetector.h"
#include "exactrender.h"

#include <QTest>

#include <cmath>
#include <random>

namespace {

// Sample positions are integers at this rate. The tests repeat render()'s own integer divisions,
// such as rate / 10, so that an expected start falls on the same sample as the rendered one.
constexpr int rate = PitchDetectorSettings::sampleRate;
constexpr double pi = 3.14159265358979323846;

enum class Wave { Sine, SawVibrato };

// The field order matters: tests build tones by position, as in render({442.0}), where the single
// number must be the frequency and the other fields keep their defaults.
struct Tone
{
    double hz = 440;
    Wave wave = Wave::Sine;
    double seconds = 0.5;
    double noise = 0;        // white noise amplitude under the tone
    double breathSeconds = 0; // noise alone that swells into the tone
};

// Twelve semitones double the frequency, with note 69 at the reference: note 57 gives 220 Hz and
// note 81 gives 880 Hz. Fractions are allowed, so 69.2 is A4 raised by 20 cents, about 445.1 Hz.
double hzOf(double note, double referenceA4 = 440)
{
    return referenceA4 * std::pow(2.0, (note - 69.0) / 12.0);
}

// Band-limited, as a microphone hears it: a naive sawtooth's harmonics above
// half the rate fold back as tones of other pitches.
double sawtooth(double phase, double hz)
{
    double value = 0;
    // The frequency limit shortens the series for high notes: at 440 Hz all 30 harmonics fit, the
    // last at 13200 Hz, while at 3520 Hz only five stay below 20000.
    for (int k = 1; k <= 30 && k * hz < 20000; ++k)
        value += std::sin(2 * pi * k * phase) / k;
    return 0.6 * value;
}

// A tone between a little silence before and after it, as a player's note.
std::vector<float> render(const Tone &tone)
{
    // The fixed seed gives every call the same noise, so a failing row fails again with the same
    // samples.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> white(-1.0, 1.0);
    const int lead = rate / 10;
    const int breath = static_cast<int>(tone.breathSeconds * rate);
    const int length = static_cast<int>(tone.seconds * rate);
    // Laid out as silence, breath, tone, then a quarter second of tail. The tail is needed because
    // detect() makes no closing call: the end of the note has to be recognised from samples that
    // follow it.
    std::vector<float> samples(lead + breath + length + rate / 4, 0.0f);
    double phase = 0;
    // The breath grows linearly from nothing to an amplitude of 0.1 where the tone takes over.
    // With no breath the loop does not run, so the division by breath never meets zero.
    for (int i = 0; i < breath; ++i)
        samples[lead + i] = static_cast<float>(0.1 * white(random) * i / breath);
    for (int i = 0; i < length; ++i) {
        const double t = double(i) / rate;
        double hz = tone.hz;
        if (tone.wave == Wave::SawVibrato)
            hz *= std::pow(2.0, 0.2 / 12.0 * std::sin(2 * pi * 6 * t)); // ±20 cents, whole cycles in 0.5 s
        // The phase is summed from the momentary frequency rather than computed as hz * t, which
        // would make it jump about as the vibrato changes hz. Dropping whole turns is harmless,
        // since the harmonics use whole multiples of it.
        phase += hz / rate;
        phase -= std::floor(phase);
        const double value = tone.wave == Wave::Sine ? std::sin(2 * pi * phase) : sawtooth(phase, hz);
        // A short fade keeps the edges from clicking.
        const double fade = std::min({1.0, i / (0.005 * rate), (length - i) / (0.005 * rate)});
        samples[lead + breath + i] = static_cast<float>(0.3 * value * fade + tone.noise * white(random));
    }
    // Noise under the tone carries on into the tail, so in the noisy rows the note's end must be
    // found against noise instead of silence.
    for (int i = length; i < length + rate / 4; ++i)
        samples[lead + breath + i] = static_cast<float>(tone.noise * white(random));
    return samples;
}

// Fed in uneven blocks, as an audio source delivers them.
std::vector<PitchEvent> detect(const std::vector<float> &samples, const PitchDetectorSettings &settings = {})
{
    PitchDetector detector(settings);
    std::vector<PitchEvent> events;
    // The last block may be shorter than 441 samples. Events are gathered from each feed() as it
    // returns, which keeps them in the order the detector reported them.
    for (std::size_t at = 0; at < samples.size();) {
        const std::size_t block = std::min<std::size_t>(samples.size() - at, 441);
        for (const PitchEvent &event : detector.feed(samples.data() + at, block))
            events.push_back(event);
        at += block;
    }
    return events;
}

// For tests that count the notes begun and do not look at how they end.
std::vector<PitchEvent> noteOns(const std::vector<PitchEvent> &events)
{
    std::vector<PitchEvent> ons;
    for (const PitchEvent &event : events)
        if (event.kind == PitchEvent::Kind::NoteOn)
            ons.push_back(event);
    return ons;
}

} // namespace

// QtTest runs each private slot as a test. A slot ending in _data is called first to fill a table,
// and the slot of the same name then runs once for every row.
class TestPitchDetector : public QObject
{
    Q_OBJECT

private slots:
    void heardAsOneNoteWithItsCents_data();
    void heardAsOneNoteWithItsCents();
    void toleranceDecidesWhatCounts_data();
    void toleranceDecidesWhatCounts();
    void referencePitchMovesTheNotes();
    void toneIsANoteOnlyOnceItHolds_data();
    void toneIsANoteOnlyOnceItHolds();
    void holdIsSettable_data();
    void holdIsSettable();
    void dropoutDoesNotSplitANote();
    void quietPartialInTheReleaseIsNoNote();
    void legatoChangeEndsOneNoteAndStartsTheNext();
    void holdCountsFromTheToneStart_data();
    void holdCountsFromTheToneStart();
    void synthesizerInstruments_data();
    void synthesizerInstruments();
    void readingsTraceTheHeldNoteOnly();
};

void TestPitchDetector::heardAsOneNoteWithItsCents_data()
{
    // The columns are fetched by these names and types, so a change here must be matched by the
    // QFETCH lines of the test.
    QTest::addColumn<int>("note");
    QTest::addColumn<double>("cents");
    QTest::addColumn<int>("wave");
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("breath");

    // Every note from a baritone saxophone's low A to a piccolo's top C.
    for (int note = 33; note <= 108; ++note)
        QTest::addRow("sine %d", note) << note << 0.0 << int(Wave::Sine) << 0.0 << 0.0;
    // A sample of notes across the range gets the harder cases, as running each of them for all 76
    // notes would add little but time.
    for (int note : {34, 45, 57, 69, 81, 96, 105}) {
        for (double cents : {-20.0, -5.0, 5.0, 20.0})
            QTest::addRow("sine %d %+g cents", note, cents) << note << cents << int(Wave::Sine) << 0.0 << 0.0;
        // Expects 0 cents: the vibrato swings evenly to both sides through three whole cycles, so
        // the note's average stays at its centre.
        QTest::addRow("sawtooth with vibrato %d", note) << note << 0.0 << int(Wave::SawVibrato) << 0.0 << 0.0;
        // The noise has a tenth of the tone's amplitude, 0.03 against 0.3, and the tone is 12
        // cents sharp so that a detector merely rounding to the note would fail.
        QTest::addRow("noise underneath %d", note) << note << 12.0 << int(Wave::Sine) << 0.03 << 0.0;
        // Puts 80 ms of swelling noise before a vibrato tone 12 cents flat. The breath must
        // neither become a note of its own nor pull the cents away.
        QTest::addRow("breathy onset %d", note) << note << -12.0 << int(Wave::SawVibrato) << 0.01 << 0.08;
    }
}

void TestPitchDetector::heardAsOneNoteWithItsCents()
{
    QFETCH(int, note);
    QFETCH(double, cents);
    QFETCH(int, wave);
    QFETCH(double, noise);
    QFETCH(double, breath);

    Tone tone;
    // A hundred cents make a semitone, so note 69 with -5 cents is rendered as 68.95.
    tone.hz = hzOf(note + cents / 100.0);
    tone.wave = Wave(wave);
    tone.noise = noise;
    tone.breathSeconds = breath;
    const std::vector<PitchEvent> events = detect(render(tone));

    // Exactly one start and one end: a split note, an octave slip or a note made of noise would
    // add events.
    QCOMPARE(events.size(), std::size_t(2));
    QCOMPARE(events[0].kind, PitchEvent::Kind::NoteOn);
    QCOMPARE(events[0].note, note);
    QCOMPARE(events[1].kind, PitchEvent::Kind::NoteOff);
    QCOMPARE(events[1].note, note);
    // The cents are read from the NoteOff, after the whole tone has been heard;
    // toleranceDecidesWhatCounts() checks those of the NoteOn.
    QVERIFY2(std::abs(events[1].cents - cents) <= 3.0, qPrintable(QString::number(events[1].cents)));
}

void TestPitchDetector::toleranceDecidesWhatCounts_data()
{
    QTest::addColumn<int>("tolerance");
    QTest::addColumn<double>("cents");
    QTest::addColumn<int>("expectedNote"); // -1: nothing heard
    QTest::addColumn<double>("expectedCents");

    // The tone lies at 60.6, nearer to 61 than to 60, so it is reported as 61 with 60 - 100 = -40
    // cents.
    QTest::newRow("60 sharp is the next note 40 flat") << 50 << 60.0 << 61 << -40.0;
    QTest::newRow("60 flat is the note below 40 sharp") << 50 << -60.0 << 59 << 40.0;
    QTest::newRow("20 sharp within 20") << 20 << 19.0 << 60 << 19.0;
    QTest::newRow("30 sharp outside 20") << 20 << 30.0 << -1 << 0.0;
    // The nearest note is 59, which the tone misses by 40 cents. That is still more than 20, so it
    // is heard neither as 60 nor as 59.
    QTest::newRow("60 flat outside 20") << 20 << -60.0 << -1 << 0.0;
    QTest::newRow("5 sharp within the tightest") << 10 << 5.0 << 60 << 5.0;
    // Eight cents would be outside a tolerance of 3, so hearing the note shows that the setting
    // was raised to 10.
    QTest::newRow("below the range is clamped to 10") << 3 << 8.0 << 60 << 8.0;
}

void TestPitchDetector::toleranceDecidesWhatCounts()
{
    QFETCH(int, tolerance);
    QFETCH(double, cents);
    QFETCH(int, expectedNote);
    QFETCH(double, expectedCents);

    PitchDetectorSettings settings;
    settings.toleranceCents = tolerance;
    const std::vector<PitchEvent> ons = noteOns(detect(render({hzOf(60 + cents / 100.0)}), settings));
    // With nothing expected there is no event to index, so the test must return before the checks
    // below.
    if (expectedNote < 0) {
        QVERIFY(ons.empty());
        return;
    }
    QCOMPARE(ons.size(), std::size_t(1));
    QCOMPARE(ons[0].note, expectedNote);
    QVERIFY2(std::abs(ons[0].cents - expectedCents) <= 3.0, qPrintable(QString::number(ons[0].cents)));
}

void TestPitchDetector::referencePitchMovesTheNotes()
{
    PitchDetectorSettings settings;
    settings.referenceA4 = 442;
    auto events = detect(render({442.0}), settings);
    QCOMPARE(events.size(), std::size_t(2));
    QCOMPARE(events[0].note, 69);
    QVERIFY(std::abs(events[1].cents) <= 3.0);

    // 1200 * log2(440 / 446) is about -23.5. That is within the default tolerance, so the note is
    // still 69 and only its cents move.
    settings.referenceA4 = 446; // 440 Hz is then 23.5 cents flat
    events = detect(render({440.0}), settings);
    QCOMPARE(events.size(), std::size_t(2));
    QCOMPARE(events[0].note, 69);
    QVERIFY(std::abs(events[1].cents + 23.5) <= 3.0);

    // References outside 438 to 446 are brought to the nearer end of that range.
    QCOMPARE(PitchDetector::clampedReference(430), 438.0);
    QCOMPARE(PitchDetector::clampedReference(450), 446.0);
}

void TestPitchDetector::toneIsANoteOnlyOnceItHolds_data()
{
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("ms");
    QTest::addColumn<bool>("heard");

    // A window still holds a tone for up to 40 ms after it stops, and a low
    // note's first reading already spans most of the hold.
    for (int note : {36, 60, 96}) {
        // Both lengths are below the default hold and must give no events at all, not even a
        // NoteOff without its NoteOn.
        for (int ms : {20, 35})
            QTest::addRow("%d for %d ms", note, ms) << note << ms << false;
        QTest::addRow("%d for 70 ms", note) << note << 70 << true;
    }
}

void TestPitchDetector::toneIsANoteOnlyOnceItHolds()
{
    QFETCH(int, note);
    QFETCH(int, ms);
    QFETCH(bool, heard);

    Tone tone{hzOf(note)};
    tone.seconds = ms / 1000.0;
    const std::vector<PitchEvent> events = detect(render(tone));
    if (!heard) {
        QVERIFY(events.empty());
        return;
    }
    QCOMPARE(events.size(), std::size_t(2));
    QCOMPARE(events[0].note, note);
}

void TestPitchDetector::holdIsSettable_data()
{
    QTest::addColumn<int>("holdMs");
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("toneMs");
    QTest::addColumn<bool>("heard");

    // With the default hold a 35 ms tone is rejected in the test above; the shorter hold lets it
    // through.
    QTest::newRow("20 ms hold, 35 ms tone") << 20 << 69 << 35 << true;
    QTest::newRow("80 ms hold, 60 ms tone") << 80 << 69 << 60 << false;
    // A low note has long periods and is read over a longer stretch of sound, which must not make
    // a 60 ms tone pass for 80.
    QTest::newRow("80 ms hold, 60 ms low tone") << 80 << 36 << 60 << false;
    QTest::newRow("80 ms hold, 120 ms tone") << 80 << 69 << 120 << true;
}

void TestPitchDetector::holdIsSettable()
{
    QFETCH(int, holdMs);
    QFETCH(int, note);
    QFETCH(int, toneMs);
    QFETCH(bool, heard);

    PitchDetectorSettings settings;
    settings.holdMs = holdMs;
    Tone tone{hzOf(note)};
    tone.seconds = toneMs / 1000.0;
    const std::vector<PitchEvent> ons = noteOns(detect(render(tone), settings));
    QCOMPARE(ons.size(), std::size_t(heard ? 1 : 0));
    // The event's heard position counts from the first sample fed, so the leading silence is taken
    // off before comparing with the hold. A 20 ms hold asks for at least 20 * rate / 1000 samples
    // of tone.
    if (heard)
        QVERIFY(ons[0].heard - rate / 10 >= holdMs * rate / 1000);
}

// A note that stops with one upper partial ringing on, too quiet to be a
// note (-45 dB): while the window still holds the loud note, the partial's
// readings would pass a gate that measured the window alone.
void TestPitchDetector::quietPartialInTheReleaseIsNoNote()
{
    std::vector<float> samples = render({hzOf(57)});
    const std::size_t toneEnd = rate / 10 + rate / 2;
    // Three times the frequency lies about 19 semitones up, so a false reading would appear as
    // note 76.
    const double partialHz = 3 * hzOf(57);
    // The partial enters 5 ms before the tone's end, just as render() starts its fade, and rings
    // to the end of the buffer. It is therefore present both while the loud note dies away and
    // alone afterwards.
    for (std::size_t i = toneEnd - rate / 200; i < samples.size(); ++i)
        samples[i] += static_cast<float>(0.008 * std::sin(2 * pi * partialHz * double(i) / rate));
    const std::vector<PitchEvent> events = detect(samples);
    QCOMPARE(events.size(), std::size_t(2));
    QCOMPARE(events[0].note, 57);
    QCOMPARE(events[1].kind, PitchEvent::Kind::NoteOff);
}

void TestPitchDetector::dropoutDoesNotSplitANote()
{
    std::vector<float> samples = render({hzOf(64)});
    // 15 ms of silence in the middle of the note, as a flicker of the reading.
    std::fill(samples.begin() + rate / 10 + rate / 4, samples.begin() + rate / 10 + rate / 4 + rate * 15 / 1000, 0.0f);
    const std::vector<PitchEvent> events = detect(samples);
    // A gap taken for the note's end would give four events: an end and a new start around the
    // silence.
    QCOMPARE(events.size(), std::size_t(2));
    QCOMPARE(events[0].note, 64);
}

void TestPitchDetector::legatoChangeEndsOneNoteAndStartsTheNext()
{
    // Cut 10 ms before its end, the first tone stops ahead of its 5 ms fade, at full strength. The
    // second is joined on without its leading silence.
    std::vector<float> samples = render({hzOf(62)});
    const std::vector<float> second = render({hzOf(67)});
    // Joined where the first tone still sounds: no silence between the notes.
    samples.resize(rate / 10 + rate / 2 - rate / 100);
    samples.insert(samples.end(), second.begin() + rate / 10, second.end());
    const std::vector<PitchEvent> events = detect(samples);
    QCOMPARE(events.size(), std::size_t(4));
    QCOMPARE(events[0].note, 62);
    QCOMPARE(events[1].kind, PitchEvent::Kind::NoteOff);
    QCOMPARE(events[1].note, 62);
    QCOMPARE(events[2].kind, PitchEvent::Kind::NoteOn);
    QCOMPARE(events[2].note, 67);
    // Both events carry the same heard position: the old note is ended at the moment the new one
    // is accepted, so the two never overlap.
    QCOMPARE(events[1].heard, events[2].heard);
    // The second note's hold counts from the change, not from where the
    // first note's sound began.
    const std::int64_t change = rate / 10 + rate / 2 - rate / 100;
    // The change is the join itself. Default settings are made here only to read the default hold,
    // the one detect() used.
    const PitchDetectorSettings settings;
    QVERIFY2(events[2].onset >= change, qPrintable(QString::number(events[2].onset - change)));
    QVERIFY(events[2].heard - change >= settings.holdMs * rate / 1000);
}

void TestPitchDetector::holdCountsFromTheToneStart_data()
{
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("wave");
    QTest::addColumn<double>("noise");
    QTest::addColumn<double>("breath");

    for (int note : {33, 36, 45, 52, 60, 72, 96, 108})
        QTest::addRow("sine %d", note) << note << int(Wave::Sine) << 0.0 << 0.0;
    for (int note : {34, 57, 81}) {
        QTest::addRow("sawtooth with vibrato %d", note) << note << int(Wave::SawVibrato) << 0.0 << 0.0;
        QTest::addRow("noise underneath %d", note) << note << int(Wave::Sine) << 0.03 << 0.0;
        QTest::addRow("breathy onset %d", note) << note << int(Wave::SawVibrato) << 0.01 << 0.08;
    }
}

// The note is dated where its tone began, and judged no sooner than the hold
// after it: the detector may look back over what its window heard, never
// further than the tone.
void TestPitchDetector::holdCountsFromTheToneStart()
{
    QFETCH(int, note);
    QFETCH(int, wave);
    QFETCH(double, noise);
    QFETCH(double, breath);

    Tone tone{hzOf(note)};
    tone.wave = Wave(wave);
    tone.noise = noise;
    tone.breathSeconds = breath;
    const std::vector<PitchEvent> events = detect(render(tone));
    QCOMPARE(events.size(), std::size_t(2));
    // The breath is left out of the tone on purpose, truncated to whole samples as in render(). An
    // onset placed in the noise would come before toneStart and fail.
    const std::int64_t toneStart = rate / 10 + static_cast<std::int64_t>(breath * rate);
    const std::int64_t toneEnd = toneStart + static_cast<std::int64_t>(tone.seconds * rate);
    const PitchDetectorSettings settings;
    const auto ms = [](std::int64_t samples) { return QString::number(1000.0 * double(samples) / rate); };

    const PitchEvent &on = events[0];
    // The onset may be up to 10 ms late but not one sample early, since a note dated before its
    // tone would shorten the hold.
    QVERIFY2(on.onset >= toneStart && on.onset - toneStart <= rate * 10 / 1000,
             qPrintable("onset " + ms(on.onset - toneStart)));
    QVERIFY2(on.heard - toneStart >= settings.holdMs * rate / 1000, qPrintable("heard " + ms(on.heard - toneStart)));
    const PitchEvent &off = events[1];
    // A NoteOff's onset is where the sound stopped, not where the detector noticed it, and may
    // miss the true end by 10 ms either way.
    QVERIFY2(std::abs(off.onset - toneEnd) <= rate * 10 / 1000, qPrintable("silence from " + ms(off.onset - toneEnd)));
}

void TestPitchDetector::synthesizerInstruments_data()
{
    QTest::addColumn<int>("program");
    QTest::addColumn<int>("note");

    // General MIDI programs, counted from 0, each over its own range.
    const struct { const char *name; int program; std::initializer_list<int> notes; } instruments[] = {
        {"baritone sax", 67, {36, 45, 57, 64}},
        {"tenor sax", 66, {44, 52, 60, 72}},
        {"alto sax", 65, {49, 61, 73, 80}},
        {"clarinet", 71, {50, 62, 74, 86}},
        {"flute", 73, {60, 72, 84, 96}},
        {"piccolo", 72, {74, 86, 98, 105}},
        {"voice", 53, {48, 57, 65, 76}},
    };
    for (const auto &instrument : instruments)
        for (const int note : instrument.notes)
            QTest::addRow("%s %d", instrument.name, note) << instrument.program << note;
}

// The project's own synthesizer playing one note of an instrument: its attack
// and timbre, not a test tone.
void TestPitchDetector::synthesizerInstruments()
{
    QFETCH(int, program);
    QFETCH(int, note);

    // Packs a MIDI message with the status in the lowest byte: note 60 at velocity 100 gives
    // 0x00643C90.
    const auto word = [](int status, int first, int second) {
        return std::uint32_t(status) | std::uint32_t(first) << 8 | std::uint32_t(second) << 16;
    };
    // The program is chosen at sample 0, the note struck after 0.1 s and released at 0.7 s. The
    // strike matches render()'s lead, so the checks below use the same offset.
    const auto rendered = exact::render({{0, word(0xC0, program, 0)},
                                         {std::size_t(rate / 10), word(0x90, note, 100)},
                                         {std::size_t(rate * 7 / 10), word(0x80, note, 0)}});
    if (!rendered)
        QSKIP("the built-in synthesizer's SoundFont is not installed");
    const auto ons = noteOns(detect(std::vector<float>(rendered->sound.begin(), rendered->sound.end())));
    // Unlike the test tones, an instrument may give more than one NoteOn here, provided each names
    // the note played.
    QVERIFY2(!ons.empty(), "no note heard");
    QCOMPARE(ons[0].note, note);
    const PitchDetectorSettings settings;
    QVERIFY2(ons[0].onset >= rate / 10, qPrintable(QString::number(ons[0].onset - rate / 10)));
    QVERIFY(ons[0].heard - rate / 10 >= settings.holdMs * rate / 1000);
    for (const PitchEvent &on : ons)
        QCOMPARE(on.note, note); // no octave error later in the note either
}

void TestPitchDetector::readingsTraceTheHeldNoteOnly()
{
    // A vibrato of ±20 cents about A4, between silences.
    Tone tone;
    tone.hz = hzOf(69);
    tone.wave = Wave::SawVibrato;
    const std::vector<float> samples = render(tone);
    // This detector is kept rather than made by detect(), because its readings must be taken after
    // feeding and more sound follows below.
    PitchDetector detector;
    std::vector<PitchEvent> events = detector.feed(samples.data(), samples.size());
    const std::vector<PitchReading> readings = detector.takeReadings();

    QCOMPARE(events.size(), std::size_t(2));
    QVERIFY(!readings.empty());
    // Taking the readings empties the store, so a second call straight after returns nothing.
    QVERIFY(detector.takeReadings().empty());
    // From the note's onset to its end, a reading a hop, never outside the note.
    QCOMPARE(readings.front().sample, events[0].onset);
    // The last reading may lie past the note's end by less than one hop of 256 samples.
    QVERIFY(readings.back().sample < events[1].onset + 256);
    const double held = double(readings.back().sample - readings.front().sample) / rate;
    QVERIFY2(held > tone.seconds - 0.1, qPrintable(QString::number(held)));
    // At least one reading for every 256 samples held, so no hop inside the note was skipped.
    QVERIFY(readings.size() >= std::size_t(held * rate / 256));
    // Start values beyond any pitch expected here, so the first reading replaces both.
    double lowest = 100, highest = 0;
    for (std::size_t i = 0; i < readings.size(); ++i) {
        QVERIFY(i == 0 || readings[i].sample > readings[i - 1].sample);
        lowest = std::min(lowest, readings[i].pitch);
        highest = std::max(highest, readings[i].pitch);
    }
    // The vibrato shows on both sides of the note, within its depth.
    QVERIFY2(lowest < 68.9 && lowest > 68.7, qPrintable(QString::number(lowest)));
    QVERIFY2(highest > 69.1 && highest < 69.3, qPrintable(QString::number(highest)));

    // Fed to the same detector, so anything left over from the finished note would show up as a
    // reading.
    const std::vector<float> silence(rate / 2, 0.0f);
    detector.feed(silence.data(), silence.size());
    QVERIFY(detector.takeReadings().empty());
    // A blip shorter than the hold, a click's ring, leaves no trace either.
    Tone blip;
    blip.hz = hzOf(76);
    // At 20 ms the tone is shorter than the default hold; neither an event nor a reading may come
    // of it.
    blip.seconds = 0.02;
    const std::vector<float> short_ = render(blip);
    QVERIFY(detector.feed(short_.data(), short_.size()).empty());
    QVERIFY(detector.takeReadings().empty());
}

// No application object is created, so a test added here cannot count on an event loop.
QTEST_APPLESS_MAIN(TestPitchDetector)
#include "test_pitchdetector.moc"
