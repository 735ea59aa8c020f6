/*
 * Checks three things about MIDI output: which packed words an output lets through, how the text
 * of the output setting parses, and which kind of output that setting opens. Each test pairs a
 * _data function that fills a table with a body that Qt Test runs once for each row. The opening
 * test changes state the whole process shares, the default output and the VELMORA_MIDI_OUT
 * variable, so its body sets both anew for each row before it opens anything.
 */
#include "stderrcapture.h"
#include "io/midi/nullout.h"
#include "io/midi/outputchoice.h"
#include "io/midi/portout.h"
#include "io/midi/recordout.h"
#include "io/synth/synthout.h"

#include <QtTest>

#include <cstdlib>

// A table column travels as a QVariant, so an enum has to be declared as a metatype before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(MidiOutputChoice::Kind)

class TestMidiOut : public QObject
{
    Q_OBJECT
private slots:
    void malformedWordsDropped_data();
    void malformedWordsDropped();
    void choiceParsed_data();
    void choiceParsed();
    void choiceOpens_data();
    void choiceOpens();
};

void TestMidiOut::malformedWordsDropped_data()
{
    QTest::addColumn<std::uint32_t>("word");
    QTest::addColumn<bool>("sent");

    // A word holds the status in its lowest byte, then the two data bytes: 0x007F3090 is status
    // 0x90, pitch 0x30, velocity 0x7F.
    QTest::newRow("note on") << 0x007F3090u << true;
    QTest::newRow("note stop") << 0x00003090u << true;
    QTest::newRow("program change") << 0x000042C0u << true;
    // 0x7F is the largest value a data byte can hold, so this row and the 0x80 rows below mark
    // both sides of the boundary.
    QTest::newRow("highest data bytes") << 0x007F7FBFu << true;
    QTest::newRow("timing clock") << 0x000000F8u << true;
    QTest::newRow("pitch above 127") << 0x007F8090u << false;
    QTest::newRow("program above 127") << 0x0000C8C0u << false;
    QTest::newRow("velocity top bit") << 0x00803090u << false;
    QTest::newRow("status without top bit") << 0x007F3010u << false;
    QTest::newRow("zero word") << 0x00000000u << false;
    // The three low bytes are a valid note on; only the unused fourth byte makes the word
    // malformed.
    QTest::newRow("top byte set") << 0x017F3090u << false;
    QTest::newRow("top byte all ones") << 0xFF7F3090u << false;
}

void TestMidiOut::malformedWordsDropped()
{
    QFETCH(std::uint32_t, word);
    QFETCH(bool, sent);

    auto record = std::make_shared<MidiRecord>();
    {
        // The record is shared, so it outlives the output, which is gone by the time the words are
        // read.
        RecordOutput output(record);
        // Good words go before and after the tested one, so the test also shows that a dropped
        // word takes neither neighbour with it.
        output.shortMsg(0x000042C0);
        output.shortMsg(word);
        output.shortMsg(0x007F3090);
    }
    std::vector<std::uint32_t> expected{0x000042C0};
    if (sent)
        expected.push_back(word);
    expected.push_back(0x007F3090);
    QCOMPARE(record->words(), expected);
}

void TestMidiOut::choiceParsed_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("known");
    QTest::addColumn<MidiOutputChoice::Kind>("kind");
    QTest::addColumn<QString>("portText");

    using Kind = MidiOutputChoice::Kind;
    QTest::newRow("unset") << "" << true << Kind::Builtin << "";
    QTest::newRow("builtin") << "builtin" << true << Kind::Builtin << "";
    QTest::newRow("none") << "none" << true << Kind::None << "";
    QTest::newRow("alsa") << "alsa:FLUID Synth" << true << Kind::AlsaPort << "FLUID Synth";
    QTest::newRow("jack") << "jack:midi-monitor" << true << Kind::JackPort << "midi-monitor";
    // Only the first colon separates the backend from the port text; later ones belong to the
    // name.
    QTest::newRow("jack, colon in name") << "jack:a:b" << true << Kind::JackPort << "a:b";
    QTest::newRow("jack, any port") << "jack:" << true << Kind::JackPort << "";
    // In the rows that do not parse, kind and port text only fill the columns: the body compares
    // them when known is true.
    QTest::newRow("garbage") << "garbage" << false << Kind::None << "";
    QTest::newRow("capitals") << "BUILTIN" << false << Kind::None << "";
    QTest::newRow("backend without colon") << "alsa" << false << Kind::None << "";
    QTest::newRow("leading space") << " none" << false << Kind::None << "";
}

