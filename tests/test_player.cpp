#include "core/play/UMidi.h"
#include "core/files/samplescore.h"
#include "core/score/scoretext.h"
#include "io/midi/recordout.h"

#include <QPointer>
#include <QRandomGenerator>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

Q_DECLARE_METATYPE(TaOnp)
Q_DECLARE_METATYPE(std::vector<std::uint32_t>)
using Marks = QList<QPair<int, int>>; // entry, key
Q_DECLARE_METATYPE(Marks)

namespace {

using Kind = MidiRecord::Kind;
using Swing = QPair<double, float>;
using Millis = std::chrono::duration<double, std::milli>;

constexpr int kProgram = 66;
constexpr std::uint32_t kProgram66 = 0x000042C0;
constexpr int kTimeoutMs = 20000;
constexpr std::uint32_t kClickKit = 0x000000C9; // channel 10's standard kit, chosen before a run with the click
constexpr std::uint32_t kClick = 0x00642599; // channel 10, key 37, velocity 100
constexpr std::uint32_t kClickStop = 0x00002599;

// What the window does at the first beat request, on the main thread.
enum class AtFirstSwing { Nothing, Terminate, Tempo300, Neiro200, Neiro127 };

std::shared_ptr<MidiRecord> recordDefaultOutput()
{
    auto record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    return record;
}

QStringList hex(const std::vector<std::uint32_t> &words)
{
    QStringList result;
    for (std::uint32_t word : words)
        result << QStringLiteral("0x%1").arg(word, 8, 16, QLatin1Char('0'));
    return result;
}

// The words a run sent for its entries and clicks: without the instrument
// and the click's kit, which come before the first tick.
std::vector<MidiRecord::Event> runWords(const MidiRecord &record)
{
    std::vector<MidiRecord::Event> words;
    for (const MidiRecord::Event &e : record.events())
        if (e.kind == Kind::Word && e.word != kProgram66 && e.word != kClickKit)
            words.push_back(e);
    return words;
}

std::vector<Kind> kinds(const std::vector<MidiRecord::Event> &events)
{
    std::vector<Kind> result;
    for (const MidiRecord::Event &event : events)
        result.push_back(event.kind);
    return result;
}

// A player as the window drives it: swings and the end served by this
// thread's event loop.
struct Run {
    QList<Swing> swings;
    int terminations = 0;
    QPointer<TThMidi> player;

    Run(const TaOnp &score, int tempo, AtFirstSwing action = AtFirstSwing::Nothing, RunOptions options = {})
    {
        auto *created = new TThMidi(kProgram, tempo);
        player = created;
        created->onp = score;
        created->options = options;
        created->OnTerminate = [this](TThMidi *) { ++terminations; };
        created->OnSwing = [this, created, action](double angle, float seconds) {
            swings << Swing(angle, seconds);
            if (swings.size() == 1)
                act(created, action);
        };
        created->Start();
    }

    static void act(TThMidi *player, AtFirstSwing action)
    {
        switch (action) {
        case AtFirstSwing::Nothing: break;
        case AtFirstSwing::Terminate: player->Terminate(); break;
        case AtFirstSwing::Tempo300: player->setTmp(300); break;
        case AtFirstSwing::Neiro200: player->pfNeiro(200); break;
        case AtFirstSwing::Neiro127: player->pfNeiro(127); break;
        }
    }

    bool finished() const { return player.isNull(); }
};

// Fails on one word, as a device that vanishes mid-run would.
class FailingOutput : public RecordOutput
{
public:
    FailingOutput(std::shared_ptr<MidiRecord> record, std::uint32_t failWord)
        : RecordOutput(std::move(record)), failWord_(failWord)
    {
    }

protected:
    void send(std::uint32_t word) override
    {
        failOn(word);
        RecordOutput::send(word);
    }
    void sendAt(std::uint32_t word, std::chrono::steady_clock::time_point due) override
    {
        failOn(word);
        RecordOutput::sendAt(word, due);
    }

private:
    void failOn(std::uint32_t word) const
    {
        if (word == failWord_)
            throw std::runtime_error("device gone");
    }

    std::uint32_t failWord_;
};

// Takes a while over each word, as a busy device would.
class SlowOutput : public RecordOutput
{
public:
    using RecordOutput::RecordOutput;

protected:
    void sendAt(std::uint32_t word, std::chrono::steady_clock::time_point due) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        RecordOutput::sendAt(word, due);
    }
};

// Never ready, like a synth whose SoundFont is still loading.
class LoadingOutput : public RecordOutput
{
public:
    using RecordOutput::RecordOutput;

    void waitReady(const std::function<bool()> &cancelled) override
    {
        while (!cancelled())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
};

// The first word of each entry, as sampleScore() reads them: the first
// entry's Note start, then each Note stop on channel 1.
std::vector<MidiRecord::Event> entryStarts(const std::vector<MidiRecord::Event> &events)
{
    std::vector<MidiRecord::Event> starts;
    for (const MidiRecord::Event &e : events) {
        const bool melody = e.kind == Kind::Word && (e.word & 0xFF) == 0x90;
        if (melody && (starts.empty() || e.word >> 16 == 0))
            starts.push_back(e);
    }
    return starts;
}

RunOptions runOptions(bool loop, bool click, bool countIn)
{
    RunOptions options;
    options.loop = loop;
    options.click = click;
    options.countIn = countIn;
    return options;
}

} // namespace

Q_DECLARE_METATYPE(AtFirstSwing)
Q_DECLARE_METATYPE(RunOptions)
Q_DECLARE_METATYPE(PlayAlong)

class TestPlayer : public QObject
{
    Q_OBJECT
private slots:
    void shortMessages_data();
    void shortMessages();
    void scenarios_data();
    void scenarios();
    void sampleScore();
    void practice_data();
    void practice();
    void loopKeepsTheGrid();
    void clickKeepsTheGrid();
    void wordsCarryTheirTicks();
    void lifecycle();
    void playingShowsEachEntry();
    void errorEndsRun();
    void stopWhileOutputLoads();
    void startStopRapidly();
    void speed_data();
    void speed();
    void tempoMarks_data();
    void tempoMarks();
    void nextPassAtTheSeam();
    void nextPassWithoutTicksIsRefused();
    void waitForEachNote_data();
    void waitForEachNote();
    void atTheTempo_data();
    void atTheTempo();
    void loopedPlayAlongPasses_data();
    void loopedPlayAlongPasses();
    void lastNoteHeardLateStillCounts();
};

