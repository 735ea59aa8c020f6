/*
 * Translates between prefixed port text and a backend plus name fragment, and searches the port
 * list of an RtMidi client for such a fragment. One prefix table serves both parsing and printing,
 * which keeps the two inverse to each other.
 */
#include "io/midi/midiport.h"

#include <rtmidi/RtMidi.h>

#include <utility>

namespace {

constexpr std::pair<std::string_view, MidiBackend> kPrefixes[] = {{"alsa:", MidiBackend::Alsa},
                                                                  {"jack:", MidiBackend::Jack}};

} // namespace

std::optional<MidiPortChoice> parseMidiPort(std::string_view value)
{
    for (const auto &[prefix, backend] : kPrefixes) {
        // A value shorter than the prefix just compares unequal, as substr() clamps the length.
        // "alsa:Synth" yields Alsa with "Synth"; "alsa:" yields an empty text, which
        // findMidiPort() matches to port 0 if there is one.
        if (value.substr(0, prefix.size()) == prefix)
            return MidiPortChoice{backend, std::string(value.substr(prefix.size()))};
    }
    return std::nullopt;
}

std::string midiPortText(const MidiPortChoice &choice)
{
    for (const auto &[prefix, backend] : kPrefixes) {
        if (backend == choice.backend)
            return std::string(prefix) + choice.text;
    }
    return choice.text;
}

const char *midiBackendName(MidiBackend backend)
{
    return backend == MidiBackend::Alsa ? "ALSA sequencer" : "JACK";
}

std::optional<unsigned> findMidiPort(RtMidi &port, const std::string &text)
{
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i) {
        if (port.getPortName(i).find(text) != std::string::npos)
            return i;
    }
    return std::nullopt;
}

std::string midiPortList(RtMidi &port, MidiBackend backend)
{
    std::string list;
    const unsigned count = port.getPortCount();
    for (unsigned i = 0; i < count; ++i)
        list += "\n  " + port.getPortName(i);
    // Each entry starts with its own line break, so callers can append the result straight after
    // "Ports:".
    if (list.empty())
        return backend == MidiBackend::Jack ? " none (is a JACK server running?)" : " none";
    return list;
}
