#pragma once

#include "io/midi/midiout.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

/// What a RecordOutput saw, shared so it outlives the output itself.
class MidiRecord
{
public:
    enum class Kind { Open, Word, Reset, Close };
    struct Event {
        Kind kind;
        std::uint32_t word; // for Kind::Word
        std::chrono::steady_clock::time_point time;
        std::chrono::steady_clock::time_point due; // when the sender wanted it: `time` unless it said
        std::thread::id thread;
    };

    void add(Kind kind, std::uint32_t word = 0,
             std::optional<std::chrono::steady_clock::time_point> due = std::nullopt);
    std::vector<Event> events() const;
    std::vector<std::uint32_t> words() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

/// Keeps every word, reset, open and close with a steady-clock timestamp and
/// the calling thread; for tests and benchmarks.
class RecordOutput : public MidiOutput
{
public:
    explicit RecordOutput(std::shared_ptr<MidiRecord> record);
    ~RecordOutput() override;

    void reset() override;

    /// An opener for setDefaultMidiOutput() that records into `record`.
    static MidiOutputOpener opener(std::shared_ptr<MidiRecord> record);

protected:
    void send(std::uint32_t word) override;
    void sendAt(std::uint32_t word, std::chrono::steady_clock::time_point due) override;

private:
    std::shared_ptr<MidiRecord> record_;
};