void TestPlayer::shortMessages_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("d1");
    QTest::addColumn<int>("d2");
    QTest::addColumn<uint>("word");

    QTest::newRow("program change 66") << 12 << 0 << 66 << 0 << 0x000042C0u;
    QTest::newRow("program change 127") << 12 << 0 << 127 << 0 << 0x00007FC0u;
    QTest::newRow("note start 48") << 9 << 0 << 48 << 127 << 0x007F3090u;
    QTest::newRow("note stop 48") << 9 << 0 << 48 << 0 << 0x00003090u;
    QTest::newRow("note stop after a rest") << 9 << 0 << 0 << 0 << 0x00000090u;
    QTest::newRow("channel 15") << 9 << 15 << 60 << 100 << 0x00643C9Fu;
    QTest::newRow("pitch above 127 unmasked") << 9 << 0 << 200 << 127 << 0x007FC890u;
    // Packed by arithmetic, as given: a command above 15 carries upwards.
    QTest::newRow("all ones carry") << 255 << 255 << 255 << 255 << 0x01000FEFu;
}

void TestPlayer::shortMessages()
{
    QFETCH(int, cmd);
    QFETCH(int, ch);
    QFETCH(int, d1);
    QFETCH(int, d2);
    QFETCH(uint, word);
    QCOMPARE(MakeShortMsg(std::uint8_t(cmd), std::uint8_t(ch), std::uint8_t(d1), std::uint8_t(d2)), word);
}

void TestPlayer::scenarios_data()
{
    QTest::addColumn<TaOnp>("score");
    QTest::addColumn<int>("tempo");
    QTest::addColumn<AtFirstSwing>("action");
    QTest::addColumn<std::vector<std::uint32_t>>("words");
    QTest::addColumn<QList<Swing>>("swings");
    QTest::addColumn<int>("firstNoteMs"); // nominal, to the next word or the reset; -1: not timed

    const int fast = 1500; // 10/3 ms a tick
    QTest::newRow("empty score") << TaOnp{} << 120 << AtFirstSwing::Nothing
                                 << std::vector<std::uint32_t>{kProgram66} << QList<Swing>{} << -1;
    QTest::newRow("length 0") << TaOnp{{60, 0}, {62, 1}} << fast << AtFirstSwing::Nothing
                              << std::vector<std::uint32_t>{kProgram66, 0x007F3C90, 0x00003C90, 0x007F3E90}
                              << QList<Swing>{} << 0;
    QTest::newRow("rest between notes")
        << TaOnp{{60, 1}, {0, 2}, {62, 1}} << fast << AtFirstSwing::Nothing
        << std::vector<std::uint32_t>{kProgram66, 0x007F3C90, 0x00003C90, 0x00000090, 0x007F3E90}
        << QList<Swing>{} << 3;
    QTest::newRow("equal pitches re-struck")
        << TaOnp{{60, 1}, {60, 1}} << fast << AtFirstSwing::Nothing
        << std::vector<std::uint32_t>{kProgram66, 0x007F3C90, 0x00003C90, 0x007F3C90} << QList<Swing>{} << 3;
    QTest::newRow("24 ticks at 120 swing twice")
        << TaOnp{{60, 12}, {62, 12}} << 120 << AtFirstSwing::Nothing
        << std::vector<std::uint32_t>{kProgram66, 0x007F3C90, 0x00003C90, 0x007F3E90}
        << QList<Swing>{{-25.0, 0.5f}, {25.0, 0.5f}} << 500;
    QTest::newRow("swing phase runs on across entries")
        << TaOnp{{60, 5}, {62, 0}, {64, 7}, {0, 12}} << 120 << AtFirstSwing::Nothing
        << std::vector<std::uint32_t>{kProgram66, 0x007F3C90, 0x00003C90, 0x007F3E90, 0x00003E90,
                                      0x007F4090, 0x00004090}
        << QList<Swing>{{-25.0, 0.5f}, {25.0, 0.5f}} << 208;
    QTest::newRow("a beat at 130 swings for 60/130 s")
        << TaOnp{{60, 12}} << 130 << AtFirstSwing::Nothing << std::vector<std::uint32_t>{kProgram66, 0x007F3C90}
        << QList<Swing>{{-25.0, float(60.0 / 130)}} << 461;
    // Terminate at tick 12 of 48: the run ends after that tick, without a Note stop.
    QTest::newRow("terminate during a long note")
        << TaOnp{{60, 48}, {62, 12}} << 120 << AtFirstSwing::Terminate
        << std::vector<std::uint32_t>{kProgram66, 0x007F3C90} << QList<Swing>{{-25.0, 0.5f}} << 500;
    QTest::newRow("tempo written mid-note")
        << TaOnp{{60, 24}, {62, 1}} << 120 << AtFirstSwing::Tempo300
        << std::vector<std::uint32_t>{kProgram66, 0x007F3C90, 0x00003C90, 0x007F3E90}
        << QList<Swing>{{-25.0, 0.5f}, {25.0, 0.2f}} << 500 + 200;
    QTest::newRow("neiro 200 sends 66")
        << TaOnp{{60, 12}, {62, 1}} << fast << AtFirstSwing::Neiro200
        << std::vector<std::uint32_t>{kProgram66, 0x007F3C90, kProgram66, 0x00003C90, 0x007F3E90}
        << QList<Swing>{{-25.0, 0.04f}} << -1;
    QTest::newRow("neiro 127 sends 127")
        << TaOnp{{60, 12}, {62, 1}} << fast << AtFirstSwing::Neiro127
        << std::vector<std::uint32_t>{kProgram66, 0x007F3C90, 0x00007FC0, 0x00003C90, 0x007F3E90}
        << QList<Swing>{{-25.0, 0.04f}} << -1;
    // The words for pitch 200 carry a data byte with its top bit set: dropped.
    QTest::newRow("pitch above 127")
        << TaOnp{{200, 1}, {60, 1}} << fast << AtFirstSwing::Nothing
        << std::vector<std::uint32_t>{kProgram66, 0x007F3C90} << QList<Swing>{} << -1;
}

