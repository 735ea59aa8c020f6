// The sample score at the default tempo with a sharp-attack instrument,
// played twice into the null sink "cap" of the PulseAudio server named by
// PULSE_SERVER: by the program's player through its built-in synthesizer,
// and by FluidSynth's own MIDI file player (the fluidsynth command, from a
// .mid written here). Both captures are compared with an offline render of
// the same notes at exact times. Prints figures; run it through
// sidebyside-bench.sh.
#include "audioanalysis.h"
#include "capture.h"
#include "exactrender.h"
#include "midifile.h"
#include "core/play/UMidi.h"
#include "core/files/samplescore.h"
#include "core/score/scoretext.h"
#include "io/synth/synthengine.h"
#include "io/synth/synthout.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int rate = SynthEngine::sampleRate;
constexpr int tempo = 100; // the window's own
// A woodblock: each note's attack is a short burst unlike any other part of
// it, so a note is found in the capture to the frame. A sustained tone (a
// square lead) fits as well a period or two off, and its chorus makes the
// same note sound different a moment later: over a quarter of the sample
// score's notes were misplaced by up to 12 ms even in two renders of the
// same notes.
constexpr std::uint8_t woodblock = 115;
constexpr int defaultTakes = 3;

double msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

long rssKiB(const std::string &statusFile)
{
    std::ifstream status(statusFile);
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

struct Percentiles {
    double p50, p99, max;
};

Percentiles percentilesOf(std::vector<double> values)
{
    if (values.empty())
        return {NAN, NAN, NAN};
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) { return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))]; };
    return {at(0.5), at(0.99), values.back()};
}

using Reference = exact::Render;

struct Fit {
    std::size_t frame;
    double score; // normalised correlation, 1 for the same samples
};

// Where in `sound`, within `search` frames of `around`, the render's note
// starting at `start` fits best. The stretch compared spans the change from
// what sounded before to the note's attack: a steady tone alone would fit
// as well a period earlier or later.
std::optional<Fit> bestFit(const std::vector<float> &sound, std::size_t around, int search,
                           const std::vector<float> &render, std::size_t start)
{
    const std::size_t before = rate * 15 / 1000, length = rate * 40 / 1000;
    if (start < before || start - before + length > render.size())
        return std::nullopt;
    std::optional<Fit> best;
    for (long lag = -search; lag <= search; ++lag) {
        const long at = long(around) + lag - long(before);
        if (at < 0 || std::size_t(at) + length > sound.size())
            continue;
        double product = 0, energy = 0, renderEnergy = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const double a = sound[std::size_t(at) + i], b = render[start - before + i];
            product += a * b;
            energy += a * a;
            renderEnergy += b * b;
        }
        const double score = product / std::sqrt(energy * renderEnergy + 1e-20);
        if (score > 0.5 && (!best || score > best->score))
            best = Fit{std::size_t(at) + before, score};
    }
    return best;
}

// Keeps a capture as raw 32-bit float mono at 48 kHz, to hear a spoiled take again.
void keep(const QString &prefix, const QString &name, const std::vector<float> &sound)
{
    if (prefix.isEmpty())
        return;
    std::ofstream out((prefix + name + ".f32").toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char *>(sound.data()), std::streamsize(sound.size() * sizeof(float)));
}

struct Take {
    std::vector<double> spacingErrorsMs; // each note's start against the first's, less the exact times'
    double firstNoteErrorMs = NAN;
    std::size_t dropouts = 0;
    std::size_t missing = 0;              // notes not recognised
    std::vector<std::size_t> startFrames; // in the capture, 0 where missing
    std::vector<double> latenciesMs;      // Note On due to its sound
    std::vector<double> handOverErrorsMs; // each Note On handed over against the first, less the exact times'
    double clockRatio = 1;                // the sink's frames to the player's
    QString spoiled;
};

