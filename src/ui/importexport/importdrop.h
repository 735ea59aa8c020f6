#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QPlainTextEdit;
class ScoreImporter;

/// Takes a .mid, .midi or .mml file dropped on the window or the score area
/// into the import dialog, and any other file to `openScore` as a score to
/// open, in place of its path pasted into the area; drops of text go on as
/// before.
class ImportDrop : public QObject
{
    Q_OBJECT
public:
    using ScoreOpener = std::function<void(const QString &path)>;

    ImportDrop(QWidget *window, QPlainTextEdit *area, ScoreImporter *importer, ScoreOpener openScore);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ScoreImporter *importer_;
    ScoreOpener openScore_;
};