void TestPlayer::scenarios()
{
    QFETCH(TaOnp, score);
    QFETCH(int, tempo);
    QFETCH(AtFirstSwing, action);
    QFETCH(std::vector<std::uint32_t>, words);
    QFETCH(QList<Swing>, swings);
    QFETCH(int, firstNoteMs);

    const auto record = recordDefaultOutput();
    Run run(score, tempo, action);
    QTRY_VERIFY_WITH_TIMEOUT(run.finished(), kTimeoutMs);

    QCOMPARE(hex(record->words()), hex(words));
    QCOMPARE(run.swings, swings);
    QCOMPARE(run.terminations, 1);

    const std::vector<MidiRecord::Event> events = record->events();
    const std::vector<Kind> order = kinds(events);
    QCOMPARE(order.front(), Kind::Open);
    QCOMPARE(std::vector<Kind>(order.end() - 2, order.end()), (std::vector<Kind>{Kind::Reset, Kind::Close}));
    QCOMPARE(std::count(order.begin(), order.end(), Kind::Word), std::ptrdiff_t(words.size()));

    if (firstNoteMs >= 0) {
        // events: Open, Program Change, first Note On, then the next word or the reset.
        const double took = Millis(events[3].time - events[2].time).count();
        QVERIFY2(took >= firstNoteMs - 1.0 && took <= firstNoteMs + 100.0,
                 qPrintable(QStringLiteral("first note lasted %1 ms").arg(took)));
    }
}

void TestPlayer::sampleScore()
{
    TaOnp score;
    parseScore(sampleScoreLines(), score);
    QCOMPARE(score.size(), std::size_t(122));
    const auto rests = std::count_if(score.begin(), score.end(), [](const TOnp &e) { return e.g == 0; });

    const auto record = recordDefaultOutput();
    const int tempo = 1500;
    const double sp = 10.0 / 3; // ms
    Run run(score, tempo);
    QTRY_VERIFY_WITH_TIMEOUT(run.finished(), kTimeoutMs);

    const std::vector<std::uint32_t> words = record->words();
    QCOMPARE(hex({words.begin(), words.begin() + 4}), hex({0x000042C0, 0x007F3090, 0x00003090, 0x007F3290}));
    const auto starts = std::count_if(words.begin(), words.end(), [](std::uint32_t w) { return w >> 16 == 127; });
    const auto stops = std::count_if(words.begin() + 1, words.end(), [](std::uint32_t w) { return w >> 16 == 0; });
    QCOMPARE(starts, std::ptrdiff_t(122 - rests));
    QCOMPARE(stops, std::ptrdiff_t(121));

    // Every entry's first word comes when the ticks before it are over, never
    // early; lateness is loose because the machine may be busy. An entry
    // begins with the Note stop of the previous one, the first with its start.
    const std::vector<MidiRecord::Event> events = record->events();
    std::vector<MidiRecord::Event> entryStarts{events[2]};
    std::copy_if(events.begin() + 3, events.end(), std::back_inserter(entryStarts),
                 [](const MidiRecord::Event &e) { return e.kind == Kind::Word && e.word >> 16 == 0; });
    QCOMPARE(entryStarts.size(), score.size());
    int ticks = 0;
    for (std::size_t k = 0; k < score.size(); ++k) {
        const double at = Millis(entryStarts[k].time - entryStarts[0].time).count();
        QVERIFY2(at >= ticks * sp - 1.0, qPrintable(QStringLiteral("entry %1 at %2 ms").arg(k).arg(at)));
        if (k > 0) {
            const double gap = Millis(entryStarts[k].time - entryStarts[k - 1].time).count();
            QVERIFY2(gap <= score[k - 1].n * sp + 100.0, qPrintable(QStringLiteral("entry %1 gap %2").arg(k).arg(gap)));
        }
        ticks += score[k].n;
    }
    QCOMPARE(ticks, 691);

    QCOMPARE(run.swings.size(), 691 / 12);
    for (int i = 0; i < run.swings.size(); ++i)
        QCOMPARE(run.swings[i], Swing(i % 2 == 0 ? -25.0 : 25.0, 0.04f));
}

void TestPlayer::practice_data()
{
    QTest::addColumn<TaOnp>("score");
    QTest::addColumn<RunOptions>("options");
    QTest::addColumn<AtFirstSwing>("action");
    QTest::addColumn<std::vector<std::uint32_t>>("words"); // a loop: its first words
    QTest::addColumn<int>("swings");                       // -1: a loop, stopped once those words are out

    const AtFirstSwing none = AtFirstSwing::Nothing;
    using Words = std::vector<std::uint32_t>;
    const Words countIn{kProgram66, kClickKit, kClick, kClickStop, kClick, kClickStop,
                        kClick,     kClickStop, kClick, kClickStop};
    const auto then = [](Words head, std::initializer_list<std::uint32_t> tail) {
        head.insert(head.end(), tail);
        return head;
    };

    QTest::newRow("all off: a plain run") << TaOnp{{60, 13}, {0, 11}, {62, 1}} << RunOptions{} << none
                                          << Words{kProgram66, 0x007F3C90, 0x00003C90, 0x00000090, 0x007F3E90}
                                          << 2;
    // Beats at ticks 0, 12 (inside the note) and 24 (after the rest); each
    // click stops one tick on, after the words of an entry beginning there.
    QTest::newRow("click on every beat, rests included")
        << TaOnp{{60, 13}, {0, 11}, {62, 1}} << runOptions(false, true, false) << none
        << Words{kProgram66, kClickKit, 0x007F3C90, kClick, kClickStop, kClick, 0x00003C90, kClickStop, 0x00000090,
                 0x007F3E90, kClick}
        << 2;
    QTest::newRow("count-in without the click") << TaOnp{{60, 2}} << runOptions(false, false, true) << none
                                                << then(countIn, {0x007F3C90}) << 4;
    QTest::newRow("count-in with the click") << TaOnp{{60, 13}} << runOptions(false, true, true) << none
                                             << then(countIn, {0x007F3C90, kClick, kClickStop, kClick}) << 5;
    QTest::newRow("count-in of an empty score") << TaOnp{} << runOptions(false, true, true) << none
                                                << Words{kProgram66, kClickKit} << 0;
    // The first swing comes at tick 11 of the count-in: the run ends after it.
    QTest::newRow("stop during the count-in") << TaOnp{{60, 12}} << runOptions(false, false, true)
                                              << AtFirstSwing::Terminate
                                              << Words{kProgram66, kClickKit, kClick, kClickStop} << 1;
    // Each pass begins with the Note stop of the last entry, as any entry does.
    QTest::newRow("loop") << TaOnp{{60, 2}, {0, 1}, {62, 3}} << runOptions(true, false, false) << none
                          << Words{kProgram66, 0x007F3C90, 0x00003C90, 0x00000090, 0x007F3E90,
                                   0x00003E90, 0x007F3C90, 0x00003C90, 0x00000090, 0x007F3E90,
                                   0x00003E90, 0x007F3C90, 0x00003C90, 0x00000090, 0x007F3E90,
                                   0x00003E90, 0x007F3C90}
                          << -1;
    // Beats count from the start of the run, not of each pass.
    QTest::newRow("loop with the click")
        << TaOnp{{60, 5}} << runOptions(true, true, false) << none
        << Words{kProgram66, kClickKit, 0x007F3C90, kClick, kClickStop, 0x00003C90, 0x007F3C90, 0x00003C90, 0x007F3C90,
                 kClick, kClickStop, 0x00003C90, 0x007F3C90, 0x00003C90, 0x007F3C90, kClick,
                 0x00003C90, 0x007F3C90, kClickStop}
        << -1;
    QTest::newRow("loop after the count-in")
        << TaOnp{{60, 1}, {62, 1}} << runOptions(true, false, true) << none
        << then(countIn, {0x007F3C90, 0x00003C90, 0x007F3E90, 0x00003E90, 0x007F3C90, 0x00003C90}) << -1;
    // Without a tick to wait for, a loop would only flood the output.
    QTest::newRow("loop of lengths 0 plays once")
        << TaOnp{{60, 0}, {62, 0}} << runOptions(true, true, false) << none
        << Words{kProgram66, kClickKit, 0x007F3C90, 0x00003C90, 0x007F3E90} << 0;
}

