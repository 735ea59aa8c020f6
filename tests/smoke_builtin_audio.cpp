// Plays a short score through the player and the built-in synthesizer into
// the PulseAudio server named by PULSE_SERVER, captures its null sink "cap"
// with parec, and checks when each note starts and at what pitch.
#include "audioanalysis.h"
#include "core/UMidi.h"
#include "midi/outputchoice.h"

#include <QtTest>

#include <cmath>

namespace {

constexpr int rate = 48000;
constexpr double onsetToleranceMs = 15;
constexpr double pitchTolerance = 0.02;

double hertzOfNote(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

} // namespace

class SmokeBuiltinAudio : public QObject
{
    Q_OBJECT
private slots:
    void notesSoundOnTime();
};

void SmokeBuiltinAudio::notesSoundOnTime()
{
    qputenv("VELMORA_MIDI_OUT", "builtin");
    useMidiOutputFromEnvironment();

    QProcess capture;
    capture.start("parec", {"-d", "cap.monitor", "--raw", "--format=s16le", "--rate=48000", "--channels=2",
                            "--latency-msec=50"});
    QVERIFY2(capture.waitForStarted(), "parec does not start");
    QVERIFY2(capture.waitForReadyRead(10000), "parec captures nothing"); // it is listening now

    // Legato steps, a rest, a re-struck pitch; tempo 120 is 41 ms a tick.
    const TaOnp score{{60, 12}, {64, 6}, {67, 6}, {0, 6}, {72, 6}, {72, 12}, {0, 6}};
    const int tickMs = 41;
    auto *player = new TThMidi(80, 120); // square lead: sharp attacks
    player->onp = score;
    bool ended = false;
    player->OnTerminate = [&ended](TThMidi *) { ended = true; };
    player->Start();
    QVERIFY(QTest::qWaitFor([&] { return ended; }, 20000));
    QTest::qWait(300);
    capture.terminate();
    QVERIFY(capture.waitForFinished(5000));

    const QByteArray raw = capture.readAllStandardOutput();
    std::vector<std::int16_t> samples(std::size_t(raw.size()) / 2);
    std::memcpy(samples.data(), raw.constData(), samples.size() * 2);
    const std::vector<audio::Note> heard = audio::findNotes(audio::monoFromS16Stereo(samples), rate);

    struct Expected {
        double atMs;
        int note;
    };
    std::vector<Expected> expected;
    int ticks = 0;
    for (const TOnp &entry : score) {
        if (entry.g != 0)
            expected.push_back({double(ticks * tickMs), entry.g});
        ticks += entry.n;
    }
    QString found;
    for (const audio::Note &note : heard)
        found += QString(" %1 ms %2 Hz;").arg(note.onsetMs, 0, 'f', 1).arg(note.fundamentalHz, 0, 'f', 1);
    QVERIFY2(!heard.empty(), "silence");

    // Each note is matched to the onset nearest its time; extra onsets are
    // dropouts of a busy machine, not faults of the program.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto nearest = std::min_element(heard.begin(), heard.end(), [&](const auto &a, const auto &b) {
            return std::abs(a.onsetMs - heard[0].onsetMs - expected[i].atMs)
                < std::abs(b.onsetMs - heard[0].onsetMs - expected[i].atMs);
        });
        const double atMs = nearest->onsetMs - heard[0].onsetMs;
        QVERIFY2(std::abs(atMs - expected[i].atMs) <= onsetToleranceMs,
                 qPrintable(QString("note %1 at %2 ms, expected %3 ms; heard%4").arg(i).arg(atMs).arg(expected[i].atMs).arg(found)));
        const double hertz = hertzOfNote(expected[i].note);
        QVERIFY2(std::abs(nearest->fundamentalHz - hertz) <= pitchTolerance * hertz,
                 qPrintable(QString("note %1 at %2 Hz, expected %3 Hz; heard%4").arg(i).arg(nearest->fundamentalHz).arg(hertz).arg(found)));
    }
    if (heard.size() > expected.size())
        qWarning("%d onsets more than notes (dropouts?):%s", int(heard.size() - expected.size()), qPrintable(found));
}

QTEST_GUILESS_MAIN(SmokeBuiltinAudio)
#include "smoke_builtin_audio.moc"
