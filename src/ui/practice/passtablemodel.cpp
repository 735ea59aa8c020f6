/*
 * Turns a list of practice passes into the rows and translated texts of a table. setPasses()
 * replaces the whole list and sorts it, and from then on a row number is an index into passes_.
 * data() gets its display text from text(), which picks the wording by column, and headerData()
 * names the same columns. No translated text is stored, so after a language change retranslate()
 * only has to make the views ask again.
 */
#include "ui/practice/passtablemodel.h"

#include "core/practice/practicelogsummary.h"

#include <QStringList>

#include <algorithm>

namespace {

// A missing value gives an empty cell, which keeps it apart from a measured 0.0.
QString oneDecimal(const std::optional<double> &value)
{
    return value ? QString::number(*value, 'f', 1) : QString();
}

} // namespace

PassTableModel::PassTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

// Passes with the same end time keep the order in which they were given, because the sort is
// stable.
void PassTableModel::setPasses(std::vector<PassResult> passes)
{
    beginResetModel();
    passes_ = std::move(passes);
    // Two copies of the program may have written out of order.
    std::stable_sort(passes_.begin(), passes_.end(),
                     [](const PassResult &a, const PassResult &b) { return a.ended > b.ended; });
    endResetModel();
}

void PassTableModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    // With no rows the last index would be at row -1 and invalid, so there are no cells to
    // announce.
    if (!passes_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int PassTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : int(passes_.size());
}

int PassTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString PassTableModel::text(const PassResult &pass, int column) const
{
    switch (column) {
    case Ended:
        return pass.ended.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    case Bars:
        return pass.firstBar == pass.lastBar ? QString::number(pass.firstBar)
                                             : QStringLiteral("%1–%2").arg(pass.firstBar).arg(pass.lastBar);
    case Mode: {
        // A mode other than Tempo and Wait is worded as 再生.
        const QString mode = pass.mode == PlayAlong::Tempo ? tr("テンポどおり")
                             : pass.mode == PlayAlong::Wait ? tr("合わせて弾く")
                                                            : tr("再生");
        return pass.stopped ? tr("%1（途中で停止）").arg(mode) : mode;
    }
    case Speed:
        // A speed of 80 at a tempo of 96.4 reads "80% (♩=96)".
        return QStringLiteral("%1% (\u2669=%2)").arg(pass.speedPercent).arg(QString::number(pass.tempo, 'f', 0));
    case Inputs: {
        // The inputs are bit flags, so a pass with both Keys and Midi set reads キー・MIDI, and one
        // with no flag set gives an empty cell.
        QStringList inputs;
        if (pass.inputs & unsigned(PlayInput::Keys))
            inputs += tr("キー");
        if (pass.inputs & unsigned(PlayInput::Midi))
            inputs += tr("MIDI");
        if (pass.inputs & unsigned(PlayInput::Microphone))
            inputs += tr("マイク");
        return inputs.join(QStringLiteral("・"));
    }
    case Right:
        return QStringLiteral("%1/%2").arg(pass.right).arg(pass.notes);
    case Early:
        return QString::number(pass.early);
    case Late:
        return QString::number(pass.late);
    case Missed:
        return QString::number(pass.missed);
    case WrongKeys:
        return QString::number(pass.wrongKeys);
    case Accuracy: {
        const std::optional<double> percent = accuracyPercent(pass);
        return percent ? QStringLiteral("%1%").arg(QString::number(*percent, 'f', 0)) : QString();
    }
    case Offset:
        return oneDecimal(pass.meanOffsetMs);
    case Cents:
        return oneDecimal(pass.meanCents);
    }
    return {};
}

QVariant PassTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const PassResult &pass = passes_[std::size_t(index.row())];
    if (role == Qt::DisplayRole)
        return text(pass, index.column());
    // Relies on the order of the Column enum: the columns from Right onwards hold figures, so a
    // new column of words belongs before Right.
    if (role == Qt::TextAlignmentRole && index.column() >= Right)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant PassTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Ended: return tr("日時");
    case Bars: return tr("小節");
    case Mode: return tr("弾き方");
    case Speed: return tr("速さ");
    case Inputs: return tr("入力");
    case Right: return tr("正解");
    case Early: return tr("早い");
    case Late: return tr("遅い");
    case Missed: return tr("弾かなかった");
    case WrongKeys: return tr("余分な鍵");
    case Accuracy: return tr("正確さ");
    case Offset: return tr("平均のずれ (ms)");
    case Cents: return tr("平均のセント");
    }
    return {};
}
