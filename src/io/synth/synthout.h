#pragma once

#include "io/midi/midiout.h"

#include <memory>

class SynthEngine;

/// An output onto the shared built-in synthesizer: opening and closing one is
/// cheap, the SoundFont stays loaded in the engine, whose audio stream runs
/// while an output is open.
class SynthOutput : public MidiOutput
{
public:
    explicit SynthOutput(std::shared_ptr<SynthEngine> engine);
    ~SynthOutput() override;

    SynthOutput(const SynthOutput &) = delete;
    SynthOutput &operator=(const SynthOutput &) = delete;

    void reset() override;
    void waitReady(const std::function<bool()> &cancelled) override;

protected:
    void send(std::uint32_t word) override;
    void sendAt(std::uint32_t word, std::chrono::steady_clock::time_point due) override;

private:
    std::shared_ptr<SynthEngine> engine_;
};
