#pragma once

#include <QObject>

class PianoRoll;
class QAction;
class QBoxLayout;
class QPlainTextEdit;

/// Where the piano roll sits and how it is shown: below the score text in
/// its column, hidden until 「ピアノロール」 (F6) asks for it, and remembered
/// in $XDG_CONFIG_HOME/velmora/velmora.conf.
class PianoRollPanel : public QObject
{
    Q_OBJECT
public:
    /// Puts the roll into `column` below `text`; F6 works anywhere in `window`.
    PianoRollPanel(QPlainTextEdit *text, QBoxLayout *column, QWidget *window);

    /// The checkable item that shows or hides the roll.
    QAction *toggle() const { return toggle_; }
    PianoRoll *roll() const { return roll_; }

private:
    PianoRoll *roll_;
    QAction *toggle_;
};