void TestPlayer::practice()
{
    QFETCH(TaOnp, score);
    QFETCH(RunOptions, options);
    QFETCH(AtFirstSwing, action);
    QFETCH(std::vector<std::uint32_t>, words);
    QFETCH(int, swings);

    const auto record = recordDefaultOutput();
    Run run(score, 1500, action, options);
    if (swings < 0) {
        QTRY_VERIFY_WITH_TIMEOUT(record->words().size() >= words.size(), kTimeoutMs);
        run.player->Terminate();
    }
    QTRY_VERIFY_WITH_TIMEOUT(run.finished(), kTimeoutMs);

    std::vector<std::uint32_t> sent = record->words();
    if (swings < 0)
        sent.resize(std::min(sent.size(), words.size()));
    else
        QCOMPARE(run.swings.size(), swings);
    QCOMPARE(hex(sent), hex(words));
    QCOMPARE(run.terminations, 1);
    // The reset after the run silences the click's channel as well.
    QCOMPARE(kinds(record->events()).end()[-2], Kind::Reset);
}

// A loop played many times stays on the grid of its first pass: each entry
// begins when the ticks before it are over, never early, and each pass with
// the Note stop of the last entry.
void TestPlayer::loopKeepsTheGrid()
{
    const TaOnp loop{{60, 1}, {62, 2}, {0, 1}, {64, 3}};
    const std::size_t passes = 40;
    const double sp = 10.0 / 3; // ms, at 1500
    const auto record = recordDefaultOutput();
    Run run(loop, 1500, AtFirstSwing::Nothing, runOptions(true, false, false));
    QTRY_VERIFY_WITH_TIMEOUT(entryStarts(record->events()).size() > loop.size() * passes, kTimeoutMs);
    run.player->Terminate();
    QTRY_VERIFY_WITH_TIMEOUT(run.finished(), kTimeoutMs);

    const std::vector<MidiRecord::Event> starts = entryStarts(record->events());
    int ticks = 0;
    for (std::size_t k = 0; k <= loop.size() * passes; ++k) {
        const TOnp &previous = loop[(k + loop.size() - 1) % loop.size()];
        const std::uint32_t first = k == 0 ? 0x007F3C90u : MakeShortMsg(9, 0, previous.g, 0);
        QCOMPARE(hex({starts[k].word}), hex({first}));
        const double at = Millis(starts[k].time - starts[0].time).count();
        QVERIFY2(at >= ticks * sp - 1.0, qPrintable(QStringLiteral("entry %1 at %2 ms").arg(k).arg(at)));
        if (k > 0) {
            const double gap = Millis(starts[k].time - starts[k - 1].time).count();
            QVERIFY2(gap <= previous.n * sp + 100.0, qPrintable(QStringLiteral("entry %1 gap %2").arg(k).arg(gap)));
        }
        ticks += loop[k % loop.size()].n;
    }
}

// Clicks sit on the same grid as the notes: the count-in's four beats, then
// the first note on the fifth together with its click.
void TestPlayer::clickKeepsTheGrid()
{
    const double sp = 10.0 / 3; // ms, at 1500
    const auto record = recordDefaultOutput();
    Run run({{60, 24}, {62, 12}}, 1500, AtFirstSwing::Nothing, runOptions(false, true, true));
    QTRY_VERIFY_WITH_TIMEOUT(run.finished(), kTimeoutMs);

    std::vector<MidiRecord::Event> clicks;
    const std::vector<MidiRecord::Event> events = record->events();
    std::copy_if(events.begin(), events.end(), std::back_inserter(clicks),
                 [](const MidiRecord::Event &e) { return e.kind == Kind::Word && e.word == kClick; });
    QCOMPARE(clicks.size(), std::size_t(4 + 3));
    for (std::size_t beat = 0; beat < clicks.size(); ++beat) {
        const double at = Millis(clicks[beat].time - clicks[0].time).count();
        const double nominal = double(beat) * 12 * sp;
        QVERIFY2(at >= nominal - 1.0 && at <= nominal + 100.0,
                 qPrintable(QStringLiteral("beat %1 at %2 ms").arg(beat).arg(at)));
    }
    const std::vector<MidiRecord::Event> starts = entryStarts(events);
    QCOMPARE(starts.size(), std::size_t(2));
    const double firstNote = Millis(starts[0].time - clicks[0].time).count();
    QVERIFY2(firstNote >= 4 * 12 * sp - 1.0 && firstNote <= Millis(clicks[4].time - clicks[0].time).count(),
             qPrintable(QStringLiteral("first note at %1 ms").arg(firstNote)));
}

