#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AudioInput;
class NoticeLine;
class TThMidi;
struct AudioSourceChoice;
struct PitchEvent;

/// A microphone as a play-along's third way in, beside the computer's keys
/// and a MIDI keyboard: each note the pitch detector hears goes to the
/// play-along as a key struck at the note's onset. Named by
/// VELMORA_AUDIO_IN (`pulse:SOURCE`, or `none`); off unless named.
class Microphone : public QObject
{
    Q_OBJECT
public:
    explicit Microphone(NoticeLine *notice, QObject *parent = nullptr);
    ~Microphone() override;

    /// Opens the source VELMORA_AUDIO_IN names. A value of another form is
    /// reported on standard error.
    void openAtStart();
    /// Whether a source is being listened to.
    bool isOpen() const { return input_ != nullptr; }

    /// While `player` gives a play-along's player, the notes heard go to it.
    void setPlayAlong(std::function<TThMidi *()> player);

    /// The note held now and its cents, when one is.
    std::optional<std::pair<int, double>> held() const;
    /// How a held note is shown: 「ソ4 +12セント」.
    static QString heldText(int note, double cents);

private:
    void open(const AudioSourceChoice &choice);
    void heard(const PitchEvent &event, std::chrono::steady_clock::time_point onset);
    void failed(const QString &reason);

    NoticeLine *notice_;
    std::function<TThMidi *()> playAlong_;
    std::unique_ptr<AudioInput> input_;
};
