// Sends the words given as arguments (hexadecimal, e.g. 0x007F3090) in order
// through the output VELMORA_MIDI_OUT chooses, then resets and closes it.
#include "io/midi/midiout.h"
#include "io/midi/outputchoice.h"

#include <cstdlib>

int main(int argc, char *argv[])
{
    useMidiOutputFromEnvironment();
    const std::unique_ptr<MidiOutput> output = openDefaultMidiOutput();
    output->waitReady([] { return false; });
    for (int i = 1; i < argc; ++i)
        output->shortMsg(std::uint32_t(std::strtoul(argv[i], nullptr, 16)));
    output->reset();
    return 0;
}
