#include "core/importexport/scoreexport.h"

#include "core/importexport/midifile.h"
#include "core/play/runwords.h"
#include "io/synth/wavrender.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>
#include <optional>

#include <unistd.h>

namespace {

ExportResult failed(const QString &path, const QString &reason)
{
    return {ExportResult::Status::Failed, QStringLiteral("%1: %2").arg(path, reason)};
}

// Keeps the error of the write itself: QSaveFile may lose it by commit().
// What is not a regular file is written as a stream: renaming a new file
// over a device or a FIFO would replace it.
class ExportFile
{
public:
    explicit ExportFile(const QString &path)
        : path_(path)
    {
        const QFileInfo info(path);
        if (path == kStandardOutputPath || (info.exists() && !info.isFile() && !info.isDir())) {
            stream_.emplace();
            device_ = &*stream_;
        } else {
            save_.emplace(path);
            save_->setDirectWriteFallback(false);
            device_ = &*save_;
        }
    }

    bool isStream() const { return stream_.has_value(); }

    // Unbuffered, so that write() itself meets a full disk and reports it:
    // commit() misses the failure of a buffered write.
    bool open()
    {
        constexpr auto mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
        if (!stream_)
            return save_->open(mode) || keepError();
        if (path_ == kStandardOutputPath)
            return stream_->open(STDOUT_FILENO, mode) || keepError();
        stream_->setFileName(path_);
        return stream_->open(mode) || keepError();
    }

    // A short write is tried again for the rest, so that a failure comes
    // with the system's reason.
    bool write(const char *bytes, qint64 size)
    {
        while (size > 0) {
            const qint64 written = device_->write(bytes, size);
            if (written <= 0)
                return keepError();
            bytes += written;
            size -= written;
        }
        return true;
    }

    bool rewriteStart(const char *bytes, qint64 size)
    {
        return (device_->seek(0) || keepError()) && write(bytes, size);
    }

    bool commit()
    {
        if (stream_)
            return stream_->flush() || keepError();
        return save_->commit() || keepError();
    }

    ExportResult failure() const
    {
        return failed(path_ == kStandardOutputPath ? QStringLiteral("standard output") : path_, error_);
    }

private:
    bool keepError()
    {
        if (error_.isEmpty())
            error_ = device_->errorString();
        if (save_)
            save_->cancelWriting();
        return false;
    }

    QString path_;
    std::optional<QSaveFile> save_;
    std::optional<QFile> stream_;
    QFileDevice *device_ = nullptr;
    QString error_;
};

// The frame of a tick on the player's grid, from the start of the run.
std::int64_t frameOf(std::int64_t tick, const TempoMap &tempos)
{
    return ticksToUnits(tick, tempos, WavRender::sampleRate);
}

// The most frames the 32-bit sizes of a WAV header can count.
constexpr std::uint32_t kLongestWavFrames = (std::numeric_limits<std::uint32_t>::max() - 36) / WavRender::bytesPerFrame;

std::vector<FramedWord> framed(const RunWords &run, const TempoMap &tempos)
{
    std::vector<FramedWord> words;
    words.reserve(run.words.size());
    for (const TickedWord &timed : run.words)
        words.push_back({frameOf(timed.tick, tempos), timed.word});
    return words;
}

} // namespace

ExportResult exportMidiFile(const QString &path, const ScoreRun &request)
{
    const QByteArray bytes = midiFileOf(wordsOfRun(request.score, request.program), request.tempoMap(), request.meter);
    ExportFile file(path);
    if (!file.open() || !file.write(bytes.constData(), bytes.size()) || !file.commit())
        return file.failure();
    return {};
}

ExportResult exportWavFile(const QString &path, const ScoreRun &request, const ExportProgress &progress)
{
    const RunWords run = wordsOfRun(request.score, request.program);
    const TempoMap tempos = request.tempoMap();
    const std::int64_t endFrame = frameOf(run.endTick, tempos);
    if (endFrame + WavRender::longestTail > kLongestWavFrames)
        return failed(path, QStringLiteral("the score is too long for a WAV file (over 6 hours)"));

    ExportFile file(path);
    if (!file.open())
        return file.failure();
    // A file's header is written again at the end, with the length.
    const auto placeholder = WavRender::header(file.isStream() ? kLongestWavFrames : 0);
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
    const WavRender::Result result = render.render(framed(run, tempos), endFrame, sink);
    if (result == WavRender::Result::NoSoundFont)
        return failed(path, QStringLiteral("no General MIDI SoundFont to render with (install fluid-soundfont-gm)"));
    if (writeFailed)
        return file.failure();
    if (cancelled)
        return {ExportResult::Status::Cancelled, {}};

    const auto header = WavRender::header(std::uint32_t(written));
    if ((!file.isStream() && !file.rewriteStart(header.data(), qint64(header.size()))) || !file.commit())
        return file.failure();
    return {};
}
