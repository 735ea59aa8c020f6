#pragma once

#include "io/midi/midiout.h"
#include "io/midi/midiport.h"

#include <memory>
#include <mutex>
#include <string>

class RtMidiOut;

/// An external MIDI port through RtMidi: a hardware synth or another program.
class PortOutput : public MidiOutput
{
public:
    /// Opens the first port of the choice's backend whose name contains its
    /// text. When there is none, says so on standard error with the ports that
    /// exist and returns an output that stays silent.
    static std::unique_ptr<MidiOutput> open(const MidiPortChoice &choice);

    ~PortOutput() override;

    /// All Sound Off and All Notes Off on every channel.
    void reset() override;

protected:
    void send(std::uint32_t word) override;

private:
    explicit PortOutput(std::unique_ptr<RtMidiOut> port);

    std::mutex mutex_;
    std::unique_ptr<RtMidiOut> port_;
};
