#pragma once

#include "core/play/runoptions.h"
#include "core/play/tickgrid.h"
#include "core/practice/passjudge.h"
#include "core/practice/passresult.h"
#include "io/midi/midiout.h"

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

/// One note of a score: pitch `g` as a MIDI note number (0 is a rest) and
/// length `n` in ticks, twelve ticks to a quarter note.
struct TOnp {
    std::uint8_t g;
    std::uint8_t n;
};

/// A score: its notes in playing order.
using TaOnp = std::vector<TOnp>;

/// From entry `entry` of a score on, the run plays at `tempo`.
struct TempoMark {
    std::int32_t entry = 0;
    std::int32_t tempo = 0;

    bool operator==(const TempoMark &other) const { return entry == other.entry && tempo == other.tempo; }
};

/// A score's tempo marks in entry order.
using TempoMarks = std::vector<TempoMark>;

/// Packs a short message: cmd * 16 + ch, then d1, then d2 in the next bytes.
std::uint32_t MakeShortMsg(std::uint8_t cmd, std::uint8_t ch, std::uint8_t d1, std::uint8_t d2);

/// How hard a run's notes are struck.
constexpr std::uint8_t kFullVelocity = 127;

/// The words a run sends, all on channel 0.
std::uint32_t programChangeWord(std::uint8_t program);
std::uint32_t noteStartWord(std::uint8_t pitch, std::uint8_t velocity = kFullVelocity);
/// A Note On with velocity 0.
std::uint32_t noteStopWord(std::uint8_t pitch);

/// Hands `send` the words that begin entry `index` of `score`, in order: the
/// Note stop of the entry before (a rest's too), then its own Note start at
/// `velocity` unless it is a rest.
template<typename Send>
void sendEntryWords(const TaOnp &score, std::size_t index, Send &&send, std::uint8_t velocity = kFullVelocity)
{
    if (index > 0)
        send(noteStopWord(score[index - 1].g));
    if (score[index].g != 0)
        send(noteStartWord(score[index].g, velocity));
}

/// Plays one score on its own thread, then frees itself.
///
/// Order of use, all on the main thread: construct (opens the default output
/// and sends the instrument) -> fill `onp` -> set `OnTerminate` (and
/// `OnSwing`) -> Start() -> any number of setTmp(), pfNeiro(), Terminate()
/// -> `OnTerminate` runs on the main thread once the run has ended -> the
/// player resets and closes the output on its own thread and is deleted.
/// Never touch a player after its `OnTerminate` has run.
class TThMidi : public QThread
{
    Q_OBJECT
public:
    TThMidi(std::uint8_t sou, std::int32_t tempo);
    ~TThMidi() override;

    std::uint8_t neiro() const { return fNeiro; }
    /// Values above 127 become 66; sends the Program Change at once.
    void pfNeiro(std::uint8_t v);

    std::int32_t tmp() const { return fTmp.load(std::memory_order_relaxed); }
    /// Takes effect at the next tick: the ticks from there on follow it.
    void setTmp(std::int32_t tempo) { fTmp.store(tempo, std::memory_order_relaxed); }

    /// Percent of the tempo the run plays at, 50 to 150; like the tempo it
    /// takes effect at the next tick and leaves `tmp` as it is.
    std::int32_t speed() const { return fSpeed.load(std::memory_order_relaxed); }
    void setSpeed(std::int32_t percent) { fSpeed.store(percent, std::memory_order_relaxed); }

    /// The entries a loop plays from its next pass on, with their tempo
    /// marks, taken as that pass begins; false, and nothing taken, when they
    /// have no tick to play.
    bool setNextPass(TaOnp entries, TempoMarks tempos = {});
    /// How many passes given by setNextPass() have begun.
    std::int32_t passesTaken() const { return fPassesTaken.load(std::memory_order_relaxed); }

    /// A key the user struck in a play-along, on the computer's keyboard or
    /// a MIDI keyboard: sounds at once and goes to the run to be judged. Any thread.
    void keyDown(std::uint8_t pitch, std::chrono::steady_clock::time_point struck = std::chrono::steady_clock::now(),
                 PlayInput from = PlayInput::Keys);
    void keyUp(std::uint8_t pitch);
    /// A note heard from an acoustic instrument: judged as a key struck at
    /// `onset`, but not sounded, for the sound would come back into the
    /// microphone as another note. Any thread.
    void noteHeard(std::uint8_t pitch, std::chrono::steady_clock::time_point onset);

