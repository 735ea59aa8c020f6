// Timing fidelity of the player against a plain sleep-per-tick loop, while
// the main thread, which serves the beat requests, is busy 5 ms in every 20.
#include "core/play/UMidi.h"
#include "core/files/samplescore.h"
#include "core/score/scoretext.h"
#include "io/midi/recordout.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

struct Figures {
    double p50, p99, max, drift;
};

// Onset errors, in ms, with their figures.
struct Onsets {
    std::vector<double> errors; // in entry order

    Figures figures() const
    {
        std::vector<double> sorted = errors;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double q) { return sorted[std::size_t(q * double(sorted.size() - 1))]; };
        return {at(0.50), at(0.99), sorted.back(), errors.back()};
    }

    // A re-anchored schedule only ever moves later, and every onset is at or
    // after the schedule in force: that schedule is the least error from an
    // onset onwards. Returns the errors against it and the moves of over 1 ms.
    Onsets againstScheduleInForce(int *moves) const
    {
        Onsets local;
        std::vector<double> level(errors.size());
        double least = errors.back();
        for (std::size_t k = errors.size(); k-- > 0;)
            level[k] = least = std::min(least, errors[k]);
        *moves = 0;
        for (std::size_t k = 0; k < errors.size(); ++k) {
            local.errors.push_back(errors[k] - level[k]);
            if (k > 0 && level[k] - level[k - 1] > 1.0)
                ++*moves;
        }
        return local;
    }
};

// Where `ticks` ticks end on the exact grid, in ms from its start.
double gridMs(std::int64_t ticks, int tempo)
{
    return Millis(TickGrid::durationOf(ticks, tempo)).count();
}

// Each entry begins with its first word on the melody's channel: the first
// entry's Note start, then the Note stop of the previous entry. The error is
// against the exact tick grid from the first.
Onsets measure(const MidiRecord &record, const TaOnp &score, int tempo)
{
    std::vector<Clock::time_point> starts;
    for (const MidiRecord::Event &event : record.events()) {
        const bool noteWord = event.kind == MidiRecord::Kind::Word && (event.word & 0xFF) == 0x90;
        if (noteWord && (starts.empty() || event.word >> 16 == 0))
            starts.push_back(event.time);
    }
    Onsets onsets;
    std::int64_t ticks = 0;
    for (std::size_t k = 0; k < starts.size() && k < score.size(); ++k) {
        onsets.errors.push_back(Millis(starts[k] - starts[0]).count() - gridMs(ticks, tempo));
        ticks += score[k].n;
    }
    return onsets;
}

// Clicks against their beats, counted from the first note word of the run.
Onsets measureClicks(const MidiRecord &record, int tempo)
{
    std::vector<Clock::time_point> clicks;
    std::optional<Clock::time_point> start;
    for (const MidiRecord::Event &event : record.events()) {
        if (event.kind != MidiRecord::Kind::Word || (event.word & 0xF0) != 0x90)
            continue;
        if (!start)
            start = event.time;
        if ((event.word & 0x0F) == 9 && event.word >> 16 != 0)
            clicks.push_back(event.time);
    }
    Onsets onsets;
    for (std::size_t beat = 0; beat < clicks.size(); ++beat)
        onsets.errors.push_back(Millis(clicks[beat] - *start).count()
                                - gridMs(std::int64_t(beat) * kTicksPerBeat, tempo));
    return onsets;
}

// Plays `score` to its end, or a loop until its `beats`-th beat request.
std::shared_ptr<MidiRecord> runPlayer(const TaOnp &score, int tempo, RunOptions options = {}, int beats = -1)
{
    auto record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    QEventLoop loop;
    auto *player = new TThMidi(66, tempo);
    player->onp = score;
    player->options = options;
    player->OnSwing = [player, beats, swings = 0](double, float) mutable {
        if (++swings == beats)
            player->Terminate();
    };
    player->OnTerminate = [&loop](TThMidi *) { loop.quit(); };
    player->Start();
    loop.exec();
    return record;
}

Onsets playWithPlayer(const TaOnp &score, int tempo)
{
    return measure(*runPlayer(score, tempo), score, tempo);
}

