#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>

class MidiOutput;

/// Lets notes entered or tried be heard through the output a run uses, on
/// the instrument chosen, unless a run is playing. Opens that output when a
/// note comes and closes it once all has been quiet for a while, so an idle
/// window keeps no audio stream running.
class NoteSounder : public QObject
{
    Q_OBJECT
public:
    NoteSounder(std::function<bool()> runPlaying, std::function<std::uint8_t()> program,
                QObject *parent = nullptr);
    ~NoteSounder() override;

    /// Sounds `pitch` briefly, as a key of the computer's keyboard plays it.
    void playShort(int pitch);
    /// Holds `pitch` until noteOff(), as a MIDI keyboard plays it.
    void noteOn(int pitch, int velocity);
    void noteOff(int pitch);

private:
    void stopAll();
    void closeWhenQuiet();

    std::function<bool()> runPlaying_;
    std::function<std::uint8_t()> program_;
    std::unique_ptr<MidiOutput> output_;
    std::set<int> sounding_;
    QTimer close_;
};