    /// One pass of a play-along, judged: the whole run, or one turn of its loop.
    struct JudgedPass {
        std::optional<TempoResult> timing; ///< at the tempo
        WaitTally tally;                   ///< waiting for each note
        bool stopped = false;              ///< the run was stopped before the pass ended
        std::int32_t speed = kNormalSpeed; ///< as the pass ended
        std::int32_t tempo = 0;
        unsigned inputs = 0; ///< PlayInput flags of the keys and notes that came meanwhile
    };

    /// Where a play-along stands: the notes and wrong keys of the pass now
    /// playing, the passes judged so far and, at the tempo, the last one's
    /// timing; once the run has ended, its time too.
    struct PlayAlongReport {
        WaitTally tally;
        std::optional<TempoResult> timing;
        std::chrono::milliseconds taken{0};
        std::vector<JudgedPass> passes;
    };
    PlayAlongReport report() const;

    void Start() { start(); }
    /// Asks the run to end before its next tick or note; returns at once.
    void Terminate() { terminated_.store(true); }
    bool Terminated() const { return terminated_.load(); }
    /// The index in `onp` of the entry now sounding, -1 before the first.
    /// Safe to read from any thread while the player runs.
    std::int32_t playing() const { return fPlaying.load(std::memory_order_relaxed); }

    /// Runs on the main thread once the run has ended, before the output closes.
    std::function<void(TThMidi *sender)> OnTerminate;
    /// A beat: swing the pendulum to `angle` degrees over `seconds`. Runs on
    /// the main thread; the player waits until it has returned.
    std::function<void(double angle, float seconds)> OnSwing;

private:
    std::uint8_t fNeiro = 0;
    std::atomic<std::int32_t> fTmp{0};
    std::int32_t ftm = 0;
    std::atomic<std::int32_t> fPlaying{-1};
    std::atomic<std::int32_t> fSpeed{kNormalSpeed};
    std::atomic<std::int32_t> fPassesTaken{0};
    std::unique_ptr<MidiOutput> MidiOut;

public:
    /// Filled by the window before Start(); only read by the player after.
    TaOnp onp;
    /// Where the tempo changes within `onp`: each mark writes `tmp` as its
    /// entry begins (the count-in takes a mark on the first entry). Set
    /// before Start() like `onp`.
    TempoMarks tempos;
    /// Loop, click and count-in; set before Start() like `onp`.
    RunOptions options;

protected:
    void run() override;

private:
    struct Timeline;

    void Execute();
    /// Sends the words that begin entry `ftm`, as a play-along lets them be heard.
    void sendEntry(std::chrono::steady_clock::time_point due, std::optional<std::uint8_t> stopFirst);
    /// The pass now playing has ended at tick `tick`: a looped play-along
    /// judges it, or gets ready to once the keys that may still be its have come.
    void endPass(const Timeline &timeline);
    /// At the tempo: the passes no key to come can change are judged.
    void judgeReadyPasses(const Timeline &timeline);
    /// Adds passes judged to the report, with the pace they ended at and the inputs used.
    void addPasses(std::vector<JudgedPass> passes);
    /// Waits for the key of entry `ftm`; false when the run was stopped first.
    bool awaitKey(std::uint8_t pitch);
    /// Sleeps `ticks` ticks on the grid, asking for the beats and, with
    /// `click`, sounding them.
    void playTicks(Timeline &timeline, int ticks, bool click);
    void synchronize(const std::function<void()> &call);
    /// The pass set by setNextPass(), if one waits.
    std::optional<std::pair<TaOnp, TempoMarks>> takeNextPass();
    /// Writes `tmp` when a mark falls on entry `ftm`; a loop's first entry
    /// without one goes back to the tempo the run started at.
    void takeTempoMark(std::int32_t startTempo);

    std::atomic<bool> terminated_{false};
    KeyInput keys_;
    std::atomic<unsigned> inputs_{0}; // PlayInput flags since the last pass was judged
    PassJudge passJudge_; // the player's thread only
    std::vector<std::pair<std::int32_t, std::int32_t>> passPaces_; // speed and tempo as each pass ended
    mutable std::mutex shared_; // guards nextPass_ and report_
    std::optional<std::pair<TaOnp, TempoMarks>> nextPass_;
    PlayAlongReport report_;
};
