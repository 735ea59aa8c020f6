#pragma once

#include "io/midi/midiport.h"

#include <QObject>
#include <QSettings>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class NoteSounder;
class PortInput;
class QMenu;
class StepEntry;
class TThMidi;

/// A MIDI keyboard as a way into step entry: in step mode a key enters its
/// pitch, keys struck together (within 40 ms) enter the highest, and the
/// sustain pedal lengthens the last entry. Every key sounds, in step mode
/// or not, so the keyboard can be tried. The port is chosen in the score
/// area's menu (「MIDI入力」) and remembered, or named by VELMORA_MIDI_IN.
class MidiKeyboard : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kChordWindow{40};

    MidiKeyboard(StepEntry *step, NoteSounder *sounder, QObject *parent = nullptr);
    ~MidiKeyboard() override;

    /// Opens the port VELMORA_MIDI_IN names (`none` for none), else the one
    /// chosen last time. A value of another form is reported on standard error.
    void openAtStart();
    /// Reads from the port `choice` names from now on, or from none; remembered.
    void choose(const std::optional<MidiPortChoice> &choice);
    /// Whether a port is being read.
    bool isOpen() const { return input_ != nullptr; }

    /// While `player` gives a play-along's player, the keys go to it (when
    /// struck) rather than to step entry and the sounder.
    void setPlayAlong(std::function<TThMidi *()> player);

    /// Adds 「MIDI入力」 to `menu`: none and every port there is now.
    void addMenu(QMenu *menu);
    /// Fills `menu` with none and every port there is now.
    void fillMenu(QMenu *menu);

private:
    using Clock = std::chrono::steady_clock;

    void open(const MidiPortChoice &choice);
    void close();
    void received(const std::vector<unsigned char> &message, Clock::time_point arrived);
    void keyDown(int pitch, int velocity, Clock::time_point arrived);
    void keyUp(int pitch);
    /// The play-along's player that takes the keys now, or null.
    TThMidi *playingAlong() const;
    void pedal(int value);
    void enterChord();
    void checkPort();

    StepEntry *step_;
    NoteSounder *sounder_;
    std::function<TThMidi *()> playAlong_;
    QSettings settings_;
    std::unique_ptr<PortInput> input_;
    QTimer chordTimer_;
    QTimer portCheck_;
    std::vector<int> chord_;
    Clock::time_point chordStart_;
    std::optional<Clock::time_point> enteredChordStart_;
    std::set<int> held_;
    bool pedalDown_ = false;
};
