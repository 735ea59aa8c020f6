#pragma once

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QSettings>

#include <functional>

class PianoRoll;
class QAction;
class QBoxLayout;
class QPlainTextEdit;
class QSplitter;

/// Where the piano roll sits and how it is shown: below the score text in
/// its column, a splitter between them, hidden until 「ピアノロール」 (F6)
/// asks for it. Both the choice and the splitter's place are remembered in
/// $XDG_CONFIG_HOME/velmora/velmora.conf.
class PianoRollPanel : public QObject
{
    Q_OBJECT
public:
    /// Puts the roll into `column` below `text`; F6 works anywhere in `window`.
    PianoRollPanel(QPlainTextEdit *text, QBoxLayout *column, QWidget *window);

    /// The checkable item that shows or hides the roll.
    QAction *toggle() const { return toggle_; }
    /// The zoom items (rows taller, shorter; time wider, narrower; the
    /// pitch range fitted to the score), enabled while the roll shows.
    const QList<QAction *> &zoomActions() const { return zoom_; }
    PianoRoll *roll() const { return roll_; }

    /// Keeps the roll in sight, sharing the column's height evenly with the
    /// text, whatever 「ピアノロール」 says (the practice view); released, the
    /// roll and the splitter are as they were. The item's kept choice and
    /// the splitter's kept place are left alone.
    void holdInSight(bool held);

private:
    /// Shows the roll where the item or a hold asks for it.
    void showRoll();
    /// The kept place of the splitter, or three fifths for the text.
    void placeSplit();
    void addZoom(QWidget *window, const QList<QKeySequence> &keys, std::function<void()> zoom);
    void nameActions();

    PianoRoll *roll_;
    QAction *toggle_;
    QSplitter *splitter_;
    QList<QAction *> zoom_;
    bool held_ = false;
    QByteArray splitBeforeHold_;
    // One for the panel's life: a drag of the splitter sets its place at
    // every move, and Qt writes the file once the moves have settled.
    QSettings settings_;
};
