// The window driven hard, in-process, through a recording output: many
// play/stop cycles in quick succession with tempo and instrument changes, and
// closes of the window at random moments of a run. The counts are kept small
// for the test suite; tests/stress-sanitizers.sh runs the full counts under
// AddressSanitizer and ThreadSanitizer (VELMORA_STRESS_CYCLES,
// VELMORA_STRESS_CLOSES).
#include "core/play/UMidi.h"
#include "io/midi/recordout.h"
#include "ui/window/UMain.h"
#include "ui/window/floatscrollbar.h"
#include "windowcontrols.h"

#include <QtTest>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>

#include <algorithm>
#include <memory>

namespace {

using Kind = MidiRecord::Kind;

constexpr int kRunEnds = 5000;   // ms; a stopped run ends within one tick
constexpr int kCloseLimit = 2000; // ms; a close that takes longer counts as a hang

int countFromEnvironment(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

int count(const MidiRecord &record, Kind kind)
{
    const auto events = record.events();
    return int(std::count_if(events.begin(), events.end(), [kind](const MidiRecord::Event &e) { return e.kind == kind; }));
}

} // namespace

class TestStress : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void playStopCycles();
    void closesAtRandomMoments();

private:
    void newWindow();
    template <typename T>
    T *control(const char *name) const
    {
        return ::control<T>(*form, name);
    }
    void press() const { pressPlay(*form); }
    void changeTempoOrInstrument();
    QPointer<TThMidi> runningPlayer() const { return const_cast<TThMidi *>(form->player()); }

    QTemporaryDir dataHome;
    QRandomGenerator random{20261215};
    std::shared_ptr<MidiRecord> record;
    std::unique_ptr<TForm1> form;
};

void TestStress::initTestCase()
{
    QVERIFY(dataHome.isValid());
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
    qputenv("XDG_STATE_HOME", dataHome.path().toUtf8());
}

void TestStress::init()
{
    newWindow();
}

void TestStress::cleanup()
{
    form.reset();
}

void TestStress::newWindow()
{
    form.reset();
    record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestStress::changeTempoOrInstrument()
{
    auto *tempo = control<FloatScrollBar>("sb_tempo");
    if (random.bounded(2) == 0)
        tempo->setValue(tempo->minimum() + random.bounded(tempo->maximum() - tempo->minimum()));
    else
        control<QComboBox>("cb_sou")->setCurrentIndex(int(random.bounded(128)));
}

// Each run opens the output once and closes it once, and its player is gone
// when the run has ended, however quickly the runs follow one another.
void TestStress::playStopCycles()
{
    const int cycles = countFromEnvironment("VELMORA_STRESS_CYCLES", 60);
    for (int i = 0; i < cycles; ++i) {
        changeTempoOrInstrument();
        press();
        const QPointer<TThMidi> player = runningPlayer();
        QVERIFY2(player, qPrintable(QString("cycle %1 did not start").arg(i)));
        QTest::qWait(int(random.bounded(40)));
        if (random.bounded(2) == 0)
            changeTempoOrInstrument(); // reaches the running player
        press();
        QTRY_VERIFY2_WITH_TIMEOUT(!form->player(), qPrintable(QString("cycle %1 hangs").arg(i)), kRunEnds);
        QTRY_VERIFY2_WITH_TIMEOUT(!player, qPrintable(QString("cycle %1 left its player").arg(i)), kRunEnds);
    }
    QTRY_COMPARE_WITH_TIMEOUT(count(*record, Kind::Close), cycles, kRunEnds);
    QCOMPARE(count(*record, Kind::Open), cycles);
    QVERIFY(count(*record, Kind::Reset) >= cycles);
    QCOMPARE(record->events().back().kind, Kind::Close);
}

// Closing at any moment of a run ends it at once, resets and closes the
// output and writes the score file, every time.
void TestStress::closesAtRandomMoments()
{
    const int closes = countFromEnvironment("VELMORA_STRESS_CLOSES", 20);
    const QString scoreFile = dataHome.path() + "/velmora/Velmora.txt";
    for (int i = 0; i < closes; ++i) {
        newWindow();
        const QString marker = QString("# close %1").arg(i);
        auto *memo = control<QPlainTextEdit>("Memo1");
        memo->setPlainText(marker + '\n' + memo->toPlainText());
        changeTempoOrInstrument();
        press();
        const QPointer<TThMidi> player = runningPlayer();
        QTest::qWait(int(random.bounded(1500)));

        QElapsedTimer closing;
        closing.start();
        QVERIFY(form->close());
        QVERIFY2(closing.elapsed() < kCloseLimit, qPrintable(QString("close %1 took %2 ms").arg(i).arg(closing.elapsed())));
        QCOMPARE(form->player(), nullptr);
        QTRY_VERIFY2_WITH_TIMEOUT(!player, qPrintable(QString("close %1 left its player").arg(i)), kRunEnds);
        QCOMPARE(count(*record, Kind::Open), 1);
        QCOMPARE(count(*record, Kind::Close), 1);
        QVERIFY(count(*record, Kind::Reset) >= 1);
        QCOMPARE(record->events().back().kind, Kind::Close);

        QFile saved(scoreFile);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY2(saved.readAll().startsWith((marker + "\n").toLatin1()),
                 qPrintable(QString("close %1 did not write the score file").arg(i)));
    }
}

QTEST_MAIN(TestStress)
#include "test_stress.moc"
