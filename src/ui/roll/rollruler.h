#pragma once

#include <QWidget>

class PianoRoll;

/// The strip along the piano roll's top: the meter over the key labels and
/// each bar's number where it starts, scrolled with the notes.
class RollRuler : public QWidget
{
    Q_OBJECT
public:
    explicit RollRuler(const PianoRoll *roll);

    static constexpr int kHeight = 18;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const PianoRoll *roll_;
};
