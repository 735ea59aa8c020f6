/*
 * Follows a running play-along by asking the player for a report on a timer. follow() resets the
 * state and starts polling; each poll passes newly judged passes to PassSummary and on through
 * passJudged, then updates the roll's marks, the caret and the status text. finish() takes one
 * last report and lets go of the player, which therefore has to live until then. The final marks
 * and text stay until clear() or the next follow().
 */
#include "ui/run/playalongview.h"

#include "core/practice/intonation.h"
#include "io/audio/audioinput.h"
#include "ui/entry/microphone.h"
#include "ui/run/runstatus.h"

#include <QPlainTextEdit>
#include <QTextBlock>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPollMs = 50;

} // namespace

PlayAlongView::PlayAlongView(QPlainTextEdit *area, PianoRoll *roll, RunStatus *status, QObject *parent)
    : QObject(parent)
    , area_(area)
    , roll_(roll)
    , status_(status)
{
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &PlayAlongView::poll);
}

void PlayAlongView::follow(const TThMidi *player, PlayAlong mode, std::vector<qsizetype> entryLines,
                           std::vector<int> barOfEntry, int notes)
{
    player_ = player;
    mode_ = mode;
    entryLines_ = std::move(entryLines);
    notes_ = notes;
    // Kept apart from the player, because finish() needs it after dropping the pointer.
    looped_ = player->options.loop;
    // entryLines_ is copied, not moved, as the marks and the caret look up lines in it too.
    passes_.begin(mode, entryLines_, std::move(barOfEntry));
    passesTaken_ = 0;
    centsTaken_ = 0;
    remark_.clear();
    awaited_ = -1;
    roll_->setPlayMarks({});
    roll_->clearPitchLine();
    // Shows the first state at once instead of after the first interval. It must follow the resets
    // above, which it builds on.
    poll();
    timer_.start();
}

void PlayAlongView::finish()
{
    timer_.stop();
    if (!player_)
        return;
    // Catches what was judged since the last poll. With the pointer cleared next, a second
    // finish() does nothing.
    const TThMidi::PlayAlongReport report = player_->report();
    player_ = nullptr;
    // Comes before passLine(), so that the text includes a pass judged at the very end.
    takePasses(report);
    QString result = looped_ ? passLine() : summary(report, mode_, notes_);
    if (microphone_) {
        roll_->hearPitches(microphone_->takeReadings());
        if (const std::optional<Intonation> intonation = intonationOf(microphone_->centsHeard()))
            result = tr("%1、%2").arg(result, intonationText(*intonation));
    }
    roll_->setPlayMarks(marksOf(report));
    status_->setPlayAlong(result);
}

void PlayAlongView::clear()
{
    passes_.clear();
    roll_->setPlayMarks({});
    roll_->clearPitchLine();
    status_->setPlayAlong({});
}

void PlayAlongView::setRemark(const QString &remark)
{
    remark_ = remark;
}

void PlayAlongView::takePasses(const TThMidi::PlayAlongReport &report)
{
    // The report lists all passes of the run so far, and passesTaken_ how many were handled. With
    // 3 in the report and 2 taken, only the third is added and emitted.
    for (; passesTaken_ < report.passes.size(); ++passesTaken_) {
        // The summary keeps its own copy from before the intonation is added; only the emitted
        // pass carries the cents.
        PassResult pass = passes_.add(report.passes[passesTaken_]);
        if (microphone_)
            addIntonation(pass);
        emit passJudged(pass);
    }
}

void PlayAlongView::addIntonation(PassResult &pass)
{
    // The notes heard since the last pass was judged: a pass at the tempo is
    // judged a beat or two into the next, so its last notes' neighbours may
    // fall on either side.
    const std::vector<double> &heard = microphone_->centsHeard();
    // With 12 notes heard and 8 taken, the pass gets the last 4. The minimum keeps the start
    // within the list should it have become shorter. When one report brings several passes, the
    // first takes all the new notes.
    const std::vector<double> ofPass(heard.begin() + std::min(centsTaken_, heard.size()), heard.end());
    centsTaken_ = heard.size();
    if (const std::optional<Intonation> intonation = intonationOf(ofPass)) {
        pass.meanCents = intonation->meanCents;
        pass.withinTenCents = intonation->withinTenCents;
    }
}

QString PlayAlongView::passLine() const
{
    const QString line = passes_.line();
    // The remark only follows a pass; without one the line stays empty, which poll() relies on to
    // choose its text.
    return line.isEmpty() || remark_.isEmpty() ? line : line + QStringLiteral(" ・ ") + remark_;
}

