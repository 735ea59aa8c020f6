/*
 * Opens an RtMidi input by name fragment and passes its messages, stamped with their arrival time,
 * to a receiver. open() finds the port, builds the object with its callback in place and only then
 * connects, so messages flow from RtMidi's thread through the static callback into the receiver.
 * Failures end in one line on standard error and a null result.
 */
#include "io/midi/portin.h"

#include <rtmidi/RtMidi.h>

#include <cstdio>

namespace {

// With a callback installed RtMidi neither prints nor throws its errors. The constructor runs
// before that, so its errors still arrive as exceptions, which is why the callers of newClient()
// catch RtMidiError.
void ignoreRtMidiError(RtMidiError::Type, const std::string &, void *) {}

std::unique_ptr<RtMidiIn> newClient(MidiBackend backend)
{
    auto port = std::make_unique<RtMidiIn>(backend == MidiBackend::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK,
                                           "Velmora");
    port->setErrorCallback(ignoreRtMidiError);
    return port;
}

} // namespace

std::unique_ptr<PortInput> PortInput::open(const MidiPortChoice &choice, Receiver receiver)
{
    const char *backend = midiBackendName(choice.backend);
    try {
        auto port = newClient(choice.backend);
        if (const auto index = findMidiPort(*port, choice.text)) {
            // The name is read while `port` still owns the client; after the move below it is
            // reachable only as input->port_.
            std::string name = port->getPortName(*index);
            // Set before the port opens, so that no message finds it missing.
            std::unique_ptr<PortInput> input(new PortInput(std::move(port), std::move(name), std::move(receiver)));
            input->port_->openPort(*index, "in");
            // A failed openPort() goes to the silent error callback, so this check is what reveals
            // it.
            if (input->port_->isPortOpen())
                return input;
            std::fprintf(stderr, "Velmora: the %s input port \"%s\" cannot be opened; no MIDI input.\n", backend,
                         input->portName_.c_str());
            return nullptr;
        }
        std::fprintf(stderr, "Velmora: no %s input port whose name contains \"%s\"; no MIDI input. Ports:%s\n",
                     backend, choice.text.c_str(), midiPortList(*port, choice.backend).c_str());
    } catch (const RtMidiError &error) {
        std::fprintf(stderr, "Velmora: the %s cannot be used (%s); no MIDI input.\n", backend,
                     error.getMessage().c_str());
    }
    return nullptr;
}

std::vector<std::string> PortInput::portNames(MidiBackend backend)
{
    std::vector<std::string> names;
    try {
        const auto port = newClient(backend);
        const unsigned count = port->getPortCount();
        for (unsigned i = 0; i < count; ++i)
            names.push_back(port->getPortName(i));
    } catch (const RtMidiError &) {
        // A backend that cannot be used offers nothing.
    }
    return names;
}

PortInput::PortInput(std::unique_ptr<RtMidiIn> port, std::string portName, Receiver receiver)
    : port_(std::move(port))
    , portName_(std::move(portName))
    , receiver_(std::move(receiver))
{
    // RtMidi keeps the raw `this`, so the object must stay at its address; the deleted copy
    // operations see to that. By now receiver_ is already initialised.
    port_->setCallback(&PortInput::received, this);
}

// RtMidi's reading thread ends with the port it reads; the port goes
// first, so that the thread never calls a receiver already destroyed.
PortInput::~PortInput()
{
    // Without this explicit step receiver_ would be destroyed before port_, since members go in
    // reverse order of declaration.
    port_.reset();
}

bool PortInput::portPresent()
{
    const unsigned count = port_->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        // Compares the whole name, not a fragment as findMidiPort() does, so a similarly named
        // port does not pass for the one that left.
        if (port_->getPortName(i) == portName_)
            return true;
    }
    return false;
}

void PortInput::received(double, std::vector<unsigned char> *message, void *self)
{
    // The time is taken here, and RtMidi's delta is ignored. The bytes are lent for the call: a
    // receiver that needs them later must copy them.
    static_cast<PortInput *>(self)->receiver_(*message, std::chrono::steady_clock::now());
}
