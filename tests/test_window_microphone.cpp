// The microphone as a play-along's input, through a real PulseAudio server:
// tones played into the null sink "mic", whose monitor the window listens to
// (run by microphone-pulse.sh, which names it in VELMORA_AUDIO_IN).
#include "io/midi/recordout.h"
#include "ui/roll/pianoroll.h"
#include "ui/window/UMain.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kRate = 48000;
constexpr int kHeard = 5000; // ms: the server's first audio can take a while

// A tone with a few harmonics, as a wind instrument's, `cents` off `note`.
QByteArray tone(int note, double cents, double seconds)
{
    const double hz = 440.0 * std::pow(2.0, (note + cents / 100.0 - 69.0) / 12.0);
    QByteArray bytes(int(seconds * kRate) * int(sizeof(float)), Qt::Uninitialized);
    auto *samples = reinterpret_cast<float *>(bytes.data());
    const int count = int(seconds * kRate);
    for (int i = 0; i < count; ++i) {
        const double phase = 2 * M_PI * hz * i / kRate;
        const double fade = std::min({1.0, i / (0.005 * kRate), (count - i) / (0.005 * kRate)});
        samples[i] = float(0.3 * fade * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase)));
    }
    return bytes;
}

} // namespace

class TestWindowMicrophone : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void waitingPlayAlongMovesOnTheRightPitch();
    void tempoPlayAlongTakesTheHeardNote();
    void sourceThatIsNotThereIsSaid();

private:
    QPlainTextEdit *memo() const { return control<QPlainTextEdit>(*form, "Memo1"); }
    QLabel *status() const { return control<QLabel>(*form, "runStatus"); }
    PianoRoll *roll() const { return form->findChild<PianoRoll *>(); }
    void play(const QByteArray &samples);

    QTemporaryDir dataHome;
    QTemporaryDir configHome;
    QTemporaryDir stateHome;
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<QProcess> player;
};

void TestWindowMicrophone::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("VELMORA_AUDIO_IN"), "run through microphone-pulse.sh");
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
}

void TestWindowMicrophone::init()
{
    // The last case's window kept its text for recovery: this one must not be asked.
    QVERIFY(QDir(stateHome.path() + "/velmora").removeRecursively());
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestWindowMicrophone::cleanup()
{
    if (player) {
        player->waitForFinished(5000);
        player.reset();
    }
    form.reset();
}

// Plays `samples` into the sink "mic", as a player into a microphone.
void TestWindowMicrophone::play(const QByteArray &samples)
{
    if (player)
        QVERIFY(player->waitForFinished(10000));
    player = std::make_unique<QProcess>();
    player->start(QStringLiteral("pacat"), {QStringLiteral("-p"), QStringLiteral("-d"), QStringLiteral("mic"),
                                            QStringLiteral("--raw"), QStringLiteral("--format=float32le"),
                                            QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                                            QStringLiteral("--latency-msec=20")});
    QVERIFY(player->waitForStarted());
    player->write(samples);
    player->closeWriteChannel();
}

void TestWindowMicrophone::waitingPlayAlongMovesOnTheRightPitch()
{
    memo()->setPlainText(QStringLiteral("67,3\n0,2\n69,3"));
    memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QTRY_COMPARE(form->player()->playing(), 0);

    // ソ4 held 12 cents sharp: shown while it sounds, and the run moves on.
    play(tone(67, 12, 1.5));
    QTRY_VERIFY_WITH_TIMEOUT(QRegularExpression(QStringLiteral("ソ4 \\+1[0-4]セント")).match(status()->text()).hasMatch(),
                             kHeard);
    QTRY_COMPARE_WITH_TIMEOUT(form->player()->playing(), 2, kHeard);

    // A wrong pitch is marked and the run waits on.
    play(tone(71, 0, 0.4));
    QTRY_COMPARE_WITH_TIMEOUT(roll()->playMarks().size(), std::size_t(1), kHeard);
    QCOMPARE(roll()->playMarks()[0].kind, PianoRoll::PlayMark::Kind::WrongKey);
    QCOMPARE(roll()->playMarks()[0].value, 71);
    QVERIFY(form->player());

    play(tone(69, -5, 0.4));
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kHeard);
    QVERIFY(status()->text().startsWith(QStringLiteral("合わせて弾く: 2音中 1音が一度で正解、間違い 1回")));
    // What the microphone hears is not sounded again: it would come back in.
    for (const std::uint32_t word : record->words())
        QVERIFY2((word & 0xF0) != 0x90 || (word >> 16) == 0 || (word & 0x0F) == 9, qPrintable(QString::number(word, 16)));
}

// At the tempo a heard note is a note played (whether on time is the
// latency's business): none is missed, none is a stray key.
void TestWindowMicrophone::tempoPlayAlongTakesTheHeardNote()
{
    const QList<QAction *> actions = form->findChildren<QAction *>();
    const auto atTempo = std::find_if(actions.begin(), actions.end(),
                                      [](QAction *a) { return a->text() == QStringLiteral("テンポどおり"); });
    QVERIFY(atTempo != actions.end());
    (*atTempo)->setChecked(true);
    memo()->setPlainText(QStringLiteral("67,48"));
    memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
    QVERIFY(form->player());
    QTRY_COMPARE(form->player()->playing(), 0);
    play(tone(67, 0, 0.5));
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kHeard);
    QVERIFY2(status()->text().endsWith(QStringLiteral("弾かなかった 0、余分な鍵 0")), qPrintable(status()->text()));
}

void TestWindowMicrophone::sourceThatIsNotThereIsSaid()
{
    form.reset();
    const QByteArray named = qgetenv("VELMORA_AUDIO_IN");
    qputenv("VELMORA_AUDIO_IN", "pulse:no-such-source");
    init();
    qputenv("VELMORA_AUDIO_IN", named);
    auto *notice = control<QLabel>(*form, "documentNotice");
    QTRY_VERIFY_WITH_TIMEOUT(notice->text().startsWith(QStringLiteral("音声入力が使えません")), kHeard);

    // The keys still play along.
    memo()->setPlainText(QStringLiteral("60,3"));
    memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo(), Qt::Key_F5, Qt::ControlModifier);
    QTRY_COMPARE(form->player()->playing(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    QTRY_VERIFY_WITH_TIMEOUT(!form->player(), kHeard);
}

QTEST_MAIN(TestWindowMicrophone)
#include "test_window_microphone.moc"
