/*
 * Takes keys from a MIDI port to the play-along's player while there is one, else to the sounder
 * and, with step entry on, to the score. Messages are queued from the port to this object's
 * thread, where received() sorts them into keys and pedal. Keys struck close together gather in
 * chord_ until the timer, a later key, the pedal or close() has enterChord() write the highest. A
 * second timer watches that the open port is still there.
 */
#include "ui/entry/midikeyboard.h"

#include "core/play/UMidi.h"
#include "ui/settings/appsettings.h"
#include "ui/settings/languageswitch.h"
#include "io/midi/portin.h"
#include "ui/entry/notesounder.h"
#include "ui/entry/stepentry.h"

#include <QActionGroup>
#include <QMenu>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

const QString kSettingsKey = QStringLiteral("midi/input");
constexpr int kPortCheckMs = 500;
constexpr int kSustainPedal = 64;

} // namespace

MidiKeyboard::MidiKeyboard(StepEntry *step, NoteSounder *sounder, QObject *parent)
    : QObject(parent)
    , step_(step)
    , sounder_(sounder)
    , settings_(appSettings())
{
    chordTimer_.setSingleShot(true);
    chordTimer_.setTimerType(Qt::PreciseTimer);
    connect(&chordTimer_, &QTimer::timeout, this, &MidiKeyboard::enterChord);
    portCheck_.setInterval(kPortCheckMs);
    connect(&portCheck_, &QTimer::timeout, this, &MidiKeyboard::checkPort);
}

MidiKeyboard::~MidiKeyboard() = default;

void MidiKeyboard::openAtStart()
{
    const char *value = std::getenv("VELMORA_MIDI_IN");
    if (!value || !*value) {
        if (const auto kept = parseMidiPort(settings_.value(kSettingsKey).toString().toStdString()))
            open(*kept);
        return;
    }
    // Returns without looking at the kept choice, so the variable can switch MIDI input off for
    // one run.
    if (std::string_view(value) == "none")
        return;
    if (const auto choice = parseMidiPort(value))
        open(*choice);
    else
        std::fprintf(stderr, "Velmora: VELMORA_MIDI_IN=%s is not one of none, alsa:TEXT, jack:TEXT; no MIDI input.\n",
                     value);
}

void MidiKeyboard::choose(const std::optional<MidiPortChoice> &choice)
{
    close();
    if (choice)
        open(*choice);
    // Stored whether or not the port opened, so the next start tries it again.
    settings_.setValue(kSettingsKey, choice ? QString::fromStdString(midiPortText(*choice)) : QString());
    settings_.sync();
}

void MidiKeyboard::addMenu(QMenu *menu)
{
    fillMenu(menu->addMenu(tr("MIDI入力")));
}

void MidiKeyboard::fillMenu(QMenu *ports)
{
    clearChoices(ports);
    auto *group = new QActionGroup(ports);
    QAction *none = ports->addAction(tr("なし"), this, [this] { choose(std::nullopt); });
    none->setCheckable(true);
    none->setChecked(!input_);
    group->addAction(none);
    for (const MidiBackend backend : {MidiBackend::Alsa, MidiBackend::Jack}) {
        const QString prefix = backend == MidiBackend::Alsa ? QStringLiteral("ALSA: ") : QStringLiteral("JACK: ");
        for (const std::string &name : PortInput::portNames(backend)) {
            QAction *port = ports->addAction(prefix + QString::fromStdString(name), this,
                                             [this, choice = MidiPortChoice{backend, name}] { choose(choice); });
            port->setCheckable(true);
            port->setChecked(input_ && input_->portName() == name);
            group->addAction(port);
        }
    }
}

void MidiKeyboard::open(const MidiPortChoice &choice)
{
    // The arrival time travels with the message, so time spent in the queue does not count in
    // chord grouping or the play-along.
    input_ = PortInput::open(choice, [this](const std::vector<unsigned char> &message, Clock::time_point arrived) {
        QMetaObject::invokeMethod(this, [this, message, arrived] { received(message, arrived); },
                                  Qt::QueuedConnection);
    });
    if (input_)
        portCheck_.start();
}

void MidiKeyboard::close()
{
    // Stopped before the input goes, since checkPort() uses input_ unchecked.
    portCheck_.stop();
    input_.reset();
    if (!chord_.empty())
        enterChord();
    // No key-up will come from a closed port, so the notes still held are ended here.
    for (const int pitch : held_)
        sounder_->noteOff(pitch);
    held_.clear();
    pedalDown_ = false;
}