QString PlayAlongView::summary(const TThMidi::PlayAlongReport &report, PlayAlong mode, int notes)
{
    if (mode == PlayAlong::Tempo && report.timing) {
        // Indexed by the value of Timing, so every value has to lie within 0 to 3.
        int counts[4] = {};
        for (const NoteTiming &note : report.timing->notes)
            ++counts[int(note.timing)];
        return tr("テンポどおり: ちょうど %1、早い %2、遅い %3、弾かなかった %4、余分な鍵 %5")
            .arg(counts[int(Timing::OnTime)])
            .arg(counts[int(Timing::Early)])
            .arg(counts[int(Timing::Late)])
            .arg(counts[int(Timing::Missed)])
            .arg(report.timing->strayKeys.size());
    }
    // With 8 notes, a run stopped after 5 with a wrong key struck for the sixth is judged on
    // min(8, 5 + 1) = 6.
    const WaitTally &tally = report.tally;
    // A run stopped early is judged on the notes it reached: those played,
    // and the one awaited when a wrong key already came for it.
    const int reached = std::min(notes, tally.notes + (tally.missedCurrent ? 1 : 0));
    const QString result = tr("%1音中 %2音が一度で正解、間違い %3回、%4秒")
                               .arg(reached)
                               .arg(tally.rightFirstTime)
                               .arg(tally.wrongKeys.size())
                               .arg(double(report.taken.count()) / 1000.0, 0, 'f', 1);
    // Asks for the notes played, not those reached: a run that stops on a wrong key for the last
    // note reaches all 8 but still reads as stopped.
    return tally.notes < notes ? tr("合わせて弾く（途中で停止）: %1").arg(result) : tr("合わせて弾く: %1").arg(result);
}

QString PlayAlongView::intonationText(const Intonation &intonation)
{
    // Rounded to whole cents and always signed, so -3.6 shows as -4 and 3.6 as +4.
    return tr("平均 %1セント、±10セント以内 %2/%3音")
        .arg(QString::asprintf("%+d", int(std::lround(intonation.meanCents))))
        .arg(intonation.withinTenCents)
        .arg(intonation.notes);
}

void PlayAlongView::poll()
{
    if (!player_)
        return;
    if (microphone_)
        roll_->hearPitches(microphone_->takeReadings());
    const TThMidi::PlayAlongReport report = player_->report();
    takePasses(report);
    roll_->setPlayMarks(marksOf(report));
    // The caret goes to each note as it is awaited, and is the user's in between.
    if (const std::int32_t entry = player_->playing();
        mode_ == PlayAlong::Wait && entry != awaited_ && entry >= 0 && std::size_t(entry) < entryLines_.size()) {
        // Remembered so that later polls on the same note do not pull the caret back. A loop of a
        // single entry therefore moves it only once.
        awaited_ = entry;
        QTextCursor caret(area_->document()->findBlockByNumber(int(entryLines_[std::size_t(entry)])));
        area_->setTextCursor(caret);
        area_->ensureCursorVisible();
    }
    QStringList parts;
    if (mode_ == PlayAlong::Wait)
        parts << tr("合わせて弾く: %1/%2音、間違い %3回").arg(report.tally.notes).arg(notes_).arg(report.tally.wrongKeys.size());
    // A loop tells its passes as they are judged: the last one and the best.
    if (const QString passes = passLine(); !passes.isEmpty())
        parts << passes;
    else if (mode_ == PlayAlong::Tempo)
        parts << tr("テンポどおり: 演奏中");
    QString line = parts.join(QStringLiteral("　"));
    if (const auto held = microphone_ ? microphone_->held() : std::nullopt)
        line += QStringLiteral("  ") + Microphone::heldText(held->first, held->second);
    status_->setPlayAlong(line);
}

void PlayAlongView::listenTo(Microphone *microphone)
{
    // May be null: the microphone is tested before each use, and addIntonation() is called only
    // when there is one.
    microphone_ = microphone;
}

std::vector<PianoRoll::PlayMark> PlayAlongView::marksOf(const TThMidi::PlayAlongReport &report) const
{
    using Kind = PianoRoll::PlayMark::Kind;
    std::vector<PianoRoll::PlayMark> marks;
    const auto lineOf = [this](std::int32_t entry) {
        return entry >= 0 && std::size_t(entry) < entryLines_.size() ? entryLines_[std::size_t(entry)] : -1;
    };
    const auto markWrong = [&](const std::vector<WrongKey> &keys) {
        for (const WrongKey &key : keys)
            if (const qsizetype line = lineOf(key.entry); line >= 0)
                marks.push_back({line, Kind::WrongKey, key.pitch});
    };
    markWrong(report.tally.wrongKeys);
    if (report.timing) {
        markWrong(report.timing->strayKeys);
        for (const NoteTiming &note : report.timing->notes) {
            // Indexed by the value of Timing, so the two orders have to stay in step.
            static constexpr Kind kinds[] = {Kind::OnTime, Kind::Early, Kind::Late, Kind::Missed};
            // The last field depends on the kind: here it holds the note's offset, for a wrong key
            // the pitch struck.
            if (const qsizetype line = lineOf(note.entry); line >= 0)
                marks.push_back({line, kinds[int(note.timing)], int(note.offset.count())});
        }
    }
    return marks;
}
