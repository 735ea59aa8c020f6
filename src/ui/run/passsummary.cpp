/*
 * Turns each judged pass into a PassResult and keeps the count, the last pass and the best for the
 * status line. begin() must come before the first add(), which relies on its mode, lines and bars.
 */
#include "ui/run/passsummary.h"

#include "core/practice/passtally.h"

#include <algorithm>

namespace {

// The better of two passes: a whole pass over one cut short, then more of
// its notes right, then fewer wrong keys.
bool better(const PassResult &a, const PassResult &b)
{
    if (a.stopped != b.stopped)
        return !a.stopped;
    // Compares the shares of right notes by cross-multiplying, which avoids rounding: 7 of 8 beats
    // 9 of 12 because 7 * 12 = 84 exceeds 9 * 8 = 72. A pass without notes counts as having one,
    // so that it does not wipe out the other side's product.
    const qint64 left = qint64(a.right) * std::max(b.notes, 1);
    const qint64 right = qint64(b.right) * std::max(a.notes, 1);
    if (left != right)
        return left > right;
    // A full tie gives false, so the earlier pass stays the best.
    return a.wrongKeys < b.wrongKeys;
}

} // namespace

void PassSummary::begin(PlayAlong mode, std::vector<qsizetype> entryLines, std::vector<int> barOfEntry)
{
    clear();
    mode_ = mode;
    entryLines_ = std::move(entryLines);
    barOfEntry_ = std::move(barOfEntry);
}

void PassSummary::clear()
{
    count_ = 0;
    last_.reset();
    best_.reset();
}

PassResult PassSummary::add(const TThMidi::JudgedPass &pass)
{
    PassResult result = pass.timing ? tallyTiming(*pass.timing, barOfEntry_)
                                    : tallyWaiting(pass.tally, pass.stopped, barOfEntry_);
    result.stopped = pass.stopped;
    result.ended = QDateTime::currentDateTime();
    result.mode = mode_;
    // Without entries the result keeps its default lines, and likewise its bars below.
    if (!entryLines_.empty()) {
        result.firstLine = entryLines_.front();
        result.lastLine = entryLines_.back();
    }
    if (!barOfEntry_.empty()) {
        result.firstBar = barOfEntry_.front();
        result.lastBar = barOfEntry_.back();
    }
    result.speedPercent = pass.speed;
    // The tempo as actually played: 120 at half of kNormalSpeed gives 60.
    result.tempo = double(pass.tempo) * pass.speed / kNormalSpeed;
    result.inputs = pass.inputs;
    ++count_;
    last_ = result;
    if (!best_ || better(result, *best_))
        best_ = result;
    return result;
}

QString PassSummary::line() const
{
    if (!last_)
        return {};
    const PassResult &pass = *last_;
    QString counts;
    if (pass.mode == PlayAlong::Tempo) {
        counts = tr("%1音中 %2音 時間どおり").arg(pass.notes).arg(pass.right);
        if (pass.meanOffsetMs)
            counts += tr("（平均 %1 ms）").arg(QString::asprintf("%+d", qRound(*pass.meanOffsetMs)));
        if (pass.wrongKeys > 0)
            counts += tr("、余分な鍵 %1").arg(pass.wrongKeys);
    } else {
        counts = tr("%1音中 %2音が一度で正解").arg(pass.notes).arg(pass.right);
        if (pass.wrongKeys > 0)
            counts += tr("、間違い %1回").arg(pass.wrongKeys);
    }
    const QString form = pass.stopped ? tr("%1回目（途中で停止）: %2 ・ 最高 %3/%4") : tr("%1回目: %2 ・ 最高 %3/%4");
    // add() sets best_ whenever it sets last_, so there is a best pass here.
    return form.arg(count_).arg(counts).arg(best_->right).arg(best_->notes);
}
