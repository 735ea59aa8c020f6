#pragma once

#include "core/importexport/importsource.h"
#include "core/importexport/mmlread.h"
#include "core/importexport/scoreimport.h"

#include <QDialog>
#include <QPointer>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class TThMidi;

/// Shows what an import would give before it is taken: the sources of a
/// MIDI, MusicXML or ABC file (the melody chosen, and why) or the dialect
/// of MML text, the
/// resulting lines and what would be lost; 試聴 plays them. Ends with
/// 置き換える or カーソル位置に挿入, or is cancelled.
class ImportDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Placement { Replace, InsertAtCaret, NewScore };

    /// `file` read from a file of `kind`: MIDI, MusicXML or ABC.
    ImportDialog(const QString &name, FileKind kind, MidiFileContent file, QWidget *parent);
    ImportDialog(const QString &name, QString mml, QWidget *parent);
    ~ImportDialog() override;

    /// The score as now chosen; empty while no source is chosen.
    const ImportedScore &imported() const { return imported_; }
    /// How the user took it, once accepted.
    Placement placement() const { return placement_; }
    /// For a file opened as a score of its own: one button, 開く, in place
    /// of 置き換える and カーソル位置に挿入; its tempo and instrument are taken.
    void offerNewScore();
    /// Whether the tempo and instrument follow the import, once accepted:
    /// as 「テンポと音色も変える」 was ticked; left alone, for 置き換える only.
    bool changesSettings() const;
    /// Whether 試聴 is playing.
    bool isListening() const { return player_ != nullptr; }

    /// The lines and report as shown; for the tests.
    QString previewText() const;
    QString reportText() const;
    /// Why the source chosen at the start was; empty for MML.
    QString choiceText() const;

protected:
    void done(int result) override;

private:
    void build(const QString &name, QWidget *chooser);
    QWidget *sourceList();
    QWidget *dialectChoice();
    void refresh();
    void showReport();
    QWidget *pickupRow();
    void take(Placement placement);
    void listen();
    void stopListening();

    FileKind kind_ = FileKind::Mml;
    std::optional<MidiFileContent> midi_;
    QString mml_;
    ImportedScore imported_;
    Placement placement_ = Placement::Replace;
    QTreeWidget *sources_ = nullptr;
    QComboBox *dialect_ = nullptr;
    QCheckBox *lowest_ = nullptr;
    QPlainTextEdit *preview_ = nullptr;
    QLabel *report_ = nullptr;
    QLabel *choice_ = nullptr;
    QWidget *pickupRow_ = nullptr;
    QLabel *time_ = nullptr;
    QSpinBox *pickup_ = nullptr;
    QCheckBox *settings_ = nullptr;
    bool settingsTouched_ = false;
    bool newScore_ = false;
    QPushButton *listen_ = nullptr;
    QPointer<TThMidi> player_;
    QPushButton *replace_ = nullptr;
    QPushButton *insert_ = nullptr;
};
