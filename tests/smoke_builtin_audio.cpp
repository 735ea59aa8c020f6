// Plays a short score through the player and the built-in synthesizer into
// the PulseAudio server named by PULSE_SERVER, captures its null sink "cap"
// with parec, and checks when each note starts and at what pitch; and that
// the synthesizer's audio stream runs only while it is used.
#include "audioanalysis.h"
#include "exactrender.h"
#include "core/play/UMidi.h"
#include "io/midi/midiout.h"
#include "io/midi/outputchoice.h"
#include "io/synth/synthengine.h"

#include <QtTest>

#include <cmath>

namespace {

constexpr int rate = 48000;
// Against an exactly timed render: the synthesizer's half-block rounding on
// either side and the onset finder's millisecond steps (the side-by-side
// benchmark's p99 is under 2 ms); a word played at the next audio callback
// instead would be off by up to 10 ms.
constexpr double onsetToleranceMs = 3;
constexpr double pitchTolerance = 0.02;
constexpr int maxTakes = 5;

double hertzOfNote(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// What the null sink plays while it lives, as mono samples.
class SinkCapture
{
public:
    // False when parec does not start listening.
    bool start()
    {
        process_.start("parec", {"-d", "cap.monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=2",
                                 "--latency-msec=50"});
        return process_.waitForStarted() && process_.waitForReadyRead(10000);
    }

    // Frames captured so far (the event loop reads them in).
    std::size_t frames()
    {
        raw_ += process_.readAllStandardOutput();
        return std::size_t(raw_.size()) / 4;
    }

    // The mono samples from frame `from` on.
    std::vector<float> stop(std::size_t from = 0)
    {
        process_.terminate();
        process_.waitForFinished(5000);
        raw_ += process_.readAllStandardOutput();
        const QByteArray kept = raw_.mid(qsizetype(from) * 4);
        std::vector<std::int16_t> samples(std::size_t(kept.size()) / 2);
        std::memcpy(samples.data(), kept.constData(), samples.size() * 2);
        return audio::monoFromS16Stereo(samples);
    }

private:
    QProcess process_;
    QByteArray raw_;
};

// Plays `score` through a new player; false when the run did not end.
bool play(const TaOnp &score, std::uint8_t program, int tempo)
{
    auto *player = new TThMidi(program, tempo);
    player->onp = score;
    bool ended = false;
    player->OnTerminate = [&ended](TThMidi *) { ended = true; };
    player->Start();
    return QTest::qWaitFor([&] { return ended; }, 20000);
}

// Plays `score` through a new player and returns what the null sink heard.
std::vector<float> playAndCapture(const TaOnp &score, std::uint8_t program, int tempo)
{
    SinkCapture capture;
    if (!capture.start())
        return {};
    const bool played = play(score, program, tempo);
    QTest::qWait(300);
    std::vector<float> sound = capture.stop();
    return played ? sound : std::vector<float>{};
}

// The notes heard, for a failure's message.
QString described(const std::vector<audio::Note> &heard)
{
    QString found;
    for (const audio::Note &note : heard)
        found += QString(" %1 ms %2 Hz;").arg(note.onsetMs, 0, 'f', 1).arg(note.fundamentalHz, 0, 'f', 1);
    return found;
}

// The pitches of `score` that sound, in order.
std::vector<int> soundingPitches(const TaOnp &score)
{
    std::vector<int> pitches;
    for (const TOnp &entry : score) {
        if (entry.g != 0)
            pitches.push_back(entry.g);
    }
    return pitches;
}

// Why `sound` is not the score played from its first note, or empty when it
// is: each note starts where it does in an exactly timed offline render.
QString mismatch(const std::vector<float> &sound, const TaOnp &score, const std::vector<double> &renderedMs)
{
    if (const std::size_t dropouts = audio::countDropouts(sound, rate))
        return QString("the audio dropped out %1 times").arg(dropouts);

    const std::vector<audio::Note> heard = audio::findNotes(sound, rate);
    const QString found = described(heard);

    const std::vector<int> pitches = soundingPitches(score);
    if (heard.size() != pitches.size())
        return QString("%1 notes heard, %2 played:%3").arg(heard.size()).arg(pitches.size()).arg(found);

    double worstMs = 0;
    for (std::size_t i = 0; i < pitches.size(); ++i) {
        const double atMs = heard[i].onsetMs - heard[0].onsetMs;
        const double expectedMs = renderedMs[i] - renderedMs[0];
        worstMs = std::max(worstMs, std::abs(atMs - expectedMs));
        if (std::abs(atMs - expectedMs) > onsetToleranceMs)
            return QString("note %1 at %2 ms, expected %3 ms:%4").arg(i).arg(atMs).arg(expectedMs).arg(found);
        const double hertz = hertzOfNote(pitches[i]);
        if (std::abs(heard[i].fundamentalHz - hertz) > pitchTolerance * hertz)
            return QString("note %1 at %2 Hz, expected %3 Hz:%4").arg(i).arg(heard[i].fundamentalHz).arg(hertz).arg(found);
    }
    qInfo("note starts off the render's by at most %.1f ms", worstMs);
    return {};
}

// Why a note of `score` is missing from `sound` or off its time, or empty
// when each is heard where the render has it, counted from the first note
// heard. A dropout on a busy machine can split a note in two: with one, the
// other onsets between the notes are passed over.
QString missingNote(const std::vector<float> &sound, const TaOnp &score, const std::vector<double> &renderedMs)
{
    const std::vector<audio::Note> heard = audio::findNotes(sound, rate);
    const QString found = described(heard);
    const std::vector<int> pitches = soundingPitches(score);
    const std::size_t dropouts = audio::countDropouts(sound, rate);
    if (heard.empty() || (dropouts == 0 && heard.size() != pitches.size()))
        return QString("%1 notes heard, %2 played:%3").arg(heard.size()).arg(pitches.size()).arg(found);
    std::size_t next = 0;
    for (const audio::Note &note : heard) {
        if (next == pitches.size())
            break;
        const double offMs = (note.onsetMs - heard[0].onsetMs) - (renderedMs[next] - renderedMs[0]);
        const double hertz = hertzOfNote(pitches[next]);
        if (std::abs(offMs) <= onsetToleranceMs && std::abs(note.fundamentalHz - hertz) <= pitchTolerance * hertz)
            ++next;
    }
    if (next < pitches.size())
        return QString("note %1 not heard on time (%2 dropouts):%3").arg(next).arg(dropouts).arg(found);
    return {};
}

// The server's playback streams: the built-in synthesizer's, if it plays.
int playbackStreams()
{
    QProcess pactl;
    pactl.start("pactl", {"list", "short", "sink-inputs"});
    pactl.waitForFinished();
    return int(pactl.readAllStandardOutput().count('\n'));
}

} // namespace

class SmokeBuiltinAudio : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void notesSoundOnTime();
    void pressAfterEachGapPlaysEveryNote();
    void streamOnlyWhileUsed();
};

