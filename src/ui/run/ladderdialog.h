#pragma once

#include "core/practice/tempoladder.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

/// The tempo ladder as the user set it last, and whether it is on; kept in
/// the settings file under practice/ladder/.
struct LadderChoice {
    bool on = false;
    LadderRule rule;

    static LadderChoice saved();
    void save() const;
};

/// 再生 → 段階的に速く…: whether looped play-alongs climb, from which
/// speed, by which step, to which goal, and what a pass must do.
class LadderDialog : public QDialog
{
    Q_OBJECT
public:
    explicit LadderDialog(const LadderChoice &choice, QWidget *parent = nullptr);

    LadderChoice choice() const;

private:
    QCheckBox *on_;
    QSpinBox *start_;
    QSpinBox *step_;
    QSpinBox *goal_;
    QComboBox *bar_;
    QSpinBox *percent_;
    QCheckBox *stepDown_;
};
