/*
 * Opens outputs through one replaceable opener shared by the whole process; until one is set, that
 * gives a NullOutput.
 */
#include "midi/midiout.h"
#include "midi/nullout.h"

#include <mutex>

namespace {

std::mutex openerMutex;

MidiOutputOpener &currentOpener()
{
    static MidiOutputOpener opener = [] { return std::make_unique<NullOutput>(); };
    return opener;
}

} // namespace

std::unique_ptr<MidiOutput> openDefaultMidiOutput()
{
    // Copied under the lock but called outside it, so a slow opener holds up nobody.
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
