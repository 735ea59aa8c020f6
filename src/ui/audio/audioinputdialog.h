#pragma once

#include <QDialog>

class LevelMeter;
class Microphone;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QSpinBox;
class QTimer;

/// 入力 → 音声入力…: which recording source the play-along listens to, how
/// loud it is now, and the pitch and tolerance the detector judges by. Every
/// change takes effect at once and is kept.
class AudioInputDialog : public QDialog
{
    Q_OBJECT
public:
    AudioInputDialog(Microphone *microphone, QWidget *parent = nullptr);

private:
    void listSources();
    void selectCurrent();
    void chooseSelected();
    void showState();
    void settingsEdited();

    Microphone *microphone_;
    QLabel *environmentNote_;
    QListWidget *sources_;
    QLabel *state_;
    LevelMeter *meter_;
    QDoubleSpinBox *reference_;
    QSpinBox *tolerance_;
    QTimer *applyLater_;
    QString listingError_;
};
