#pragma once

#include "core/practice/passresult.h"
#include "core/practice/practicelog.h"

#include <QObject>
#include <QPointer>

#include <optional>
#include <vector>

class NoticeLine;
class PracticeLogWindow;
class QAction;
class QWidget;
class RollRuler;

/// Keeps the current score's practice log: appends each judged pass, shows
/// the misses as the ruler's heat band, and opens 練習の記録 (表示 menu).
/// A score without a file (untitled) keeps none.
class PracticeLogKeeper : public QObject
{
    Q_OBJECT
public:
    PracticeLogKeeper(RollRuler *ruler, NoticeLine *notice, QWidget *window,
                      QString folder = PracticeLog::defaultFolder());

    /// The score is now the file at `path`; empty for one without a file.
    void setScore(const QString &path);
    /// Logs `pass` for the current score. A log that cannot be written is
    /// said in the notice line; the practice goes on.
    void record(const PassResult &pass);

    const std::vector<PassResult> &passes() const { return passes_; }
    QAction *windowAction() const { return windowAction_; }
    /// Opens 練習の記録 for the current score, or brings it to the front.
    void showWindow();
    /// The window, once it has been opened.
    PracticeLogWindow *window() const;

private:
    void passesChanged();
    QString scoreName() const;

    RollRuler *ruler_;
    NoticeLine *notice_;
    QWidget *mainWindow_;
    QString folder_;
    std::optional<PracticeLog> log_;
    std::vector<PassResult> passes_;
    QAction *windowAction_;
    QPointer<PracticeLogWindow> window_;
};