void TestMidiOut::choiceParsed()
{
    QFETCH(QString, value);
    QFETCH(bool, known);
    QFETCH(MidiOutputChoice::Kind, kind);
    QFETCH(QString, portText);

    const auto choice = parseMidiOutputChoice(value.toStdString());
    QCOMPARE(choice.has_value(), known);
    // The optional may be dereferenced only when a choice was parsed.
    if (known)
        QVERIFY(*choice == (MidiOutputChoice{kind, portText.toStdString()}));
}

enum class Backend { Synth, Port, Silent };
Q_DECLARE_METATYPE(Backend)

void TestMidiOut::choiceOpens_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<Backend>("backend");
    QTest::addColumn<QString>("message"); // on standard error; empty for none

    // No sequencer or JACK server runs here: a port choice falls silent.
    QTest::newRow("builtin") << QByteArray("builtin") << Backend::Synth << "";
    // A null array, unlike an empty one, tells the body to remove the variable instead of setting
    // it.
    QTest::newRow("unset") << QByteArray() << Backend::Synth << "";
    QTest::newRow("none") << QByteArray("none") << Backend::Silent << "";
    QTest::newRow("alsa") << QByteArray("alsa:velmora-no-such-port") << Backend::Silent << "ALSA sequencer";
    QTest::newRow("jack") << QByteArray("jack:velmora-no-such-port") << Backend::Silent
                          << "no JACK output port whose name contains \"velmora-no-such-port\"";
    QTest::newRow("garbage") << QByteArray("garbage") << Backend::Silent
                             << "VELMORA_MIDI_OUT=garbage is not one of builtin, none, alsa:TEXT, jack:TEXT";
}

void TestMidiOut::choiceOpens()
{
    QFETCH(QByteArray, value);
    QFETCH(Backend, backend);
    QFETCH(QString, message);

    // Ends the engine of the row before, and whatever it still has to say.
    setDefaultMidiOutput([] { return std::make_unique<NullOutput>(); });
    if (value.isNull())
        qunsetenv("VELMORA_MIDI_OUT");
    else
        qputenv("VELMORA_MIDI_OUT", value);
    // Capturing begins before the variable is read, so a complaint about its value is caught as
    // well as one from opening a port.
    StderrCapture capture;
    useMidiOutputFromEnvironment();
    std::unique_ptr<MidiOutput> output = openDefaultMidiOutput();
    output->waitReady([] { return false; }); // ready, or silent and said why
    // The note and the reset go out before the captured text is taken, so anything they cause to
    // be printed counts too.
    output->shortMsg(0x007F3090);
    output->reset();
    const QString written = QString::fromStdString(capture.text());

    // The concrete class behind the interface tells which backend was opened; the three
    // comparisons together also rule out the other two.
    const bool isSynth = dynamic_cast<SynthOutput *>(output.get()) != nullptr;
    const bool isPort = dynamic_cast<PortOutput *>(output.get()) != nullptr;
    const bool isSilent = dynamic_cast<NullOutput *>(output.get()) != nullptr;
    QCOMPARE(isSynth, backend == Backend::Synth);
    QCOMPARE(isPort, backend == Backend::Port);
    QCOMPARE(isSilent, backend == Backend::Silent);
    // A row that expects no message still tolerates a "Velmora:" line when the synth was opened,
    // but not otherwise.
    if (message.isEmpty())
        QVERIFY2(!written.contains("Velmora:") || backend == Backend::Synth, qPrintable(written));
    else
        QVERIFY2(written.contains(message), qPrintable(written));
}

QTEST_GUILESS_MAIN(TestMidiOut)
#include "test_midiout.moc"