// The loop as first written, though with exact ticks: one sleep per tick, so
// every send and every wait for the main thread adds to the schedule.
Onsets playWithPlainLoop(const TaOnp &score, int tempo)
{
    auto record = std::make_shared<MidiRecord>();
    QEventLoop loop;
    std::thread plain([&] {
        RecordOutput out(record);
        int phase = 0;
        for (std::size_t ftm = 0; ftm < score.size(); ++ftm) {
            if (ftm > 0)
                out.shortMsg(MakeShortMsg(9, 0, score[ftm - 1].g, 0));
            if (score[ftm].g != 0)
                out.shortMsg(MakeShortMsg(9, 0, score[ftm].g, 127));
            for (int count = 0; count < score[ftm].n; ++count) {
                const auto sp = TickGrid::durationOf(1, tempo);
                phase = (phase + 1) % 24;
                if (phase % 12 == 0) // the beat request, served as the player's is
                    QMetaObject::invokeMethod(qApp, [] {}, Qt::BlockingQueuedConnection);
                std::this_thread::sleep_for(sp);
            }
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    plain.join();
    return measure(*record, score, tempo);
}

void report(const char *name, const TaOnp &score, int tempo)
{
    int ticks = 0;
    for (const TOnp &entry : score)
        ticks += entry.n;
    std::printf("%s: %zu entries, %d ticks at %d (%.3f ms ticks, %.1f s)\n", name, score.size(), ticks, tempo,
                gridMs(1, tempo), gridMs(ticks, tempo) / 1000.0);
    const Onsets player = playWithPlayer(score, tempo);
    const Onsets plainLoop = playWithPlainLoop(score, tempo);
    const Figures deadline = player.figures();
    const Figures plain = plainLoop.figures();
    const auto row = [](const char *what, const Figures &f) {
        std::printf("  %-34s %8.3f %8.3f %8.3f %8.3f\n", what, f.p50, f.p99, f.max, f.drift);
    };
    std::printf("  %-34s %8s %8s %8s %8s\n", "onset error against the grid, ms", "p50", "p99", "max", "drift");
    row("player", deadline);
    row("plain sleep loop", plain);
    std::printf("  %-34s %8.1f %8.1f %8.1f %8.1f\n", "ratio plain / player", plain.p50 / deadline.p50,
                plain.p99 / deadline.p99, plain.max / deadline.max, plain.drift / deadline.drift);
    int moves = 0;
    const Onsets local = player.againstScheduleInForce(&moves);
    row("player vs its re-anchored schedule", local.figures());
    std::printf("  re-anchorings after a stall of more than one tick: %d\n", moves);

    RunOptions click;
    click.click = true;
    const auto clicked = runPlayer(score, tempo, click);
    const Onsets notes = measure(*clicked, score, tempo);
    const Onsets clicks = measureClicks(*clicked, tempo);
    int noteMoves = 0;
    int clickMoves = 0;
    row("player, click on", notes.figures());
    row("its clicks, against the beats", clicks.figures());
    row("click on, vs re-anchored schedule", notes.againstScheduleInForce(&noteMoves).figures());
    row("its clicks, vs re-anchored schedule", clicks.againstScheduleInForce(&clickMoves).figures());
    std::printf("  re-anchorings with the click on: %d for the notes, %d for the clicks\n", noteMoves, clickMoves);
    std::fflush(stdout);
}

// A short passage looped: each seam keeps the grid, so the drift after many
// passes stays that of the first seam.
void reportLoop(const TaOnp &passage, int passes, int tempo)
{
    int ticks = 0;
    for (const TOnp &entry : passage)
        ticks += entry.n;
    std::printf("loop of %zu entries, %d ticks, played %d times at %d\n", passage.size(), ticks, passes, tempo);
    TaOnp unrolled;
    for (int pass = 0; pass <= passes; ++pass)
        unrolled.insert(unrolled.end(), passage.begin(), passage.end());
    RunOptions loop;
    loop.loop = true;
    // Stopped a beat after the seam that follows the last pass.
    const int beats = passes * ticks / 12 + 1;
    const Onsets onsets = measure(*runPlayer(passage, tempo, loop, beats), unrolled, tempo);
    const std::size_t lastSeam = passage.size() * std::size_t(passes);
    if (onsets.errors.size() <= lastSeam) {
        std::printf("  the run ended after %zu entries\n", onsets.errors.size());
        return;
    }
    const Onsets played{{onsets.errors.begin(), onsets.errors.begin() + std::ptrdiff_t(lastSeam + 1)}};
    const Figures f = played.figures();
    int moves = 0;
    played.againstScheduleInForce(&moves);
    std::printf("  onset error, ms: p50 %.3f, p99 %.3f, max %.3f; drift after 1 pass %.3f, after %d passes %.3f\n"
                "  re-anchorings after a stall of more than one tick: %d\n",
                f.p50, f.p99, f.max, onsets.errors[passage.size()], passes, f.drift, moves);
    std::fflush(stdout);
}

// A loop given new entries in the middle of each pass, as an edit of the
// looped lines does: the first entry of every pass, each one a new pass,
// against the exact grid.
void reportSeamAfterEdit(int edits, int tempo)
{
    const TaOnp passes[2] = {{{60, 6}, {62, 6}, {0, 6}, {64, 6}}, {{65, 6}, {67, 6}, {0, 6}, {69, 6}}};
    const int ticks = 24;
    std::printf("loop of %zu entries, %d ticks at %d, new entries given mid-pass %d times\n", passes[0].size(), ticks,
                tempo, edits);
    auto record = std::make_shared<MidiRecord>();
    setDefaultMidiOutput(RecordOutput::opener(record));
    QEventLoop loop;
    auto *player = new TThMidi(66, tempo);
    player->onp = passes[0];
    player->options.loop = true;
    int taken = 0;
    // Beats alternate between mid-pass and the seam; an edit on each mid-pass beat.
    player->OnSwing = [player, edits, &passes, swings = 0](double, float) mutable {
        ++swings;
        if (swings % 2 == 1 && swings / 2 < edits)
            player->setNextPass(passes[(swings / 2 + 1) % 2]);
        else if (swings % 2 == 0 && swings / 2 > edits)
            player->Terminate();
    };
    player->OnTerminate = [&loop, &taken](TThMidi *who) {
        taken = who->passesTaken();
        loop.quit();
    };
    player->Start();
    loop.exec();

    TaOnp unrolled;
    for (int pass = 0; pass <= edits + 1; ++pass)
        unrolled.insert(unrolled.end(), passes[0].begin(), passes[0].end());
    const Onsets onsets = measure(*record, unrolled, tempo);
    int moves = 0;
    const Onsets local = onsets.againstScheduleInForce(&moves);
    Onsets seams;
    Onsets localSeams;
    for (int pass = 1; pass <= taken; ++pass) {
        const std::size_t at = passes[0].size() * std::size_t(pass);
        if (at < onsets.errors.size()) {
            seams.errors.push_back(onsets.errors[at]);
            localSeams.errors.push_back(local.errors[at]);
        }
    }
    if (seams.errors.empty()) {
        std::printf("  no seam after an edit was played\n");
        return;
    }
    const Figures f = seams.figures();
    const Figures l = localSeams.figures();
    std::printf("  %d new passes taken; first note of each, ms off the grid: p50 %.3f, p99 %.3f, max %.3f "
                "(target: within 1 ms)\n"
                "  against the re-anchored schedule: p50 %.3f, p99 %.3f, max %.3f; re-anchorings: %d\n",
                taken, f.p50, f.p99, f.max, l.p50, l.p99, l.max, moves);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);

    QTimer busy;
    busy.setTimerType(Qt::PreciseTimer);
    QObject::connect(&busy, &QTimer::timeout, [] {
        const auto until = Clock::now() + std::chrono::milliseconds(5);
        while (Clock::now() < until) {
        }
    });
    busy.start(20);

    std::printf("Player timing; the main thread is busy 5 ms in every 20 ms. Targets for the player:\n"
                "p99 <= 0.5 ms, max <= 2 ms, drift <= 1 ms.\n");
    TaOnp sample;
    parseScore(sampleScoreLines(), sample);
    report("sample score", sample, 120);

    // One tick per entry: a Note stop and a Note start at every tick.
    TaOnp run;
    for (int i = 0; i < 2000; ++i)
        run.push_back({std::uint8_t(48 + i % 24), 1});
    report("2,000 one-tick entries", run, 300);

    reportLoop({{60, 3}, {62, 3}, {0, 3}, {64, 3}}, 100, 300);
    reportSeamAfterEdit(50, 300);
    return 0;
}
