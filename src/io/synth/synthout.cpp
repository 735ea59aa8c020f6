/*
 * Forwards each call on an output to the shared engine, which it keeps alive and tells of its own
 * opening and closing.
 */
#include "io/synth/synthout.h"
#include "io/synth/synthengine.h"

SynthOutput::SynthOutput(std::shared_ptr<SynthEngine> engine)
    : engine_(std::move(engine))
{
    engine_->outputOpened();
}

SynthOutput::~SynthOutput()
{
    engine_->outputClosed();
}

void SynthOutput::reset()
{
    engine_->allSoundsOff();
}

void SynthOutput::waitReady(const std::function<bool()> &cancelled)
{
    engine_->waitReady(cancelled);
}

void SynthOutput::send(std::uint32_t word)
{
    engine_->send(word);
}

void SynthOutput::sendAt(std::uint32_t word, std::chrono::steady_clock::time_point due)
{
    // The engine adds its latency to `due`, so the word sounds that much later.
    engine_->send(word, due);
}