// Every word of an entry, and every click, goes with its tick's deadline on
// the exact grid, however long the output took over the words before it.
void TestPlayer::wordsCarryTheirTicks()
{
    const TaOnp score{{60, 3}, {62, 1}, {0, 2}, {64, 12}, {65, 1}, {67, 5}};
    // 38.46 ms a tick: neither whole milliseconds nor whole nanoseconds.
    const int tempo = 130;
    // Each word and its tick; an entry's words come before the click of its tick.
    const std::vector<std::pair<std::uint32_t, int>> ticked{
        {0x007F3C90, 0},  {kClick, 0},      {kClickStop, 1},  {0x00003C90, 3},  {0x007F3E90, 3},
        {0x00003E90, 4},  {0x00000090, 6},  {0x007F4090, 6},  {kClick, 12},     {kClickStop, 13},
        {0x00004090, 18}, {0x007F4190, 18}, {0x00004190, 19}, {0x007F4390, 19}};
    const auto record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput([record] { return std::make_unique<SlowOutput>(record); });
    Run run(score, tempo, AtFirstSwing::Nothing, runOptions(false, true, false));
    QTRY_VERIFY_WITH_TIMEOUT(run.finished(), kTimeoutMs);

    const std::vector<MidiRecord::Event> words = runWords(*record);
    QCOMPARE(words.size(), ticked.size());
    const auto start = words.front().due;
    bool lateAfterItsTick = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const MidiRecord::Event &e = words[i];
        const auto [word, tick] = ticked[i];
        QCOMPARE(hex({e.word}), hex({word}));
        QVERIFY(e.time >= e.due);
        const auto onGrid = start + TickGrid::durationOf(tick, tempo);
        if (e.due != onGrid) {
            // More than a tick behind (a loaded machine), the grid moves on
            // from then, never back: the words before are the test, a beat
            // of them at least.
            QVERIFY2(e.due > onGrid && tick > kTicksPerBeat,
                     qPrintable(QStringLiteral("tick %1 due %2 ns off the grid")
                                    .arg(tick)
                                    .arg(std::chrono::nanoseconds(e.due - onGrid).count())));
            break;
        }
        lateAfterItsTick = lateAfterItsTick || e.time - e.due >= std::chrono::milliseconds(3);
    }
    QVERIFY(lateAfterItsTick);
}

void TestPlayer::lifecycle()
{
    const auto record = recordDefaultOutput();
    const std::thread::id mainThread = std::this_thread::get_id();
    auto *player = new TThMidi(kProgram, 1500);
    QPointer<TThMidi> alive(player);
    player->onp = {{60, 2}};

    bool ranOnMain = false;
    bool playerAlive = false;
    bool outputOpen = false;
    TThMidi *sender = nullptr;
    player->OnTerminate = [&](TThMidi *who) {
        ranOnMain = std::this_thread::get_id() == mainThread;
        playerAlive = !alive.isNull();
        const std::vector<Kind> order = kinds(record->events());
        outputOpen = std::find(order.begin(), order.end(), Kind::Reset) == order.end()
            && std::find(order.begin(), order.end(), Kind::Close) == order.end();
        sender = who;
    };
    player->Start();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);

    QVERIFY(ranOnMain);
    QVERIFY(playerAlive);
    QVERIFY(outputOpen);
    QCOMPARE(sender, player);

    const std::vector<MidiRecord::Event> events = record->events();
    QCOMPARE(kinds(events), (std::vector<Kind>{Kind::Open, Kind::Word, Kind::Word, Kind::Reset, Kind::Close}));
    QCOMPARE(events[0].thread, mainThread); // opened and instrument sent on creation
    QCOMPARE(events[1].thread, mainThread);
    const std::thread::id playerThread = events[2].thread;
    QVERIFY(playerThread != mainThread);
    QCOMPARE(events[3].thread, playerThread);
    QCOMPARE(events[4].thread, playerThread);
}

void TestPlayer::playingShowsEachEntry()
{
    recordDefaultOutput();
    auto *player = new TThMidi(kProgram, 1500); // 3 ms ticks
    QPointer<TThMidi> alive(player);
    player->onp = {{60, 10}, {0, 10}, {62, 10}};
    QCOMPARE(player->playing(), -1);

    // Read from this thread while the player writes, as the window does.
    std::vector<std::int32_t> seen;
    bool ended = false;
    player->OnTerminate = [&](TThMidi *who) {
        seen.push_back(who->playing());
        ended = true;
    };
    player->Start();
    QElapsedTimer clock;
    clock.start();
    // The player is deleted only after OnTerminate, so it is there to read until then.
    while (!ended && clock.elapsed() < kTimeoutMs) {
        const std::int32_t entry = player->playing();
        if (entry >= 0 && (seen.empty() || seen.back() != entry))
            seen.push_back(entry);
        QTest::qWait(1);
    }
    QVERIFY(ended);
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    QCOMPARE(seen, (std::vector<std::int32_t>{0, 1, 2}));
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);
}

void TestPlayer::errorEndsRun()
{
    const auto record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput([record] { return std::make_unique<FailingOutput>(record, 0x007F3E90); });
    Run run({{60, 1}, {62, 1}, {64, 1}}, 1500);
    QTRY_VERIFY_WITH_TIMEOUT(run.finished(), kTimeoutMs);

    QCOMPARE(run.terminations, 1);
    QCOMPARE(hex(record->words()), hex({kProgram66, 0x007F3C90, 0x00003C90}));
    QCOMPARE(kinds(record->events()).back(), Kind::Close);
    QCOMPARE(kinds(record->events()).end()[-2], Kind::Reset);
}

void TestPlayer::stopWhileOutputLoads()
{
    const auto record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput([record] { return std::make_unique<LoadingOutput>(record); });
    Run run({{60, 12}}, 120);
    QTest::qWait(50);
    QVERIFY(!run.finished());
    run.player->Terminate();
    QTRY_VERIFY_WITH_TIMEOUT(run.finished(), kTimeoutMs);

    QCOMPARE(run.terminations, 1);
    QCOMPARE(kinds(record->events()),
             (std::vector<Kind>{Kind::Open, Kind::Word, Kind::Reset, Kind::Close}));
}

