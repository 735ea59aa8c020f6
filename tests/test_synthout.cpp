/*
 * Sends MIDI words through SynthOutput to a SynthEngine in offline mode and measures the samples
 * that come back: level, pitch, first sound and note starts. A word takes effect in the render
 * that follows it, so sound time is counted in rendered frames. Most of the tests share one loaded
 * engine, which init() resets and renders silent before each run; those about loading, a missing
 * SoundFont or pauses make their own.
 */
#include "audioanalysis.h"
#include "stderrcapture.h"
#include "io/synth/synthengine.h"
#include "io/synth/synthout.h"

#include <QtTest>

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int rate = SynthEngine::sampleRate;
constexpr int block = 64;
// The status is the low byte, followed by the first and second data bytes: C0 is a Program Change
// on the first channel and 0x42 is 66.
constexpr std::uint32_t programTenorSax = 0x000042C0; // program 66
constexpr std::uint32_t noteOn48 = 0x007F3090;
// A Note On with velocity 0, which MIDI takes as a Note Off.
constexpr std::uint32_t noteStop48 = 0x00003090;

// Advances the engine by the given frames and returns the mean of both channels; consecutive calls
// continue the same sound.
std::vector<float> render(SynthEngine &engine, int frames)
{
    std::vector<float> left(frames), right(frames), mono(frames);
    engine.renderOffline(left.data(), right.data(), frames);
    for (int i = 0; i < frames; ++i)
        mono[i] = 0.5f * (left[i] + right[i]);
    return mono;
}

double level(const std::vector<float> &samples)
{
    return audio::rms(samples, 0, samples.size());
}

// Multiplying first keeps the fraction: at 44100 frames a second 123 ms would give 5424 frames,
// where dividing first would give 5412.
int msFrames(int ms)
{
    return ms * rate / 1000;
}

} // namespace

class TestSynthOut : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pitch_data();
    void pitch();
    void noteStopDiesAway();
    void resetSilencesWithinOneBlock_data();
    void resetSilencesWithinOneBlock();
    void clickOnPercussionChannel();
    void wordsBeforeReadyWait_data();
    void wordsBeforeReadyWait();
    void waitReadyStopsWhenCancelled();
    void destroyedMidLoadWithoutWaiting();
    void withoutSoundFontSilent_data();
    void withoutSoundFontSilent();
    void notesFoundInRenderedMelody();
    void offlineRenderKeepsNoWallClock();

private:
    // Loaded once for all tests, so a program chosen in one is still set in the next; a test that
    // depends on a program sends it itself.
    std::shared_ptr<SynthEngine> engine_;
    std::unique_ptr<SynthOutput> output_;
};

void TestSynthOut::initTestCase()
{
    if (SynthEngine::findSoundFont().empty())
        QFAIL("no General MIDI SoundFont installed (fluid-soundfont-gm)");
    engine_ = std::make_shared<SynthEngine>(SynthEngine::Audio::Offline);
    engine_->load();
    QVERIFY(engine_->isReady());
    output_ = std::make_unique<SynthOutput>(engine_);
}

void TestSynthOut::init()
{
    output_->reset();
    render(*engine_, rate); // lets the effects' tails die out
}

void TestSynthOut::pitch_data()
{
    QTest::addColumn<std::uint32_t>("program");
    QTest::addColumn<std::uint32_t>("noteOn");
    QTest::addColumn<double>("hertz");

    QTest::newRow("tenor sax 48") << programTenorSax << noteOn48 << 130.81;
    QTest::newRow("tenor sax 60") << programTenorSax << 0x007F3C90u << 261.63;
    QTest::newRow("piano 69") << 0x000000C0u << 0x00644590u << 440.0;
    // Channels count from 0 in the word: the 3 is the fourth channel, and 0x49 is program 73.
    QTest::newRow("channel 3 flute 72") << 0x000049C3u << 0x007F4893u << 523.25;
}

void TestSynthOut::pitch()
{
    QFETCH(std::uint32_t, program);
    QFETCH(std::uint32_t, noteOn);
    QFETCH(double, hertz);

    output_->shortMsg(program);
    output_->shortMsg(noteOn);
    const std::vector<float> sound = render(*engine_, msFrames(300));

    const double measured = audio::fundamentalHz(sound, msFrames(100), msFrames(100), rate);
    // A semitone is about 6 %, so a tolerance of 2 % still tells a note from its neighbour.
    QVERIFY2(std::abs(measured - hertz) <= 0.02 * hertz, qPrintable(QString::number(measured)));
}

