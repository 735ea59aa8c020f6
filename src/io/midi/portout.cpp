/*
 * Sends packed MIDI words to an external port through RtMidi. open() looks the port up by name
 * fragment and falls back to a silent output, so its caller gets a usable object even when the
 * backend fails. Each word is unpacked to bytes, cut to the length its status calls for and sent
 * under a mutex, because several threads may send at once.
 */
#include "io/midi/portout.h"
#include "io/midi/nullout.h"

#include <rtmidi/RtMidi.h>

#include <cstdio>

namespace {

// Errors come through here instead of being printed or thrown from deep
// inside RtMidi; open() reports what matters itself.
void ignoreRtMidiError(RtMidiError::Type, const std::string &, void *) {}

// How many bytes the message of this status byte has; 0 for those that cannot
// stand alone in a word (System Exclusive and the undefined ones).
std::size_t messageLength(std::uint8_t status)
{
    // Channel messages are told apart by the high nibble alone, the low one being the channel:
    // 0x93 has 3 bytes, 0xC5 has 2. Only the 0xF0 group needs the full status byte, in the second
    // switch.
    switch (status & 0xF0) {
    case 0xC0:
    case 0xD0:
        return 2;
    case 0xF0:
        break;
    default:
        return 3;
    }
    switch (status) {
    case 0xF1:
    case 0xF3:
        return 2;
    case 0xF2:
        return 3;
    case 0xF0:
    case 0xF4:
    case 0xF5:
    case 0xF7:
        return 0;
    // What remains is 0xF6 and 0xF8 to 0xFF, which carry no data bytes.
    default:
        return 1;
    }
}

} // namespace

std::unique_ptr<MidiOutput> PortOutput::open(const MidiPortChoice &choice)
{
    const RtMidi::Api api = choice.backend == MidiBackend::Alsa ? RtMidi::LINUX_ALSA : RtMidi::UNIX_JACK;
    const char *backend = midiBackendName(choice.backend);
    try {
        auto port = std::make_unique<RtMidiOut>(api, "Velmora");
        port->setErrorCallback(ignoreRtMidiError);
        if (const auto index = findMidiPort(*port, choice.text)) {
            port->openPort(*index, "out");
            if (port->isPortOpen())
                return std::unique_ptr<MidiOutput>(new PortOutput(std::move(port)));
        }
        std::fprintf(stderr, "Velmora: no %s output port whose name contains \"%s\"; playing silently. Ports:%s\n",
                     backend, choice.text.c_str(), midiPortList(*port, choice.backend).c_str());
    } catch (const RtMidiError &error) {
        std::fprintf(stderr, "Velmora: the %s cannot be used (%s); playing silently.\n", backend,
                     error.getMessage().c_str());
    }
    return std::make_unique<NullOutput>();
}

PortOutput::PortOutput(std::unique_ptr<RtMidiOut> port)
    : port_(std::move(port))
{
}

// Defined here because the header only forward-declares RtMidiOut, and unique_ptr needs the
// complete type to delete it.
PortOutput::~PortOutput() = default;

void PortOutput::reset()
{
    // The controller number sits in the second byte and its value, 0, in the third. On channel 2
    // the first word is 0x78B2, sent as B2 78 00.
    constexpr std::uint32_t allSoundOff = 120 << 8;
    constexpr std::uint32_t allNotesOff = 123 << 8;
    for (std::uint32_t channel = 0; channel < 16; ++channel) {
        // send() locks the mutex for each word, so reset() must not hold it here; words from other
        // threads can fall in between.
        send(0xB0 | channel | allSoundOff);
        send(0xB0 | channel | allNotesOff);
    }
}

void PortOutput::send(std::uint32_t word)
{
    // The status comes first: 0x643C90 becomes 90 3C 64.
    const unsigned char bytes[3] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                    static_cast<unsigned char>(word >> 16)};
    const std::size_t length = messageLength(bytes[0]);
    if (length == 0)
        return;
    std::lock_guard lock(mutex_);
    port_->sendMessage(bytes, length);
}
