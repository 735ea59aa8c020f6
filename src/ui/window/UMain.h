#pragma once

#include "ui_UMain.h"
#include "core/importexport/scoreexport.h"
#include "core/files/recoveryfile.h"
#include "core/play/playalong.h"
#include "ui/metronome/pendulum.h"
#include "ui/run/soundingline.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class LanguageSwitch;
class PianoRollPanel;
class PracticeMenu;
class PracticeView;
class PracticeRun;
class ScoreDocument;
class ScoreSettingsLink;
class TThMidi;

/// The main window: score area, instrument list, tempo bar, play/stop and
/// the metronome panel. Controls carry their names from resources/UMain.ui.
class TForm1 : public QWidget, private Ui::TForm1
{
    Q_OBJECT
public:
    /// `recoveryScope` is Process when no lock tells whether another copy runs.
    explicit TForm1(RecoveryFile::Scope recoveryScope = RecoveryFile::Scope::Shared, QWidget *parent = nullptr);
    ~TForm1() override;

    /// Runs once from the constructor: fills the instrument list, loads the
    /// score file, then offers a recovered text. Throws std::runtime_error
    /// naming the file and the reason when the file is there but cannot be read.
    void FormCreate();
    /// Runs once from the destructor: ends any run and waits for its
    /// output to close, so nothing reaches a destroyed window.
    void FormDestroy();

    /// A beat of the running player: swing the pendulum to `angle` degrees
    /// over `duration` seconds. Returns as soon as the swing has started.
    void SwingPendulum(double angle, float duration);

    /// Opens a score file named on the command line or dropped, asking
    /// first when the current one has unsaved edits.
    void openScore(const QString &path);
    /// The same for a file a later start handed over; a refusal is said in
    /// the window's notice line.
    void openHandedOver(const QString &path);

    /// Closes for a signal (a logout), when nobody is there to answer the
    /// question about unsaved edits: the working score is saved as at any
    /// close; a named or untitled score's unsaved edits stay in the recovery
    /// file, which the next start offers. A close already waiting on a
    /// question ends with its text in the recovery file.
    void closeUnattended();

    /// The running player, or null when nothing plays. Valid only until
    /// control returns to the event loop.
    const TThMidi *player() const { return th; }

    /// 「練習向けの配置」, which a small screen uses too.
    PracticeView *practiceView() const { return practiceView_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void B_PlayClick();
    void playFromCaret();
    /// Starts a play-along from the caret, or stops the run.
    void playAlong();
    /// Plays the selection's loop, in place of a run already playing.
    void loopSelection();
    void stopPlaying();
    void sb_tempoChange();
    void cb_souChange();
    void onterm(TThMidi *Sender);

    enum class RunStart { Top, Caret };
    void startOrStop(RunStart from, PlayAlong mode = PlayAlong::Off);

    /// What a run started now would play: the score, the tempo shown and
    /// the instrument chosen, once the setting lines just typed show there.
    ScoreRun runRequest() const;
    /// `score` with its tempo marks, from the tempo where no line sets one,
    /// with the instrument chosen.
    ScoreRun runOf(TaOnp score, TempoMarks tempos) const;
    /// The tempo and instrument an imported melody asks for.
    void takeSettings(std::optional<std::int32_t> tempo, std::optional<std::uint8_t> program);
    void fillInstrumentList();
    /// The instrument list's names in the current language.
    void nameInstruments();
    void loadScore();
    /// Saves the score, offering to try again; false when the user quits
    /// without saving. Quitting is offered after the recovery file has been
    /// written, or with the warning that the changes are lost.
    bool saveScore();
    /// The close for a signal: what would need a question is kept in the
    /// recovery file. Returns the exit code: 1 when the text could not be
    /// kept.
    int leaveUnattended();
    /// Stops the player and serves the main thread until its run has ended.
    void stopPlayerAndWait();
    /// Serves the main thread until the last player has closed its output.
    void waitForLastPlayer();
    /// Wraps a handler so that an error it raises is shown, not propagated.
    std::function<void()> guarded(void (TForm1::*handler)());

    std::array<QString, 128> sou;
    TThMidi *th = nullptr;
    QPointer<TThMidi> lastPlayer; // until it has closed its output
    RecoveryFile::Scope recoveryScope;
    RecoveryFile recovery;
    bool unattended = false; // closing for a signal: nobody answers a question
    bool abandoned = false;  // and a question already open was left unanswered
    Pendulum pendulum;
    PracticeMenu *practiceMenu = nullptr;
    PracticeRun *practiceRun = nullptr;
    PianoRollPanel *pianoRoll = nullptr;
    PracticeView *practiceView_ = nullptr;
    ScoreDocument *document = nullptr;
    ScoreSettingsLink *settingsLink = nullptr;
    LanguageSwitch *language = nullptr;
    SoundingLineFollower soundingLine;
};

/// The application's main window while it exists.
extern TForm1 *Form1;
