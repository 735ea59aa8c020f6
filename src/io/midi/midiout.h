#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

/// One open MIDI output. Every member may be called from any thread at any
/// time; implementations serialise internally. Destroying it closes it.
class MidiOutput
{
public:
    virtual ~MidiOutput() = default;

    /// Sends one packed short message: status in the low byte, data bytes in
    /// the next two. A word whose status byte lacks its top bit, or whose data
    /// bytes have it, is not a MIDI message and is dropped.
    void shortMsg(std::uint32_t word)
    {
        if (isWellFormed(word))
            send(word);
    }

    /// Sends `word` as the one due at `due` on the steady clock: an output
    /// that plays on its own clock sounds it one fixed latency after `due`,
    /// however late the sender was; the others send it at once.
    void shortMsgAt(std::uint32_t word, std::chrono::steady_clock::time_point due)
    {
        if (isWellFormed(word))
            sendAt(word, due);
    }

    /// Silences every sounding note on every channel at once.
    virtual void reset() = 0;

    /// Blocks until the output can sound or `cancelled()` turns true. Words
    /// sent before that are kept and delivered in order once it can.
    virtual void waitReady(const std::function<bool()> &cancelled) { (void)cancelled; }

    static bool isWellFormed(std::uint32_t word)
    {
        return (word & 0x80u) != 0 && (word & 0x8080'00u) == 0 && (word >> 24) == 0;
    }

    /// A Note On that starts a note: at velocity 0 it stops one.
    static bool isNoteStart(std::uint32_t word)
    {
        return (word & 0xF0u) == 0x90u && (word >> 16 & 0x7Fu) != 0;
    }

protected:
    virtual void send(std::uint32_t word) = 0;
    virtual void sendAt(std::uint32_t word, std::chrono::steady_clock::time_point due)
    {
        (void)due;
        send(word);
    }
};

using MidiOutputOpener = std::function<std::unique_ptr<MidiOutput>()>;

/// Opens the program's default output; never returns null (an output that
/// discards everything stands in when there is no device).
std::unique_ptr<MidiOutput> openDefaultMidiOutput();

/// Chooses what openDefaultMidiOutput() opens from now on.
void setDefaultMidiOutput(MidiOutputOpener opener);

/// Tells the default output which program a run will most likely ask for
/// next, so that it can have it ready: the built-in synthesizer brings the
/// instrument's samples into memory in the background. Remembered for an
/// output chosen later; outputs that need nothing ignore it.
void prepareDefaultMidiProgram(std::uint8_t program);

using MidiProgramPreparer = std::function<void(std::uint8_t program)>;

/// Chooses what prepareDefaultMidiProgram() does from now on, and hands it
/// the program last prepared, if any.
void setDefaultMidiProgramPreparer(MidiProgramPreparer preparer);

/// Tells the default output that runs sound no click for now: the built-in
/// synthesizer lets its drum kit go from memory until a run with the click
/// chooses it again. Outputs that keep nothing ignore it.
void releaseDefaultMidiPercussion();

/// Chooses what releaseDefaultMidiPercussion() does from now on.
void setDefaultMidiPercussionReleaser(std::function<void()> releaser);
/// How long after its due time a word sent to the default output is heard,
/// where the output knows (the built-in synthesizer while its audio plays);
/// zero otherwise.
std::chrono::nanoseconds defaultMidiLatency();

using MidiLatencySource = std::function<std::chrono::nanoseconds()>;

/// Chooses what defaultMidiLatency() answers from now on.
void setDefaultMidiLatencySource(MidiLatencySource source);
