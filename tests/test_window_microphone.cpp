// The microphone as a play-along's input, through a real PulseAudio server:
// tones played into the null sink "mic", whose monitor the window listens to
// (run by microphone-pulse.sh, which names it in VELMORA_AUDIO_IN).
#include "exactrender.h"
#include "io/audio/audioinput.h"
#include "io/midi/outputchoice.h"
#include "io/midi/recordout.h"
#include "ui/entry/microphone.h"
#include "ui/roll/pianoroll.h"
#include "ui/settings/appsettings.h"
#include "ui/window/UMain.h"
#include "micplayer.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <set>

namespace {

constexpr int kRate = 48000;
constexpr int kHeard = 5000; // ms: the server's first audio can take a while

// A tone with a few harmonics, as a wind instrument's, `cents` off `note`.
QByteArray tone(int note, double cents, double seconds)
{
    const double hz = 440.0 * std::pow(2.0, (note + cents / 100.0 - 69.0) / 12.0);
    QByteArray bytes(int(seconds * kRate) * int(sizeof(float)), Qt::Uninitialized);
    auto *samples = reinterpret_cast<float *>(bytes.data());
    const int count = int(seconds * kRate);
    for (int i = 0; i < count; ++i) {
        const double phase = 2 * M_PI * hz * i / kRate;
        const double fade = std::min({1.0, i / (0.005 * kRate), (count - i) / (0.005 * kRate)});
        samples[i] = float(0.3 * fade * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase)));
    }
    return bytes;
}

constexpr int kFlute = 73;

// `notes` (pitch, ticks) as the built-in synthesizer plays them with
// `program` at 120, the first from a tenth of a second on; empty when it
// cannot load.
QByteArray rendered(const TaOnp &notes, int program)
{
    const auto render = exact::render(exact::playerWords(notes, std::uint8_t(program), 120));
    if (!render)
        return {};
    return QByteArray(reinterpret_cast<const char *>(render->sound.data()),
                      qsizetype(render->sound.size() * sizeof(float)));
}
constexpr auto kRenderLead = std::chrono::milliseconds(100);

// A microphone that never falls silent: one pacat fed in step with the
// clock, a little ahead, so that every sample takes the same time to reach
// the monitor; sounds go in at chosen moments, silence in between. Fed from
// a timer: the window's events must keep going.
class SteadyStream
{
public:
    using Clock = std::chrono::steady_clock;

    bool start()
    {
        process_.start(QStringLiteral("pacat"), {QStringLiteral("-p"), QStringLiteral("-d"), QStringLiteral("mic"),
                                                 QStringLiteral("--raw"), QStringLiteral("--format=float32le"),
                                                 QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                                                 QStringLiteral("--latency-msec=20")});
        if (!process_.waitForStarted())
            return false;
        started_ = Clock::now();
        QObject::connect(&timer_, &QTimer::timeout, [this] { feed(); });
        timer_.start(5);
        return true;
    }
    ~SteadyStream()
    {
        timer_.stop();
        process_.closeWriteChannel();
        process_.waitForFinished(5000);
    }
    /// `samples` sound from `at` on, as far as the stream is concerned.
    void insert(Clock::time_point at, const QByteArray &samples)
    {
        const std::int64_t first = frameAt(at);
        QVERIFY2(first >= written_, "too late to insert");
        sounds_.push_back({first, samples});
    }

    // Far enough ahead that the window's longest stalls (a run starting)
    // never leave the stream empty, which would add to its delay.
    static constexpr auto kAhead = std::chrono::milliseconds(400);

private:
    std::int64_t frameAt(Clock::time_point at) const
    {
        return std::chrono::duration_cast<std::chrono::microseconds>(at - started_).count() * kRate / 1000000;
    }
    void feed()
    {
        const std::int64_t due = frameAt(Clock::now() + kAhead);
        if (due <= written_)
            return;
        std::vector<float> block(std::size_t(due - written_), 0.0f);
        for (const auto &[first, sound] : sounds_) {
            const auto *samples = reinterpret_cast<const float *>(sound.constData());
            const std::int64_t count = sound.size() / qsizetype(sizeof(float));
            for (std::int64_t frame = std::max(first, written_); frame < std::min(first + count, due); ++frame)
                block[std::size_t(frame - written_)] = samples[frame - first];
        }
        process_.write(reinterpret_cast<const char *>(block.data()), qsizetype(block.size() * sizeof(float)));
        written_ = due;
    }

    QProcess process_;
    QTimer timer_;
    Clock::time_point started_;
    std::int64_t written_ = 0;
    std::vector<std::pair<std::int64_t, QByteArray>> sounds_;
};

