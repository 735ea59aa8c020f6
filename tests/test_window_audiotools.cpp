// The microphone's settings and tools through a real PulseAudio server (run
// by microphone-pulse.sh): the null sink "mic" stands for a microphone, its
// monitor is the recording source.
#include "io/audio/audiosources.h"
#include "io/midi/outputchoice.h"
#include "io/midi/recordout.h"
#include "ui/audio/audioinputdialog.h"
#include "ui/audio/latencydialog.h"
#include "ui/audio/levelmeter.h"
#include "ui/audio/tunerwindow.h"
#include "ui/settings/appsettings.h"
#include "ui/window/UMain.h"
#include "micplayer.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAction>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kRate = 48000;
constexpr int kHeard = 5000; // ms: the server's first audio can take a while

// A plain sine, `cents` off `note`, faded in and out.
QByteArray sine(int note, double cents, double seconds)
{
    const double hz = 440.0 * std::pow(2.0, (note + cents / 100.0 - 69.0) / 12.0);
    const int count = int(seconds * kRate);
    QByteArray bytes(count * int(sizeof(float)), Qt::Uninitialized);
    auto *samples = reinterpret_cast<float *>(bytes.data());
    for (int i = 0; i < count; ++i) {
        const double fade = std::min({1.0, i / (0.01 * kRate), (count - i) / (0.01 * kRate)});
        samples[i] = float(0.4 * fade * std::sin(2 * M_PI * hz * i / kRate));
    }
    return bytes;
}

QString pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        qFatal("pactl %s failed", qPrintable(arguments.join(' ')));
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The row of the source list whose choice is `value`, or -1.
int rowOf(QListWidget *sources, const QString &value)
{
    for (int row = 0; row < sources->count(); ++row)
        if (sources->item(row)->data(Qt::UserRole).toString() == value)
            return row;
    return -1;
}

} // namespace

class TestWindowAudioTools : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsInputsThenMonitors();
    void listingWithoutAServerSaysWhy();
    void choiceIsKeptAndRestored();
    void environmentWinsOverTheKeptChoice();
    void sourceThatGoesAwayIsSaid();
    void keptSourceThatIsNotThereIsSaid();
    void serverNamedSourceIsNotTakenForGone();
    void meterFollowsTheSound();
    void tunerShowsTheHeldNoteAndCents();
    void tunerWithoutAnInputSaysSo();
    void referencePitchReachesTheDetector();
    void latencyIsMeasuredWithClicks();
    void latencyCanBeTyped();
    void clicksNotHeardAreSaid();

private:
    void openWindow();
    template <typename Window>
    Window *openTool(const QString &actionText);
    AudioInputDialog *openInputDialog();

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    QTemporaryDir stateHome;
    QByteArray named; // VELMORA_AUDIO_IN as the harness set it
    std::unique_ptr<TForm1> form;
    MicPlayer mic;
};

void TestWindowAudioTools::initTestCase()
{
    named = qgetenv("VELMORA_AUDIO_IN");
    QVERIFY2(!named.isEmpty(), "run through microphone-pulse.sh");
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
}

void TestWindowAudioTools::init()
{
    // Each case starts from nothing kept and no variable: it sets what it needs.
    appSettings().remove(QStringLiteral("audio"));
    qunsetenv("VELMORA_AUDIO_IN");
    setDefaultMidiOutput(RecordOutput::opener(std::make_shared<MidiRecord>()));
}

void TestWindowAudioTools::cleanup()
{
    mic.finish();
    form.reset();
}

