// A MIDI keyboard into step entry through a JACK server on its dummy driver,
// started here under a name of its own; the keyboard is a JACK client of
// this test that sends notes from a port of its own.
#include "core/play/UMidi.h"
#include "io/midi/midiport.h"
#include "io/midi/quietlibraries.h"
#include "io/midi/recordout.h"
#include "stderrcapture.h"
#include "ui/entry/midikeyboard.h"
#include "ui/entry/notesounder.h"
#include "ui/entry/stepentry.h"

#include <QtTest>

#include <QAction>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>

#include <jack/jack.h>
#include <rtmidi/RtMidi.h>

#include <algorithm>
#include <memory>
#include <thread>

namespace {

// JACK names a port as client:port, so this must stay equal to the client name and the port name
// that init() gives to keys.
const MidiPortChoice kKeyboardPort{MidiBackend::Jack, "steptest:keys"};

// An empty area gives one empty string, not an empty list. The expected lists begin with ""
// because entered notes go in below the first, empty line.
QStringList linesOf(const QPlainTextEdit &area)
{
    return area.toPlainText().split(QLatin1Char('\n'));
}

} // namespace

// Each test drives the whole path: keys sends raw MIDI through the JACK server, keyboard receives
// it, and the outcome is read from area as text and from record as the MIDI words played. Delivery
// is asynchronous, so an expected change is polled for with the QTRY macros, while an expected
// absence of change needs a fixed wait before it is checked. The server lives for the whole run;
// the other members are made anew for each test.
class TestMidiKeyboardJack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void keysEnterTheirPitches();
    void keysStruckTogetherEnterTheHighest();
    void pedalLengthensTheLast();
    void outsideStepModeKeysOnlySound();
    void chordWaitingWhenSwitchedOffIsDropped();
    void portThatGoesAwayIsReportedOnce();
    void portFromEnvironmentOrKept();
    void playAlongTakesTheKeys();

private:
    // Taken by value because sendMessage() wants the address of a vector, and the braced lists of
    // the callers have none.
    void send(std::vector<unsigned char> message) { keys->sendMessage(&message); }
    void strike(int pitch) { send({0x90, static_cast<unsigned char>(pitch), 100}); }
    void release(int pitch) { send({0x80, static_cast<unsigned char>(pitch), 0}); }
    // Searches all that was recorded since init(), so it tells that a word was played, not when or
    // how often.
    bool heard(std::uint32_t word) const
    {
        const auto words = record->words();
        return std::find(words.begin(), words.end(), word) != words.end();
    }

    QProcess jackd;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<QPlainTextEdit> area;
    // This class never deletes step or sounder. The keyboard is built on both, so cleanup() drops
    // it before area, which both were given.
    StepEntry *step = nullptr;
    NoteSounder *sounder = nullptr;
    std::unique_ptr<MidiKeyboard> keyboard;
    std::unique_ptr<RtMidiOut> keys;
};

void TestMidiKeyboardJack::initTestCase()
{
    // The process id keeps runs side by side from sharing a server. The variable makes JACK
    // clients in this process that name no server use this one, so it is set before any client
    // opens.
    const QByteArray server = "velmora-step-" + QByteArray::number(QCoreApplication::applicationPid());
    qputenv("JACK_DEFAULT_SERVER", server);
    qputenv("JACK_NO_AUDIO_RESERVATION", "1");
    qunsetenv("VELMORA_MIDI_IN");
    quietAudioLibraries();
    jackd.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A period is 256 frames at 48000 Hz, about 5.3 ms, so messages sent back to back arrive
    // nearly together.
    jackd.start(QStringLiteral("jackd"), {"-n", server, "-d", "dummy", "-r", "48000", "-p", "256"});
    QVERIFY2(jackd.waitForStarted(), "jackd (package jackd2) does not start");
    // A started process is not yet a server that takes clients, so a probe client is opened until
    // it succeeds. JackNoStartServer keeps a failed probe from launching a server itself.
    QTRY_VERIFY_WITH_TIMEOUT(
        [] {
            jack_client_t *client = jack_client_open("velmora-probe", JackNoStartServer, nullptr);
            if (client)
                jack_client_close(client);
            return client != nullptr;
        }(),
        10000);
}

void TestMidiKeyboardJack::cleanupTestCase()
{
    jackd.terminate();
    jackd.waitForFinished();
}

