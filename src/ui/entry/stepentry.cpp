#include "ui/entry/stepentry.h"

#include "core/score/transposition.h"
#include "ui/settings/languageswitch.h"
#include "ui/settings/notenamesettings.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>

#include <array>
#include <utility>

namespace {

// The piano on the keyboard: white keys on the home row, black keys above,
// from C to the next C, in semitones above the octave's C.
constexpr std::array<std::pair<int, int>, 13> kPianoKeys{{
    {Qt::Key_A, 0}, {Qt::Key_W, 1}, {Qt::Key_S, 2}, {Qt::Key_E, 3}, {Qt::Key_D, 4},
    {Qt::Key_F, 5}, {Qt::Key_T, 6}, {Qt::Key_G, 7}, {Qt::Key_Y, 8}, {Qt::Key_H, 9},
    {Qt::Key_U, 10}, {Qt::Key_J, 11}, {Qt::Key_K, 12},
}};

// 全 2分 4分 8分 16分 3連4分 3連8分
constexpr std::array<std::pair<int, int>, 7> kLengthKeys{{
    {Qt::Key_1, 48}, {Qt::Key_2, 24}, {Qt::Key_3, 12}, {Qt::Key_4, 6},
    {Qt::Key_5, 3}, {Qt::Key_6, 8}, {Qt::Key_8, 4},
}};

// The octave's C stays where its K key, an octave up, is still a MIDI note,
// and its A key is not 0, which the score reads as a rest.
constexpr int kLowestC = 12;
constexpr int kHighestC = 108;
constexpr int kLongestLength = 255;

constexpr int kFrameWidth = 3;
constexpr int kStatusPadding = 4;
const QColor kStepColour(0x1e, 0x88, 0xe5);

template <std::size_t N>
int valueOfKey(const std::array<std::pair<int, int>, N> &table, int key)
{
    for (const auto &[k, value] : table) {
        if (k == key)
            return value;
    }
    return -1;
}

QString nameOf(int pitch)
{
    return NoteNameSettings::read().pitch(pitch);
}


} // namespace

/// The coloured frame over the score area and the status line in its
/// bottom right corner; it lets the mouse through to the area.
class StepFrame : public QWidget
{
public:
    explicit StepFrame(QAbstractScrollArea *area)
        : QWidget(area)
        , area_(area)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

    void setText(const QString &text)
    {
        text_ = text;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(kStepColour, kFrameWidth));
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
        // Inside the text's viewport, where the scroll bars cannot cover it;
        // laid out by the glyphs' advances, not their ink, and wrapped where
        // the area is too narrow for one line.
        const QRect text = area_->viewport()->geometry();
        const int room = text.width() - 2 * (kFrameWidth + kStatusPadding);
        const int flags = Qt::AlignCenter | Qt::TextWordWrap;
        QRect box = fontMetrics().boundingRect(QRect(0, 0, room, height()), flags, text_);
        box.adjust(-kStatusPadding, -kStatusPadding, kStatusPadding, kStatusPadding);
        box.moveBottomRight(text.bottomRight() - QPoint(kFrameWidth, kFrameWidth));
        painter.fillRect(box, kStepColour);
        painter.setPen(Qt::white);
        painter.drawText(box, flags, text_);
    }

private:
    QAbstractScrollArea *area_;
    QString text_;
};

StepEntry::StepEntry(QPlainTextEdit *area, std::function<bool()> runPlaying)
    : QObject(area)
    , area_(area)
    , runPlaying_(std::move(runPlaying))
    , toggle_(new QAction(tr("ステップ入力"), this))
    , frame_(new StepFrame(area))
{
    toggle_->setCheckable(true);
    toggle_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    area->window()->addAction(toggle_);
    connect(toggle_, &QAction::toggled, this, [this](bool on) {
        session_.clear();
        message_.clear();
        frame_->setVisible(on);
        // An input method would take the letters for kana before they reach
        // the piano.
        if (on)
            imeWasEnabled_ = area_->testAttribute(Qt::WA_InputMethodEnabled);
        area_->setAttribute(Qt::WA_InputMethodEnabled, !on && imeWasEnabled_);
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
        if (on) {
            frame_->setGeometry(area_->rect());
            frame_->raise();
            area_->setFocus();
        }
        showStatus();
    });
    connect(area->document(), &QTextDocument::contentsChange, this, [this] {
        if (!editing_)
            session_.clear();
    });
    area->installEventFilter(this);
    whenLanguageChanges(this, [this] {
        toggle_->setText(tr("ステップ入力"));
        // The last key's message was said in the other language.
        message_.clear();
        showStatus();
    });
}

