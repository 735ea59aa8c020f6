#pragma once

#include "midi/midiout.h"

#include <memory>

class SynthEngine;

/// An output onto the shared built-in synthesizer: opening and closing one is
/// cheap, the SoundFont stays loaded in the engine.
class SynthOutput : public MidiOutput
{
public:
    explicit SynthOutput(std::shared_ptr<SynthEngine> engine);

    void reset() override;
    void waitReady(const std::function<bool()> &cancelled) override;

protected:
    void send(std::uint32_t word) override;

private:
    std::shared_ptr<SynthEngine> engine_;
};