void TestWindowAudioTools::openWindow()
{
    form.reset();
    // The last window kept its text for recovery: this one must not be asked.
    QVERIFY(QDir(stateHome.path() + "/velmora").removeRecursively());
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

template <typename Window>
Window *TestWindowAudioTools::openTool(const QString &actionText)
{
    const QList<QAction *> actions = form->findChildren<QAction *>();
    const auto action = std::find_if(actions.begin(), actions.end(),
                                     [&](QAction *a) { return a->text() == actionText; });
    if (action == actions.end())
        qFatal("no action %s", qPrintable(actionText));
    (*action)->trigger();
    auto *window = form->findChild<Window *>();
    if (!window || !window->isVisible())
        qFatal("%s did not open its window", qPrintable(actionText));
    return window;
}

// 音声入力… once it has its list: the server is asked in the background.
AudioInputDialog *TestWindowAudioTools::openInputDialog()
{
    auto *dialog = openTool<AudioInputDialog>(QStringLiteral("音声入力…"));
    auto *refresh = control<QPushButton>(*dialog, "refreshSources");
    if (!QTest::qWaitFor([refresh] { return refresh->isEnabled(); }, kHeard))
        qFatal("the sources were not listed");
    return dialog;
}

void TestWindowAudioTools::listsInputsThenMonitors()
{
    // A source that is not a monitor, as a microphone is.
    const QString module = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                                  QStringLiteral("source_name=line")});
    const AudioSourceList listed = listAudioSources();
    pactl({QStringLiteral("unload-module"), module});

    QVERIFY2(listed.error.empty(), listed.error.c_str());
    const auto &sources = listed.sources;
    const auto named = [&](const char *name) {
        return std::find_if(sources.begin(), sources.end(), [name](const AudioSourceInfo &s) { return s.name == name; });
    };
    QVERIFY(named("line") != sources.end());
    QVERIFY(!named("line")->monitor);
    QVERIFY(named("mic.monitor") != sources.end());
    QVERIFY(named("mic.monitor")->monitor);
    QVERIFY(!named("mic.monitor")->description.empty());
    QVERIFY(named("cap.monitor") != sources.end());
    QVERIFY(std::is_partitioned(sources.begin(), sources.end(), [](const AudioSourceInfo &s) { return !s.monitor; }));

    // The dialog offers them after なし and the default, monitors marked.
    openWindow();
    auto *sourcesList = control<QListWidget>(*openInputDialog(), "audioSources");
    QCOMPARE(sourcesList->item(0)->text(), QStringLiteral("なし"));
    QCOMPARE(sourcesList->item(1)->data(Qt::UserRole).toString(), QStringLiteral("default"));
    const int monitor = rowOf(sourcesList, QStringLiteral("pulse:mic.monitor"));
    QVERIFY(monitor > 1);
    QVERIFY(sourcesList->item(monitor)->text().endsWith(QStringLiteral("（モニター）")));
    // Nothing was chosen, so nothing listens.
    QCOMPARE(sourcesList->currentRow(), 0);
}

void TestWindowAudioTools::listingWithoutAServerSaysWhy()
{
    const QByteArray server = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/velmora-test-socket");
    const AudioSourceList listed = listAudioSources();
    openWindow();
    auto *dialog = openInputDialog();
    const QString state = control<QLabel>(*dialog, "audioState")->text();
    qputenv("PULSE_SERVER", server);

    QVERIFY(!listed.error.empty());
    QVERIFY(listed.sources.empty());
    QVERIFY2(state.startsWith(QStringLiteral("入力元を一覧できません")), qPrintable(state));
    // なし and the default are offered still.
    QCOMPARE(control<QListWidget>(*dialog, "audioSources")->count(), 2);
}

void TestWindowAudioTools::choiceIsKeptAndRestored()
{
    openWindow();
    auto *dialog = openInputDialog();
    auto *sources = control<QListWidget>(*dialog, "audioSources");
    QVERIFY(control<QLabel>(*dialog, "environmentNote")->isHidden());
    QVERIFY(sources->isEnabled());
    QCOMPARE(control<QDoubleSpinBox>(*dialog, "referenceA4")->value(), 440.0);
    QCOMPARE(control<QSpinBox>(*dialog, "toleranceCents")->value(), 50);

    sources->setCurrentRow(rowOf(sources, QStringLiteral("pulse:mic.monitor")));
    control<QDoubleSpinBox>(*dialog, "referenceA4")->setValue(442);
    control<QSpinBox>(*dialog, "toleranceCents")->setValue(20);
    QVERIFY(control<QLabel>(*dialog, "audioState")->text().startsWith(QStringLiteral("聞いています")));

    // The next start listens to the same source, by the same numbers.
    openWindow();
    dialog = openInputDialog();
    sources = control<QListWidget>(*dialog, "audioSources");
    QCOMPARE(sources->currentItem()->data(Qt::UserRole).toString(), QStringLiteral("pulse:mic.monitor"));
    QCOMPARE(control<QDoubleSpinBox>(*dialog, "referenceA4")->value(), 442.0);
    QCOMPARE(control<QSpinBox>(*dialog, "toleranceCents")->value(), 20);
    QVERIFY(control<QLabel>(*dialog, "audioState")->text().startsWith(QStringLiteral("聞いています")));

    // なし turns it off, and that is kept too.
    sources->setCurrentRow(0);
    QCOMPARE(control<QLabel>(*dialog, "audioState")->text(), QStringLiteral("音声入力はオフです"));
    openWindow();
    dialog = openInputDialog();
    QCOMPARE(control<QListWidget>(*dialog, "audioSources")->currentRow(), 0);
}

