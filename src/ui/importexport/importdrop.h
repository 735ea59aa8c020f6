#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QPlainTextEdit;

/// Takes a file dropped on the window or the score area to `open`, as any
/// file opened (a MIDI or MML file goes on to the import), in place of its
/// path pasted into the area; drops of text go on as before.
class ImportDrop : public QObject
{
    Q_OBJECT
public:
    using Opener = std::function<void(const QString &path)>;

    ImportDrop(QWidget *window, QPlainTextEdit *area, Opener open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Opener open_;
};
