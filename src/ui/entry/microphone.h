#pragma once

#include <QObject>
#include <QString>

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
/// play-along as a key struck at the note's onset. The source is the one
/// VELMORA_AUDIO_IN names (`pulse:SOURCE`, `default` or `none`) or, when it
/// is not set, the one chosen in 音声入力 and kept; off until either names one.
class Microphone : public QObject
{
    Q_OBJECT
public:
    using SampleReceiver =
        std::function<void(const float *samples, std::size_t count, std::chrono::steady_clock::time_point captured)>;

    explicit Microphone(NoticeLine *notice, QObject *parent = nullptr);
    ~Microphone() override;

    /// Opens the source VELMORA_AUDIO_IN names, else the kept one. A variable
    /// of another form is reported on standard error.
    void openAtStart();
    /// VELMORA_AUDIO_IN's value when set: it wins over the kept choice.
    static QString environmentSource();
    /// Keeps `source` (`none`, `default`, `pulse:SOURCE`) as the choice and
    /// listens to it.
    void choose(const QString &source);
    /// Listens again, by the pitch settings kept now.
    void applySettings();

    /// The source listened to, or chosen last and failed; `none` when off.
    QString source() const { return source_; }
    /// Why the chosen source is not being listened to; empty when it is.
    QString problem() const { return problem_; }
    /// Whether a source is being listened to.
    bool isOpen() const { return input_ != nullptr; }
    /// The loudest sample of the latest block, 0–1; 0 when off.
    float level() const;
    /// Hands the captured samples to `receiver` too (on the input's own
    /// thread), until replaced; false when no source is open.
    bool setSampleReceiver(SampleReceiver receiver);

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

signals:
    /// The source was opened, closed or lost.
    void changed();

private:
    void listen(const QString &source);
    void heard(const PitchEvent &event, std::chrono::steady_clock::time_point onset);
    void failed(const QString &reason);

    NoticeLine *notice_;
    std::function<TThMidi *()> playAlong_;
    std::unique_ptr<AudioInput> input_;
    QString source_ = QStringLiteral("none");
    QString problem_;
    // Which opening a failure belongs to: a report from an input already
    // replaced must not close its successor.
    int opening_ = 0;
    std::chrono::milliseconds latency_{0};
    std::vector<double> centsHeard_;
    int lastHeard_ = -1; // the note the last of centsHeard_ was heard as
};
