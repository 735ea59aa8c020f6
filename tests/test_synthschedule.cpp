// The built-in synthesizer's timing against the steady clock, offline: an
// audio stream is simulated by rendering its callbacks at chosen times, and
// each word is stamped with the time it was sent. A word must sound one
// fixed latency after its stamp, to within half a 64-frame block, wherever
// the callbacks fall.
#include "audioanalysis.h"
#include "io/synth/synthengine.h"
#include "io/synth/synthschedule.h"

#include <QtTest>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr int rate = SynthEngine::sampleRate;
constexpr int block = 64;
constexpr std::uint32_t squareLead = 0x000050C0; // starts sounding in its first frame
constexpr std::uint32_t piano = 0x000000C0;
constexpr std::uint32_t violin = 0x000028C0;
constexpr float firstSound = 1e-4f;

std::uint32_t noteOn(int channel, int note)
{
    return 0x007F0090u | std::uint32_t(channel) | std::uint32_t(note) << 8;
}

double framesToMs(double frames)
{
    return 1000.0 * frames / rate;
}

// An audio stream that asks for `frames` frames every time those frames
// last, and plays each frame a fixed time after its callback rendered it.
// Its time runs ahead of the steady clock; each stream starts a second
// after the one before ended, as a reopened stream would, so that the
// engine never sees its time run backwards.
class SimulatedStream
{
public:
    SimulatedStream(SynthEngine &engine, int callbackFrames)
        : engine_(engine)
        , frames_(callbackFrames)
        , next_(std::max(Clock::now(), lastEnd + std::chrono::seconds(1)))
    {
    }

    ~SimulatedStream() { lastEnd = std::max(lastEnd, now_); }

    Clock::time_point now() const { return now_; }

    // Renders every callback due until `at`.
    void runUntil(Clock::time_point at)
    {
        while (next_ - early_ <= at) {
            std::vector<float> left(static_cast<std::size_t>(frames_)), right(static_cast<std::size_t>(frames_));
            engine_.renderOffline(left.data(), right.data(), frames_, next_ - early_);
            early_ = {};
            callbacks_.push_back({left_.size(), next_});
            left_.insert(left_.end(), left.begin(), left.end());
            right_.insert(right_.end(), right.begin(), right.end());
            next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(double(frames_) / rate));
        }
        now_ = at;
    }

    void run(Clock::duration span) { runUntil(now_ + span); }

    // No callback for `span`: the stream stalled, or with `stopped` the
    // engine stopped it (as it does a grace after the last output closed)
    // and opened a new one.
    void pause(Clock::duration span, bool stopped)
    {
        runUntil(now_);
        if (stopped)
            engine_.endOfflineStream();
        next_ += span;
        now_ += span;
    }

    // The next callback comes `span` early, as when the audio server
    // catches up after a stall of its own; its frames still play on time.
    void callEarly(Clock::duration span) { early_ = span; }

    void send(std::uint32_t word, Clock::time_point at)
    {
        runUntil(at);
        engine_.send(word, at);
    }

    std::size_t captured() const { return left_.size(); }

    std::vector<float> mono(std::size_t from, std::size_t frames) const
    {
        std::vector<float> sound;
        for (std::size_t frame = from; frame < std::min(from + frames, left_.size()); ++frame)
            sound.push_back(0.5f * (left_[frame] + right_[frame]));
        return sound;
    }

    // When the first sound from `from` on was played, relative to the
    // callbacks' times; nothing in silence.
    std::optional<Clock::time_point> firstSoundAfter(std::size_t from) const
    {
        for (std::size_t frame = from; frame < left_.size(); ++frame) {
            if (std::abs(left_[frame]) >= firstSound)
                return playedAt(frame);
        }
        return std::nullopt;
    }

private:
    struct Callback {
        std::size_t first;
        Clock::time_point at;
    };

    Clock::time_point playedAt(std::size_t frame) const
    {
        auto it = std::upper_bound(callbacks_.begin(), callbacks_.end(), frame,
                                   [](std::size_t f, const Callback &c) { return f < c.first; });
        --it;
        return it->at + std::chrono::duration_cast<Clock::duration>(
                   std::chrono::duration<double>(double(frame - it->first) / rate));
    }

    static inline Clock::time_point lastEnd{};

    SynthEngine &engine_;
    const int frames_;
    Clock::time_point next_;
    Clock::duration early_{};
    Clock::time_point now_ = next_;
    std::vector<Callback> callbacks_;
    std::vector<float> left_, right_;
};

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Levels of a note's first 300 ms, in 30 ms steps: an instrument's outline.
std::vector<double> outline(const std::vector<float> &sound)
{
    std::vector<double> levels;
    for (int step = 0; step < 10; ++step)
        levels.push_back(audio::rms(sound, std::size_t(step * rate * 30 / 1000), std::size_t(rate * 30 / 1000)));
    return levels;
}