void TestSynthOut::noteStopDiesAway()
{
    output_->shortMsg(programTenorSax);
    output_->shortMsg(noteOn48);
    const double sounding = level(render(*engine_, msFrames(300)));
    QVERIFY(sounding > 0.01);

    output_->shortMsg(noteStop48);
    // Lets the release and the reverb run out before the level is taken; a thousandth of the first
    // level is 60 dB down.
    render(*engine_, msFrames(1500));
    const double after = level(render(*engine_, msFrames(100)));
    QVERIFY2(after < sounding / 1000, qPrintable(QString::number(after)));
}

void TestSynthOut::resetSilencesWithinOneBlock_data()
{
    QTest::addColumn<std::uint32_t>("program");
    QTest::addColumn<std::uint32_t>("noteOn");

    QTest::newRow("tenor sax on channel 1") << programTenorSax << noteOn48;
    QTest::newRow("flute on channel 4") << 0x000049C3u << 0x007F4893u;
}

// Every voice stops at once and the reverb's and chorus's tails with them,
// so a stop is silent at once; the programs stay for the next note, which
// has its reverb again.
void TestSynthOut::resetSilencesWithinOneBlock()
{
    QFETCH(std::uint32_t, program);
    QFETCH(std::uint32_t, noteOn);

    // Its level while it sounds, and of its reverb's tail 300 to 400 ms
    // after its stop.
    const auto playNote = [&] {
        output_->shortMsg(noteOn);
        const double sounding = level(render(*engine_, msFrames(300)));
        // Clearing the velocity byte turns the Note On into its stop: 0x007F3090 becomes
        // 0x00003090.
        output_->shortMsg(noteOn & 0xFFFFu);
        render(*engine_, msFrames(300));
        return std::pair{sounding, level(render(*engine_, msFrames(100)))};
    };
    output_->shortMsg(program);
    const auto [sounding, tail] = playNote();
    QVERIFY(sounding > 0.01);
    // Unless a clear tail is there to begin with, silence after the reset would say nothing about
    // the effects.
    QVERIFY2(tail > sounding / 200, qPrintable(QString::number(tail)));

    output_->shortMsg(noteOn);
    output_->shortMsg(0x000049C2);
    output_->shortMsg(0x007F3C92); // another channel sounding too
    render(*engine_, msFrames(300));
    output_->reset();
    render(*engine_, block);
    QCOMPARE(engine_->activeVoiceCount(), 0);
    // Not even a 16-bit step: faint sound after a stretch of digital silence
    // would pass for an audio dropout.
    const std::vector<float> stopped = render(*engine_, msFrames(500));
    const std::size_t sound = audio::firstSoundingSample(stopped, 1.0f / 32768);
    QVERIFY2(sound == stopped.size(), qPrintable(QString("sound %1 ms after the reset").arg(1000.0 * sound / rate)));

    // No program is sent again, so an equal level shows that the channel kept it, and an equal
    // tail that the reverb works again.
    const auto [soundingAgain, tailAgain] = playNote();
    QVERIFY2(std::abs(soundingAgain / sounding - 1) < 0.05 && std::abs(tailAgain / tail - 1) < 0.05,
             qPrintable(QString("level %1 and tail %2 before the reset, %3 and %4 after")
                            .arg(sounding).arg(tail).arg(soundingAgain).arg(tailAgain)));
}

// The beat's click: key 37 on channel 10 sounds once a Program Change has
// chosen the drum kit, whose samples nothing else loads; the reset silences
// that channel too and keeps its kit; released, the kit is gone again.
void TestSynthOut::clickOnPercussionChannel()
{
    // 0x99 is a Note On for channel 10, 0x25 is key 37 and 0x64 is velocity 100.
    constexpr std::uint32_t click = 0x00642599;
    constexpr std::uint32_t standardKit = 0x000000C9;
    // Each measurement ends with a reset and a second of rendering, so the next one starts from
    // silence.
    const auto clickLevel = [&] {
        output_->shortMsg(click);
        const double sounding = level(render(*engine_, msFrames(100)));
        output_->reset();
        render(*engine_, rate);
        return sounding;
    };
    // Relies on no earlier test having chosen a kit on the shared engine.
    QVERIFY2(clickLevel() < 1e-4, "a click without a kit chosen sounds");

    output_->shortMsg(standardKit);
    const double sounding = clickLevel();
    QVERIFY2(sounding > 0.001, qPrintable(QString::number(sounding)));

    output_->shortMsg(click);
    // Stops early in the click, so that the reset has a sound to cut.
    render(*engine_, msFrames(20));
    output_->reset();
    render(*engine_, block);
    QCOMPARE(engine_->activeVoiceCount(), 0);
    const std::vector<float> stopped = render(*engine_, msFrames(300));
    QCOMPARE(audio::firstSoundingSample(stopped, 1.0f / 32768), stopped.size());
    QVERIFY2(clickLevel() > 0.001, "the reset forgot the kit");

    engine_->releasePercussion();
    QVERIFY2(clickLevel() < 1e-4, "a click after the kit was released sounds");
}