// Each note found where the render has it, the first from its first sound,
// every later one near where the first one and the last note placed with
// confidence put it; `clockRatio` is the capture's frames to the player's,
// 1 for a player on the sample clock.
Take compare(const std::vector<float> &sound, const Reference &reference, double clockRatio)
{
    // A fit this close is the note itself. Weaker fits happen where what
    // sounded before differs (a release a block longer, the reverb): they
    // count, but the next note is not looked for from them, so that one
    // note placed a period off does not lead the search astray.
    constexpr double confident = 0.9;
    Take take;
    take.dropouts = audio::countDropouts(sound, rate);
    const std::size_t firstSound = audio::firstSoundingSample(sound, audio::silenceFloor);
    const std::size_t firstInRender = audio::firstSoundingSample(reference.sound, audio::silenceFloor);
    if (firstSound == sound.size()) {
        take.spoiled = "silent";
        return take;
    }
    const std::size_t guess = firstSound - std::min(firstSound, firstInRender - reference.startFrames[0]);
    const auto first = bestFit(sound, guess, rate / 100, reference.sound, reference.startFrames[0]);
    if (!first) {
        take.spoiled = "the first note is not there";
        return take;
    }
    double shift = 0; // of the last confident note from where the first puts it, in frames
    for (std::size_t i = 0; i < reference.startFrames.size(); ++i) {
        const double expected =
            double(first->frame) + double(reference.noteOnFrames[i] - reference.noteOnFrames[0]) * clockRatio;
        const auto near = std::size_t(std::llround(expected + shift));
        const auto found = i == 0 ? first : bestFit(sound, near, rate * 12 / 1000, reference.sound, reference.startFrames[i]);
        take.startFrames.push_back(found ? found->frame : 0);
        if (!found) {
            ++take.missing; // a dropout in its first 30 ms
            continue;
        }
        if (found->score >= confident)
            shift = double(found->frame) - expected;
        if (i > 0)
            take.spacingErrorsMs.push_back(1000.0 * (double(found->frame) - expected) / rate);
        if (i == 1)
            take.firstNoteErrorMs = take.spacingErrorsMs.front();
    }
    return take;
}

// Keeps each note's number, its start in the capture and its spacing error,
// a line each.
void keepErrors(const QString &prefix, const QString &name, const Take &take)
{
    if (prefix.isEmpty())
        return;
    std::ofstream out((prefix + name + ".notes").toStdString());
    // Missing notes have no error: a line "NOTE missing".
    std::size_t error = 0;
    for (std::size_t i = 1; i < take.startFrames.size(); ++i) {
        if (take.startFrames[i] == 0)
            out << i << " missing\n";
        else if (error < take.spacingErrorsMs.size())
            out << i << ' ' << take.startFrames[i] << ' ' << take.spacingErrorsMs[error++] << '\n';
    }
}

// When the player handed a Note On over, and the tick it was due at.
struct Stamp {
    Clock::time_point handedOver, due;
};

// The built-in output, noting each Note On's stamp.
class StampingOutput : public MidiOutput
{
public:
    StampingOutput(std::unique_ptr<MidiOutput> output, std::vector<Stamp> &stamps)
        : output_(std::move(output))
        , stamps_(stamps)
    {
    }

    void reset() override { output_->reset(); }
    void waitReady(const std::function<bool()> &cancelled) override { output_->waitReady(cancelled); }

protected:
    void send(std::uint32_t word) override { output_->shortMsg(word); }
    void sendAt(std::uint32_t word, Clock::time_point due) override
    {
        if (MidiOutput::isNoteStart(word))
            stamps_.push_back({Clock::now(), due});
        output_->shortMsgAt(word, due);
    }

private:
    std::unique_ptr<MidiOutput> output_;
    std::vector<Stamp> &stamps_;
};

Take playThroughProgram(const std::shared_ptr<SynthEngine> &engine, const TaOnp &score, const Reference &reference,
                        Capture &capture, const QString &keptAs)
{
    std::vector<Stamp> stamps;
    setDefaultMidiOutput([&] { return std::make_unique<StampingOutput>(std::make_unique<SynthOutput>(engine), stamps); });
    const std::size_t from = capture.framesSoFar();
    auto *player = new TThMidi(woodblock, tempo);
    player->onp = score;
    bool ended = false;
    player->OnTerminate = [&ended](TThMidi *) { ended = true; };
    player->Start();
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const std::vector<float> sound = capture.samplesFrom(from);
    keep(keptAs, "program", sound);
    // The player keeps its beat on the steady clock; the sink plays on its
    // own sample clock, which runs a little fast or slow against it (the
    // null sink 340 to 520 ppm fast here while a client asks for a short
    // latency). Measured from the first sound on, once the program's stream
    // has started: the sink's pace changes with its clients.
    const std::size_t firstSound = from + audio::firstSoundingSample(sound, audio::silenceFloor);
    const double clockRatio = capture.clockRatio(firstSound, from + sound.size());
    Take take = compare(sound, reference, clockRatio);
    take.clockRatio = clockRatio;
    keepErrors(keptAs, "program", take);
    if (!take.spoiled.isEmpty() || stamps.size() != take.startFrames.size())
        return take;
    for (std::size_t i = 0; i < stamps.size(); ++i) {
        if (take.startFrames[i] != 0)
            take.latenciesMs.push_back(msBetween(stamps[i].due, capture.playedAt(from + take.startFrames[i])));
        if (i > 0)
            take.handOverErrorsMs.push_back(msBetween(stamps[0].handedOver, stamps[i].handedOver)
                                            - 1000.0 * double(reference.noteOnFrames[i] - reference.noteOnFrames[0]) / rate);
    }
    return take;
}

