#include "ui/entry/notesounder.h"

#include "core/play/UMidi.h"

namespace {

constexpr int kShortNoteMs = 250;
// Long enough for a melody played at a thinking pace to keep one stream.
constexpr int kCloseAfterMs = 3000;
constexpr int kNoteOn = 9;

} // namespace

NoteSounder::NoteSounder(std::function<bool()> runPlaying, std::function<std::uint8_t()> program,
                         QObject *parent)
    : QObject(parent)
    , runPlaying_(std::move(runPlaying))
    , program_(std::move(program))
{
    close_.setSingleShot(true);
    close_.setInterval(kCloseAfterMs);
    connect(&close_, &QTimer::timeout, this, [this] {
        stopAll();
        output_.reset();
    });
}

NoteSounder::~NoteSounder()
{
    stopAll();
}

void NoteSounder::playShort(int pitch)
{
    noteOn(pitch, 127);
    QTimer::singleShot(kShortNoteMs, this, [this, pitch] { noteOff(pitch); });
}

void NoteSounder::noteOn(int pitch, int velocity)
{
    if (pitch < 1 || pitch > 127 || runPlaying_())
        return;
    if (!output_)
        output_ = openDefaultMidiOutput();
    // Sent every time: a run in between may have left another program.
    output_->shortMsg(programChangeWord(program_()));
    if (sounding_.count(pitch))
        output_->shortMsg(noteStopWord(std::uint8_t(pitch)));
    output_->shortMsg(MakeShortMsg(kNoteOn, 0, std::uint8_t(pitch), std::uint8_t(velocity)));
    sounding_.insert(pitch);
    close_.stop();
}

void NoteSounder::noteOff(int pitch)
{
    if (!sounding_.erase(pitch))
        return;
    output_->shortMsg(noteStopWord(std::uint8_t(pitch)));
    closeWhenQuiet();
}

void NoteSounder::stopAll()
{
    // Note by note, never a reset: that would also silence a run that has
    // just started on the same synthesizer.
    for (const int pitch : sounding_)
        output_->shortMsg(noteStopWord(std::uint8_t(pitch)));
    sounding_.clear();
}

void NoteSounder::closeWhenQuiet()
{
    if (sounding_.empty())
        close_.start();
}
