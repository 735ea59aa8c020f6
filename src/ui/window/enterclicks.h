#pragma once

#include <QObject>

class QAbstractButton;

/// Makes Enter (and the keypad's Enter) click a focused button, once per
/// press, as Space does. Outside a dialog a push button ignores Enter, and a
/// held key would otherwise start and stop a run over and over.
class EnterClicks : public QObject
{
    Q_OBJECT
public:
    /// Watches `button` and lives as long as it does.
    explicit EnterClicks(QAbstractButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *button_;
};
