#pragma once

#include "io/midi/midiout.h"

/// Discards everything: stands in when there is no device, so a run keeps
/// its timing and swings in silence.
class NullOutput : public MidiOutput
{
public:
    void reset() override {}

protected:
    void send(std::uint32_t) override {}
};
