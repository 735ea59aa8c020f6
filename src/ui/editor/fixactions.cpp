/*
 * Replaces score lines with the corrected text that readLine() proposes, for the caret's line or
 * for the whole score. Lines are read afresh when a fix runs, so the enabled state of the actions
 * is only a hint for the menu. semitones_ goes into each reading here, so that fixes name notes at
 * the pitch shown.
 */
#include "ui/editor/fixactions.h"

#include "core/score/linereading.h"
#include "ui/settings/languageswitch.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

void replaceLine(QTextCursor &cursor, const QTextBlock &block, const QString &text)
{
    // length() counts the block separator, hence the - 1: a block at 10 holding three characters
    // has length 4, and 10 to 13 is selected.
    cursor.setPosition(block.position());
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    cursor.insertText(text);
}

} // namespace

FixActions::FixActions(QPlainTextEdit *area)
    : QObject(area)
    , area_(area)
    , fixLine_(new QAction(this))
    , fixAll_(new QAction(this))
{
    nameActions();
    whenLanguageChanges(this, [this] { nameActions(); });
    fixLine_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Period));
    // The shortcut works only while the area itself has the focus.
    fixLine_->setShortcutContext(Qt::WidgetShortcut);
    area_->addAction(fixLine_);
    area_->addAction(fixAll_);
    connect(fixLine_, &QAction::triggered, this, &FixActions::fixCaretLine);
    connect(fixAll_, &QAction::triggered, this, &FixActions::fixAllLines);
    connect(area_, &QPlainTextEdit::cursorPositionChanged, this, &FixActions::updateFixLine);
    // An edit can change the line's reading without moving the caret, as forward delete does.
    connect(area_, &QPlainTextEdit::textChanged, this, &FixActions::updateFixLine);
    // Before the menu is built: the menu shows only once every receiver has run.
    connect(area_, &QWidget::customContextMenuRequested, this, &FixActions::aimAt);
    updateFixLine();
}

void FixActions::nameActions()
{
    fixLine_->setText(tr("この行を直す"));
    fixAll_->setText(tr("すべて直す"));
}

void FixActions::fixCaretLine()
{
    if (area_->isReadOnly())
        return;
    const QTextBlock block = area_->textCursor().block();
    const LineReading reading = readLine(block.text(), semitones_);
    if (!reading.hasFix())
        return;
    QTextCursor cursor(area_->document());
    replaceLine(cursor, block, reading.fix);
}

int FixActions::fixAllLines()
{
    if (area_->isReadOnly())
        return 0;
    QTextCursor cursor(area_->document());
    int fixed = 0;
    for (QTextBlock block = area_->document()->begin(); block.isValid(); block = block.next()) {
        const LineReading reading = readLine(block.text(), semitones_);
        if (!reading.hasFix())
            continue;
        // The edit block opens at the first fix, so a score with nothing to mend gets no edit
        // block. With three fixes it opens once, closes once, and one undo restores all three.
        if (fixed++ == 0)
            cursor.beginEditBlock();
        replaceLine(cursor, block, reading.fix);
    }
    if (fixed > 0)
        cursor.endEditBlock();
    return fixed;
}

void FixActions::aimAt(const QPoint &pos)
{
    const QTextCursor clicked = area_->cursorForPosition(pos);
    const QTextCursor caret = area_->textCursor();
    // Both ends count as inside: with 5 to 9 selected, a click at 9 keeps the selection.
    const bool inSelection = caret.hasSelection() && clicked.position() >= caret.selectionStart()
        && clicked.position() <= caret.selectionEnd();
    // Moving the caret emits cursorPositionChanged, so updateFixLine() sets the line action for
    // the clicked line before the menu shows.
    if (!inSelection)
        area_->setTextCursor(clicked);
    // Only when the menu opens: it reads every line.
    bool any = false;
    for (QTextBlock block = area_->document()->begin(); block.isValid() && !any; block = block.next())
        any = readLine(block.text(), semitones_).hasFix();
    fixAll_->setEnabled(any);
}

void FixActions::updateFixLine()
{
    fixLine_->setEnabled(readLine(area_->textCursor().block().text(), semitones_).hasFix());
}