struct FileTake {
    Take take;
    double launchToSoundMs = NAN;
    long rssKiB = 0;
};

FileTake playThroughFluidSynth(const QString &midiFile, Capture &capture, const Reference &reference,
                               const QString &keptAs)
{
    FileTake result;
    const std::size_t from = capture.framesSoFar();
    QProcess fluidsynth;
    fluidsynth.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto launched = Clock::now();
    // The same buffering as the built-in synthesizer's: two periods of 512 frames.
    fluidsynth.start("fluidsynth", {"-ni", "-a", "pulseaudio", "-r", QString::number(rate), "-z", "512", "-c", "2",
                                    QString::fromStdString(SynthEngine::findSoundFont()), midiFile});
    if (!fluidsynth.waitForStarted()) {
        result.take.spoiled = "fluidsynth does not start";
        return result;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    result.rssKiB = rssKiB("/proc/" + std::to_string(fluidsynth.processId()) + "/status");
    fluidsynth.waitForFinished(120000);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (const auto sounded = capture.firstSoundAfter(from))
        result.launchToSoundMs = msBetween(launched, *sounded);
    const std::vector<float> sound = capture.samplesFrom(from);
    keep(keptAs, "fluidsynth", sound);
    result.take = compare(sound, reference, 1.0);
    keepErrors(keptAs, "fluidsynth", result.take);
    return result;
}

// How far each note's distance from the one before differs from the render's:
// what a listener hears as unevenness. Unlike the errors from the first
// note, what is left of the difference of rate between the steady clock and
// the sink's sample clock after the fit does not add up here.
std::vector<double> neighbourErrors(const Take &take)
{
    std::vector<double> errors;
    double previous = 0; // the first note's own error, by definition
    for (const double error : take.spacingErrorsMs) {
        errors.push_back(std::abs(error - previous));
        previous = error;
    }
    return errors;
}

void printTakes(const char *who, const std::vector<Take> &takes)
{
    std::vector<double> spacing, neighbours, firstNote, latency;
    std::size_t clean = 0;
    std::printf("%s:\n", who);
    for (std::size_t i = 0; i < takes.size(); ++i) {
        const Take &take = takes[i];
        if (!take.spoiled.isEmpty()) {
            std::printf("  take %zu: spoiled (%s)\n", i + 1, qPrintable(take.spoiled));
            continue;
        }
        std::vector<double> magnitudes;
        for (const double error : take.spacingErrorsMs)
            magnitudes.push_back(std::abs(error));
        const Percentiles p = percentilesOf(magnitudes);
        std::printf("  take %zu: spacing error p50 %.2f ms, p99 %.2f, max %.2f; first note %+.2f ms; %zu dropouts, "
                    "%zu notes not recognised; sink clock %+.0f ppm against the player's\n",
                    i + 1, p.p50, p.p99, p.max, take.firstNoteErrorMs, take.dropouts, take.missing,
                    (take.clockRatio - 1) * 1e6);
        if (!take.handOverErrorsMs.empty()) {
            std::vector<double> handOver;
            for (const double error : take.handOverErrorsMs)
                handOver.push_back(std::abs(error));
            const Percentiles h = percentilesOf(handOver);
            std::printf("          the player's hand-over against its ticks, which the synth no longer "
                        "depends on: p50 %.2f ms, p99 %.2f, max %.2f\n", h.p50, h.p99, h.max);
        }
        const std::vector<double> apart = neighbourErrors(take);
        const Percentiles n = percentilesOf(apart);
        std::printf("          between neighbouring notes p50 %.2f ms, p99 %.2f, max %.2f\n", n.p50, n.p99, n.max);
        if (take.dropouts == 0 && take.missing == 0) {
            ++clean;
            spacing.insert(spacing.end(), magnitudes.begin(), magnitudes.end());
            neighbours.insert(neighbours.end(), apart.begin(), apart.end());
            firstNote.push_back(std::abs(take.firstNoteErrorMs));
        }
        latency.insert(latency.end(), take.latenciesMs.begin(), take.latenciesMs.end());
    }
    if (clean > 0) {
        const Percentiles p = percentilesOf(spacing);
        std::printf("  over %zu takes without dropouts: spacing error p50 %.2f ms, p99 %.2f, max %.2f "
                    "(target p99 at most 2 ms); first note's length off by at most %.2f ms (target 2 ms)\n",
                    clean, p.p50, p.p99, p.max, *std::max_element(firstNote.begin(), firstNote.end()));
        const Percentiles n = percentilesOf(neighbours);
        std::printf("  over the same takes, between neighbouring notes: p50 %.2f ms, p99 %.2f, max %.2f\n", n.p50,
                    n.p99, n.max);
    }
    if (!latency.empty()) {
        const auto [low, high] = std::minmax_element(latency.begin(), latency.end());
        std::printf("  Note On due -> its sound: median %.1f ms, min %.1f, max %.1f (target at most 30 ms, fixed)\n",
                    percentilesOf(latency).p50, *low, *high);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Arguments: how many takes each, and a folder that keeps the captures.
    const int takes = argc > 1 ? std::max(1, std::atoi(argv[1])) : defaultTakes;
    const QString keptIn = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    TaOnp score;
    parseScore(sampleScoreLines(), score);
    const std::vector<exact::TimedWord> words = exact::playerWords(score, woodblock, tempo);
    std::printf("the sample score: %zu lines, %.3f ms a tick at tempo %d, woodblock (program %d)\n", score.size(),
                std::chrono::duration<double, std::milli>(TickGrid::durationOf(1, tempo)).count(), tempo, woodblock);

    const auto reference = exact::render(words);
    if (!reference)
        return 1;
    keep(keptIn.isEmpty() ? keptIn : keptIn + "/", "render", reference->sound);

    QTemporaryDir folder;
    const QString midiFile = folder.filePath("sample.mid");
    // At 12 ticks a quarter, the file's tick lasts as long as the player's;
    // at 100 it is 2,400 frames, so the lead-in and every word fall on one.
    // Not the export's file: this one keeps the render's lead-in, and
    // FluidSynth's player plays a first note at tick 0 about 10 ms short.
    const auto framesPerTick = std::size_t(ticksToUnits(1, tempo, rate));
    const auto microsPerQuarter = ticksToUnits(kTicksPerBeat, tempo, 1'000'000);
    std::vector<MidiFileEvent> events;
    for (const exact::TimedWord &word : words)
        events.push_back({int(word.frame / framesPerTick), word.word});
    if (!writeMidiFile(midiFile.toStdString(), events, kTicksPerBeat, int(microsPerQuarter))) {
        std::printf("cannot write %s\n", qPrintable(midiFile));
        return 1;
    }

    // A silent stream keeps the sink's monitor running between the takes.
    QProcess keepBusy;
    keepBusy.setStandardInputFile("/dev/zero");
    keepBusy.start("pacat", {"-p", "-d", "cap", "--raw", "--format=s16le", "--rate=48000", "--channels=2"});
    Capture capture;
    std::this_thread::sleep_for(std::chrono::seconds(2));

    auto engine = std::make_shared<SynthEngine>(SynthEngine::Audio::Driver);
    const auto loadStart = Clock::now();
    engine->startLoading();
    engine->waitReady([] { return false; });
    const double loadMs = msBetween(loadStart, Clock::now());

    std::vector<Take> programTakes;
    std::vector<Take> fileTakes;
    std::vector<double> launchToSound;
    std::vector<long> fileRss;
    for (int take = 0; take < takes; ++take) {
        const QString name = QString("take%1-").arg(take + 1);
        programTakes.push_back(playThroughProgram(engine, score, *reference, capture, keptIn.isEmpty() ? keptIn : keptIn + "/" + name));
        FileTake file = playThroughFluidSynth(midiFile, capture, *reference, keptIn.isEmpty() ? keptIn : keptIn + "/" + name);
        fileTakes.push_back(file.take);
        launchToSound.push_back(file.launchToSoundMs);
        fileRss.push_back(file.rssKiB);
    }
    printTakes("the program (player and built-in synthesizer)", programTakes);
    printTakes("FluidSynth's own file player (fluidsynth -ni -a pulseaudio -z 512 -c 2)", fileTakes);
    std::printf("  launch -> first sound: median %.0f ms; RSS while playing %ld MiB\n",
                percentilesOf(launchToSound).p50, *std::max_element(fileRss.begin(), fileRss.end()) / 1024);
    std::printf("the built-in synthesizer here: SoundFont ready %.0f ms after the engine was made; "
                "RSS of this benchmark %ld MiB (the program's own figures: program-bench.sh)\n",
                loadMs, rssKiB("/proc/self/status") / 1024);
    keepBusy.kill();
    keepBusy.waitForFinished();
    return 0;
}