double distance(const std::vector<double> &a, const std::vector<double> &b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::abs(a[i] - b[i]);
    return sum;
}

} // namespace

class TestSynthSchedule : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void fixedLatency_data();
    void fixedLatency();
    void resetDropsQueuedWords();
    void noteOnLongOverdueDropped();
    void liveChangeToUnloadedInstrument();

private:
    std::vector<double> noteOutline(std::uint32_t program);

    std::shared_ptr<SynthEngine> engine_;
};

void TestSynthSchedule::initTestCase()
{
    if (SynthEngine::findSoundFont().empty())
        QFAIL("no General MIDI SoundFont installed (fluid-soundfont-gm)");
    engine_ = std::make_shared<SynthEngine>(SynthEngine::Audio::Offline);
    engine_->load();
    QVERIFY(engine_->isReady());
}

void TestSynthSchedule::init()
{
    engine_->allSoundsOff();
}

void TestSynthSchedule::fixedLatency_data()
{
    QTest::addColumn<int>("callbackFrames");
    QTest::addColumn<int>("pauseMs");  // no callbacks before the notes: a stall or a closed stream
    QTest::addColumn<bool>("stopped"); // the pause was a stopped stream; a new run's first word comes before the next
    QTest::addColumn<int>("idleMs");   // callbacks but no words before the notes
    QTest::addColumn<int>("burstWords"); // words on another channel crowding round the note
    QTest::addColumn<int>("lateMs");     // each word handed over this long after the time it is due
    QTest::addColumn<int>("earlyMs");    // one callback this early just before the notes

    QTest::newRow("between callbacks of 512 frames") << 512 << 0 << false << 0 << 0 << 0 << 0;
    QTest::newRow("callbacks of 441 frames, across blocks") << 441 << 0 << false << 0 << 0 << 0 << 0;
    QTest::newRow("callbacks of 2048 frames") << 2048 << 0 << false << 0 << 0 << 0 << 0;
    QTest::newRow("in a burst of words") << 512 << 0 << false << 0 << 40 << 0 << 0;
    QTest::newRow("after a stall of 60 ms") << 512 << 60 << false << 0 << 0 << 0 << 0;
    QTest::newRow("after the stream reopened") << 512 << 3000 << true << 0 << 0 << 0 << 0;
    // The dead stream's lead must not time the new run's first words.
    QTest::newRow("stream stopped, new run within 500 ms") << 512 << 450 << true << 0 << 0 << 0 << 0;
    QTest::newRow("after a long idle") << 512 << 0 << false << 20000 << 0 << 0 << 0;
    QTest::newRow("handed over 4 ms late") << 512 << 0 << false << 0 << 0 << 4 << 0;
    QTest::newRow("after a callback 8 ms early") << 512 << 0 << false << 0 << 0 << 0 << 8;
}

// Each trial plays a note at a point that moves through the callback period
// from trial to trial.
void TestSynthSchedule::fixedLatency()
{
    QFETCH(int, callbackFrames);
    QFETCH(int, pauseMs);
    QFETCH(bool, stopped);
    QFETCH(int, idleMs);
    QFETCH(int, burstWords);
    QFETCH(int, lateMs);
    QFETCH(int, earlyMs);

    SimulatedStream stream(*engine_, callbackFrames);
    const auto setUp = [&] { stream.send(squareLead, stream.now()); };
    // The latency of the stream as it ran so far: the reference.
    stream.run(1s);
    setUp();
    stream.run(100ms);
    const std::size_t referenceFrom = stream.captured();
    const auto referenceSent = stream.now();
    stream.send(noteOn(0, 72), referenceSent);
    stream.run(100ms);
    const auto referenceSound = stream.firstSoundAfter(referenceFrom);
    QVERIFY(referenceSound);
    const double latencyMs = msBetween(referenceSent, *referenceSound);
    // A callback's frames, then the margin for words sent during one.
    const double expectedMs = framesToMs(callbackFrames) + double(SynthSchedule::margin.count());
    QVERIFY2(std::abs(latencyMs - expectedMs) <= framesToMs(block), qPrintable(QString::number(latencyMs)));

    engine_->allSoundsOff();
    stream.run(50ms);
    stream.pause(std::chrono::milliseconds(pauseMs), stopped);
    if (stopped)
        setUp();
    stream.run(std::chrono::milliseconds(idleMs));
    stream.run(100ms);
    stream.callEarly(std::chrono::milliseconds(earlyMs));

    QStringList late;
    double worstMs = 0;
    for (int trial = 0; trial < 24; ++trial) {
        setUp();
        stream.run(200ms + std::chrono::microseconds(trial * 1370));
        const std::size_t from = stream.captured();
        const auto sent = stream.now() - std::chrono::milliseconds(lateMs);
        const auto burstWord = [&](int word) {
            const std::uint32_t modulation = 0x000001B2u | std::uint32_t(word) << 16;
            stream.send(modulation, sent + std::chrono::microseconds(40 * (word - burstWords / 2)));
        };
        for (int word = 0; word < burstWords / 2; ++word)
            burstWord(word);
        stream.send(noteOn(0, 72), sent);
        for (int word = burstWords / 2; word < burstWords; ++word)
            burstWord(word);
        stream.run(100ms);
        const auto sound = stream.firstSoundAfter(from);
        QVERIFY2(sound, qPrintable(QString("trial %1: no sound").arg(trial)));
        const double offMs = msBetween(sent, *sound) - latencyMs;
        worstMs = std::max(worstMs, std::abs(offMs));
        if (std::abs(offMs) > framesToMs(block))
            late << QString("trial %1: %2 ms").arg(trial).arg(offMs, 0, 'f', 2);
        engine_->allSoundsOff();
    }
    QVERIFY2(late.isEmpty(), qPrintable(QString("latency %1 ms; off by more than a block: %2")
                                            .arg(latencyMs, 0, 'f', 2).arg(late.join(", "))));
    qInfo("latency %.2f ms, worst deviation %.2f ms", latencyMs, worstMs);
}