void TestSynthOut::wordsBeforeReadyWait_data()
{
    QTest::addColumn<bool>("resetAfterNote");
    QTest::addColumn<bool>("sounds");

    QTest::newRow("note waits for the load") << false << true;
    QTest::newRow("reset after it still silences it") << true << false;
}

void TestSynthOut::wordsBeforeReadyWait()
{
    QFETCH(bool, resetAfterNote);
    QFETCH(bool, sounds);

    auto engine = std::make_shared<SynthEngine>(SynthEngine::Audio::Offline);
    SynthOutput output(engine);
    output.shortMsg(programTenorSax);
    output.shortMsg(noteOn48);
    if (resetAfterNote)
        output.reset();
    // Before the load the output is exactly zero, and this render must not use up the waiting
    // words: the note has to sound in the next one.
    QCOMPARE(level(render(*engine, block)), 0.0);

    engine->load();
    const std::vector<float> sound = render(*engine, msFrames(300));
    QCOMPARE(level(sound) > 0.01, sounds);
    if (sounds)
        QVERIFY(std::abs(audio::fundamentalHz(sound, msFrames(100), msFrames(100), rate) - 130.81) < 2.6);
}

void TestSynthOut::waitReadyStopsWhenCancelled()
{
    using namespace std::chrono;
    auto engine = std::make_shared<SynthEngine>(SynthEngine::Audio::Offline);
    SynthOutput output(engine);

    const auto start = steady_clock::now();
    engine->startLoading();
    // The wait has to ask the callback again and again; it answers true once more than 20 ms have
    // passed.
    output.waitReady([&] { return steady_clock::now() - start > milliseconds(20); });
    const auto cancelledAfter = steady_clock::now() - start;
    QVERIFY(!engine->isReady()); // the SoundFont takes far longer than 20 ms
    QVERIFY2(cancelledAfter < milliseconds(200),
             qPrintable(QString::number(duration_cast<milliseconds>(cancelledAfter).count())));

    // This callback never cancels, so the return means the load has finished: giving up the first
    // wait must not have stopped it.
    output.waitReady([] { return false; });
    QVERIFY(engine->isReady());
}

// The program may end while the SoundFont still loads; it must not wait.
void TestSynthOut::destroyedMidLoadWithoutWaiting()
{
    using namespace std::chrono;
    // A whole load is timed on the same machine first, so the limit below scales with its speed.
    auto start = steady_clock::now();
    SynthEngine(SynthEngine::Audio::Offline).load();
    const auto fullLoad = steady_clock::now() - start;

    start = steady_clock::now();
    {
        // The block ends the engine's life inside the timed span, so a destructor that waited for
        // the load would show.
        SynthEngine engine(SynthEngine::Audio::Offline);
        engine.startLoading();
    }
    const auto abandoned = steady_clock::now() - start;
    QVERIFY2(abandoned < fullLoad / 2,
             qPrintable(QString("%1 ms against %2 ms for a whole load")
                            .arg(duration_cast<milliseconds>(abandoned).count())
                            .arg(duration_cast<milliseconds>(fullLoad).count())));
}

void TestSynthOut::withoutSoundFontSilent_data()
{
    QTest::addColumn<QString>("soundFont");
    QTest::addColumn<QString>("message");

    QTest::newRow("none installed") << "" << "no General MIDI SoundFont found";
    QTest::newRow("unreadable") << "/nonexistent/velmora.sf2" << "cannot load the SoundFont /nonexistent/velmora.sf2";
}