bool StepEntry::isOn() const
{
    return toggle_->isChecked();
}

void StepEntry::setOn(bool on)
{
    toggle_->setChecked(on);
}

int StepEntry::length() const
{
    return dotted_ ? baseLength_ * 3 / 2 : baseLength_;
}

QString StepEntry::statusText() const
{
    const QString text = tr("ステップ入力: %1　オクターブ: %2〜%3")
                             .arg(lengthName(length()), nameOf(octaveC_), nameOf(octaveC_ + 12));
    if (message_.isEmpty())
        return text;
    //: The status, then the last key's message.
    return tr("%1　%2").arg(text, message_);
}

void StepEntry::enterPitch(int pitch)
{
    insertLine(pitch);
    say(tr("入力: %1 (%2)").arg(nameAsWritten(pitch)).arg(pitch));
}

void StepEntry::enterRest()
{
    insertLine(0);
    say(tr("入力: 休符"));
}

void StepEntry::lengthenLast()
{
    if (session_.empty()) {
        say(tr("伸ばせる行がありません"));
        return;
    }
    Entered &last = session_.back();
    if (last.length + length() > kLongestLength) {
        say(tr("長さは%1tickまでです").arg(kLongestLength));
        return;
    }
    last.length += length();
    writeLine(last);
    say(tr("長さ: %1").arg(lengthName(last.length)));
}

void StepEntry::removeLast()
{
    if (session_.empty()) {
        say(tr("消せる行がありません"));
        return;
    }
    const QTextBlock block = session_.back().line.block();
    session_.pop_back();
    // The line and the break before it: every entered line has one.
    QTextCursor cursor(area_->document());
    cursor.setPosition(block.position() - 1);
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    editing_ = true;
    cursor.removeSelectedText();
    editing_ = false;
    area_->setTextCursor(cursor);
    say(tr("1行消しました"));
}

void StepEntry::say(const QString &message)
{
    message_ = message;
    showStatus();
}

bool StepEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && watched == area_) {
        frame_->setGeometry(area_->rect());
        return false;
    }
    // A read-only area (a play-along runs) takes no entry either.
    if (!isOn() || area_->isReadOnly()
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taken from the window's shortcuts (Escape stops a run) while it means
        // something here.
        if (modifiers == Qt::NoModifier && takesKey(key->key())) {
            event->accept();
            return true;
        }
        return false;
    }
    if (modifiers == Qt::NoModifier && handleKey(key->key(), key->isAutoRepeat()))
        return true;
    // Ctrl and Alt keys keep their meaning (Ctrl+Z undoes an entry); nothing
    // types into the score while the keyboard is a piano.
    if (modifiers & ~Qt::ShiftModifier)
        return false;
    const bool types = !key->text().isEmpty() && key->text().at(0).isPrint();
    return types || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Delete;
}

bool StepEntry::takesKey(int key) const
{
    if (key == Qt::Key_Escape)
        return !runPlaying_();
    return valueOfKey(kPianoKeys, key) >= 0 || valueOfKey(kLengthKeys, key) >= 0
        || key == Qt::Key_Z || key == Qt::Key_X || key == Qt::Key_Period || key == Qt::Key_R
        || key == Qt::Key_Space || key == Qt::Key_Backspace || key == Qt::Key_Left || key == Qt::Key_Right;
}

