#pragma once

#include <QString>

/// The microphone's settings as kept in the program's settings file (group
/// `audio/`): the source chosen, the pitch and tolerance the detector
/// judges by, and how late the microphone's sound arrives.
struct AudioSettings
{
    /// `none` (the default: the microphone stays off until chosen),
    /// `default`, or `pulse:SOURCE`: the forms VELMORA_AUDIO_IN takes.
    QString source = QStringLiteral("none");
    double referenceA4 = 440.0;
    int toleranceCents = 50;
    int latencyMs = 0;

    static constexpr int kLongestLatencyMs = 1000;

    /// Read with each value brought into its range.
    static AudioSettings read();
    static void keepSource(const QString &source);
    static void keepReferenceA4(double hz);
    static void keepToleranceCents(int cents);
    static void keepLatencyMs(int ms);
};
