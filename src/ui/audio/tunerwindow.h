#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class Microphone;
class QLabel;

/// The needle of a tuner: how far the held pitch lies from the note, from
/// −50 to +50 cents, painted in the palette's colours.
class TunerNeedle : public QWidget
{
    Q_OBJECT
public:
    explicit TunerNeedle(QWidget *parent = nullptr);
    /// The deviation to point at, or nothing for no note.
    void setCents(std::optional<double> cents);
    QSize sizeHint() const override { return {260, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<double> cents_;
};

/// 表示 → チューナー: the note the microphone hears now and its cents,
/// without a run. Notes are named as the roll names them: written for the
/// instrument, in the chosen naming.
class TunerWindow : public QWidget
{
    Q_OBJECT
public:
    TunerWindow(Microphone *microphone, std::function<int()> writtenSemitones, QWidget *parent = nullptr);

private:
    void read();

    Microphone *microphone_;
    std::function<int()> writtenSemitones_;
    QLabel *note_;
    QLabel *cents_;
    TunerNeedle *needle_;
    std::optional<int> shownNote_;
    double shownCents_ = 0;
};
