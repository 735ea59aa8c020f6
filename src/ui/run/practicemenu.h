#pragma once

#include "core/play/runoptions.h"

#include <QObject>
#include <QSettings>

class QAction;
class QWidget;

/// The metronome panel's context menu: "クリック音" and "カウントイン",
/// remembered in $XDG_CONFIG_HOME/velmora/velmora.conf.
class PracticeMenu : public QObject
{
    Q_OBJECT
public:
    /// Adds the menu to `panel`; its items belong to `parent`, so that the
    /// panel's children stay its drawing.
    PracticeMenu(QWidget *panel, QObject *parent);

    /// Click and count-in as checked; no loop.
    RunOptions options() const;

    QAction *clickAction() const { return click_; }
    QAction *countInAction() const { return countIn_; }

private:
    QAction *addOption(QWidget *panel, const QString &key);
    void nameOptions();

    QSettings settings_;
    QAction *click_;
    QAction *countIn_;
};