void TestWindowAudioTools::environmentWinsOverTheKeptChoice()
{
    appSettings().setValue(QStringLiteral("audio/source"), QStringLiteral("none"));
    qputenv("VELMORA_AUDIO_IN", named);
    openWindow();
    auto *dialog = openInputDialog();
    auto *sources = control<QListWidget>(*dialog, "audioSources");
    QCOMPARE(sources->currentItem()->data(Qt::UserRole).toString(), QString::fromUtf8(named));
    QVERIFY(!sources->isEnabled());
    QVERIFY(control<QLabel>(*dialog, "environmentNote")->isVisibleTo(dialog));
    QVERIFY(control<QLabel>(*dialog, "environmentNote")->text().contains(QString::fromUtf8(named)));
    QVERIFY(control<QLabel>(*dialog, "audioState")->text().startsWith(QStringLiteral("聞いています")));
    // The kept choice is left as it was, for starts without the variable.
    QCOMPARE(appSettings().value(QStringLiteral("audio/source")).toString(), QStringLiteral("none"));
}

void TestWindowAudioTools::sourceThatGoesAwayIsSaid()
{
    const QString module = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                                  QStringLiteral("sink_name=gone"), QStringLiteral("rate=48000")});
    openWindow();
    auto *dialog = openInputDialog();
    auto *sources = control<QListWidget>(*dialog, "audioSources");
    sources->setCurrentRow(rowOf(sources, QStringLiteral("pulse:gone.monitor")));
    QVERIFY(control<QLabel>(*dialog, "audioState")->text().startsWith(QStringLiteral("聞いています")));
    QTest::qWait(300);
    pactl({QStringLiteral("unload-module"), module});

    auto *notice = control<QLabel>(*form, "documentNotice");
    QTRY_VERIFY_WITH_TIMEOUT(notice->text().startsWith(QStringLiteral("音声入力が使えません")), kHeard);
    QVERIFY2(control<QLabel>(*dialog, "audioState")->text().startsWith(QStringLiteral("音声入力が使えません")),
             qPrintable(control<QLabel>(*dialog, "audioState")->text()));

    // The keys still play along.
    dialog->close();
    QApplication::setActiveWindow(form.get());
    auto *memo = control<QPlainTextEdit>(*form, "Memo1");
    memo->setPlainText(QStringLiteral("60,3"));
    memo->moveCursor(QTextCursor::Start);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QTRY_COMPARE(form->player()->playing(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kHeard);
}

// The server refuses a stream from a source it does not have: said at start
// and in the dialog, where a click on a source that is there again listens.
void TestWindowAudioTools::keptSourceThatIsNotThereIsSaid()
{
    appSettings().setValue(QStringLiteral("audio/source"), QStringLiteral("pulse:unplugged"));
    openWindow();
    auto *notice = control<QLabel>(*form, "documentNotice");
    QTRY_VERIFY_WITH_TIMEOUT(notice->text().startsWith(QStringLiteral("音声入力が使えません")), kHeard);
    auto *dialog = openInputDialog();
    auto *state = control<QLabel>(*dialog, "audioState");
    QVERIFY2(state->text().startsWith(QStringLiteral("音声入力が使えません")), qPrintable(state->text()));
    // Still the choice, in sight; the list gaining focus must not choose another.
    QCOMPARE(control<QListWidget>(*dialog, "audioSources")->currentItem()->text(),
             QStringLiteral("unplugged（一覧にありません）"));
    control<QListWidget>(*dialog, "audioSources")->setFocus();
    QCOMPARE(appSettings().value(QStringLiteral("audio/source")).toString(), QStringLiteral("pulse:unplugged"));

    const QString module = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-source"),
                                  QStringLiteral("source_name=unplugged")});
    auto *refresh = control<QPushButton>(*dialog, "refreshSources");
    QTest::mouseClick(refresh, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(refresh->isEnabled(), kHeard);
    auto *sources = control<QListWidget>(*dialog, "audioSources");
    const int row = rowOf(sources, QStringLiteral("pulse:unplugged"));
    QVERIFY(row >= 0);
    QCOMPARE(sources->currentRow(), row);
    QTest::mouseClick(sources->viewport(), Qt::LeftButton, {}, sources->visualItemRect(sources->item(row)).center());
    QVERIFY2(state->text().startsWith(QStringLiteral("聞いています")), qPrintable(state->text()));
    form.reset();
    pactl({QStringLiteral("unload-module"), module});
}

