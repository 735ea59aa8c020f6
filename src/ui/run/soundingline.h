#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <vector>

class ScoreEditor;
class TThMidi;

/// Shows in the score editor the line of the entry a running player sounds.
/// The player only publishes its position; this reads it on a timer, so the
/// player never waits for the window.
class SoundingLineFollower : public QObject
{
    Q_OBJECT
public:
    explicit SoundingLineFollower(QObject *parent = nullptr);

    /// Follows `player` in `editor`; `entryLines` holds the line of each
    /// entry of the player's score (see entryLines()).
    void follow(const TThMidi *player, ScoreEditor *editor, std::vector<qsizetype> entryLines);
    /// The lines of the entries the player takes for its next pass.
    void nextPass(std::vector<qsizetype> entryLines);
    /// Stops following, takes the highlight away and brings the caret back
    /// into view. Call it before the player goes.
    void stop();

signals:
    /// The run has moved on to `line`.
    void lineSounding(qsizetype line);

private:
    void poll();

    QTimer timer_;
    const TThMidi *player_ = nullptr;
    QPointer<ScoreEditor> editor_;
    std::vector<qsizetype> entryLines_;
    std::vector<qsizetype> nextLines_;
    std::int32_t passesTaken_ = 0;
    qsizetype sounding_ = -1;
};
