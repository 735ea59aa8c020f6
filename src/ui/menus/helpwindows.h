#pragma once

#include <QDialog>
#include <QList>
#include <QString>

class QMenuBar;
class QWidget;

/// A key and what it does.
struct KeyRow {
    QString keys;
    QString does;
};

/// The keys of one area of the window.
struct KeyArea {
    QString title;
    QList<KeyRow> rows;
};

/// Every key the window answers, by area: each menu's items with their
/// keys as the menu bar shows them, then the keys that have no item (the
/// menus themselves, stopping, step entry, the piano roll).
QList<KeyArea> keyAreas(const QMenuBar &menuBar);

/// 「キーボード操作」: the list of keyAreas() in a window of its own, which
/// stays open beside the main window.
class KeyListWindow : public QDialog
{
    Q_OBJECT
public:
    KeyListWindow(const QMenuBar &menuBar, QWidget *parent);
};

/// 「このプログラムについて」: the version, the licences and the SoundFont the
/// built-in synthesizer plays, shown without blocking.
void showAbout(QWidget *parent);
/// The text of that box.
QString aboutText();
