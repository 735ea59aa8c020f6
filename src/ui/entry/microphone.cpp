/*
 * Feeds the notes an AudioInput hears to a play-along's player. listen() replaces the input and
 * has its callbacks queued to this object's thread, where heard() passes notes on and failed()
 * closes the input. latency_ is taken off note onsets and readings alike, and listenForRun() sets
 * it, so that call comes before a run's first note.
 */
#include "ui/entry/microphone.h"

#include "io/audio/audioinput.h"
#include "core/play/UMidi.h"
#include "ui/audio/audiosettings.h"
#include "ui/document/noticeline.h"
#include "ui/settings/notenamesettings.h"

#include <cmath>
#include <cstdio>

namespace {

// From a note's hold to its judgement in the player: the capture's block,
// the detector's window and the hand-over between threads, with room to spare.
constexpr std::chrono::milliseconds kJudgingTime{100};

} // namespace

Microphone::Microphone(NoticeLine *notice, QObject *parent)
    : QObject(parent)
    , notice_(notice)
{
}

// Defined here because the unique_ptr needs AudioInput's full type, which the header only
// declares.
Microphone::~Microphone() = default;

QString Microphone::environmentSource()
{
    return qEnvironmentVariableIsSet("VELMORA_AUDIO_IN") ? qEnvironmentVariable("VELMORA_AUDIO_IN") : QString();
}

void Microphone::openAtStart()
{
    const QString named = environmentSource();
    if (named.isEmpty()) {
        listen(AudioSettings::read().source);
        return;
    }
    bool valid = true;
    parseAudioSource(named.toUtf8().constData(), &valid);
    if (valid)
        listen(named);
    else
        std::fprintf(stderr, "Velmora: VELMORA_AUDIO_IN=%s is not one of none, default, pulse:SOURCE; no audio input.\n",
                     qPrintable(named));
}

void Microphone::choose(const QString &source)
{
    AudioSettings::keepSource(source);
    listen(source);
}

void Microphone::applySettings()
{
    // A source that is off or has failed stays closed; only choose() or openAtStart() tries it
    // again.
    if (isOpen())
        listen(source_);
}

float Microphone::level() const
{
    return input_ ? input_->level() : 0.0f;
}

bool Microphone::setSampleReceiver(SampleReceiver receiver)
{
    if (!input_)
        return false;
    // The receiver goes to the current input and is not kept here, so it has to be set again after
    // listen() makes a new one.
    input_->setSampleReceiver(std::move(receiver));
    return true;
}

void Microphone::setPlayAlong(std::function<TThMidi *()> player)
{
    playAlong_ = std::move(player);
}

std::chrono::milliseconds Microphone::listenForRun()
{
    latency_ = std::chrono::milliseconds(AudioSettings::read().latencyMs);
    centsHeard_.clear();
    lastHeard_ = -1;
    // Called for its side effect: the readings from before the run are dropped.
    takeReadings();
    // With a latency of 40 ms this gives 140 ms plus the detector's default hold, which listen()
    // leaves unchanged.
    return latency_ + std::chrono::milliseconds(PitchDetectorSettings{}.holdMs) + kJudgingTime;
}

std::vector<HeardPitch> Microphone::takeReadings()
{
    if (!input_)
        return {};
    std::vector<HeardPitch> readings = input_->takeReadings();
    for (HeardPitch &reading : readings)
        reading.time -= latency_;
    return readings;
}

std::optional<std::pair<int, double>> Microphone::held() const
{
    return input_ ? input_->held() : std::nullopt;
}

QString Microphone::heldText(int note, double cents)
{
    return tr("%1 %2セント")
        .arg(NoteNameSettings::read().pitch(note))
        .arg(QString::asprintf("%+d", int(std::lround(cents))));
}

void Microphone::listen(const QString &source)
{
    input_.reset();
    source_ = source;
    problem_.clear();
    // Counted even when the new source is off. A report queued by opening 3 is dropped once
    // opening 4 has begun.
    const int opening = ++opening_;
    if (const auto choice = parseAudioSource(source.toUtf8().constData())) {
        const AudioSettings kept = AudioSettings::read();
        PitchDetectorSettings settings;
        settings.referenceA4 = kept.referenceA4;
        settings.toleranceCents = kept.toleranceCents;
        // Both arrive on the input's own threads: the window hears of them in turn.
        input_ = std::make_unique<AudioInput>(
            *choice, settings,
            [this](const PitchEvent &event, AudioInput::Clock::time_point onset) {
                // The event is copied because the queued call runs after this callback has
                // returned.
                QMetaObject::invokeMethod(this, [this, event, onset] { heard(event, onset); }, Qt::QueuedConnection);
            },
            [this, opening](const std::string &reason) {
                QMetaObject::invokeMethod(
                    this,
                    [this, opening, reason = QString::fromStdString(reason)] {
                        // Its capture and its watch may both find the source gone: said once.
                        if (opening == opening_ && input_)
                            failed(reason);
                    },
                    Qt::QueuedConnection);
            });
    }
    emit changed();
}

void Microphone::heard(const PitchEvent &event, std::chrono::steady_clock::time_point onset)
{
    TThMidi *player = playAlong_ ? playAlong_() : nullptr;
    if (!player)
        return;
    if (event.kind == PitchEvent::Kind::NoteOn) {
        player->noteHeard(std::uint8_t(event.note), onset - latency_);
        // Its first moments for now; the whole note's mean once it ends.
        centsHeard_.push_back(event.cents);
        lastHeard_ = event.note;
    } else if (event.note == lastHeard_ && !centsHeard_.empty()) {
        // A note begun at +20 cents whose mean is +8 ends up as +8. If another note starts before
        // it ends, lastHeard_ no longer matches and the +20 stays.
        centsHeard_.back() = event.cents;
        lastHeard_ = -1;
    }
}

void Microphone::failed(const QString &reason)
{
    std::fprintf(stderr, "Velmora: the audio input stopped (%s); playing along goes on with the keys.\n",
                 qPrintable(reason));
    input_.reset();
    // source_ is left alone, so source() still names the failed choice while isOpen() is false.
    problem_ = reason;
    notice_->say(tr("音声入力が使えません (%1)。キーで続けられます").arg(reason));
    emit changed();
}