// Run under ThreadSanitizer by run-tsan.sh: the window's traffic at its
// fastest, with each new player started as soon as the last one has ended.
void TestPlayer::startStopRapidly()
{
    const auto record = recordDefaultOutput();
    QRandomGenerator random(7);
    QList<QPointer<TThMidi>> players;
    int swings = 0;
    for (int i = 0; i < 60; ++i) {
        auto *player = new TThMidi(std::uint8_t(random.bounded(256)), 2000 + int(random.bounded(3000)));
        players << player;
        for (int k = 0; k < 40; ++k)
            player->onp.push_back({std::uint8_t(random.bounded(256)), std::uint8_t(random.bounded(8))});
        bool ended = false;
        player->OnTerminate = [&ended](TThMidi *) { ended = true; };
        player->OnSwing = [&swings](double, float) { ++swings; };
        player->Start();
        const int stopAfter = int(random.bounded(30));
        for (int step = 0; !ended; ++step) {
            if (step < stopAfter) {
                player->setTmp(2000 + int(random.bounded(3000)));
                player->pfNeiro(std::uint8_t(random.bounded(256)));
            } else if (step == stopAfter) {
                player->Terminate();
            }
            QTest::qWait(1);
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(players.begin(), players.end(), [](const auto &p) { return p.isNull(); }),
                             kTimeoutMs);
    QVERIFY(swings > 0);
    QVERIFY(!record->words().empty());
}

void TestPlayer::speed_data()
{
    QTest::addColumn<int>("tempo");
    QTest::addColumn<int>("speed");

    QTest::newRow("50 %") << 600 << 50;
    QTest::newRow("150 %") << 400 << 150;
    QTest::newRow("55 % of 130: no whole tempo") << 1300 << 55;
}

// Words, clicks and swings at tempo x speed on the exact grid; the tempo
// itself stays as the window gave it.
void TestPlayer::speed()
{
    QFETCH(int, tempo);
    QFETCH(int, speed);

    const TaOnp score{{60, 3}, {62, 9}, {0, 12}, {64, 12}};
    const std::vector<std::pair<std::uint32_t, int>> ticked{
        {0x007F3C90, 0},  {kClick, 0},  {kClickStop, 1},  {0x00003C90, 3},  {0x007F3E90, 3},
        {0x00003E90, 12}, {kClick, 12}, {kClickStop, 13}, {0x00000090, 24}, {0x007F4090, 24},
        {kClick, 24},     {kClickStop, 25}};
    const auto record = recordDefaultOutput();
    auto *player = new TThMidi(kProgram, tempo);
    QPointer<TThMidi> alive(player);
    player->onp = score;
    player->options = runOptions(false, true, false);
    player->setSpeed(speed);
    QList<Swing> swings;
    player->OnSwing = [&swings](double angle, float seconds) { swings << Swing(angle, seconds); };
    int tempoAtEnd = 0;
    player->OnTerminate = [&tempoAtEnd](TThMidi *who) { tempoAtEnd = who->tmp(); };
    player->Start();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);

    QCOMPARE(tempoAtEnd, tempo);
    const std::vector<MidiRecord::Event> words = runWords(*record);
    QCOMPARE(words.size(), ticked.size());
    const auto start = words.front().due;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto [word, tick] = ticked[i];
        QCOMPARE(hex({words[i].word}), hex({word}));
        const auto onGrid = start + TickGrid::durationOf(tick, tempo, speed);
        // A loaded machine more than a tick behind moves the grid on: the
        // words before that are the test.
        if (words[i].due != onGrid) {
            QVERIFY(words[i].due > onGrid && tick > 0);
            break;
        }
    }
    const float beat = float(std::chrono::duration<double>(TickGrid::durationOf(12, tempo, speed)).count());
    QCOMPARE(swings, (QList<Swing>{{-25.0, beat}, {25.0, beat}, {-25.0, beat}}));
}

void TestPlayer::tempoMarks_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<bool>("countIn");

    QTest::newRow("as written") << 100 << false;
    QTest::newRow("at 55 %, no whole tempo") << 55 << false;
    QTest::newRow("count-in at the first entry's mark") << 100 << true;
}

// A tempo mark takes effect at its entry's tick: the words before it on the
// grid of the old tempo, those after it on the new one from the time that
// tick fell at, exact to the nanosecond; the swings, the clicks and the
// count-in follow; the speed multiplies every stretch.
void TestPlayer::tempoMarks()
{
    QFETCH(int, speed);
    QFETCH(bool, countIn);

    // The player is made at 600, the first entry's mark says 1300.
    const TaOnp score{{60, 3}, {62, 9}, {64, 12}, {65, 6}, {67, 6}};
    const TempoMarks marks{{0, 1300}, {1, 700}, {3, 1100}};
    const std::int64_t lead = countIn ? 4 * kTicksPerBeat : 0;
    TempoMap map{{0, 1300 * speed}, {lead + 3, 700 * speed}, {lead + 24, 1100 * speed}};
    const auto at = [&map](std::int64_t tick) {
        return std::chrono::nanoseconds(ticksToUnits(tick, map, std::int64_t(std::nano::den) * kNormalSpeed));
    };
    std::vector<std::pair<std::uint32_t, std::int64_t>> ticked;
    for (int beat = 0; beat < (countIn ? 4 : 0); ++beat)
        ticked.insert(ticked.end(), {{kClick, beat * 12}, {kClickStop, beat * 12 + 1}});
    const std::vector<std::pair<std::uint32_t, std::int64_t>> notes{
        {0x007F3C90, 0},  {kClick, 0},      {kClickStop, 1},  {0x00003C90, 3},  {0x007F3E90, 3},
        {0x00003E90, 12}, {0x007F4090, 12}, {kClick, 12},     {kClickStop, 13}, {0x00004090, 24},
        {0x007F4190, 24}, {kClick, 24},     {kClickStop, 25}, {0x00004190, 30}, {0x007F4390, 30}};
    for (const auto &[word, tick] : notes)
        ticked.push_back({word, lead + tick});

    const auto record = recordDefaultOutput();
    auto *player = new TThMidi(kProgram, 600);
    QPointer<TThMidi> alive(player);
    player->onp = score;
    player->tempos = marks;
    player->options = runOptions(false, true, countIn);
    player->setSpeed(speed);
    QList<Swing> swings;
    player->OnSwing = [&swings](double angle, float seconds) { swings << Swing(angle, seconds); };
    int tempoAtEnd = 0;
    player->OnTerminate = [&tempoAtEnd](TThMidi *who) { tempoAtEnd = who->tmp(); };
    player->Start();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);

    QCOMPARE(tempoAtEnd, 1100);
    const std::vector<MidiRecord::Event> words = runWords(*record);
    QCOMPARE(words.size(), ticked.size());
    const auto start = words.front().due;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto [word, tick] = ticked[i];
        QCOMPARE(hex({words[i].word}), hex({word}));
        const auto onGrid = start + at(tick);
        // A loaded machine more than a tick behind moves the grid on: the
        // words before that are the test.
        if (words[i].due != onGrid) {
            QVERIFY2(words[i].due > onGrid && tick > 0,
                     qPrintable(QStringLiteral("tick %1 due %2 ns off the grid")
                                    .arg(tick)
                                    .arg(std::chrono::nanoseconds(words[i].due - onGrid).count())));
            break;
        }
    }
    // Each swing lasts a beat at the tempo in force at its tick.
    QList<Swing> expected;
    for (std::int64_t tick = 12; tick <= lead + 36; tick += 12) {
        const int tempo = tick <= lead + 3 ? 1300 : tick <= lead + 24 ? 700 : 1100;
        const float beat = float(std::chrono::duration<double>(TickGrid::durationOf(12, tempo, speed)).count());
        expected << Swing(tick % 24 == 0 ? 25.0 : -25.0, beat);
    }
    QCOMPARE(swings, expected);
}