// Words already queued for the future are gone after a reset, and the
// next words play as before.
void TestSynthSchedule::resetDropsQueuedWords()
{
    SimulatedStream stream(*engine_, 512);
    stream.run(1s);
    stream.send(squareLead, stream.now());
    stream.run(100ms);
    std::size_t from = stream.captured();
    stream.send(noteOn(0, 60), stream.now());
    engine_->allSoundsOff(); // before its due frame
    stream.run(300ms);
    QVERIFY(!stream.firstSoundAfter(from));
    QCOMPARE(engine_->activeVoiceCount(), 0);

    from = stream.captured();
    stream.send(noteOn(0, 60), stream.now());
    stream.run(100ms);
    QVERIFY(stream.firstSoundAfter(from));
}

// A stream that stalls for long costs the notes inside the stall: they do
// not sound all at once when it resumes.
void TestSynthSchedule::noteOnLongOverdueDropped()
{
    SimulatedStream stream(*engine_, 512);
    stream.run(1s);
    stream.send(squareLead, stream.now());
    stream.run(100ms);
    const std::size_t from = stream.captured();
    stream.pause(1s, false);
    stream.send(noteOn(0, 60), stream.now() - 400ms);
    stream.run(300ms);
    QVERIFY(!stream.firstSoundAfter(from));
}

// The outline of a G4 just after `program` was chosen before any note.
std::vector<double> TestSynthSchedule::noteOutline(std::uint32_t program)
{
    SimulatedStream stream(*engine_, 512);
    stream.send(program, stream.now());
    stream.run(100ms);
    const std::size_t from = stream.captured();
    stream.send(noteOn(0, 67), stream.now());
    stream.run(400ms);
    return outline(stream.mono(from, rate * 300 / 1000));
}

// While notes play, a change to an instrument not yet in memory keeps the
// notes going with the old one until the new one has loaded in the
// background, then plays the new one; no note is ever silent.
void TestSynthSchedule::liveChangeToUnloadedInstrument()
{
    const std::vector<double> pianoOutline = noteOutline(piano);
    engine_->allSoundsOff();
    const std::vector<double> violinOutline = noteOutline(violin);
    QVERIFY(distance(pianoOutline, violinOutline) > 0.05);

    auto engine = std::make_shared<SynthEngine>(SynthEngine::Audio::Offline);
    engine->load();
    SimulatedStream stream(*engine, 512);
    stream.send(piano, stream.now());
    stream.run(100ms);
    QStringList heard;
    bool changed = false;
    for (int note = 0; note < 60 && !changed; ++note) {
        const std::size_t from = stream.captured();
        stream.send(0x00004390, stream.now()); // the note before stops
        stream.send(noteOn(0, 67), stream.now());
        if (note == 1)
            stream.send(violin, stream.now());
        stream.run(300ms);
        const std::vector<float> sound = stream.mono(from, rate * 300 / 1000);
        QVERIFY2(audio::rms(sound, 0, sound.size()) > 0.01, qPrintable(QString("note %1 silent").arg(note)));
        const std::vector<double> levels = outline(sound);
        changed = distance(levels, violinOutline) < distance(levels, pianoOutline);
        heard << (changed ? "violin" : "piano");
        QTest::qWait(20); // the load takes real time
    }
    QVERIFY2(changed, qPrintable(heard.join(' ')));
    // Loaded where the audio is rendered, the change would already sound in
    // the note after it; a spare synthesizer takes longer than that.
    QVERIFY2(heard.size() >= 4 && heard.indexOf("violin") == heard.size() - 1, qPrintable(heard.join(' ')));
}

QTEST_GUILESS_MAIN(TestSynthSchedule)
#include "test_synthschedule.moc"
