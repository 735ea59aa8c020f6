/*
 * Keeps the process-wide hooks behind the default MIDI output, each replaceable at run time and
 * guarded by a mutex of its own. The opener is copied out under its lock and run after the lock is
 * gone, so a slow open holds up no other caller. The preparer, releaser and latency source run
 * with their mutex held, so none of them may call back into the functions that take the same
 * mutex.
 */
#include "io/midi/midiout.h"
#include "io/midi/nullout.h"

#include <mutex>
#include <optional>

namespace {

std::mutex openerMutex;

MidiOutputOpener &currentOpener()
{
    static MidiOutputOpener opener = [] { return std::make_unique<NullOutput>(); };
    return opener;
}

std::mutex preparerMutex;
MidiProgramPreparer currentPreparer;
std::optional<std::uint8_t> preparedProgram;

std::mutex releaserMutex;
std::function<void()> currentReleaser;
std::mutex latencyMutex;
MidiLatencySource currentLatencySource;

} // namespace

std::unique_ptr<MidiOutput> openDefaultMidiOutput()
{
    MidiOutputOpener opener;
    {
        std::lock_guard lock(openerMutex);
        opener = currentOpener();
    }
    if (auto output = opener())
        return output;
    return std::make_unique<NullOutput>();
}

void setDefaultMidiOutput(MidiOutputOpener opener)
{
    std::lock_guard lock(openerMutex);
    currentOpener() = std::move(opener);
}

void prepareDefaultMidiProgram(std::uint8_t program)
{
    std::lock_guard lock(preparerMutex);
    preparedProgram = program;
    if (currentPreparer)
        currentPreparer(program);
}

void setDefaultMidiProgramPreparer(MidiProgramPreparer preparer)
{
    std::lock_guard lock(preparerMutex);
    currentPreparer = std::move(preparer);
    // Hands over a program that was prepared before this hook existed: prepare 5, then install a
    // preparer, and it is called with 5 at once. An empty preparer leaves the remembered program
    // for the next one.
    if (currentPreparer && preparedProgram)
        currentPreparer(*preparedProgram);
}

void releaseDefaultMidiPercussion()
{
    std::lock_guard lock(releaserMutex);
    if (currentReleaser)
        currentReleaser();
}

void setDefaultMidiPercussionReleaser(std::function<void()> releaser)
{
    std::lock_guard lock(releaserMutex);
    currentReleaser = std::move(releaser);
}

std::chrono::nanoseconds defaultMidiLatency()
{
    std::lock_guard lock(latencyMutex);
    return currentLatencySource ? currentLatencySource() : std::chrono::nanoseconds(0);
}

void setDefaultMidiLatencySource(MidiLatencySource source)
{
    std::lock_guard lock(latencyMutex);
    currentLatencySource = std::move(source);
}
