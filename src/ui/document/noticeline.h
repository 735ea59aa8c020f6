#pragma once

#include <QLabel>
#include <QTimer>

#include <chrono>

class QPlainTextEdit;

/// One line of news along the bottom of the score area that goes away by
/// itself or at a click: for what the user should know but need not answer.
class NoticeLine : public QLabel
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kShown{8};

    explicit NoticeLine(QPlainTextEdit *area);

    void say(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void place();

    QPlainTextEdit *area_;
    QTimer shown_;
};
