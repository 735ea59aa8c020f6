#pragma once

#include "core/importexport/midifileread.h"
#include "core/importexport/mmlread.h"
#include "core/importexport/scoreimport.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

/// Shows what an import would give before it is taken: the sources of a
/// MIDI file (the likeliest melody chosen) or the dialect of MML text, the
/// resulting lines and what would be lost. Ends with 置き換える or
/// カーソル位置に挿入, or is cancelled.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Placement { Replace, InsertAtCaret };

    ImportDialog(const QString &name, MidiFileContent file, QWidget *parent);
    ImportDialog(const QString &name, QString mml, QWidget *parent);

    /// The score as now chosen; empty while no source is chosen.
    const ImportedScore &imported() const { return imported_; }
    /// How the user took it, once accepted.
    Placement placement() const { return placement_; }

    /// The lines and report as shown; for the tests.
    QString previewText() const;
    QString reportText() const;

private:
    void build(const QString &name, QWidget *chooser);
    QWidget *sourceList();
    QWidget *dialectChoice();
    void refresh();
    void take(Placement placement);

    std::optional<MidiFileContent> midi_;
    QString mml_;
    ImportedScore imported_;
    Placement placement_ = Placement::Replace;
    QTreeWidget *sources_ = nullptr;
    QComboBox *dialect_ = nullptr;
    QCheckBox *lowest_ = nullptr;
    QPlainTextEdit *preview_ = nullptr;
    QLabel *report_ = nullptr;
    QPushButton *replace_ = nullptr;
    QPushButton *insert_ = nullptr;
};