void TestSynthOut::withoutSoundFontSilent()
{
    QFETCH(QString, soundFont);
    QFETCH(QString, message);

    StderrCapture capture;
    auto engine = std::make_shared<SynthEngine>(SynthEngine::Audio::Offline, soundFont.toStdString());
    SynthOutput output(engine);
    output.shortMsg(noteOn48);
    engine->load();
    output.waitReady([] { return false; }); // returns: silence is ready too
    output.shortMsg(noteOn48);
    output.reset();
    QCOMPARE(level(render(*engine, msFrames(100))), 0.0);
    QVERIFY2(QString::fromStdString(capture.text()).contains(message), qPrintable(message));
}

// The analysis the audio tests rely on, on a melody whose Note Ons are
// known to the block: legato steps, a rest, a re-struck pitch, short notes.
void TestSynthOut::notesFoundInRenderedMelody()
{
    struct Step {
        int note; // 0 is a rest
        int ms;
    };
    // The two entries of 60 in a row are the re-struck pitch; the closing rest lets the last note
    // end within the analysed sound.
    const Step melody[] = {{48, 492}, {50, 492}, {55, 246}, {0, 246}, {60, 246}, {60, 246},
                           {64, 123}, {67, 123}, {72, 492}, {0, 300}};
    output_->shortMsg(0x000050C0); // square lead: a sharp attack
    // The sound starts with this stretch of silence, so the first Note On is expected at 100 ms,
    // not at 0.
    std::vector<float> sound = render(*engine_, msFrames(100));
    std::vector<std::pair<double, int>> expected; // Note On time, note
    int previous = 0;
    for (const Step &step : melody) {
        // The stop goes first: for the repeated 60 it would otherwise end the note just struck.
        // After a 48 the word is 0x00003090.
        if (previous != 0)
            output_->shortMsg(0x00000090u | std::uint32_t(previous) << 8);
        if (step.note != 0) {
            output_->shortMsg(0x007F0090u | std::uint32_t(step.note) << 8);
            // The frames rendered so far give the time: 100 ms for the first note, about 592 ms
            // for the second.
            expected.push_back({1000.0 * double(sound.size()) / rate, step.note});
        }
        const std::vector<float> part = render(*engine_, msFrames(step.ms));
        sound.insert(sound.end(), part.begin(), part.end());
        previous = step.note;
    }

    const std::vector<audio::Note> found = audio::findNotes(sound, rate);
    QCOMPARE(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // A note cannot be heard before its Note On; up to 10 ms are left for the attack and the
        // analysis.
        const double late = found[i].onsetMs - expected[i].first;
        QVERIFY2(late >= 0 && late <= 10, qPrintable(QString("note %1 found %2 ms late").arg(i).arg(late)));
        // Equal temperament from A4: note 60 is 9 semitones below, and 440 times 2 to the power
        // -9/12 is 261.63 Hz.
        const double hertz = 440.0 * std::pow(2.0, (expected[i].second - 69) / 12.0);
        QVERIFY2(std::abs(found[i].fundamentalHz - hertz) <= 0.02 * hertz,
                 qPrintable(QString("note %1 at %2 Hz").arg(i).arg(found[i].fundamentalHz)));
    }
}

// A WAV export renders offline: a pause between a word and its render (a
// debugger, SIGSTOP, a machine swapping) must not cost a note.
void TestSynthOut::offlineRenderKeepsNoWallClock()
{
    const auto renderMelody = [](std::chrono::milliseconds pause) {
        SynthEngine engine(SynthEngine::Audio::Offline);
        engine.load();
        std::vector<float> sound;
        // Each word is followed by 200 ms of sound, so both results are one second long whatever
        // the pause.
        for (const std::uint32_t word : {programTenorSax, noteOn48, noteStop48, 0x007F3490u, 0x00003490u}) {
            engine.send(word);
            // The pause falls between the word and its render, where an engine timing words by the
            // clock could shift or drop the note.
            std::this_thread::sleep_for(pause);
            const std::vector<float> part = render(engine, msFrames(200));
            sound.insert(sound.end(), part.begin(), part.end());
        }
        return sound;
    };
    const std::vector<float> paused = renderMelody(std::chrono::milliseconds(300));
    // Two silent results would be equal as well.
    QVERIFY(level(paused) > 0.01);
    QVERIFY(paused == renderMelody(std::chrono::milliseconds(0)));
}

QTEST_GUILESS_MAIN(TestSynthOut)
#include "test_synthout.moc"
