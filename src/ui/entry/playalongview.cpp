/*
 * Shows how a play-along is going by asking its player for a report on a timer, drawing the report
 * as marks on the piano roll and putting a line of text in the status. follow() starts this and
 * finish() ends it with a summary. finish() has to come while the player still exists, since it
 * reads one last report from it.
 */
#include "ui/entry/playalongview.h"

#include "ui/run/runstatus.h"

namespace {

constexpr int kPollMs = 50;

} // namespace

PlayAlongView::PlayAlongView(PianoRoll *roll, RunStatus *status, QObject *parent)
    : QObject(parent)
    , roll_(roll)
    , status_(status)
{
    timer_.setInterval(kPollMs);
    connect(&timer_, &QTimer::timeout, this, &PlayAlongView::poll);
}

void PlayAlongView::follow(const TThMidi *player, PlayAlong mode, std::vector<qsizetype> entryLines, int notes)
{
    player_ = player;
    mode_ = mode;
    entryLines_ = std::move(entryLines);
    notes_ = notes;
    roll_->setPlayMarks({});
    // Shows the new run at once instead of after the first interval.
    poll();
    timer_.start();
}

void PlayAlongView::finish()
{
    timer_.stop();
    // A second finish() stops here and leaves the summary as it is.
    if (!player_)
        return;
    // Read afresh, as keys may have come since the last poll.
    const TThMidi::PlayAlongReport report = player_->report();
    player_ = nullptr;
    roll_->setPlayMarks(marksOf(report));
    status_->setPlayAlong(summary(report, mode_, notes_));
}

// Wipes the display but does not stop following: with a player still set, the next poll would fill
// it again.
void PlayAlongView::clear()
{
    roll_->setPlayMarks({});
    status_->setPlayAlong({});
}

QString PlayAlongView::summary(const TThMidi::PlayAlongReport &report, PlayAlong mode, int notes)
{
    // A tempo run whose report has no timing falls through to the wording for waiting below.
    if (mode == PlayAlong::Tempo && report.timing) {
        int counts[4] = {};
        for (const NoteTiming &note : report.timing->notes)
            ++counts[int(note.timing)];
        return tr("テンポどおり: ちょうど %1、早い %2、遅い %3、弾かなかった %4、余分な鍵 %5")
            .arg(counts[int(Timing::OnTime)])
            .arg(counts[int(Timing::Early)])
            .arg(counts[int(Timing::Late)])
            .arg(counts[int(Timing::Missed)])
            .arg(report.timing->strayKeys);
    }
    const WaitTally &tally = report.tally;
    // The time is in milliseconds and shown in seconds with one decimal: 12340 gives 12.3.
    return tr("合わせて弾く: %1音中 %2音が一度で正解、間違い %3回、%4秒")
        .arg(notes)
        .arg(tally.rightFirstTime)
        .arg(tally.wrongKeys.size())
        .arg(double(report.taken.count()) / 1000.0, 0, 'f', 1);
}

void PlayAlongView::poll()
{
    if (!player_)
        return;
    const TThMidi::PlayAlongReport report = player_->report();
    roll_->setPlayMarks(marksOf(report));
    if (mode_ == PlayAlong::Wait)
        status_->setPlayAlong(tr("合わせて弾く: %1/%2音、間違い %3回")
                                  .arg(report.tally.notes)
                                  .arg(notes_)
                                  .arg(report.tally.wrongKeys.size()));
    else
        status_->setPlayAlong(tr("テンポどおり: 演奏中"));
}

std::vector<PianoRoll::PlayMark> PlayAlongView::marksOf(const TThMidi::PlayAlongReport &report) const
{
    using Kind = PianoRoll::PlayMark::Kind;
    std::vector<PianoRoll::PlayMark> marks;
    // Maps an entry's index to its line in the score. A negative index or one past the end, such
    // as 3 with three lines, gives -1, and the loops below then draw no mark.
    const auto lineOf = [this](std::int32_t entry) {
        return entry >= 0 && std::size_t(entry) < entryLines_.size() ? entryLines_[std::size_t(entry)] : -1;
    };
    for (const WrongKey &key : report.tally.wrongKeys)
        if (const qsizetype line = lineOf(key.entry); line >= 0)
            marks.push_back({line, Kind::WrongKey, key.pitch});
    if (report.timing) {
        for (const NoteTiming &note : report.timing->notes) {
            // Indexed by the number of the Timing value, so the order here must follow that enum.
            static constexpr Kind kinds[] = {Kind::OnTime, Kind::Early, Kind::Late, Kind::Missed};
            if (const qsizetype line = lineOf(note.entry); line >= 0)
                marks.push_back({line, kinds[int(note.timing)], int(note.offset.count())});
        }
    }
    return marks;
}
