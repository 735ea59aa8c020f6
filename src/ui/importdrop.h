#pragma once

#include <QObject>

class QPlainTextEdit;
class ScoreImporter;

/// Takes a .mid, .midi or .mml file dropped on the window or the score area
/// into the import dialog; other drops go on as before.
class ImportDrop : public QObject
{
    Q_OBJECT
public:
    ImportDrop(QWidget *window, QPlainTextEdit *area, ScoreImporter *importer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScoreImporter *importer_;
};
