#pragma once

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AudioInput;
class NoticeLine;
class TThMidi;
struct AudioSourceChoice;
struct HeardPitch;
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
    /// A play-along starts: the sound is taken to arrive as late as the
    /// settings say, and what was heard before is forgotten. Returns how long
    /// after a note sounds it is heard at the latest.
    std::chrono::milliseconds listenForRun();
    /// The pitches held since the last call, dated when they sounded.
    std::vector<HeardPitch> takeReadings();
    /// Each note heard in the play-along so far, by its deviation in cents.
    const std::vector<double> &centsHeard() const { return centsHeard_; }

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
    std::chrono::milliseconds latency_{0};
    std::vector<double> centsHeard_;
    int lastHeard_ = -1; // the note the last of centsHeard_ was heard as
};