// The server's own names stand for a source it picks: never listed, not lost.
void TestWindowAudioTools::serverNamedSourceIsNotTakenForGone()
{
    qputenv("VELMORA_AUDIO_IN", "pulse:@DEFAULT_MONITOR@");
    openWindow();
    auto *dialog = openInputDialog();
    QTest::qWait(2500);
    QVERIFY2(control<QLabel>(*dialog, "audioState")->text().startsWith(QStringLiteral("聞いています")),
             qPrintable(control<QLabel>(*dialog, "audioState")->text()));
}

void TestWindowAudioTools::meterFollowsTheSound()
{
    qputenv("VELMORA_AUDIO_IN", named);
    openWindow();
    auto *meter = control<LevelMeter>(*openInputDialog(), "levelMeter");
    QCOMPARE(meter->level(), 0.0f);
    QVERIFY(mic.play(sine(69, 0, 1.5)));
    QTRY_VERIFY_WITH_TIMEOUT(meter->level() > 0.3f, kHeard);
    QTRY_VERIFY_WITH_TIMEOUT(meter->level() < 0.01f, kHeard);
}

void TestWindowAudioTools::tunerShowsTheHeldNoteAndCents()
{
    qputenv("VELMORA_AUDIO_IN", named);
    openWindow();
    auto *tuner = openTool<TunerWindow>(QStringLiteral("チューナー"));
    auto *note = control<QLabel>(*tuner, "tunerNote");
    auto *cents = control<QLabel>(*tuner, "tunerCents");
    QCOMPARE(note->text(), QStringLiteral("–"));

    // The sample score asks for no transposition: the note as it sounds.
    const auto centsShown = [cents] { return cents->text().chopped(QStringLiteral("セント").size()).toInt(); };
    QVERIFY(mic.play(sine(69, 17, 3)));
    QTRY_COMPARE_WITH_TIMEOUT(note->text(), QStringLiteral("ラ4"), kHeard);
    QVERIFY2(cents->text().endsWith(QStringLiteral("セント")), qPrintable(cents->text()));
    QTRY_VERIFY2_WITH_TIMEOUT(std::abs(centsShown() - 17) <= 3, qPrintable(cents->text()), 2000);
    qInfo("A4 +17 cents shown as %s", qPrintable(cents->text()));

    QVERIFY(mic.play(sine(62, -22, 2)));
    QTRY_COMPARE_WITH_TIMEOUT(note->text(), QStringLiteral("レ4"), kHeard);
    QTRY_VERIFY2_WITH_TIMEOUT(std::abs(centsShown() + 22) <= 3, qPrintable(cents->text()), 2000);
    qInfo("D4 -22 cents shown as %s", qPrintable(cents->text()));

    // A score for a tenor saxophone: the note as written, a major ninth higher.
    control<QPlainTextEdit>(*form, "Memo1")->setPlainText(QStringLiteral("移調 +14\n60,12"));
    QVERIFY(mic.play(sine(69, 0, 2)));
    QTRY_COMPARE_WITH_TIMEOUT(note->text(), QStringLiteral("シ5"), kHeard);
    QTRY_COMPARE_WITH_TIMEOUT(note->text(), QStringLiteral("–"), kHeard);
}

// A4 = 442 Hz set in the dialog, which is closed at once: a 440 Hz A is
// then 8 cents flat.
void TestWindowAudioTools::referencePitchReachesTheDetector()
{
    qputenv("VELMORA_AUDIO_IN", named);
    openWindow();
    auto *dialog = openInputDialog();
    control<QDoubleSpinBox>(*dialog, "referenceA4")->setValue(442);
    dialog->close();
    auto *tuner = openTool<TunerWindow>(QStringLiteral("チューナー"));
    auto *cents = control<QLabel>(*tuner, "tunerCents");
    QVERIFY(mic.play(sine(69, 0, 2)));
    QTRY_COMPARE_WITH_TIMEOUT(control<QLabel>(*tuner, "tunerNote")->text(), QStringLiteral("ラ4"), kHeard);
    QTRY_VERIFY2_WITH_TIMEOUT(std::abs(cents->text().chopped(3).toInt() + 8) <= 2, qPrintable(cents->text()), 2000);
}

