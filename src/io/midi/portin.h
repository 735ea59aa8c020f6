#pragma once

#include "io/midi/midiport.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class RtMidiIn;

/// A MIDI input from another program's port or a keyboard, through RtMidi.
class PortInput
{
public:
    /// One message and when it arrived on the steady clock. Called on
    /// RtMidi's own thread.
    using Receiver = std::function<void(const std::vector<unsigned char> &message,
                                        std::chrono::steady_clock::time_point arrived)>;

    /// Connects to the first port of the choice's backend whose name contains
    /// its text and hands every message to `receiver`. When there is none,
    /// says so on standard error with the ports that exist and returns null.
    static std::unique_ptr<PortInput> open(const MidiPortChoice &choice, Receiver receiver);

    /// The ports `backend` offers to read from now; none when it cannot be used.
    static std::vector<std::string> portNames(MidiBackend backend);

    ~PortInput();
    PortInput(const PortInput &) = delete;
    PortInput &operator=(const PortInput &) = delete;

    /// The full name of the port read from.
    const std::string &portName() const { return portName_; }
    /// Whether that port is still there: a keyboard unplugged or a program
    /// that ended takes it away without a word.
    bool portPresent();

private:
    PortInput(std::unique_ptr<RtMidiIn> port, std::string portName, Receiver receiver);

    static void received(double delta, std::vector<unsigned char> *message, void *self);

    std::unique_ptr<RtMidiIn> port_;
    std::string portName_;
    Receiver receiver_;
};
