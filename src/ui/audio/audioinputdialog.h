#pragma once

#include <QDialog>

#include <thread>

struct AudioSourceList;
class LevelMeter;
class Microphone;
class QDoubleSpinBox;
class QLabel;
class QListWidget;
class QPushButton;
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
    ~AudioInputDialog() override;

private:
    void listSources();
    void showSources(const AudioSourceList &listed);
    int rowOf(const QString &source) const;
    void selectCurrent();
    void chooseSelected();
    void showState();
    void settingsEdited();

    Microphone *microphone_;
    QLabel *environmentNote_;
    QPushButton *refresh_;
    QListWidget *sources_;
    QLabel *state_;
    LevelMeter *meter_;
    QDoubleSpinBox *reference_;
    QSpinBox *tolerance_;
    QTimer *applyLater_;
    QString listingError_;
    bool environmentNames_; // VELMORA_AUDIO_IN chooses: the list only shows
    // The server is asked off the GUI thread: one that hangs must not freeze the window.
    std::thread lister_;
};
