#pragma once

#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class PianoRoll;
class QPainter;

/// The strip along the piano roll's top: the meter over the key labels,
/// each bar's number where it starts and each tempo change with its value
/// (♩=96), scrolled with the notes. A click on a
/// bar selects it to loop, Shift+click extends from the bar clicked before,
/// and a click on the one bar selected takes the selection away. Along its
/// foot, a heat band shows how often each bar was missed in practice.
class RollRuler : public QWidget
{
    Q_OBJECT
public:
    explicit RollRuler(PianoRoll *roll);

    static constexpr int kHeight = 18;
    static constexpr int kHeatHeight = 3;

    /// How many notes each bar missed in the practice log; the band shows
    /// them, the most missed deepest. None takes the band away.
    void setMissedBars(std::map<int, int> counts);
    const std::map<int, int> &missedBars() const { return missedBars_; }
    /// The band's colour over `bar`: transparent for a bar never missed.
    QColor heatOf(int bar) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void paintTempoMarks(QPainter &painter, const std::vector<double> &numberEnds) const;
    void paintHeat(QPainter &painter) const;

    PianoRoll *roll_;
    std::optional<int> anchor_; // the bar a Shift+click extends from
    std::map<int, int> missedBars_;
    int mostMissed_ = 0;
};
