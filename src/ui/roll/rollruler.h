#pragma once

#include <QWidget>

#include <optional>
#include <vector>

class PianoRoll;
class QPainter;

/// The strip along the piano roll's top: the meter over the key labels,
/// each bar's number where it starts and each tempo change with its value
/// (♩=96), scrolled with the notes. A click on a
/// bar selects it to loop, Shift+click extends from the bar clicked before,
/// and a click on the one bar selected takes the selection away.
class RollRuler : public QWidget
{
    Q_OBJECT
public:
    explicit RollRuler(PianoRoll *roll);

    static constexpr int kHeight = 18;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void paintTempoMarks(QPainter &painter, const std::vector<double> &numberEnds) const;

    PianoRoll *roll_;
    std::optional<int> anchor_; // the bar a Shift+click extends from
};