// Keeps the window's events going (a run waits on them at each beat) until `until`.
void runEventsUntil(std::chrono::steady_clock::time_point until)
{
    while (std::chrono::steady_clock::now() < until)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// Tells the private server where programs play when they name no sink.
void setDefaultSink(const QString &sink)
{
    QCOMPARE(QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("set-default-sink"), sink}), 0);
}

} // namespace

class TestWindowMicrophone : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void waitingPlayAlongMovesOnTheRightPitch();
    void tempoPlayAlongTakesTheHeardNote();
    void sourceThatIsNotThereIsSaid();
    void renderedFluteAllRightFirstTimeWhileWaiting();
    void renderedFluteOnTimeWithTheLatencyMeasured();
    void clickThroughTheSameSinkIsNoNote();

private:
    QPlainTextEdit *memo() const { return control<QPlainTextEdit>(*form, "Memo1"); }
    QLabel *status() const { return control<QLabel>(*form, "runStatus"); }
    PianoRoll *roll() const { return form->findChild<PianoRoll *>(); }
    Microphone *microphone() const { return form->findChild<Microphone *>(); }
    void chooseAtTempo(bool atTempo);
    /// Measures the latency with `note`, then plays `melody` on the grid of a run; its result.
    QString playOnTheGrid(SteadyStream &stream, const QByteArray &note, const QByteArray &melody);
    void startPlayAlong(const QString &score);

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    QTemporaryDir stateHome;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
    MicPlayer mic;
};

void TestWindowMicrophone::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("VELMORA_AUDIO_IN"), "run through microphone-pulse.sh");
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
}

void TestWindowMicrophone::init()
{
    // The last case's window kept its text for recovery: this one must not be asked.
    QVERIFY(QDir(stateHome.path() + "/velmora").removeRecursively());
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestWindowMicrophone::cleanup()
{
    mic.finish();
    form.reset();
}

// The choice is kept in the settings: each test makes its own.
void TestWindowMicrophone::chooseAtTempo(bool on)
{
    const QList<QAction *> actions = form->findChildren<QAction *>();
    const auto atTempo = std::find_if(actions.begin(), actions.end(),
                                      [](QAction *a) { return a->text() == QStringLiteral("テンポどおり"); });
    QVERIFY(atTempo != actions.end());
    (*atTempo)->setChecked(on);
}

void TestWindowMicrophone::startPlayAlong(const QString &score)
{
    memo()->setPlainText(score);
    memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
}

void TestWindowMicrophone::waitingPlayAlongMovesOnTheRightPitch()
{
    memo()->setPlainText(QStringLiteral("67,3\n0,2\n69,3"));
    memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QTRY_COMPARE(form->player()->playing(), 0);

    // ソ4 held 12 cents sharp: shown while it sounds, and the run moves on.
    QVERIFY(mic.play(tone(67, 12, 1.5)));
    QTRY_VERIFY_WITH_TIMEOUT(QRegularExpression(QStringLiteral("ソ4 \\+1[0-4]セント")).match(status()->text()).hasMatch(),
                             kHeard);
    QTRY_COMPARE_WITH_TIMEOUT(form->player()->playing(), 2, kHeard);

    // A wrong pitch is marked and the run waits on.
    QVERIFY(mic.play(tone(71, 0, 0.4)));
    QTRY_COMPARE_WITH_TIMEOUT(roll()->playMarks().size(), std::size_t(1), kHeard);
    QCOMPARE(roll()->playMarks()[0].kind, PianoRoll::PlayMark::Kind::WrongKey);
    QCOMPARE(roll()->playMarks()[0].value, 71);
    QVERIFY(form->player());

    QVERIFY(mic.play(tone(69, -5, 0.4)));
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kHeard);
    QVERIFY(status()->text().startsWith(QStringLiteral("合わせて弾く: 2音中 1音が一度で正解、間違い 1回")));
    // What the microphone hears is not sounded again: it would come back in.
    for (const std::uint32_t word : record->words())
        QVERIFY2((word & 0xF0) != 0x90 || (word >> 16) == 0 || (word & 0x0F) == 9, qPrintable(QString::number(word, 16)));
}

