#pragma once

#include "core/score/scoresettings.h"

#include <QObject>

class FloatScrollBar;
class QAction;
class QComboBox;
class QPlainTextEdit;
class WrittenPitch;

/// Keeps the tempo bar and the instrument list in step with the score's
/// setting lines. A score opened sets both from its lines, or to the start
/// values without them; a tempo or an instrument the user settles on
/// rewrites the value of the line that sets it, as one undo step, and adds
/// no line by itself. Its menu item writes both lines at the top.
class ScoreSettingsLink : public QObject
{
    Q_OBJECT
public:
    ScoreSettingsLink(QPlainTextEdit *area, FloatScrollBar *tempo, QComboBox *instruments, QObject *parent);

    /// The score has just been opened: its settings go to the bar and the list.
    void follow();
    /// The bar's tempo (the list's instrument) into the line that sets it, if one does.
    void keep(SettingKind kind);
    /// Writes the tempo and the instrument into the score: their lines
    /// rewritten where they are, added at the top where not, with the
    /// transposition shown when the score has none; one undo step.
    void writeLines();
    /// Where the transposition shown comes from.
    void setWrittenPitch(const WrittenPitch *written) { written_ = written; }

    /// 「テンポと音色を楽譜に書く」, for the area's menu.
    QAction *writeAction() const { return write_; }
    void retranslate();

private:
    /// The value the window shows for `kind`.
    std::int32_t shownValue(SettingKind kind) const;

    QPlainTextEdit *area_;
    FloatScrollBar *tempo_;
    QComboBox *instruments_;
    QAction *write_;
    const WrittenPitch *written_ = nullptr;
};
