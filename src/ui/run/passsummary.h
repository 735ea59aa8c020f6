#pragma once

#include "core/play/UMidi.h"
#include "core/practice/passresult.h"

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <vector>

/// The passes of one play-along as they are judged: each made a PassResult
/// that knows its place in the score, and the line that tells the last
/// pass and the run's best.
class PassSummary
{
    Q_DECLARE_TR_FUNCTIONS(PassSummary)
public:
    /// A play-along of `mode` over the entries on `entryLines`, whose
    /// entries begin in the bars `barOfEntry`.
    void begin(PlayAlong mode, std::vector<qsizetype> entryLines, std::vector<int> barOfEntry);
    /// Forgets the passes.
    void clear();

    /// `pass`, just judged, as a result; counted for the line.
    PassResult add(const TThMidi::JudgedPass &pass);
    int count() const { return count_; }

    /// 「2回目: 8音中 7音 時間どおり（平均 +12 ms） ・ 最高 8/8」; empty before a pass.
    QString line() const;

private:
    PlayAlong mode_ = PlayAlong::Off;
    std::vector<qsizetype> entryLines_;
    std::vector<int> barOfEntry_;
    int count_ = 0;
    std::optional<PassResult> last_;
    std::optional<PassResult> best_;
};
