#pragma once

#include <QLabel>
#include <QTimer>

#include <chrono>
#include <functional>

class QPlainTextEdit;
class QPushButton;

/// One line of news along the bottom of the score area that goes away by
/// itself or at a click: for what the user should know but need not answer,
/// or may take up with the one button it offers.
class NoticeLine : public QLabel
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kShown{8};

    explicit NoticeLine(QPlainTextEdit *area);

    void say(const QString &text);
    /// Says `text` with a button named `button` that runs `accepted`; the
    /// offer goes away with the line.
    void offer(const QString &text, const QString &button, std::function<void()> accepted);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void place();

    QPlainTextEdit *area_;
    QPushButton *button_;
    std::function<void()> accepted_;
    QTimer shown_;
};
