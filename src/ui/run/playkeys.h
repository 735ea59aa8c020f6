#pragma once

#include <QObject>

class QAction;
class QPlainTextEdit;
class QWidget;

/// The window's play commands, their keys heard whichever of its controls
/// has the focus: 「再生/停止」 (F5) plays from the top, 「カーソル位置から」
/// (Shift+F5) from the caret of the score area, 「選択範囲をループ」 repeats
/// the lines selected there (enabled while some are), Escape stops.
class PlayKeys : public QObject
{
    Q_OBJECT
public:
    PlayKeys(QWidget *window, QPlainTextEdit *area);

    QAction *playAction() const { return play_; }
    QAction *fromCaretAction() const { return fromCaret_; }
    QAction *loopAction() const { return loop_; }

signals:
    void play();
    void playFromCaret();
    void stop();

private:
    void nameActions();

    QAction *play_;
    QAction *fromCaret_;
    QAction *loop_;
};
