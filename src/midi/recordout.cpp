/*
 * Logs what outputs are asked to do: each RecordOutput call appends an event to a MidiRecord that
 * several outputs may share. Readers get copies, taken under the same lock as the writes.
 */
#include "midi/recordout.h"

void MidiRecord::add(Kind kind, std::uint32_t word)
{
    // Stamped before the lock is taken, so waiting for it does not shift the time; events from
    // different threads may therefore be stored slightly out of time order.
    const Event event{kind, word, std::chrono::steady_clock::now(), std::this_thread::get_id()};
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

MidiOutputOpener RecordOutput::opener(std::shared_ptr<MidiRecord> record)
{
    // The captured pointer keeps the record alive between outputs, so successive ones continue the
    // same log.
    return [record] { return std::make_unique<RecordOutput>(record); };
}
