#pragma once

#include <QObject>

class QWidget;

/// The window's play keys, heard whichever of its controls has the focus:
/// F5 plays from the top, Shift+F5 from the caret, Escape stops.
class PlayKeys : public QObject
{
    Q_OBJECT
public:
    explicit PlayKeys(QWidget *window);

signals:
    void play();
    void playFromCaret();
    void stop();
};
