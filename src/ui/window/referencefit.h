#pragma once

#include <QObject>

class QAction;
class QPlainTextEdit;
class QWidget;

/// Keeps the score area readable in a window smaller than designed: the
/// reference lists (`references`, beside the `metronome` in `row`) narrow
/// first, then hide, so that the score area keeps about 40 characters' width.
/// At the designed size and larger they keep their designed width. Their
/// item 「参考の表」 shows or hides them by choice, kept in the settings, and
/// says when they are hidden for want of room.
class ReferenceFit : public QObject
{
    Q_OBJECT
public:
    /// The width the lists are designed at, and the narrowest they are shown at.
    static constexpr int kDesignedWidth = 230;
    static constexpr int kNarrowest = 150;
    /// Characters of the score that stay in view.
    static constexpr int kScoreCharacters = 40;

    ReferenceFit(QWidget *row, QWidget *metronome, QWidget *references, QPlainTextEdit *score);

    QAction *toggle() const { return toggle_; }
    /// Hides the lists whatever their item says (the practice view), the
    /// item's kept choice untouched; released, they are fitted again.
    void holdBack(bool held);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();
    void nameToggle();
    /// The width the score area keeps, its line numbers and note column included.
    int scoreWidth() const;

    QWidget *row_;
    QWidget *metronome_;
    QWidget *references_;
    QPlainTextEdit *score_;
    QAction *toggle_;
    bool hiddenForRoom_ = false;
    bool heldBack_ = false;
};