// Entries given for the next pass take over where the pass ends: the last
// note of the old pass stops and the first of the new one starts on the
// same tick of the grid, with no tick lost or added.
void TestPlayer::nextPassAtTheSeam()
{
    const int tempo = 1300;
    const auto record = recordDefaultOutput();
    auto *player = new TThMidi(kProgram, tempo);
    QPointer<TThMidi> alive(player);
    player->onp = {{60, 2}, {62, 2}};
    player->options = runOptions(true, false, false);
    std::int32_t taken = -1;
    player->OnTerminate = [&taken](TThMidi *who) { taken = who->passesTaken(); };
    player->Start();
    QTRY_VERIFY_WITH_TIMEOUT(record->words().size() >= 4, kTimeoutMs);
    QVERIFY(player->setNextPass({{64, 1}, {0, 2}, {65, 3}}));
    const auto stopsOf65 = [&record] {
        const std::vector<std::uint32_t> words = record->words();
        return std::count(words.begin(), words.end(), 0x00004190u);
    };
    QTRY_VERIFY_WITH_TIMEOUT(stopsOf65() >= 2, kTimeoutMs);
    player->Terminate();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);
    QCOMPARE(taken, 1);

    const std::vector<MidiRecord::Event> words = runWords(*record);
    const auto seam = std::find_if(words.begin(), words.end(), [](const auto &e) { return e.word == 0x007F4090; });
    QVERIFY(seam != words.end() && seam - words.begin() >= 4);
    const auto passes = std::count_if(words.begin(), seam, [](const auto &e) { return e.word == 0x007F3C90; });
    // Each old pass: 60 on, 60 off, 62 on, 62 off; the new one follows.
    QCOMPARE(seam - words.begin(), passes * 4);
    QCOMPARE(hex({seam[-1].word}), hex({0x00003E90}));
    QCOMPARE(hex({seam[1].word, seam[2].word, seam[3].word, seam[4].word, seam[5].word, seam[6].word}),
             hex({0x00004090, 0x00000090, 0x007F4190, 0x00004190, 0x007F4090, 0x00004090}));
    const auto start = words.front().due;
    const std::int64_t seamTick = passes * 4;
    // From the old pass's last Note stop on.
    const std::vector<std::int64_t> ticks{seamTick,     seamTick,     seamTick + 1, seamTick + 3,
                                          seamTick + 3, seamTick + 6, seamTick + 6, seamTick + 7};
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const auto &e = seam[std::ptrdiff_t(i) - 1];
        if (e.due != start + TickGrid::durationOf(ticks[i], tempo)) {
            // Only a machine that fell more than a tick behind moves the grid.
            QVERIFY(e.due > start + TickGrid::durationOf(ticks[i], tempo));
            QSKIP("the grid moved on: the machine fell behind");
        }
    }
}

void TestPlayer::nextPassWithoutTicksIsRefused()
{
    recordDefaultOutput();
    auto *player = new TThMidi(kProgram, 1500);
    QPointer<TThMidi> alive(player);
    player->onp = {{60, 1}};
    player->options = runOptions(true, false, false);
    QVERIFY(!player->setNextPass({{60, 0}, {62, 0}}));
    QVERIFY(!player->setNextPass({}));
    player->Start();
    QTest::qWait(20);
    player->Terminate();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);
}

void TestPlayer::waitForEachNote_data()
{
    QTest::addColumn<TaOnp>("score");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("awaited"); // the entry awaited after the keys; -1: the run has ended
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("rightFirstTime");
    QTest::addColumn<Marks>("wrong");

    const TaOnp score{{60, 12}, {0, 3}, {62, 12}, {64, 1}};
    QTest::newRow("right, wrong, right") << score << QList<int>{60, 61, 62} << 3 << 2 << 1
                                         << Marks{{2, 61}};
    QTest::newRow("all right: the run ends") << score << QList<int>{60, 62, 64} << -1 << 3 << 3
                                             << Marks{};
    QTest::newRow("wrong twice, then right") << score << QList<int>{59, 61, 60, 62, 64} << -1 << 3 << 2
                                             << Marks{{0, 59}, {0, 61}};
    QTest::newRow("nothing played: the first note waits") << score << QList<int>{} << 0 << 0 << 0
                                                          << Marks{};
    QTest::newRow("rests only pass by themselves") << TaOnp{{0, 2}, {0, 3}} << QList<int>{} << -1 << 0 << 0
                                                   << Marks{};
}

// A play-along that waits: the keys sound as struck, the melody does not,
// a rest passes at the tempo, and the run stands at the note awaited.
void TestPlayer::waitForEachNote()
{
    QFETCH(TaOnp, score);
    QFETCH(QList<int>, keys);
    QFETCH(int, awaited);
    QFETCH(int, notes);
    QFETCH(int, rightFirstTime);
    QFETCH(Marks, wrong);

    const auto record = recordDefaultOutput();
    auto *player = new TThMidi(kProgram, 1500);
    QPointer<TThMidi> alive(player);
    player->onp = score;
    player->options.playAlong = PlayAlong::Wait;
    TThMidi::PlayAlongReport report;
    player->OnTerminate = [&report](TThMidi *who) { report = who->report(); };
    player->Start();
    std::vector<std::uint32_t> struck;
    for (const int key : keys) {
        player->keyDown(std::uint8_t(key));
        struck.push_back(MakeShortMsg(9, 0, std::uint8_t(key), 127));
    }
    if (awaited >= 0) {
        QTRY_COMPARE_WITH_TIMEOUT(player->playing(), awaited, kTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(player->report().tally.notes, notes, kTimeoutMs);
        QTest::qWait(50);
        QVERIFY(!alive.isNull());
        QCOMPARE(player->playing(), awaited);
        player->Terminate();
    }
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);

    QCOMPARE(report.tally.notes, notes);
    QCOMPARE(report.tally.rightFirstTime, rightFirstTime);
    Marks marks;
    for (const WrongKey &key : report.tally.wrongKeys)
        marks << qMakePair(int(key.entry), int(key.pitch));
    QCOMPARE(marks, wrong);
    std::vector<std::uint32_t> expected{kProgram66};
    expected.insert(expected.end(), struck.begin(), struck.end());
    QCOMPARE(hex(record->words()), hex(expected));
}

