#include "ui/entry/microphone.h"

#include "io/audio/audioinput.h"
#include "core/play/UMidi.h"
#include "ui/document/noticeline.h"
#include "ui/settings/appsettings.h"
#include "ui/settings/notenamesettings.h"

#include <QSettings>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kReferenceKey = QStringLiteral("audio/referenceA4");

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
    if (TThMidi *player = playAlong_ ? playAlong_() : nullptr; player && event.kind == PitchEvent::Kind::NoteOn)
        player->noteHeard(std::uint8_t(event.note), onset);
}

void Microphone::failed(const QString &reason)
{
    std::fprintf(stderr, "Velmora: the audio input stopped (%s); playing along goes on with the keys.\n",
                 qPrintable(reason));
    input_.reset();
    notice_->say(tr("音声入力が使えません (%1)。キーで続けられます").arg(reason));
}
