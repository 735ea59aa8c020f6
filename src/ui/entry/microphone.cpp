#include "ui/entry/microphone.h"

#include "io/audio/audioinput.h"
#include "core/play/UMidi.h"
#include "ui/document/noticeline.h"
#include "ui/settings/appsettings.h"
#include "ui/settings/notenamesettings.h"

#include <QSettings>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kReferenceKey = QStringLiteral("audio/referenceA4");
const QString kLatencyKey = QStringLiteral("audio/latencyMs");
// More than this is no microphone's delay but a setting gone wrong.
constexpr int kMaxLatencyMs = 1000;
// From a note's hold to its judgement in the player: the capture's block,
// the detector's window and the hand-over between threads, with room to spare.
constexpr std::chrono::milliseconds kJudgingTime{100};

} // namespace

Microphone::Microphone(NoticeLine *notice, QObject *parent)
    : QObject(parent)
    , notice_(notice)
{
}

Microphone::~Microphone() = default;

void Microphone::openAtStart()
{
    const char *value = std::getenv("VELMORA_AUDIO_IN");
    if (!value || !*value)
        return;
    bool valid = true;
    if (const auto choice = parseAudioSource(value, &valid))
        open(*choice);
    else if (!valid)
        std::fprintf(stderr, "Velmora: VELMORA_AUDIO_IN=%s is not one of none, pulse:SOURCE; no audio input.\n", value);
}

void Microphone::setPlayAlong(std::function<TThMidi *()> player)
{
    playAlong_ = std::move(player);
}

std::chrono::milliseconds Microphone::listenForRun()
{
    latency_ = std::chrono::milliseconds(std::clamp(appSettings().value(kLatencyKey, 0).toInt(), 0, kMaxLatencyMs));
    centsHeard_.clear();
    lastHeard_ = -1;
    takeReadings();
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

void Microphone::open(const AudioSourceChoice &choice)
{
    PitchDetectorSettings settings;
    settings.referenceA4 = PitchDetector::clampedReference(appSettings().value(kReferenceKey, 440.0).toDouble());
    // Both arrive on the input's own threads: the window hears of them in turn.
    input_ = std::make_unique<AudioInput>(
        choice, settings,
        [this](const PitchEvent &event, AudioInput::Clock::time_point onset) {
            QMetaObject::invokeMethod(this, [this, event, onset] { heard(event, onset); }, Qt::QueuedConnection);
        },
        [this](const std::string &reason) {
            QMetaObject::invokeMethod(this, [this, reason = QString::fromStdString(reason)] { failed(reason); },
                                      Qt::QueuedConnection);
        });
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
        centsHeard_.back() = event.cents;
        lastHeard_ = -1;
    }
}

void Microphone::failed(const QString &reason)
{
    std::fprintf(stderr, "Velmora: the audio input stopped (%s); playing along goes on with the keys.\n",
                 qPrintable(reason));
    input_.reset();
    notice_->say(tr("音声入力が使えません (%1)。キーで続けられます").arg(reason));
}
