#pragma once

#include "core/play/runoptions.h"
#include "core/play/tickgrid.h"

#include <QList>
#include <QObject>
#include <QSettings>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

/// The run's practice choices: "クリック音" and "カウントイン", the speed,
/// bars to loop, and the play-along with its choices; the metronome panel's
/// context menu shows them, and the menu bar's 再生 menu. The switches are remembered
/// in $XDG_CONFIG_HOME/velmora/velmora.conf; the speed lasts the session.
class PracticeMenu : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSlowest = 50;
    static constexpr int kFastest = 150;
    static constexpr int kSpeedStep = 5;

    /// Adds the menu to `panel`; its items belong to `parent`, so that the
    /// panel's children stay its drawing. The keys work in the whole window.
    PracticeMenu(QWidget *panel, QObject *parent);

    /// Click, count-in and the play-along's choices as set; a plain run.
    RunOptions options() const;
    /// The play-along chosen: waiting for each note, or at the tempo.
    PlayAlong playAlongMode() const;

    /// Percent of the tempo runs play at.
    int speed() const { return speed_; }
    /// Snaps to the steps between the slowest and the fastest.
    void setSpeed(int percent);

    QAction *clickAction() const { return click_; }
    QAction *countInAction() const { return countIn_; }
    /// 「速度」: slower (F7), faster (F8) and each step.
    QMenu *speedMenu() const { return speedMenu_; }
    /// 「ループ…」: asks for bars to loop.
    QAction *loopBarsAction() const { return loopBars_; }
    /// 「合わせて弾く」 (Ctrl+F5), which starts or stops a play-along, and its
    /// choices, the tempo ladder's among them.
    QList<QAction *> playAlongActions() const { return {playAlong_, atTempo_, quiet_, window_, ladder_}; }

signals:
    void speedChanged(int percent);
    void playAlongAsked();
    void loopBarsAsked();
    /// 「段階的に速く…」 was chosen.
    void ladderAsked();

private:
    QAction *addOption(QWidget *panel, const QString &key);
    QMenu *addSpeedMenu(QWidget *panel);
    void askOnTimeWindow(QWidget *panel);
    void nameOptions();

    QSettings settings_;
    QAction *click_;
    QAction *countIn_;
    int speed_ = kNormalSpeed;
    QMenu *speedMenu_;
    QActionGroup *speeds_;
    QAction *slower_;
    QAction *faster_;
    QAction *loopBars_;
    QAction *playAlong_;
    QAction *atTempo_;
    QAction *quiet_;
    QAction *window_;
    QAction *ladder_;
};