bool StepEntry::handleKey(int key, bool autoRepeat)
{
    if (!takesKey(key))
        return false;
    // A held key enters once; only the caret and Backspace repeat.
    if (autoRepeat && key != Qt::Key_Left && key != Qt::Key_Right && key != Qt::Key_Backspace)
        return true;
    message_.clear();
    if (valueOfKey(kPianoKeys, key) >= 0) {
        if (const auto pitch = playedPitch(key)) {
            enterPitch(*pitch);
            emit keyPlayed(*pitch);
        } else {
            say(tr("この記譜音は鳴らせません"));
        }
    } else if (const int ticks = valueOfKey(kLengthKeys, key); ticks >= 0) {
        chooseLength(ticks);
    } else {
        switch (key) {
        case Qt::Key_Escape:
            setOn(false);
            break;
        case Qt::Key_Z:
            shiftOctave(-1);
            break;
        case Qt::Key_X:
            shiftOctave(1);
            break;
        case Qt::Key_Period:
            toggleDot();
            break;
        case Qt::Key_R:
            enterRest();
            break;
        case Qt::Key_Space:
            lengthenLast();
            break;
        case Qt::Key_Backspace:
            removeLast();
            break;
        case Qt::Key_Left:
            moveCaretByLine(-1);
            break;
        case Qt::Key_Right:
            moveCaretByLine(1);
            break;
        }
    }
    showStatus();
    return true;
}

void StepEntry::insertLine(int pitch)
{
    QTextCursor cursor = area_->textCursor();
    editing_ = true;
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("%1,%2").arg(pitch).arg(length()));
    cursor.endEditBlock();
    editing_ = false;
    area_->setTextCursor(cursor);
    session_.push_back({QTextCursor(cursor.block()), pitch, length()});
}

void StepEntry::writeLine(Entered &entry)
{
    QTextCursor cursor = entry.line;
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    editing_ = true;
    cursor.insertText(QStringLiteral("%1,%2").arg(entry.pitch).arg(entry.length));
    editing_ = false;
    area_->setTextCursor(cursor);
}

void StepEntry::moveCaretByLine(int step)
{
    QTextCursor cursor = area_->textCursor();
    cursor.movePosition(step < 0 ? QTextCursor::PreviousBlock : QTextCursor::NextBlock);
    cursor.movePosition(QTextCursor::EndOfBlock);
    area_->setTextCursor(cursor);
}

std::optional<int> StepEntry::playedPitch(int key)
{
    if (key == Qt::Key_Z || key == Qt::Key_X) {
        shiftOctave(key == Qt::Key_Z ? -1 : 1);
        return std::nullopt;
    }
    const int semitones = valueOfKey(kPianoKeys, key);
    if (semitones < 0)
        return std::nullopt;
    const int pitch = soundingPitch(octaveC_ + semitones, semitones_);
    if (pitch < 1 || pitch > 127)
        return std::nullopt;
    return pitch;
}

QString StepEntry::nameAsWritten(int pitch) const
{
    const NoteNameSettings names = NoteNameSettings::read();
    const QString name = writtenName(pitch, semitones_, names.naming, names.middleC);
    // A written note beyond MIDI's keeps the sounding number.
    return name.isEmpty() ? QString::number(pitch) : name;
}

void StepEntry::setTransposition(int semitones)
{
    semitones_ = semitones;
}

void StepEntry::shiftOctave(int step)
{
    const int c = octaveC_ + 12 * step;
    if (c < kLowestC || c > kHighestC) {
        say(step < 0 ? tr("これより低くできません") : tr("これより高くできません"));
        return;
    }
    octaveC_ = c;
}

void StepEntry::chooseLength(int ticks)
{
    baseLength_ = ticks;
    dotted_ = false;
}

void StepEntry::toggleDot()
{
    if (!dotted_ && baseLength_ * 3 % 2 != 0) {
        say(tr("%1に付点を付けると整数のtickになりません").arg(lengthName(baseLength_)));
        return;
    }
    dotted_ = !dotted_;
}

void StepEntry::showStatus()
{
    frame_->setText(statusText());
}
