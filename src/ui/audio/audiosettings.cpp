/*
 * Reads and writes the audio settings through the program's QSettings, one key for each value. The
 * numbers pass the same limits on the way in and on the way out, so a settings file edited by hand
 * cannot bring in one out of range.
 */
#include "ui/audio/audiosettings.h"

#include "io/audio/pitchdetector.h"
#include "ui/settings/appsettings.h"

#include <algorithm>

namespace {

const QString kSource = QStringLiteral("audio/source");
const QString kReference = QStringLiteral("audio/referenceA4");
const QString kTolerance = QStringLiteral("audio/toleranceCents");
const QString kLatency = QStringLiteral("audio/latencyMs");

} // namespace

// A missing key falls back to the default in the struct. The source is taken as it stands, without
// a check of its form.
AudioSettings AudioSettings::read()
{
    const QSettings kept = appSettings();
    AudioSettings settings;
    settings.source = kept.value(kSource, settings.source).toString();
    settings.referenceA4 = PitchDetector::clampedReference(kept.value(kReference, settings.referenceA4).toDouble());
    settings.toleranceCents = PitchDetector::clampedTolerance(kept.value(kTolerance, settings.toleranceCents).toInt());
    // A stored 1500 reads as 1000 and a -20 as 0; text that is no number also gives 0.
    settings.latencyMs = std::clamp(kept.value(kLatency, settings.latencyMs).toInt(), 0, kLongestLatencyMs);
    return settings;
}

void AudioSettings::keepSource(const QString &source)
{
    appSettings().setValue(kSource, source);
}

void AudioSettings::keepReferenceA4(double hz)
{
    appSettings().setValue(kReference, PitchDetector::clampedReference(hz));
}

void AudioSettings::keepToleranceCents(int cents)
{
    appSettings().setValue(kTolerance, PitchDetector::clampedTolerance(cents));
}

void AudioSettings::keepLatencyMs(int ms)
{
    appSettings().setValue(kLatency, std::clamp(ms, 0, kLongestLatencyMs));
}
