/*
 * Builds the five edit actions for a text area and keeps them enabled in step with its undo, redo,
 * selection and clipboard state. The ones that change text pass through unlessReadOnly(), while
 * copy works at any time. Each action is also added to the area's window, and its text is set anew
 * when the language changes.
 */
#include "ui/editor/editactions.h"

#include "ui/settings/languageswitch.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPlainTextEdit>

namespace {

// A read-only area (while a play-along runs) takes no edit from the menu or
// its keys either.
std::function<void()> unlessReadOnly(QPlainTextEdit *area, std::function<void()> edit)
{
    // Tested when the action runs, not when it is made, so the same action works again once the
    // area becomes editable.
    return [area, edit = std::move(edit)] {
        if (!area->isReadOnly())
            edit();
    };
}

} // namespace

// area_ has to be set before the actions, because addAction() reads it.
EditActions::EditActions(QPlainTextEdit *area, std::function<void()> paste)
    : QObject(area)
    , area_(area)
    , undo_(addAction(QKeySequence::Undo, unlessReadOnly(area, [area] { area->undo(); })))
    , redo_(addAction(QKeySequence::Redo, unlessReadOnly(area, [area] { area->redo(); })))
    , cut_(addAction(QKeySequence::Cut, unlessReadOnly(area, [area] { area->cut(); })))
    , copy_(addAction(QKeySequence::Copy, [area] { area->copy(); }))
    , paste_(addAction(QKeySequence::Paste, unlessReadOnly(area, std::move(paste))))
{
    // The signals connected below report changes only, so the starting state is read here.
    undo_->setEnabled(area->document()->isUndoAvailable());
    redo_->setEnabled(area->document()->isRedoAvailable());
    const bool selected = area->textCursor().hasSelection();
    cut_->setEnabled(selected);
    copy_->setEnabled(selected);
    connect(area, &QPlainTextEdit::undoAvailable, undo_, &QAction::setEnabled);
    connect(area, &QPlainTextEdit::redoAvailable, redo_, &QAction::setEnabled);
    connect(area, &QPlainTextEdit::copyAvailable, cut_, &QAction::setEnabled);
    connect(area, &QPlainTextEdit::copyAvailable, copy_, &QAction::setEnabled);
    const auto clipboardChanged = [this] {
        // mimeData() can be null, which counts as nothing to paste, as does a clipboard without
        // text.
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        paste_->setEnabled(data && data->hasText());
    };
    clipboardChanged();
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, clipboardChanged);
    nameActions();
    whenLanguageChanges(this, [this] { nameActions(); });
}

QAction *EditActions::addAction(const QKeySequence &keys, std::function<void()> run)
{
    auto *action = new QAction(this);
    action->setShortcut(keys);
    // window() is looked up once, so the area should already sit in its final window when this
    // object is built.
    area_->window()->addAction(action);
    connect(action, &QAction::triggered, this, std::move(run));
    return action;
}

void EditActions::nameActions()
{
    undo_->setText(tr("元に戻す"));
    redo_->setText(tr("やり直す"));
    cut_->setText(tr("切り取り"));
    copy_->setText(tr("コピー"));
    paste_->setText(tr("貼り付け"));
}
