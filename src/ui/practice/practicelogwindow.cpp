/*
 * Shows a score's practice passes as a chart, a table and a line naming the bars missed most, and
 * writes them to a CSV file. setPasses() feeds all three from one list and switches to a plain
 * message when that list is empty. nameTexts() sets the window's own translated texts and runs
 * again whenever the score name or the language changes. The export uses passes_ in the order
 * given, while the table sorts a list of its own.
 */
#include "ui/practice/practicelogwindow.h"

#include "core/practice/practicelogcsv.h"
#include "core/practice/practicelogsummary.h"
#include "ui/practice/passtablemodel.h"
#include "ui/practice/practicechart.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

// Qt::Window makes this a window of its own although it has a parent, which still owns and deletes
// it.
PracticeLogWindow::PracticeLogWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , csvFolder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
    , pages_(new QStackedWidget)
    , empty_(new QLabel)
    , chart_(new PracticeChart)
    , model_(new PassTableModel(this))
    , list_(new QTableView)
    , mostMissed_(new QLabel)
    , export_(new QPushButton)
{
    setObjectName(QStringLiteral("practiceLog"));
    empty_->setAlignment(Qt::AlignCenter);
    list_->setModel(model_);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->hide();
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    mostMissed_->setWordWrap(true);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(chart_);
    splitter->addWidget(list_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto *log = new QWidget;
    auto *logLayout = new QVBoxLayout(log);
    logLayout->setContentsMargins(0, 0, 0, 0);
    logLayout->addWidget(splitter, 1);
    logLayout->addWidget(mostMissed_);
    // The order matters: setPasses() fetches the log page as widget(1), so the empty page has to
    // be added first.
    pages_->addWidget(empty_);
    pages_->addWidget(log);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(export_);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);
    connect(export_, &QPushButton::clicked, this, &PracticeLogWindow::exportCsv);

    nameTexts();
    resize(720, 560);
    // Puts the window into its empty state from the start, with the message showing and the export
    // button disabled.
    setPasses({});
}

void PracticeLogWindow::setScoreName(const QString &scoreName)
{
    scoreName_ = scoreName;
    nameTexts();
}

void PracticeLogWindow::setPasses(const std::vector<PassResult> &passes)
{
    passes_ = passes;
    chart_->setHistory(historyByPassage(passes_));
    model_->setPasses(passes_);
    pages_->setCurrentWidget(passes_.empty() ? static_cast<QWidget *>(empty_) : pages_->widget(1));
    export_->setEnabled(!passes_.empty());
    showMostMissed();
}

bool PracticeLogWindow::isEmptyShown() const
{
    return pages_->currentWidget() == empty_;
}

QString PracticeLogWindow::mostMissedText() const
{
    return mostMissed_->text();
}

void PracticeLogWindow::showMostMissed()
{
    QStringList bars;
    // At most kMostMissedShown bars are listed; bar 5 with a count of 3 reads 小節 5（3回）.
    for (const auto &[bar, count] : mostMissedBars(missedBarCounts(passes_), kMostMissedShown))
        bars += tr("小節 %1（%2回）").arg(bar).arg(count);
    // With no missed bars the label is cleared, so text from an earlier list does not linger.
    mostMissed_->setText(bars.isEmpty() ? QString() : tr("よく外した小節: %1").arg(bars.join(tr("、"))));
}

void PracticeLogWindow::nameTexts()
{
    setWindowTitle(scoreName_.isEmpty() ? tr("練習の記録") : tr("練習の記録 — %1").arg(scoreName_));
    empty_->setText(tr("まだ記録がありません"));
    export_->setText(tr("CSVに書き出す…"));
    // The line of missed bars contains translated words too, so it is built again from passes_.
    showMostMissed();
}

void PracticeLogWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        nameTexts();
        // The model has to announce the change for the table to fetch its texts again, while the
        // chart translates as it paints and only needs a repaint.
        model_->retranslate();
        chart_->update();
    }
    QWidget::changeEvent(event);
}

void PracticeLogWindow::exportCsv()
{
    QFileDialog dialog(this, tr("CSVに書き出す"), csvFolder_, tr("CSVファイル (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    // Only the last suffix is dropped from the score's name: "etude.v2.mid" suggests
    // "etude.v2-practice.csv".
    dialog.selectFile(QFileInfo(scoreName_).completeBaseName() + QStringLiteral("-practice.csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // The next export from this window starts in the same folder, even if the write below fails.
    csvFolder_ = QFileInfo(path).absolutePath();
    exportCsvTo(path);
}

bool PracticeLogWindow::exportCsvTo(const QString &path)
{
    QString error;
    if (saveCsv(path, passes_, &error))
        return true;
    // open() returns at once, so the caller gets false while the message is still showing; the box
    // therefore lives on the heap and deletes itself when closed.
    auto *box = new QMessageBox(QMessageBox::Critical, windowTitle(), tr("CSVファイルを書き出せませんでした。"),
                                QMessageBox::Ok, this);
    box->setInformativeText(error);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    return false;
}
