#pragma once

#include <QObject>

class QAction;
class QPlainTextEdit;
class QPoint;

/// The score area's quick fixes, offered in its context menu: 「この行を直す」
/// (Ctrl+.) writes the caret's line as its warning's certain fix, 「すべて直す」
/// every such line of the score. Each is one undo step. A right click puts
/// the caret on the line clicked, unless it falls in the selection.
class FixActions : public QObject
{
    Q_OBJECT
public:
    explicit FixActions(QPlainTextEdit *area);

    QAction *fixLineAction() const { return fixLine_; }
    QAction *fixAllAction() const { return fixAll_; }

    /// Mends the caret's line, if it has a fix.
    void fixCaretLine();
    /// Mends every line that has a fix; returns how many.
    int fixAllLines();
    /// Note names are mended as written `semitones` above what sounds.
    void setTransposition(int semitones) { semitones_ = semitones; }

private:
    void nameActions();
    void aimAt(const QPoint &pos);
    void updateFixLine();

    QPlainTextEdit *area_;
    QAction *fixLine_;
    QAction *fixAll_;
    int semitones_ = 0;
};
