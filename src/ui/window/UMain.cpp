#include "ui/window/UMain.h"

#include "core/files/samplescore.h"
#include "core/play/UMidi.h"
#include "core/play/runscope.h"
#include "core/score/instrumentnames.h"
#include "core/score/ranges.h"
#include "core/score/scoretext.h"
#include "core/score/scoretimeline.h"
#include "ui/audio/audiotools.h"
#include "ui/document/recoverydialog.h"
#include "ui/document/scoredocument.h"
#include "ui/document/writtenpitch.h"
#include "ui/editor/editactions.h"
#include "ui/editor/linebreakkeys.h"
#include "ui/editor/notecolumn.h"
#include "ui/entry/microphone.h"
#include "ui/entry/midikeyboard.h"
#include "ui/entry/notesounder.h"
#include "ui/entry/stepentry.h"
#include "ui/importexport/exportmenu.h"
#include "ui/importexport/importdrop.h"
#include "ui/importexport/scoreimporter.h"
#include "ui/menus/windowmenus.h"
#include "ui/metronome/beatlight.h"
#include "ui/metronome/shapes.h"
#include "ui/practice/practicelogkeeper.h"
#include "ui/roll/pianoroll.h"
#include "ui/roll/pianorollpanel.h"
#include "ui/run/caretscope.h"
#include "ui/run/playkeys.h"
#include "ui/run/practicemenu.h"
#include "ui/run/practicerun.h"
#include "ui/settings/languageswitch.h"
#include "ui/window/enterclicks.h"
#include "ui/window/instrumentlist.h"
#include "ui/window/practiceview.h"
#include "ui/window/referencefit.h"
#include "ui/window/scoresettingslink.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>

TForm1 *Form1 = nullptr;

