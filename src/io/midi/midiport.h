#pragma once

#include <optional>
#include <string>
#include <string_view>

class RtMidi;

/// The two ways RtMidi reaches another program's MIDI port.
enum class MidiBackend { Alsa, Jack };

/// A port named in `alsa:TEXT` or `jack:TEXT`: the first port of the backend
/// whose name contains TEXT.
struct MidiPortChoice {
    MidiBackend backend = MidiBackend::Alsa;
    std::string text;

    bool operator==(const MidiPortChoice &other) const
    {
        return backend == other.backend && text == other.text;
    }
};

/// `alsa:TEXT` or `jack:TEXT`; nothing for any other value.
std::optional<MidiPortChoice> parseMidiPort(std::string_view value);

/// The form parseMidiPort() reads back.
std::string midiPortText(const MidiPortChoice &choice);

/// "ALSA sequencer" or "JACK", for messages.
const char *midiBackendName(MidiBackend backend);

/// The index of the first of `port`'s ports whose name contains `text`.
std::optional<unsigned> findMidiPort(RtMidi &port, const std::string &text);

/// The ports `port` lists, one a line indented, for a message that names
/// what there is instead.
std::string midiPortList(RtMidi &port, MidiBackend backend);
