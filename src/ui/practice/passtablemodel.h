#pragma once

#include "core/practice/passresult.h"

#include <QAbstractTableModel>

#include <vector>

/// The passes of the practice log as a table, newest first.
class PassTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { Ended, Bars, Mode, Speed, Inputs, Right, Early, Late, Missed, WrongKeys, Accuracy, Offset, Cents,
                  ColumnCount };

    explicit PassTableModel(QObject *parent = nullptr);

    /// `passes` in the order written; shown newest first.
    void setPasses(std::vector<PassResult> passes);
    /// The language has changed: the headers and the words in the cells follow.
    void retranslate();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString text(const PassResult &pass, int column) const;

    std::vector<PassResult> passes_;
};
