#pragma once

#include <QObject>

/// Makes the keys that insert a line separator (Shift+Enter) in a text area
/// break the line as Enter does. U+2028 only looks like a break: the score
/// reads it as a character inside its line, so two notes became one.
class LineBreakKeys : public QObject
{
    Q_OBJECT
public:
    /// Watches `area` and lives as long as it does.
    explicit LineBreakKeys(QObject *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
