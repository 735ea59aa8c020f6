#pragma once

#include "core/practice/passresult.h"

#include <QWidget>

#include <vector>

class PassTableModel;
class PracticeChart;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

/// 練習の記録: the current score's practice log as a chart over days, the
/// list of passes, newest first, and the bars missed most; exported as CSV.
/// Not modal: it stays open beside the window and follows new passes.
class PracticeLogWindow : public QWidget
{
    Q_OBJECT
public:
    explicit PracticeLogWindow(QWidget *parent);

    /// The log now holds `passes`, in the order written.
    void setPasses(const std::vector<PassResult> &passes);
    void setScoreName(const QString &scoreName);

    /// Writes the passes as CSV to `path`; false, after telling why, when it could not.
    bool exportCsvTo(const QString &path);

    const PracticeChart *chart() const { return chart_; }
    const PassTableModel *table() const { return model_; }
    /// The line naming the bars missed most; empty without any.
    QString mostMissedText() const;
    bool isEmptyShown() const;

    /// How many of the bars missed most the line names.
    static constexpr std::size_t kMostMissedShown = 5;

protected:
    void changeEvent(QEvent *event) override;

private:
    void nameTexts();
    void showMostMissed();
    void exportCsv();

    std::vector<PassResult> passes_;
    QString scoreName_;
    QString csvFolder_;
    QStackedWidget *pages_;
    QLabel *empty_;
    PracticeChart *chart_;
    PassTableModel *model_;
    QTableView *list_;
    QLabel *mostMissed_;
    QPushButton *export_;
};
