// Prints how fast the exports are: WAV render speed as a multiple of real
// time on one core, for the sample score and a 10-minute score, and the MIDI
// export of a 1,000,000-line score.
#include "core/files/samplescore.h"
#include "core/importexport/scoreexport.h"
#include "core/score/scoretext.h"
#include "io/synth/synthengine.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Pid 0 stands for the calling thread, and threads started later inherit its mask. That is why
// main calls this before it builds an engine.
void pinToOneCore()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    CPU_SET(0, &cores);
    sched_setaffinity(0, sizeof cores, &cores);
}

// Builds and loads an offline engine of its own, so that benchWav can subtract the load time from
// an export that includes it.
double soundFontLoadSeconds()
{
    const auto start = Clock::now();
    SynthEngine engine(SynthEngine::Audio::Offline);
    engine.load();
    return secondsSince(start);
}

// The score is parsed before the clock starts, so the figure covers exportWavFile alone. A failed
// export prints its error and leaves the remaining benchmarks to run.
void benchWav(const char *name, const QStringList &lines, const QString &path, double loadSeconds)
{
    ScoreRun run;
    parseScore(lines, run.score);
    const auto start = Clock::now();
    const ExportResult result = exportWavFile(path, run, {});
    const double took = secondsSince(start);
    if (result.status != ExportResult::Status::Written) {
        std::printf("wav %s: failed: %s\n", name, qPrintable(result.error));
        return;
    }
    // The length comes from the file size: 44 bytes of header, then 48000 frames a second of 4
    // bytes each. A file of 1,920,044 bytes is thus 10 s.
    const double sound = double(QFileInfo(path).size() - 44) / (48000 * 4);
    // The load was timed in a separate run and may exceed this export's time; the floor of 1e-6
    // keeps the divisor positive.
    std::printf("wav %s: %.1f s of sound in %.2f s: %.0fx real time; %.0fx without the SoundFont load\n", name,
                sound, took, sound / took, sound / std::max(1e-6, took - loadSeconds));
}

// Every tenth line is plain text, the others are number pairs: i = 0 gives "36,1", i = 9 the text,
// i = 10 "46,11". The first number stays within 36 to 95, the second within 1 to 24.
QStringList midiScore(int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines << (i % 10 == 9 ? QStringLiteral("メモ") : QStringLiteral("%1,%2").arg(36 + i % 60).arg(1 + i % 24));
    return lines;
}

} // namespace

int main()
{
    pinToOneCore();
    QTemporaryDir folder;
    const double load = soundFontLoadSeconds();
    std::printf("wav: SoundFont %s loads in %.2f s\n", SynthEngine::findSoundFont().c_str(), load);

    const QStringList sample = sampleScoreLines();
    benchWav("sample score", sample, folder.filePath("sample.wav"), load);
    QStringList tenMinutes;
    // Whole copies are appended, so the score ends after the 22nd, at about 625 s.
    while (tenMinutes.size() < 22 * sample.size())
        tenMinutes += sample; // 22 x 28.4 s
    benchWav("10-minute score", tenMinutes, folder.filePath("ten.wav"), load);

    const int count = 1'000'000;
    const QStringList lines = midiScore(count);
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto start = Clock::now();
        // A fresh run each time, since the timed span covers parsing as well as writing; each run
        // writes to the same path.
        ScoreRun score;
        parseScore(lines, score.score);
        const ExportResult result = exportMidiFile(folder.filePath("big.mid"), score);
        best = std::min(best, secondsSince(start));
        if (result.status != ExportResult::Status::Written) {
            std::printf("midi: failed: %s\n", qPrintable(result.error));
            return 1;
        }
    }
    std::printf("midi: %d lines parsed and written (%.1f MB) in %.0f ms, best of 5\n", count,
                double(QFileInfo(folder.filePath("big.mid")).size()) / 1e6, best * 1e3);
    return 0;
}
