/*
 * Records what happens to an output as a list of events in a shared record. Each RecordOutput
 * call, its construction and destruction included, becomes one add(), and readers get copies made
 * under the same mutex, so they can look while other threads still send.
 */
#include "io/midi/recordout.h"

void MidiRecord::add(Kind kind, std::uint32_t word, std::optional<std::chrono::steady_clock::time_point> due)
{
    // Taken before the lock, so waiting for it does not shift the timestamp; events from different
    // threads may therefore be stored slightly out of time order. Without a due time, `due` equals
    // `time` exactly.
    const auto now = std::chrono::steady_clock::now();
    const Event event{kind, word, now, due.value_or(now), std::this_thread::get_id()};
    std::lock_guard lock(mutex_);
    events_.push_back(event);
}

std::vector<MidiRecord::Event> MidiRecord::events() const
{
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::uint32_t> MidiRecord::words() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::uint32_t> result;
    for (const Event &event : events_)
        if (event.kind == Kind::Word)
            result.push_back(event.word);
    return result;
}

void MidiRecord::clear()
{
    std::lock_guard lock(mutex_);
    events_.clear();
}

RecordOutput::RecordOutput(std::shared_ptr<MidiRecord> record)
    : record_(std::move(record))
{
    record_->add(MidiRecord::Kind::Open);
}

RecordOutput::~RecordOutput()
{
    record_->add(MidiRecord::Kind::Close);
}

void RecordOutput::reset()
{
    record_->add(MidiRecord::Kind::Reset);
}

void RecordOutput::send(std::uint32_t word)
{
    record_->add(MidiRecord::Kind::Word, word);
}

void RecordOutput::sendAt(std::uint32_t word, std::chrono::steady_clock::time_point due)
{
    record_->add(MidiRecord::Kind::Word, word, due);
}

MidiOutputOpener RecordOutput::opener(std::shared_ptr<MidiRecord> record)
{
    // Outputs opened through this all write to the same record.
    return [record] { return std::make_unique<RecordOutput>(record); };
}