// At the tempo a heard note is a note played (whether on time is the
// latency's business): none is missed, none is a stray key.
void TestWindowMicrophone::tempoPlayAlongTakesTheHeardNote()
{
    const QList<QAction *> actions = form->findChildren<QAction *>();
    const auto atTempo = std::find_if(actions.begin(), actions.end(),
                                      [](QAction *a) { return a->text() == QStringLiteral("テンポどおり"); });
    QVERIFY(atTempo != actions.end());
    (*atTempo)->setChecked(true);
    memo()->setPlainText(QStringLiteral("67,48"));
    memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QTRY_COMPARE(form->player()->playing(), 0);
    QVERIFY(mic.play(tone(67, 0, 0.5)));
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kHeard);
    QVERIFY2(status()->text().contains(QStringLiteral("弾かなかった 0、余分な鍵 0、平均 ")), qPrintable(status()->text()));
}

void TestWindowMicrophone::sourceThatIsNotThereIsSaid()
{
    form.reset();
    const QByteArray named = qgetenv("VELMORA_AUDIO_IN");
    qputenv("VELMORA_AUDIO_IN", "pulse:no-such-source");
    init();
    qputenv("VELMORA_AUDIO_IN", named);
    auto *notice = control<QLabel>(*form, "documentNotice");
    QTRY_VERIFY_WITH_TIMEOUT(notice->text().startsWith(QStringLiteral("音声入力が使えません")), kHeard);

    // The keys still play along.
    memo()->setPlainText(QStringLiteral("60,3"));
    memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
    QTRY_COMPARE(form->player()->playing(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kHeard);
}

void TestWindowMicrophone::renderedFluteAllRightFirstTimeWhileWaiting()
{
    const TaOnp melody{{72, 12}, {74, 12}, {76, 12}, {77, 12}, {79, 24}};
    const QByteArray sound = rendered(melody, kFlute);
    if (sound.isEmpty())
        QSKIP("the built-in synthesizer's SoundFont is not installed");
    chooseAtTempo(false);
    startPlayAlong(QStringLiteral("72,12\n74,12\n76,12\n77,12\n79,24"));
    QTRY_COMPARE(form->player()->playing(), 0);
    QVERIFY(mic.play(sound));
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), 3 * kHeard);
    const QString result = status()->text();
    QVERIFY2(result.startsWith(QStringLiteral("合わせて弾く: 5音中 5音が一度で正解、間違い 0回")), qPrintable(result));
    // The synthesizer's flute is in tune with itself.
    QVERIFY2(QRegularExpression(QStringLiteral("、平均 [+-]\\d+セント、±10セント以内 [45]/5音$")).match(result).hasMatch(),
             qPrintable(result));
    // The pitch line lies over every note, and stays after the run.
    std::set<qsizetype> lines;
    for (const PitchTracePoint &point : roll()->pitchLine())
        lines.insert(point.line);
    QCOMPARE(lines, (std::set<qsizetype>{0, 1, 2, 3, 4}));
}

// A player who hears the grid plays on it; the sound reaches the program
// later by the latency measured first, which the judgement takes back.
void TestWindowMicrophone::renderedFluteOnTimeWithTheLatencyMeasured()
{
    const QByteArray note = rendered({{72, 12}}, kFlute);
    const QByteArray melody = rendered({{72, 12}, {74, 12}, {76, 12}, {77, 12}}, kFlute);
    if (note.isEmpty())
        QSKIP("the built-in synthesizer's SoundFont is not installed");
    SteadyStream stream;
    QVERIFY(stream.start());
    chooseAtTempo(true);
    // The private server drops a little audio now and then: a spoiled take
    // is heard again.
    QString result;
    for (int take = 0; take < 3 && !result.startsWith(QStringLiteral("テンポどおり: ちょうど 4、")); ++take) {
        result = playOnTheGrid(stream, note, melody);
        qInfo("take %d: %s", take + 1, qPrintable(result));
    }
    QVERIFY2(result.startsWith(QStringLiteral("テンポどおり: ちょうど 4、早い 0、遅い 0、弾かなかった 0、余分な鍵 0、平均 ")),
             qPrintable(result));
    // The pitch line lies over every note; a reading a little early may
    // fall in the rest before, which shows nothing.
    std::set<qsizetype> lines;
    for (const PitchTracePoint &point : roll()->pitchLine())
        lines.insert(point.line);
    lines.erase(1);
    QCOMPARE(lines, (std::set<qsizetype>{2, 3, 4, 5}));
}

