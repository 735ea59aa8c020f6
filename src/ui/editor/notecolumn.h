#pragma once

#include "core/score/notenames.h"
#include "ui/settings/notenamesettings.h"

#include <QSettings>
#include <QWidget>

class QActionGroup;
class ScoreEditor;
struct LineReading;

/// The column between the line numbers and the text that names what each
/// note line plays (ド4 4分, 休 付点4分), in the warning colour where the
/// line is read differently from how it looks. It reads only the lines in
/// view. Its context menu, also the line numbers', chooses ドレミ or CDE,
/// middle C as C4 or C3, or no column; the choice is kept in the settings.
/// Until a naming is chosen, the names follow the language.
class NoteColumn : public QWidget
{
    Q_OBJECT
public:
    explicit NoteColumn(ScoreEditor *editor, QWidget *lineNumbers);

    /// 0 while the names are not shown.
    int columnWidth() const;

    NoteNaming naming() const { return naming_; }
    MiddleC middleC() const { return middleC_; }
    bool namesShown() const { return shown_; }
    /// Names the notes as written `semitones` above the sounding pitch.
    void setTransposition(int semitones);
    /// What the column shows beside `line`: empty for a line that is neither
    /// a note nor a setting.
    QString nameOf(const QString &line) const;

signals:
    void widthChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QAction *addChoice(QActionGroup *group, bool checked);
    void nameChoices();
    void chooseNaming(NoteNaming naming);
    void chooseMiddleC(MiddleC middleC);
    void showNames(bool shown);
    QString nameOf(const LineReading &reading) const;

    ScoreEditor *editor_;
    QSettings settings_;
    NoteNaming naming_;
    MiddleC middleC_;
    bool shown_;
    int semitones_ = 0;
    QAction *solfege_;
    QAction *letters_;
    QAction *middleC4_;
    QAction *middleC3_;
    QAction *hide_;
};
