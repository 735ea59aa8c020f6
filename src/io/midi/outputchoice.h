#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Which output the environment variable VELMORA_MIDI_OUT asks for.
struct MidiOutputChoice {
    enum class Kind { Builtin, None, AlsaPort, JackPort };
    Kind kind = Kind::Builtin;
    std::string portText; // for the port kinds: part of the port's name

    bool operator==(const MidiOutputChoice &other) const
    {
        return kind == other.kind && portText == other.portText;
    }
};

/// `builtin` (also when empty), `none`, `alsa:TEXT` or `jack:TEXT`; nothing
/// for any other value.
std::optional<MidiOutputChoice> parseMidiOutputChoice(std::string_view value);

/// Call once at start-up: reads VELMORA_MIDI_OUT, starts loading the built-in
/// synthesizer in the background when it is the choice, and makes the chosen
/// output the default. An unknown value is reported on standard error and
/// leaves a silent output.
void useMidiOutputFromEnvironment();
