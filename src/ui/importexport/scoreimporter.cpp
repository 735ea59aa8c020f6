/*
 * Brings music from files, bytes or pasted text into the score area. The ways in meet in show(),
 * which opens an ImportDialog without blocking; on acceptance take() writes the lines, as a whole
 * replacement or at the caret. Scores to be opened on their own skip that and leave through the
 * newScore signal. Files and bytes go through open(), which reports a source that failed, while
 * pasted MML goes straight to openMml(). The event filter and the changed menu item send pasting
 * through paste().
 */
#include "ui/importexport/scoreimporter.h"

#include "core/files/filename.h"
#include "core/importexport/importsource.h"
#include "core/importexport/mmlread.h"
#include "ui/document/scoredocument.h"
#include "ui/importexport/importdialog.h"
#include "ui/settings/languageswitch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>

ScoreImporter::ScoreImporter(QPlainTextEdit *area, SettingsSink settings)
    : QObject(area)
    , area_(area)
    , settings_(std::move(settings))
    , folder_(QStandardPaths::writableLocation(QStandardPaths::MusicLocation))
{
    area_->installEventFilter(this);
    importMidi_ = new QAction(this);
    connect(importMidi_, &QAction::triggered, this, [this] {
        askAndOpen(tr("MIDIファイルを読み込む"), tr("MIDIファイル (*.mid *.midi)"), UnknownKind::Refused);
    });
    importMml_ = new QAction(this);
    connect(importMml_, &QAction::triggered, this, [this] {
        askAndOpen(tr("MMLを読み込む"), QStringLiteral("MML (*.mml *.txt)"), UnknownKind::Mml);
    });
    importNotation_ = new QAction(this);
    connect(importNotation_, &QAction::triggered, this, [this] {
        askAndOpen(tr("MusicXML・ABCを読み込む"), tr("MusicXML・ABC (*.musicxml *.mxl *.xml *.abc)"),
                   UnknownKind::Refused);
    });
    nameItems();
    whenLanguageChanges(this, [this] { nameItems(); });
}

void ScoreImporter::nameItems()
{
    importMidi_->setText(tr("MIDIファイルを読み込む…"));
    importMml_->setText(tr("MMLを読み込む…"));
    importNotation_->setText(tr("MusicXML・ABCを読み込む…"));
}

void ScoreImporter::addMenuItems(QMenu *menu)
{
    // The standard menu's paste item calls the area's paste() directly.
    for (QAction *action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste")) {
            // Takes off the item's own connection to the area first; otherwise one click would
            // paste the text and run this paste() as well.
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, &ScoreImporter::paste);
        }
    }
    menu->addSeparator();
    menu->addAction(importMidi_);
    menu->addAction(importMml_);
    menu->addAction(importNotation_);
}