void SmokeBuiltinAudio::initTestCase()
{
    qputenv("VELMORA_MIDI_OUT", "builtin");
    useMidiOutputFromEnvironment();
}

void SmokeBuiltinAudio::notesSoundOnTime()
{
    // Legato steps, a rest, a re-struck pitch; a tick at 120 lasts 41.67 ms.
    const TaOnp score{{60, 12}, {64, 6}, {67, 6}, {0, 6}, {72, 6}, {72, 12}, {0, 6}};
    const int tempo = 120;
    const std::uint8_t squareLead = 80; // sharp attacks

    const auto render = exact::render(exact::playerWords(score, squareLead, tempo));
    QVERIFY(render);
    const auto renderedMs = exact::exactOnsetsMs(*render);
    QVERIFY2(renderedMs, "the offline render's notes are not all found");

    // A busy machine can make the audio server run dry or glitch; one good
    // take shows the timing, while a real fault spoils every take.
    QStringList failures;
    for (int take = 1; take <= maxTakes; ++take) {
        const std::vector<float> sound = playAndCapture(score, squareLead, tempo);
        QVERIFY2(!sound.empty(), "nothing captured, or the run did not end");
        const QString why = mismatch(sound, score, *renderedMs);
        if (why.isEmpty())
            return;
        failures << QString("take %1: %2").arg(take).arg(why);
        qWarning("%s", qPrintable(failures.last()));
    }
    QFAIL(qPrintable(failures.join("\n")));
}

// A run started at any time after the one before plays every note on time:
// within the stream's grace, while it stops, just after (when the stopped
// stream's last callback is still recent) and long after.
void SmokeBuiltinAudio::pressAfterEachGapPlaysEveryNote()
{
    const TaOnp score{{60, 6}, {64, 6}, {67, 6}, {72, 6}};
    const int tempo = 120;
    const std::uint8_t squareLead = 80;
    const auto render = exact::render(exact::playerWords(score, squareLead, tempo));
    QVERIFY(render);
    const auto renderedMs = exact::exactOnsetsMs(*render);
    QVERIFY2(renderedMs, "the offline render's notes are not all found");

    const int graceMs = int(SynthEngine::streamGrace.count());
    QStringList failures;
    for (const int gapMs : {500, graceMs + 100, graceMs + 200, graceMs + 300, graceMs + 400, graceMs + 500, 3000}) {
        QString why;
        for (int take = 1; take <= maxTakes; ++take) {
            SinkCapture capture;
            QVERIFY2(capture.start(), "parec does not listen");
            QVERIFY2(play(score, squareLead, tempo), "the run before did not end");
            QTest::qWait(gapMs);
            const std::size_t pressedAt = capture.frames();
            const bool played = play(score, squareLead, tempo);
            QTest::qWait(300);
            // From a little before the press: the run before has long been silenced.
            const std::vector<float> sound = capture.stop(pressedAt - std::min<std::size_t>(pressedAt, rate / 10));
            QVERIFY2(played, "the run did not end");
            // Every note on time is what counts here; dropouts, which a new
            // stream on a busy machine may have, are notesSoundOnTime()'s.
            why = missingNote(sound, score, *renderedMs);
            if (why.isEmpty())
                break;
            qWarning("%d ms after a run, take %d: %s", gapMs, take, qPrintable(why));
        }
        if (!why.isEmpty())
            failures << QString("%1 ms after a run: %2").arg(gapMs).arg(why);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join("\n")));
}

// An idle program costs no CPU: the stream ends a grace after the last
// output closed, and the next output starts it again.
void SmokeBuiltinAudio::streamOnlyWhileUsed()
{
    const int graceMs = int(SynthEngine::streamGrace.count());
    for (int round = 1; round <= 2; ++round) {
        std::unique_ptr<MidiOutput> output = openDefaultMidiOutput();
        output->waitReady([] { return false; });
        QCOMPARE(playbackStreams(), 1);
        output = nullptr; // closed
        QTest::qWait(graceMs / 2);
        QCOMPARE(playbackStreams(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(playbackStreams(), 0, graceMs);
    }
}

QTEST_GUILESS_MAIN(SmokeBuiltinAudio)
#include "smoke_builtin_audio.moc"