void TestMidiKeyboardJack::init()
{
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    area = std::make_unique<QPlainTextEdit>();
    area->show();
    QVERIFY(QTest::qWaitForWindowExposed(area.get()));
    step = new StepEntry(area.get(), [] { return false; });
    sounder = new NoteSounder([] { return false; }, [] { return std::uint8_t(0); }, area.get());
    // The port has to exist before choose(), as the keyboard is expected to be open right
    // afterwards.
    keys = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "steptest");
    keys->openVirtualPort("keys");
    keyboard = std::make_unique<MidiKeyboard>(step, sounder);
    keyboard->choose(kKeyboardPort);
    QVERIFY(keyboard->isOpen());
    step->setOn(true);
}

void TestMidiKeyboardJack::cleanup()
{
    // The keyboard lets go of the port before keys destroys it; the other way round, an open port
    // would vanish and be reported as gone.
    keyboard->choose(std::nullopt);
    keyboard.reset();
    keys.reset();
    area.reset();
}

void TestMidiKeyboardJack::keysEnterTheirPitches()
{
    // The digit sets the length that follows the pitch: 3 gives 12, 4 gives 6. It holds for later
    // notes too, so 67 is also entered with 6.
    QTest::keyClick(area.get(), Qt::Key_3);
    strike(60);
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "60,12"}));
    release(60);
    QTest::keyClick(area.get(), Qt::Key_4);
    strike(64);
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "60,12", "64,6"}));
    // Held over the next key, as in legato playing: still one line each.
    strike(67);
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "60,12", "64,6", "67,6"}));
    release(64);
    release(67);
    QVERIFY(step->statusText().endsWith(QStringLiteral("入力: ソ4 (67)")));
}

void TestMidiKeyboardJack::keysStruckTogetherEnterTheHighest()
{
    // The highest comes in the middle, so taking the first or the last key would fail.
    strike(64);
    strike(67);
    strike(60);
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "67,6"}));
    QVERIFY2(step->statusText().endsWith(QStringLiteral("和音の3音から最高音 ソ4 (67) を入力")),
             qPrintable(step->statusText()));
    // All three sound, the chord as played.
    QTRY_VERIFY(heard(MakeShortMsg(9, 0, 60, 100)) && heard(MakeShortMsg(9, 0, 64, 100)));
    for (const int pitch : {60, 64, 67})
        release(pitch);
    QTest::qWait(100);
    strike(62);
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "67,6", "62,6"}));
    release(62);

    // A little apart is still together; a tenth of a second is not.
    strike(65);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    strike(64);
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "67,6", "62,6", "65,6"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    strike(60);
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "67,6", "62,6", "65,6", "60,6"}));
}

void TestMidiKeyboardJack::pedalLengthensTheLast()
{
    strike(60);
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "60,6"}));
    // Controller 64 is the sustain pedal. Each new press adds 6 to the last line: 6 becomes 12
    // here and 18 at the next press.
    send({0xB0, 64, 127});
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "60,12"}));
    // Held, it lengthens once; pressed again, once more.
    send({0xB0, 64, 100});
    send({0xB0, 64, 0});
    QTest::qWait(100);
    QCOMPARE(linesOf(*area), (QStringList{"", "60,12"}));
    send({0xB0, 64, 127});
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "60,18"}));
    // A chord still open when the pedal comes goes in first.
    strike(62);
    strike(65);
    // The pedal is still down from the step before, so it must come up to count as pressed again.
    // The press then enters 65 with 6 and lengthens that to 12, leaving 60,18 alone.
    send({0xB0, 64, 0});
    send({0xB0, 64, 127});
    QTRY_COMPARE(linesOf(*area), (QStringList{"", "60,18", "65,12"}));
}

void TestMidiKeyboardJack::outsideStepModeKeysOnlySound()
{
    step->setOn(false);
    strike(72);
    QTRY_VERIFY(heard(MakeShortMsg(9, 0, 72, 100)));
    release(72);
    QTRY_VERIFY(heard(noteStopWord(72)));
    QTest::qWait(100);
    QCOMPARE(area->toPlainText(), QString());
}

