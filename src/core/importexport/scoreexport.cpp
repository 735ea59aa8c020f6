#include "core/importexport/scoreexport.h"

#include "core/importexport/midifile.h"
#include "core/play/runwords.h"
#include "midi/wavrender.h"

#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace {

ExportResult failed(const QString &path, const QString &reason)
{
    return {ExportResult::Status::Failed, QStringLiteral("%1: %2").arg(path, reason)};
}

// Keeps the error of the write itself: QSaveFile may lose it by commit().
class ExportFile
{
public:
    explicit ExportFile(const QString &path)
        : file_(path)
    {
        file_.setDirectWriteFallback(false);
    }

    // Unbuffered, so that write() itself meets a full disk and reports it:
    // commit() misses the failure of a buffered write.
    bool open()
    {
        return file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || keepError();
    }

    // A short write is tried again for the rest, so that a failure comes
    // with the system's reason.
    bool write(const char *bytes, qint64 size)
    {
        while (size > 0) {
            const qint64 written = file_.write(bytes, size);
            if (written <= 0)
                return keepError();
            bytes += written;
            size -= written;
        }
        return true;
    }

    bool rewriteStart(const char *bytes, qint64 size)
    {
        return (file_.seek(0) || keepError()) && write(bytes, size);
    }

    bool commit()
    {
        return file_.commit() || keepError();
    }

    ExportResult failure() const { return failed(file_.fileName(), error_); }

private:
    bool keepError()
    {
        if (error_.isEmpty())
            error_ = file_.errorString();
        file_.cancelWriting();
        return false;
    }

    QSaveFile file_;
    QString error_;
};

// The frame of a tick on the player's grid, from the start of the run.
std::int64_t frameOf(std::int64_t tick, std::int32_t tempo)
{
    return ticksToUnits(tick, tempo, WavRender::sampleRate);
}

std::vector<FramedWord> framed(const RunWords &run, std::int32_t tempo)
{
    std::vector<FramedWord> words;
    words.reserve(run.words.size());
    for (const TickedWord &timed : run.words)
        words.push_back({frameOf(timed.tick, tempo), timed.word});
    return words;
}

} // namespace

ExportResult exportMidiFile(const QString &path, const ScoreRun &request)
{
    const QByteArray bytes = midiFileOf(wordsOfRun(request.score, request.program), request.tempo, request.meter);
    ExportFile file(path);
    if (!file.open() || !file.write(bytes.constData(), bytes.size()) || !file.commit())
        return file.failure();
    return {};
}

ExportResult exportWavFile(const QString &path, const ScoreRun &request, const ExportProgress &progress)
{
    const RunWords run = wordsOfRun(request.score, request.program);
    const std::int64_t endFrame = frameOf(run.endTick, request.tempo);
    const std::int64_t maxFrames = (std::numeric_limits<std::uint32_t>::max() - 36) / WavRender::bytesPerFrame;
    if (endFrame + WavRender::longestTail > maxFrames)
        return failed(path, QStringLiteral("the score is too long for a WAV file (over 6 hours)"));

    ExportFile file(path);
    if (!file.open())
        return file.failure();
    const auto placeholder = WavRender::header(0);
    if (!file.write(placeholder.data(), qint64(placeholder.size())))
        return file.failure();

    std::int64_t written = 0;
    bool cancelled = false;
    bool writeFailed = false;
    const auto sink = [&](const std::int16_t *interleaved, int frames) {
        if (!file.write(reinterpret_cast<const char *>(interleaved), qint64(frames) * WavRender::bytesPerFrame)) {
            writeFailed = true;
            return false;
        }
        written += frames;
        const double done = endFrame > 0 ? std::min(1.0, double(written) / double(endFrame)) : 1.0;
        cancelled = progress && !progress(done);
        return !cancelled;
    };
    WavRender render;
    const WavRender::Result result = render.render(framed(run, request.tempo), endFrame, sink);
    if (result == WavRender::Result::NoSoundFont)
        return failed(path, QStringLiteral("no General MIDI SoundFont to render with (install fluid-soundfont-gm)"));
    if (writeFailed)
        return file.failure();
    if (cancelled)
        return {ExportResult::Status::Cancelled, {}};

    const auto header = WavRender::header(std::uint32_t(written));
    if (!file.rewriteStart(header.data(), qint64(header.size())) || !file.commit())
        return file.failure();
    return {};
}