void ScoreImporter::askAndOpen(const QString &title, const QString &filter, UnknownKind unknown)
{
    QFileDialog dialog(area_->window(), title, existingFolder({folder_}),
                       filter + QStringLiteral(";;") + tr("すべてのファイル (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().constFirst();
    // Remembered even if the file then can't be read, so the next dialog starts from there.
    folder_ = QFileInfo(path).absolutePath();
    open(path, importSourceAt(path, unknown));
}

ImportDialog *ScoreImporter::openFile(const QString &path)
{
    return open(path, importSourceAt(path, UnknownKind::Refused));
}

ImportDialog *ScoreImporter::openAsNewScore(const QString &path)
{
    ImportDialog *dialog = openFile(path);
    // Null means that the source failed and was already reported. Otherwise take() was connected
    // first, in show(), and does nothing for a new score; the handler below then hands out the
    // lines.
    if (dialog) {
        dialog->offerNewScore();
        connect(dialog, &QDialog::accepted, this, [this, dialog, path] {
            emit newScore(path, importedLines(dialog->imported(), appliedSettingWords()));
        });
    }
    return dialog;
}

ImportDialog *ScoreImporter::openBytes(const QString &name, const QByteArray &bytes)
{
    return open(name, importSourceOf(name, bytes, UnknownKind::Refused));
}

ImportDialog *ScoreImporter::open(const QString &name, ImportSource source)
{
    if (!source.error.isEmpty()) {
        tell(name, source.error);
        return nullptr;
    }
    if (source.kind == FileKind::Mml)
        return openMml(name, source.mml);
    return show(new ImportDialog(name, source.kind, std::move(source.midi), area_->window()));
}

ImportDialog *ScoreImporter::openMml(const QString &name, const QString &text)
{
    return show(new ImportDialog(name, text, area_->window()));
}

// The dialog deletes itself after closing, so a caller may use the returned pointer only until
// then and learns the outcome from its signals.
ImportDialog *ScoreImporter::show(ImportDialog *dialog)
{
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { take(*dialog); });
    dialog->open();
    return dialog;
}

void ScoreImporter::take(const ImportDialog &dialog)
{
    if (dialog.placement() == ImportDialog::Placement::NewScore)
        return;
    emit importing();
    const ImportedScore &melody = dialog.imported();
    QTextCursor cursor = area_->textCursor();
    // One edit block makes the whole change a single undo step, and it is closed before the signal
    // that tells of the import.
    cursor.beginEditBlock();
    const bool replace = dialog.placement() == ImportDialog::Placement::Replace;
    if (replace) {
        cursor.select(QTextCursor::Document);
        cursor.insertText(replacementLines(dialog).join(QLatin1Char('\n')));
    } else {
        insertLines(cursor, scoreLines(melody.score).join(QLatin1Char('\n')));
    }
    cursor.endEditBlock();
    area_->setTextCursor(cursor);
    // A replaced score says its tempo and instrument in its lines, which the window follows.
    if (!replace && dialog.changesSettings())
        settings_(melody.report.sourceTempo ? std::optional<std::int32_t>(melody.tempo) : std::nullopt,
                  melody.program);
    emit imported();
}

QStringList ScoreImporter::replacementLines(const ImportDialog &dialog) const
{
    const ImportedScore &melody = dialog.imported();
    const SettingWords words = appliedSettingWords();
    // A new score keeps its sound in its setting lines.
    if (dialog.changesSettings())
        return importedLines(melody, words);
    // The tempo and instrument stay as they are: so do the lines that set them.
    const QStringList old = linesOf(*area_);
    // kept->line is an index into old, so old must be the very list that was read here. The tempo
    // line comes first in the result, whatever order the two had.
    const ScoreSettings settings = readScoreSettings(old);
    QStringList lines;
    for (const std::optional<ScoreSetting> &kept : {settings.tempo, settings.instrument}) {
        if (kept)
            lines << old.at(kept->line);
    }
    // The copy drops its tempo and program so that importedLines() has none to set against the
    // lines kept above; the rest still comes from the import.
    ImportedScore rest = melody;
    rest.report.sourceTempo.reset();
    rest.program.reset();
    return lines + importedLines(rest, words);
}

void insertLines(QTextCursor &cursor, const QString &lines)
{
    // Whole lines, so that no line is split.
    cursor.clearSelection();
    // At a line's start, as on an empty line, the new lines go before it: A put at the start of B
    // gives A, then B. From further inside B they go after it, giving B, then A. Clearing the
    // selection first keeps selected text from being replaced.
    if (cursor.atBlockStart()) {
        cursor.insertText(lines + QLatin1Char('\n'));
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertText(QLatin1Char('\n') + lines);
    }
}

void ScoreImporter::paste()
{
    const QString text = QApplication::clipboard()->text();
    if (!looksLikeMml(text)) {
        area_->paste();
        return;
    }
    QMessageBox box(QMessageBox::Question, area_->window()->windowTitle(),
                    tr("貼り付けるテキストはMMLのようです。楽譜の行として読み込みますか？"),
                    QMessageBox::NoButton, area_->window());
    QPushButton *import = box.addButton(tr("MMLとして読み込む"), QMessageBox::AcceptRole);
    box.addButton(tr("そのまま貼り付ける"), QMessageBox::RejectRole);
    box.setDefaultButton(import);
    box.exec();
    // Escape counts as the reject button, the only one with that role, so it pastes the text as it
    // is.
    if (box.clickedButton() == import)
        openMml(QStringLiteral("MML"), text);
    else
        area_->paste();
}

bool ScoreImporter::eventFilter(QObject *watched, QEvent *event)
{
    // The area would paste on the key itself; the override keeps a window
    // shortcut from taking the key first.
    if (watched == area_ && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
        && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && !area_->isReadOnly()) {
        // Accepting the override makes Qt send the key on to the area as a key press, and only
        // that second event pastes, so one stroke pastes once.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            paste();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// Opens without blocking, so open() returns null while the box still shows; the box deletes itself
// on closing.
void ScoreImporter::tell(const QString &what, const QString &why)
{
    auto *box = new QMessageBox(QMessageBox::Warning, area_->window()->windowTitle(),
                                tr("%1 を読み込めませんでした。").arg(QFileInfo(what).fileName()),
                                QMessageBox::Ok, area_->window());
    box->setInformativeText(why);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