void TestPlayer::atTheTempo_data()
{
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<std::vector<std::uint32_t>>("words");

    QTest::newRow("melody silent") << false
                                   << std::vector<std::uint32_t>{kProgram66, kClickKit, kClick, kClickStop, kClick,
                                                                 kClickStop};
    QTest::newRow("melody quiet") << true
                                  << std::vector<std::uint32_t>{kProgram66, kClickKit, 0x00283C90, kClick,
                                                                kClickStop, 0x00003C90, 0x00283E90, kClick,
                                                                kClickStop};
}

// A play-along at the tempo: the click plays, the melody is silent or soft,
// and a key struck as its note begins counts as on time; a note not played
// is missed.
void TestPlayer::atTheTempo()
{
    QFETCH(bool, quiet);
    QFETCH(std::vector<std::uint32_t>, words);

    const auto record = recordDefaultOutput();
    auto *player = new TThMidi(kProgram, 120);
    QPointer<TThMidi> alive(player);
    player->onp = {{60, 12}, {62, 12}};
    player->options.playAlong = PlayAlong::Tempo;
    player->options.quietMelody = quiet;
    TThMidi::PlayAlongReport report;
    player->OnTerminate = [&report](TThMidi *who) { report = who->report(); };
    player->Start();
    QElapsedTimer clock;
    clock.start();
    while (player->playing() < 0 && clock.elapsed() < kTimeoutMs)
        QTest::qWait(1);
    player->keyDown(60);
    player->keyUp(60);
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);

    std::vector<std::uint32_t> sent = record->words();
    sent.erase(std::remove_if(sent.begin(), sent.end(),
                              [](std::uint32_t w) { return w == 0x007F3C90u || w == 0x00003C90u; }),
               sent.end());
    words.erase(std::remove(words.begin(), words.end(), 0x00003C90u), words.end());
    QCOMPARE(hex(sent), hex(words));
    QVERIFY(report.timing.has_value());
    QCOMPARE(report.timing->notes.size(), std::size_t(2));
    QCOMPARE(report.timing->notes[0].entry, 0);
    QCOMPARE(report.timing->notes[0].timing, Timing::OnTime);
    QCOMPARE(report.timing->notes[1].timing, Timing::Missed);
    QVERIFY(report.timing->strayKeys.empty());
}

void TestPlayer::loopedPlayAlongPasses_data()
{
    QTest::addColumn<PlayAlong>("mode");
    QTest::newRow("waiting") << PlayAlong::Wait;
    QTest::newRow("at the tempo") << PlayAlong::Tempo;
}

// A looped play-along goes round, each pass judged on its own in the
// report, with the speed it was played at and the input that played; a
// pass cut short by the stop is marked so, or left out when it reached no note.
void TestPlayer::loopedPlayAlongPasses()
{
    QFETCH(PlayAlong, mode);

    recordDefaultOutput();
    auto *player = new TThMidi(kProgram, 300);
    QPointer<TThMidi> alive(player);
    player->onp = {{60, 6}, {62, 6}};
    player->options.playAlong = mode;
    player->options.loop = true;
    player->setSpeed(80);
    TThMidi::PlayAlongReport report;
    player->OnTerminate = [&report](TThMidi *who) { report = who->report(); };
    player->Start();
    if (mode == PlayAlong::Wait) {
        for (const std::uint8_t key : {60, 62, 61, 60, 62})
            player->keyDown(key, std::chrono::steady_clock::now(), PlayInput::Midi);
    }
    QTRY_VERIFY_WITH_TIMEOUT(player->report().passes.size() >= 2, kTimeoutMs);
    player->Terminate();
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);

    QVERIFY(report.passes.size() >= 2);
    const TThMidi::JudgedPass &first = report.passes[0];
    const TThMidi::JudgedPass &second = report.passes[1];
    QVERIFY(!first.stopped);
    QCOMPARE(first.speed, 80);
    QCOMPARE(first.tempo, 300);
    if (mode == PlayAlong::Wait) {
        QCOMPARE(report.passes.size(), std::size_t(2));
        QCOMPARE(std::pair(first.tally.notes, first.tally.rightFirstTime), std::pair(2, 2));
        QCOMPARE(std::pair(second.tally.notes, second.tally.rightFirstTime), std::pair(2, 1));
        QCOMPARE(second.tally.wrongKeys.size(), std::size_t(1));
        QCOMPARE(first.inputs, unsigned(PlayInput::Midi));
        QVERIFY(!first.timing);
    } else {
        QVERIFY(first.timing && second.timing);
        QCOMPARE(first.timing->notes.size(), std::size_t(2));
        QCOMPARE(first.timing->notes[1].timing, Timing::Missed);
        QCOMPARE(first.inputs, 0u);
        // A pass counts as cut short only when the stop came before its last note.
        for (const TThMidi::JudgedPass &pass : report.passes)
            QCOMPARE(pass.stopped, pass.timing->notes.size() < 2);
    }
}

// A microphone hears a note a little after it sounds: the run listens on
// after its last tick, and the note, dated when it sounded, is on time.
void TestPlayer::lastNoteHeardLateStillCounts()
{
    recordDefaultOutput();
    auto *player = new TThMidi(kProgram, 120);
    QPointer<TThMidi> alive(player);
    player->onp = {{60, 3}};
    player->options.playAlong = PlayAlong::Tempo;
    player->options.listenAfter = std::chrono::milliseconds(1000);
    TThMidi::PlayAlongReport report;
    player->OnTerminate = [&report](TThMidi *who) { report = who->report(); };
    player->Start();
    QElapsedTimer clock;
    clock.start();
    while (player->playing() < 0 && clock.elapsed() < kTimeoutMs)
        QTest::qWait(1);
    const auto sounded = std::chrono::steady_clock::now();
    // The note's 125 ms are over before it is heard.
    QTest::qWait(300);
    QVERIFY(!alive.isNull());
    player->noteHeard(60, sounded);
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kTimeoutMs);
    QVERIFY(report.timing.has_value());
    QCOMPARE(report.timing->notes.size(), std::size_t(1));
    QCOMPARE(report.timing->notes[0].timing, Timing::OnTime);
}

QTEST_GUILESS_MAIN(TestPlayer)
#include "test_player.moc"
