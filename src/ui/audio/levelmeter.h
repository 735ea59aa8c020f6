#pragma once

#include <QWidget>

/// A horizontal bar as loud as the input is now, painted in the palette's
/// colours so that it follows a dark theme too.
class LevelMeter : public QWidget
{
    Q_OBJECT
public:
    explicit LevelMeter(QWidget *parent = nullptr);

    /// The loudest sample of the latest block, 0–1; a lower one than shown
    /// lets the bar fall gradually.
    void setLevel(float level);
    float level() const { return level_; }

    QSize sizeHint() const override { return {200, 14}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    float level_ = 0;
};
