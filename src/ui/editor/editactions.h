#pragma once

#include <QObject>

#include <functional>

class QAction;
class QPlainTextEdit;

/// 「元に戻す」, 「やり直す」, 「切り取り」, 「コピー」 and 「貼り付け」 on the score
/// area, for the window's menu: enabled as the area allows, their keys
/// working from any control of the window (the area answers them itself
/// when it has the focus).
class EditActions : public QObject
{
    Q_OBJECT
public:
    /// `paste` pastes into the area, as its own paste key does.
    EditActions(QPlainTextEdit *area, std::function<void()> paste);

    QAction *undo() const { return undo_; }
    QAction *redo() const { return redo_; }
    QAction *cut() const { return cut_; }
    QAction *copy() const { return copy_; }
    QAction *paste() const { return paste_; }

private:
    QAction *addAction(const QKeySequence &keys, std::function<void()> run);
    void nameActions();

    QPlainTextEdit *area_;
    QAction *undo_;
    QAction *redo_;
    QAction *cut_;
    QAction *copy_;
    QAction *paste_;
};