// Switched off while a chord waits in its window: nothing goes in.
void TestMidiKeyboardJack::chordWaitingWhenSwitchedOffIsDropped()
{
    strike(64);
    QElapsedTimer waited;
    waited.start();
    // Polled without pauses, since the chord's window is shorter than 100 ms. A QTRY macro waits
    // between looks, and the chord could be entered before step mode is switched off.
    while (!heard(MakeShortMsg(9, 0, 64, 100)) && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    QVERIFY(heard(MakeShortMsg(9, 0, 64, 100)));
    step->setOn(false);
    QTest::qWait(100);
    release(64);
    QCOMPARE(area->toPlainText(), QString());
}

void TestMidiKeyboardJack::portThatGoesAwayIsReportedOnce()
{
    StderrCapture errors;
    keys.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!keyboard->isOpen(), 3000);
    QTest::qWait(1200); // checks the port would have made meanwhile
    const std::string text = errors.text();
    const std::string message = "the MIDI input port \"steptest:keys\" has gone";
    // One newline over the whole wait means one message, not one for each check.
    QCOMPARE(std::count_if(text.begin(), text.end(), [](char c) { return c == '\n'; }), 1);
    QVERIFY2(text.find(message) != std::string::npos, text.c_str());
    // The computer's keyboard goes on.
    QVERIFY(step->isOn());
    QTest::keyClick(area.get(), Qt::Key_A);
    QCOMPARE(linesOf(*area), (QStringList{"", "60,6"}));
}

void TestMidiKeyboardJack::portFromEnvironmentOrKept()
{
    // Chosen in init(), so kept for the next start.
    MidiKeyboard kept(step, sounder);
    // The variable is unset here, so the choice kept from init() decides.
    kept.openAtStart();
    QVERIFY(kept.isOpen());

    qputenv("VELMORA_MIDI_IN", "none");
    MidiKeyboard none(step, sounder);
    none.openAtStart();
    QVERIFY(!none.isOpen());

    // The text after the colon need only be contained in the port's name: steptest matches
    // steptest:keys.
    qputenv("VELMORA_MIDI_IN", "jack:steptest");
    MidiKeyboard named(step, sounder);
    named.openAtStart();
    QVERIFY(named.isOpen());

    const std::pair<const char *, std::string> wrongs[] = {
        {"steptest", "VELMORA_MIDI_IN=steptest is not one of none, alsa:TEXT, jack:TEXT"},
        {"jack:no-such-port", "no JACK input port whose name contains \"no-such-port\"; no MIDI input. Ports:\n"
                              "  steptest:keys"},
    };
    for (const auto &[value, message] : wrongs) {
        qputenv("VELMORA_MIDI_IN", value);
        // A capture for each round, so a message from the round before cannot satisfy this one.
        StderrCapture errors;
        MidiKeyboard wrong(step, sounder);
        wrong.openAtStart();
        QVERIFY(!wrong.isOpen());
        const std::string text = errors.text();
        QVERIFY2(text.find(message) != std::string::npos, text.c_str());
    }
    qunsetenv("VELMORA_MIDI_IN");
}

// While a play-along runs, the keyboard's keys go to the player, not into
// the score: right, wrong, right.
void TestMidiKeyboardJack::playAlongTakesTheKeys()
{
    auto *player = new TThMidi(66, 1500);
    // Nothing here deletes the player; the pointer turns null when it is destroyed, which the test
    // waits for below.
    QPointer<TThMidi> alive(player);
    player->onp = {{60, 12}, {0, 2}, {62, 12}};
    player->options.playAlong = PlayAlong::Wait;
    TThMidi::PlayAlongReport report;
    // The report is copied out here because the player is gone by the time it is checked.
    player->OnTerminate = [&report](TThMidi *who) { report = who->report(); };
    keyboard->setPlayAlong([&alive] { return alive.data(); });
    player->Start();
    for (const int pitch : {60, 61, 62}) {
        strike(pitch);
        release(pitch);
    }
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);
    // The function given above refers to the local alive, so it must not outlast this test.
    keyboard->setPlayAlong(nullptr);

    // The entry with pitch 0 is not counted as a note, yet it keeps its place: 61 was struck while
    // 62, at index 2, was due.
    QCOMPARE(report.tally.notes, 2);
    QCOMPARE(report.tally.rightFirstTime, 1);
    QCOMPARE(report.tally.wrongKeys.size(), std::size_t(1));
    QCOMPARE(report.tally.wrongKeys[0].entry, 2);
    QCOMPARE(report.tally.wrongKeys[0].pitch, 61);
    // Low byte first: 0x90 is note on, 0x3D is pitch 61 and 0x7F is velocity 127, not the 100 that
    // was struck.
    QVERIFY(heard(0x007F3D90)); // the wrong key sounded too
    QCOMPARE(area->toPlainText(), QString());
}

QTEST_MAIN(TestMidiKeyboardJack)
#include "test_midikeyboard_jack.moc"