namespace {

QString themeStyleSheet()
{
    QFile file(QStringLiteral(":/theme.qss"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TForm1::TForm1(RecoveryFile::Scope recoveryScope, QWidget *parent)
    : QWidget(parent)
    , recoveryScope(recoveryScope)
    , recovery(RecoveryFile::pathFor(recoveryScope), [this] { return document->recoveryText(); })
{
    // Before any text is set, so that the first ones are in its language;
    // the change it announced would only set them again, and could reset a
    // button a dialog opened meanwhile has named itself.
    language = new LanguageSwitch(this);
    QCoreApplication::removePostedEvents(this, QEvent::LanguageChange);
    setupUi(this);
    const MetronomeShapes metronome = addMetronomeShapes(Panel7);
    connect(&pendulum, &Pendulum::angleChanged, metronome.rod, &Shape::setRotation);
    practiceMenu = new PracticeMenu(Panel7, this);
    setStyleSheet(themeStyleSheet());
    Memo1->setPlainText(sampleScoreLines().join(QLatin1Char('\n')));
    new LineBreakKeys(Memo1);
    // The first key typed goes into the score, not to the instrument list.
    Memo1->setFocus();

    connect(B_Play, &QPushButton::clicked, this, guarded(&TForm1::B_PlayClick));
    new EnterClicks(B_Play);
    connect(sb_tempo, &FloatScrollBar::valueChanged, this, guarded(&TForm1::sb_tempoChange));
    connect(cb_sou, &QComboBox::currentIndexChanged, this, guarded(&TForm1::cb_souChange));
    useListEntries(cb_sou);
    connect(cb_sou, &QComboBox::currentIndexChanged, this, [this] { showFullInstrumentNames(cb_sou); });
    auto *exportMenu = new ExportMenu(Memo1, [this] { return runRequest(); });
    document = new ScoreDocument(this, Memo1, [this] { return saveScore(); });
    connect(document, &ScoreDocument::pathChanged, exportMenu, &ExportMenu::setDocumentPath);
    settingsLink = new ScoreSettingsLink(Memo1, sb_tempo, cb_sou, this);
    connect(document, &ScoreDocument::opened, settingsLink, &ScoreSettingsLink::follow);
    connect(&soundingLine, &SoundingLineFollower::lineSounding, settingsLink,
            [this](qsizetype line) { settingsLink->followSounding(line); });
    auto *importer = new ScoreImporter(Memo1, [this](auto tempo, auto program) { takeSettings(tempo, program); });
    connect(document, &ScoreDocument::importRequested, importer, &ScoreImporter::openAsNewScore);
    connect(importer, &ScoreImporter::newScore, document, &ScoreDocument::openImported);
    // A run would go on judging and showing the old notes against the new text.
    connect(document, &ScoreDocument::leaving, this, &TForm1::stopPlayerAndWait);
    connect(importer, &ScoreImporter::importing, this, &TForm1::stopPlayerAndWait);
    new ImportDrop(this, Memo1, [this](const QString &file) { openScore(file); });
    auto *step = new StepEntry(Memo1, [this] { return th != nullptr; });
    auto *sounder = new NoteSounder([this] { return th != nullptr; },
                                    [this] { return std::uint8_t(cb_sou->currentIndex()); }, this);
    connect(step, &StepEntry::keyPlayed, sounder, &NoteSounder::playShort);
    auto *keyboard = new MidiKeyboard(step, sounder, this);
    pianoRoll = new PianoRollPanel(Memo1, Panel3Layout, this);
    practiceRun = new PracticeRun(Memo1, pianoRoll->roll(), practiceMenu, soundingLine, this);
    practiceRun->takeKeysFrom(keyboard, step);
    keyboard->openAtStart();
    auto *microphone = new Microphone(document->notice(), this);
    practiceRun->listenTo(microphone);
    microphone->openAtStart();
    connect(practiceRun, &PracticeRun::playAlongAsked, this, guarded(&TForm1::playAlong));
    connect(practiceRun, &PracticeRun::loopChosen, this, guarded(&TForm1::loopSelection));
    connect(importer, &ScoreImporter::imported, pianoRoll->roll(), &PianoRoll::fitPitches);
    connect(importer, &ScoreImporter::imported, settingsLink, &ScoreSettingsLink::settle);
    // A result belongs to the score it was played on.
    connect(document, &ScoreDocument::opened, practiceRun, &PracticeRun::forgetResults);
    connect(importer, &ScoreImporter::imported, practiceRun, &PracticeRun::forgetResults);
    // Each score keeps its practice log; one without a file keeps none.
    auto *practiceLog = new PracticeLogKeeper(pianoRoll->roll()->ruler(), document->notice(), this);
    const auto followLog = [this, practiceLog] {
        practiceLog->setScore(document->isUntitled() ? QString() : document->file().path());
    };
    connect(document, &ScoreDocument::pathChanged, practiceLog, followLog);
    followLog();
    connect(practiceRun, &PracticeRun::passJudged, practiceLog, &PracticeLogKeeper::record);
    // What the player reads and plays: written notes, and the instrument's range.
    auto *written = new WrittenPitch(Memo1, cb_sou, document->notice(), this);
    settingsLink->setWrittenPitch(written);
    const auto readFor = [this, step, written] {
        const int semitones = written->semitones();
        Memo1->noteColumn()->setTransposition(semitones);
        pianoRoll->roll()->setTransposition(semitones);
        step->setTransposition(semitones);
        pianoRoll->roll()->setRange(rangeOf(written->rangeProgram()));
        Memo1->setRangeCheck({written->rangeProgram(), semitones});
    };
    connect(written, &WrittenPitch::changed, this, readFor);
    readFor();
    auto *keys = new PlayKeys(this, Memo1);
    connect(keys, &PlayKeys::play, this, guarded(&TForm1::B_PlayClick));
    connect(keys, &PlayKeys::playFromCaret, this, guarded(&TForm1::playFromCaret));
    connect(keys, &PlayKeys::stop, this, &TForm1::stopPlaying);
    auto *references = new ReferenceFit(Panel2, Panel7, Panel5, Memo1);
    practiceView_ = new PracticeView({Panel7, sb_tempo, references, pianoRoll}, this);
    const WindowParts parts{document, importer, exportMenu,
                            new EditActions(Memo1, [importer] { importer->paste(); }),
                            Memo1->fixActions(), settingsLink, keys, practiceMenu, pianoRoll, Memo1->noteColumn(),
                            references, step, keyboard, language, written,
                            new AudioTools(microphone, [written] { return written->semitones(); }, this),
                            practiceLog, practiceView_};
    const auto *menus = new WindowMenus(this, Memo1, parts);
    formLayout->setMenuBar(menus->menuBar());
    // The designed area keeps its size; the menu bar stands above it.
    resize(width(), height() + menus->menuBar()->sizeHint().height());

    FormCreate();
}

TForm1::~TForm1()
{
    FormDestroy();
}

void TForm1::FormCreate()
{
    fillInstrumentList();
    loadScore();
    offerRecovery(this, recoveryScope, recovery, *document, *Memo1);
    connect(Memo1, &QPlainTextEdit::textChanged, &recovery, &RecoveryFile::changed);
}

void TForm1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi(this);
        nameInstruments();
        for (int i = 0; i < cb_sou->count(); ++i)
            cb_sou->setItemText(i, sou.at(std::size_t(i)));
        showFullInstrumentNames(cb_sou);
        document->retranslate();
        settingsLink->retranslate();
    }
    QWidget::changeEvent(event);
}

void TForm1::FormDestroy()
{
    stopPlayerAndWait();
}

void TForm1::SwingPendulum(double angle, float duration)
{
    pendulum.swing(angle, duration);
    practiceView_->beatLight()->flash(duration);
}

void TForm1::closeEvent(QCloseEvent *event)
{
    stopPlayerAndWait();
    if (unattended) {
        if (const int code = leaveUnattended(); code != 0)
            QCoreApplication::exit(code);
        QWidget::closeEvent(event);
        return;
    }
    if (document->isNamed()) {
        if (!document->mayLeave()) {
            event->ignore();
            return;
        }
        recovery.discard();
        QWidget::closeEvent(event);
        return;
    }
    const ScoreDocument::DiskCheck check = document->checkDisk();
    if (check == ScoreDocument::DiskCheck::Cancelled) {
        event->ignore();
        return;
    }
    // Saved here rather than in FormDestroy: the window still shows the text
    // while the save may fail, and the exit code can still reach the event loop.
    if (check == ScoreDocument::DiskCheck::Reloaded || saveScore())
        recovery.discard();
    else
        QCoreApplication::exit(1);
    QWidget::closeEvent(event);
}

void TForm1::openScore(const QString &path)
{
    document->open(path);
}

void TForm1::openHandedOver(const QString &path)
{
    document->openHandedOver(path);
}

void TForm1::closeUnattended()
{
    unattended = true;
    if (close() && !isVisible())
        return;
    // A close under way waits on a question nobody will answer (the window
    // takes no second close meanwhile): the text stays in the recovery file,
    // and every event loop ends.
    abandoned = true;
    stopPlayerAndWait();
    QString error;
    if (!recovery.flush(error))
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    QCoreApplication::exit(1);
}

int TForm1::leaveUnattended()
{
    const bool edited = Memo1->document()->isModified();
    if (!document->isNamed()) {
        // Saved as at any close (a failed save still offers to try again),
        // unless another program's change under the edits would need a question.
        if (document->file().diskState() != ScoreFile::DiskState::Changed) {
            if (!saveScore())
                return 1;
            recovery.discard();
            return 0;
        }
    }
    if (!edited) {
        recovery.discard();
        return 0;
    }
    QString error;
    if (!recovery.flush(error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

void TForm1::B_PlayClick()
{
    startOrStop(RunStart::Top);
}

void TForm1::playFromCaret()
{
    startOrStop(RunStart::Caret);
}

void TForm1::playAlong()
{
    startOrStop(RunStart::Caret, practiceRun->playAlongMode());
}

void TForm1::loopSelection()
{
    stopPlayerAndWait();
    startOrStop(RunStart::Caret);
}

void TForm1::stopPlaying()
{
    if (th)
        th->Terminate();
}

void TForm1::startOrStop(RunStart from, PlayAlong mode)
{
    if (th) {
        th->Terminate();
        return;
    }
    // The previous player's reset silences every channel: the new run's
    // first note must not come before it.
    waitForLastPlayer();
    settingsLink->settle();
    // The area is read once: the entries to play and the line of each.
    const QStringList lines = linesOf(*Memo1);
    RunScope scope = from == RunStart::Caret ? runScopeAtCaret(*Memo1, lines) : runScopeAt(lines, 0, std::nullopt);
    ScoreRun run = runOf(scope.entries, scope.tempos);
    // Owned here until it starts, so an error on the way leaves no player behind.
    auto player = std::make_unique<TThMidi>(run.program, run.tempoMap().front().tempo);
    player->OnTerminate = [this](TThMidi *sender) { onterm(sender); };
    player->OnSwing = [this](double angle, float seconds) { SwingPendulum(angle, seconds); };
    player->onp = std::move(run.score);
    player->tempos = std::move(run.tempos);
    practiceRun->prepare(*player, mode, scope.loop);
    const bool loop = player->options.loop;
    th = player.release();
    lastPlayer = th;
    th->Start();
    practiceRun->started(th, scope);
    pianoRoll->roll()->follow(th, scope.entryLines, loop);
    soundingLine.follow(th, Memo1, std::move(scope.entryLines));
}

ScoreRun TForm1::runRequest() const
{
    settingsLink->settle();
    const QStringList lines = linesOf(*Memo1);
    TaOnp score;
    parseScore(lines, score);
    ScoreRun run = runOf(std::move(score), tempoMarksOf(TempoLines(lines), entryLines(lines)));
    ScoreTimeline timeline;
    timeline.replace(0, 0, lines);
    run.meter = timeline.statedMeters();
    return run;
}

ScoreRun TForm1::runOf(TaOnp score, TempoMarks tempos) const
{
    ScoreRun run{std::move(score), settingsLink->freeTempo(), std::uint8_t(cb_sou->currentIndex()), std::nullopt, {}};
    run.tempos = std::move(tempos);
    return run;
}

void TForm1::takeSettings(std::optional<std::int32_t> tempo, std::optional<std::uint8_t> program)
{
    if (tempo) {
        sb_tempo->setValue(*tempo);
        settingsLink->keep(SettingKind::Tempo);
    }
    if (program) {
        cb_sou->setCurrentIndex(*program);
        settingsLink->keep(SettingKind::Instrument);
    }
}

void TForm1::sb_tempoChange()
{
    // The label shows the integer part, so a start plays at the tempo shown.
    const auto tempo = std::int32_t(sb_tempo->value());
    lb_tempo->setText(QString::number(tempo));
    // A value the bar shows from the text is the player's own already: it
    // keeps the tempo marks itself, and the bar lags behind the run.
    if (th && !settingsLink->showing())
        th->setTmp(tempo);
}

void TForm1::cb_souChange()
{
    if (th)
        th->pfNeiro(std::uint8_t(cb_sou->currentIndex()));
    else if (cb_sou->currentIndex() >= 0)
        prepareDefaultMidiProgram(std::uint8_t(cb_sou->currentIndex()));
}

void TForm1::onterm(TThMidi *)
{
    practiceRun->ended();
    soundingLine.stop();
    pianoRoll->roll()->stopFollowing();
    th = nullptr;
    settingsLink->followSounding(std::nullopt);
}

void TForm1::loadScore()
{
    ScoreFile &file = document->file();
    if (!file.exists())
        return;
    QStringList lines;
    QString error;
    if (!file.load(lines, error))
        throw std::runtime_error(error.toStdString());
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    Memo1->moveCursor(QTextCursor::Start);
    document->markSaved();
    settingsLink->follow();
}

bool TForm1::saveScore()
{
    QString error;
    while (!document->file().save(linesOf(*Memo1), error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        // A restore is promised only when the recovery file holds this very text.
        QString recoveryError;
        const bool kept = recovery.flush(recoveryError);
        if (!kept) {
            std::fprintf(stderr, "%s\n", recoveryError.toLocal8Bit().constData());
            error += QLatin1Char('\n') + recoveryError;
        }
        if (abandoned || !askToRetrySave(this, error, kept))
            return false;
    }
    return true;
}

void TForm1::nameInstruments()
{
    for (std::size_t i = 0; i < sou.size(); ++i)
        sou[i] = instrumentName(int(i));
}

void TForm1::fillInstrumentList()
{
    nameInstruments();
    {
        // Adding to an empty list selects its first entry; the selection
        // should change once, from none to the default.
        const QSignalBlocker blocker(cb_sou);
        for (const QString &name : sou)
            cb_sou->addItem(name);
        cb_sou->setCurrentIndex(-1);
    }
    cb_sou->setCurrentIndex(ScoreRun{}.program);
}

void TForm1::stopPlayerAndWait()
{
    stopPlaying();
    waitForLastPlayer();
}

void TForm1::waitForLastPlayer()
{
    // Even after onterm the player still resets and closes its output.
    const QPointer<TThMidi> player = lastPlayer;
    if (!player || player->isFinished())
        return;
    QEventLoop loop;
    connect(player, &QThread::finished, &loop, &QEventLoop::quit);
    // It deletes itself once finished: a second way out, should the finish
    // have come between the check above and these connections.
    connect(player, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The player may be waiting for the main thread (a beat, its OnTerminate),
    // so serve it rather than block; user input waits until the run has ended.
    if (player && !player->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::function<void()> TForm1::guarded(void (TForm1::*handler)())
{
    return [this, handler] {
        try {
            (this->*handler)();
        } catch (const std::exception &error) {
            QMessageBox::critical(this, windowTitle(), QString::fromUtf8(error.what()));
        }
    };
}
