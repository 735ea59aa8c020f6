/*
 * Turns the VELMORA_MIDI_OUT text into a choice and installs the matching opener as the default
 * output. For the built-in synthesizer one engine is created up front and shared by the opener and
 * the three default-output hooks; the port choices carry only a description, and the port is
 * opened each time the opener runs.
 */
#include "io/midi/outputchoice.h"
#include "io/midi/midiout.h"
#include "io/midi/nullout.h"
#include "io/midi/portout.h"
#include "io/midi/quietlibraries.h"
#include "io/synth/synthengine.h"
#include "io/synth/synthout.h"

#include <cstdio>
#include <cstdlib>

namespace {

MidiOutputOpener openerFor(const MidiOutputChoice &choice)
{
    switch (choice.kind) {
    case MidiOutputChoice::Kind::Builtin: {
        // Every lambda below holds a share of the engine, so it lives at least as long as one of
        // them stays installed.
        auto engine = std::make_shared<SynthEngine>(SynthEngine::Audio::Driver);
        engine->startLoading();
        setDefaultMidiProgramPreparer([engine](std::uint8_t program) { engine->preparePreset(program); });
        setDefaultMidiPercussionReleaser([engine] { engine->releasePercussion(); });
        setDefaultMidiLatencySource([engine] {
            // An engine with no latency to tell counts as 0; 5.5 ms would come out as 5,500,000
            // ns.
            const std::chrono::duration<double, std::milli> latency(engine->latencyMs().value_or(0.0));
            return std::chrono::duration_cast<std::chrono::nanoseconds>(latency);
        });
        return [engine] { return std::make_unique<SynthOutput>(engine); };
    }
    case MidiOutputChoice::Kind::AlsaPort:
    case MidiOutputChoice::Kind::JackPort: {
        const auto backend = choice.kind == MidiOutputChoice::Kind::AlsaPort ? MidiBackend::Alsa : MidiBackend::Jack;
        return [port = MidiPortChoice{backend, choice.portText}] { return PortOutput::open(port); };
    }
    case MidiOutputChoice::Kind::None:
        break;
    }
    return [] { return std::make_unique<NullOutput>(); };
}

} // namespace

std::optional<MidiOutputChoice> parseMidiOutputChoice(std::string_view value)
{
    using Kind = MidiOutputChoice::Kind;
    if (value.empty() || value == "builtin")
        return MidiOutputChoice{Kind::Builtin, {}};
    if (value == "none")
        return MidiOutputChoice{Kind::None, {}};
    const auto port = parseMidiPort(value);
    if (!port)
        return std::nullopt;
    return MidiOutputChoice{port->backend == MidiBackend::Alsa ? Kind::AlsaPort : Kind::JackPort, port->text};
}

void useMidiOutputFromEnvironment()
{
    quietAudioLibraries();
    const char *value = std::getenv("VELMORA_MIDI_OUT");
    const auto choice = parseMidiOutputChoice(value ? value : "");
    // An unset variable was read as "", which parses as builtin, so `value` cannot be null when
    // this message prints it.
    if (!choice)
        std::fprintf(stderr,
                     "Velmora: VELMORA_MIDI_OUT=%s is not one of builtin, none, alsa:TEXT, jack:TEXT; "
                     "playing silently.\n",
                     value);
    // The hooks must be emptied before openerFor() runs: for the built-in choice it installs the
    // engine's own hooks as a side effect, and clearing them later would wipe those out.
    setDefaultMidiProgramPreparer({});
    setDefaultMidiPercussionReleaser({});
    setDefaultMidiLatencySource({});
    setDefaultMidiOutput(openerFor(choice.value_or(MidiOutputChoice{MidiOutputChoice::Kind::None, {}})));
}