void TestWindowAudioTools::tunerWithoutAnInputSaysSo()
{
    openWindow();
    auto *tuner = openTool<TunerWindow>(QStringLiteral("チューナー"));
    QCOMPARE(control<QLabel>(*tuner, "tunerNote")->text(), QStringLiteral("音声入力がありません"));
}

// The built-in synthesizer plays into the sink the microphone listens to:
// what the clicks take from the program to the microphone, measured.
void TestWindowAudioTools::latencyIsMeasuredWithClicks()
{
    qputenv("PULSE_SINK", "mic");
    qunsetenv("VELMORA_MIDI_OUT");
    useMidiOutputFromEnvironment();
    qputenv("VELMORA_AUDIO_IN", named);
    openWindow();
    auto *dialog = openTool<LatencyDialog>(QStringLiteral("遅れを測る…"));
    auto *message = control<QLabel>(*dialog, "latencyMessage");
    const QRegularExpression heard(QStringLiteral("クリックは (\\d+) ms 遅れて聞こえました"));

    // The server now and then drops a few milliseconds: a spoiled take is heard again.
    QRegularExpressionMatch match;
    for (int take = 0; take < 3 && !match.hasMatch(); ++take) {
        QTest::mouseClick(control<QPushButton>(*dialog, "measureLatency"), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(control<QPushButton>(*dialog, "measureLatency")->isEnabled(), 20000);
        match = heard.match(message->text());
    }
    QVERIFY2(match.hasMatch(), qPrintable(message->text()));
    const int ms = match.captured(1).toInt();
    qInfo("clicks heard back %d ms late", ms);
    QVERIFY(ms > 0 && ms < 600);
    QCOMPARE(control<QSpinBox>(*dialog, "latencyMs")->value(), ms);
    QCOMPARE(appSettings().value(QStringLiteral("audio/latencyMs")).toInt(), ms);
    qunsetenv("PULSE_SINK");
}

void TestWindowAudioTools::latencyCanBeTyped()
{
    appSettings().setValue(QStringLiteral("audio/latencyMs"), 5000); // kept by hand, out of range
    openWindow();
    auto *dialog = openTool<LatencyDialog>(QStringLiteral("遅れを測る…"));
    auto *latency = control<QSpinBox>(*dialog, "latencyMs");
    QCOMPARE(latency->value(), 1000);
    latency->setValue(85);
    QCOMPARE(appSettings().value(QStringLiteral("audio/latencyMs")).toInt(), 85);

    // Without a microphone nothing is played: the dialog says what is missing.
    QTest::mouseClick(control<QPushButton>(*dialog, "measureLatency"), Qt::LeftButton);
    QVERIFY(control<QLabel>(*dialog, "latencyMessage")->text().startsWith(QStringLiteral("音声入力がありません")));
    QVERIFY(control<QPushButton>(*dialog, "measureLatency")->isEnabled());
}

// The clicks go to an output the microphone cannot hear: a figure made of
// noise would be worse than none.
void TestWindowAudioTools::clicksNotHeardAreSaid()
{
    appSettings().setValue(QStringLiteral("audio/latencyMs"), 40);
    qputenv("VELMORA_AUDIO_IN", named);
    openWindow();
    auto *dialog = openTool<LatencyDialog>(QStringLiteral("遅れを測る…"));
    auto *measure = control<QPushButton>(*dialog, "measureLatency");
    QTest::mouseClick(measure, Qt::LeftButton);
    QVERIFY(!measure->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(measure->isEnabled(), 20000);
    QVERIFY2(control<QLabel>(*dialog, "latencyMessage")->text().startsWith(QStringLiteral("クリックが聞こえませんでした")),
             qPrintable(control<QLabel>(*dialog, "latencyMessage")->text()));
    QCOMPARE(appSettings().value(QStringLiteral("audio/latencyMs")).toInt(), 40);
}

QTEST_MAIN(TestWindowAudioTools)
#include "test_window_audiotools.moc"