void MidiKeyboard::received(const std::vector<unsigned char> &message, Clock::time_point arrived)
{
    if (message.size() < 3)
        return;
    // Drops the channel: 0x93 is read as 0x90. By the MIDI standard a note-on with velocity 0 is a
    // key released.
    const int status = message[0] & 0xF0;
    if (status == 0x90 && message[2] != 0)
        keyDown(message[1], message[2], arrived);
    else if (status == 0x80 || status == 0x90)
        keyUp(message[1]);
    else if (status == 0xB0 && message[1] == kSustainPedal)
        pedal(message[2]);
}

void MidiKeyboard::setPlayAlong(std::function<TThMidi *()> player)
{
    playAlong_ = std::move(player);
}

TThMidi *MidiKeyboard::playingAlong() const
{
    return playAlong_ ? playAlong_() : nullptr;
}

void MidiKeyboard::keyDown(int pitch, int velocity, Clock::time_point arrived)
{
    if (TThMidi *player = playingAlong()) {
        player->keyDown(std::uint8_t(pitch), arrived, PlayInput::Midi);
        return;
    }
    held_.insert(pitch);
    sounder_->noteOn(pitch, velocity);
    if (!step_->isOn())
        return;
    if (!chord_.empty()) {
        // Measured from the chord's first key, not its latest. Were the window 40 ms, keys at 0
        // and 30 ms would join, and one at 60 ms would enter them and start a new chord.
        if (arrived - chordStart_ <= kChordWindow) {
            chord_.push_back(pitch);
            return;
        }
        enterChord();
    } else if (enteredChordStart_ && arrived - *enteredChordStart_ <= kChordWindow) {
        // Struck with the chord just entered, but handed over after its window closed.
        return;
    }
    chord_ = {pitch};
    chordStart_ = arrived;
    // The time the message spent on its way is taken off: 10 ms late in a 40 ms window leaves 30
    // ms. Rounding up keeps the timer from firing early, and a window already over gives 0.
    const auto left = kChordWindow - (Clock::now() - arrived);
    chordTimer_.start(std::max<int>(0, int(std::chrono::ceil<std::chrono::milliseconds>(left).count())));
}

void MidiKeyboard::keyUp(int pitch)
{
    if (TThMidi *player = playingAlong()) {
        player->keyUp(std::uint8_t(pitch));
        return;
    }
    held_.erase(pitch);
    sounder_->noteOff(pitch);
}

void MidiKeyboard::pedal(int value)
{
    const bool down = value >= 64;
    // Only the step from up to down counts, so a pedal sending 70, 90, 127 lengthens once. A
    // waiting chord is entered first, so that it is what gets lengthened.
    if (down && !pedalDown_ && step_->isOn()) {
        if (!chord_.empty())
            enterChord();
        step_->lengthenLast();
    }
    // Followed with step entry off too, so a pedal already down when it is switched on does not
    // lengthen anything.
    pedalDown_ = down;
}

void MidiKeyboard::enterChord()
{
    // Other callers get here before the timeout; a timer left running would come back to an empty
    // chord_, which has no highest note.
    chordTimer_.stop();
    // Step entry switched off while the chord waited: its keys only sounded.
    if (!step_->isOn()) {
        chord_.clear();
        return;
    }
    const int highest = *std::max_element(chord_.begin(), chord_.end());
    step_->enterPitch(highest);
    if (chord_.size() > 1) {
        step_->say(tr("和音の%1音から最高音 %2 (%3) を入力")
                       .arg(chord_.size())
                       .arg(step_->nameAsWritten(highest))
                       .arg(highest));
    }
    // Lets keyDown() recognise a late key of this chord and not enter it as a new note.
    enteredChordStart_ = chordStart_;
    chord_.clear();
}

void MidiKeyboard::checkPort()
{
    if (input_->portPresent())
        return;
    std::fprintf(stderr, "Velmora: the MIDI input port \"%s\" has gone; step entry goes on with the computer's keyboard.\n",
                 input_->portName().c_str());
    // Comes after the message above, which still needs the input for the port's name.
    close();
    if (step_->isOn())
        step_->say(tr("MIDI入力のポートがなくなりました"));
}
