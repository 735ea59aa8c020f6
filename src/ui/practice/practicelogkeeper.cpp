/*
 * Holds the practice passes of the current score and passes each change on to the ruler and the
 * log window. setScore(), record() and showWindow() update passes_ and then call passesChanged(),
 * the one place that refreshes both views. Without a score file log_ is empty, and so is the list.
 */
#include "ui/practice/practicelogkeeper.h"

#include "core/practice/practicelogsummary.h"
#include "ui/document/noticeline.h"
#include "ui/practice/practicelogwindow.h"
#include "ui/roll/rollruler.h"
#include "ui/settings/languageswitch.h"

#include <QAction>
#include <QFileInfo>

PracticeLogKeeper::PracticeLogKeeper(RollRuler *ruler, NoticeLine *notice, QWidget *window, QString folder)
    : QObject(window)
    , ruler_(ruler)
    , notice_(notice)
    , mainWindow_(window)
    , folder_(std::move(folder))
    , windowAction_(new QAction(this))
{
    const auto nameAction = [this] { windowAction_->setText(tr("練習の記録")); };
    nameAction();
    whenLanguageChanges(this, nameAction);
    connect(windowAction_, &QAction::triggered, this, &PracticeLogKeeper::showWindow);
}

void PracticeLogKeeper::setScore(const QString &path)
{
    if (path.isEmpty())
        log_.reset();
    else
        log_.emplace(path, folder_);
    passes_ = log_ ? log_->read() : std::vector<PassResult>();
    passesChanged();
}

void PracticeLogKeeper::record(const PassResult &pass)
{
    if (!log_)
        return;
    QString error;
    // The pass joins the list only once it is in the log, so a failed write leaves the ruler and
    // the window as they were.
    if (!log_->append(pass, &error)) {
        notice_->say(tr("練習の記録を書けませんでした: %1").arg(error));
        return;
    }
    passes_.push_back(pass);
    passesChanged();
}

QString PracticeLogKeeper::scoreName() const
{
    return log_ ? QFileInfo(log_->scoreKey()).fileName() : QString();
}

void PracticeLogKeeper::passesChanged()
{
    ruler_->setMissedBars(missedBarCounts(passes_));
    if (!window_)
        return;
    window_->setScoreName(scoreName());
    window_->setPasses(passes_);
}

void PracticeLogKeeper::showWindow()
{
    // The QPointer turns null if the window is destroyed, so a new one is made then; otherwise the
    // same window is reused.
    if (!window_)
        window_ = new PracticeLogWindow(mainWindow_);
    // Another copy of the program may have logged passes meanwhile.
    if (log_)
        passes_ = log_->read();
    // Also gives a newly made window its score name and passes, which it lacks until now.
    passesChanged();
    window_->show();
    window_->raise();
    window_->activateWindow();
}

PracticeLogWindow *PracticeLogKeeper::window() const
{
    return window_;
}