QString TestWindowMicrophone::playOnTheGrid(SteadyStream &stream, const QByteArray &note, const QByteArray &melody)
{
    using namespace std::chrono;
    // From a sound's start to its first reading, the note's own onset taken
    // as a player's; the microphone dates its readings back by the latency
    // set for the last run.
    runEventsUntil(steady_clock::now() + 2s); // the last take's sound over
    microphone()->takeReadings();
    const milliseconds takenBack(appSettings().value(QStringLiteral("audio/latencyMs"), 0).toInt());
    const auto sounds = steady_clock::now() + 2 * SteadyStream::kAhead;
    stream.insert(sounds - kRenderLead, note);
    std::vector<HeardPitch> readings;
    const auto heardBy = sounds + milliseconds(kHeard);
    // Anything from before the note is what is left of the last take.
    const auto isTheNote = [&](const HeardPitch &reading) { return reading.time + takenBack >= sounds; };
    while (readings.empty() && steady_clock::now() < heardBy) {
        runEventsUntil(steady_clock::now() + 5ms);
        readings = microphone()->takeReadings();
        readings.erase(readings.begin(), std::find_if(readings.begin(), readings.end(), isTheNote));
    }
    if (readings.empty())
        return QStringLiteral("the note was not heard");
    const auto latency = duration_cast<milliseconds>(readings.front().time - sounds) + takenBack;
    qInfo("latency measured: %lld ms", static_cast<long long>(latency.count()));
    appSettings().setValue(QStringLiteral("audio/latencyMs"), int(latency.count()));
    runEventsUntil(steady_clock::now() + 800ms); // the note and its ring over

    // Two beats' rest first: the player comes in on the third.
    memo()->setPlainText(QStringLiteral("テンポ 120\n0,24\n72,12\n74,12\n76,12\n77,12"));
    memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
    const auto deadline = steady_clock::now() + milliseconds(kHeard);
    while (form->player() && form->player()->playing() < 0 && steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const auto gridStart = steady_clock::now();
    if (!form->player() || form->player()->playing() != 0 || form->player()->tmp() != 120)
        return QStringLiteral("the run did not start at 120");
    stream.insert(gridStart + 1000ms - kRenderLead, melody);
    const auto ended = steady_clock::now() + milliseconds(3 * kHeard);
    while (form->player() && steady_clock::now() < ended)
        runEventsUntil(steady_clock::now() + 10ms);
    if (form->player())
        return QStringLiteral("the run did not end");
    return status()->text();
}

// The program's own click, through the loudspeaker (the sink the
// microphone hears), is no note; nor is the soft melody, which the
// microphone silences.
void TestWindowMicrophone::clickThroughTheSameSinkIsNoNote()
{
    if (rendered({{60, 12}}, 0).isEmpty())
        QSKIP("the built-in synthesizer's SoundFont is not installed");
    form.reset();
    setDefaultSink(QStringLiteral("mic"));
    qputenv("VELMORA_MIDI_OUT", "builtin");
    useMidiOutputFromEnvironment();
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QProcess capture;
    capture.start(QStringLiteral("parec"), {QStringLiteral("-d"), QStringLiteral("mic.monitor"), QStringLiteral("--raw"),
                                            QStringLiteral("--format=float32le"), QStringLiteral("--rate=48000"),
                                            QStringLiteral("--channels=1")});
    QVERIFY(capture.waitForStarted());

    chooseAtTempo(true);
    const QList<QAction *> actions = form->findChildren<QAction *>();
    const auto quiet = std::find_if(actions.begin(), actions.end(),
                                    [](QAction *a) { return a->text() == QStringLiteral("メロディを小さく鳴らす"); });
    QVERIFY(quiet != actions.end());
    (*quiet)->setChecked(true);
    // Eight beats of click over two long notes the player leaves alone.
    startPlayAlong(QStringLiteral("テンポ 120\n67,48\n72,48"));
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), 4 * kHeard);
    const QString result = status()->text();
    capture.terminate();
    QVERIFY(capture.waitForFinished(5000));
    setDefaultSink(QStringLiteral("cap"));
    qunsetenv("VELMORA_MIDI_OUT");

    // The microphone did hear the click.
    const QByteArray bytes = capture.readAllStandardOutput();
    const auto *samples = reinterpret_cast<const float *>(bytes.constData());
    float peak = 0;
    for (qsizetype i = 0; i < bytes.size() / qsizetype(sizeof(float)); ++i)
        peak = std::max(peak, std::abs(samples[i]));
    QVERIFY2(peak > 0.05f, qPrintable(QString::number(peak)));
    QCOMPARE(result, QStringLiteral("テンポどおり: ちょうど 0、早い 0、遅い 0、弾かなかった 2、余分な鍵 0"));
    QVERIFY(roll()->pitchLine().empty());
}

QTEST_MAIN(TestWindowMicrophone)
#include "test_window_microphone.moc"
