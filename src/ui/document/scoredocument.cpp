/*
 * Ties the text area to one document at a time and moves text between it and the disk. An open
 * asks mayLeave(), reads the file and calls take(), which adopts the file and fills the area; a
 * save asks checkDisk() and then goes to the writer for the document's kind. That kind follows
 * from named_ and the path of file_: not named is the working score, named with an empty path is
 * untitled. The area's modified flag decides whether leaving needs a save or a question, and
 * whether diskTouched() may reload an outside change by itself.
 */
#include "ui/document/scoredocument.h"

#include "core/files/filename.h"
#include "core/files/samplescore.h"
#include "core/importexport/importsource.h"
#include "ui/document/filewatch.h"
#include "ui/document/noticeline.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QTextBlock>

#include <algorithm>
#include <cstdio>

namespace {

QString scoreFilter()
{
    return ScoreDocument::tr("楽譜 (*.txt)") + QStringLiteral(";;") + ScoreDocument::tr("すべてのファイル (*)");
}

QString formatName(FileKind kind)
{
    switch (kind) {
    case FileKind::Score:
        return ScoreDocument::tr("楽譜");
    case FileKind::Midi:
        return ScoreDocument::tr("MIDIファイル");
    case FileKind::Mml:
        return QStringLiteral("MML");
    case FileKind::Abc:
        return QStringLiteral("ABC");
    case FileKind::MusicXml:
        return QStringLiteral("MusicXML");
    }
    return {};
}

// Every format the program reads together first, then each on its own.
QString openFilter()
{
    QStringList every;
    QStringList filters;
    for (const FileFormat &format : readableFormats()) {
        QStringList patterns;
        // Suffixes mid and midi become "*.mid *.midi" behind the format's name. The same patterns
        // join the combined filter, which is put first and so is the one the dialog starts with.
        for (const QString &suffix : format.suffixes)
            patterns << QStringLiteral("*.") + suffix;
        every << patterns;
        filters << QStringLiteral("%1 (%2)").arg(formatName(format.kind), patterns.join(QLatin1Char(' ')));
    }
    filters.prepend(ScoreDocument::tr("読めるファイルすべて (%1)").arg(every.join(QLatin1Char(' '))));
    filters << ScoreDocument::tr("すべてのファイル (*)");
    return filters.join(QStringLiteral(";;"));
}

} // namespace

// An empty area still gives one empty line, since a text document has at least one block. NULs
// must go because splitKept() finds the path by them.
QStringList linesOf(const QPlainTextEdit &area)
{
    QStringList lines;
    for (QTextBlock block = area.document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text().remove(QChar::Null));
    return lines;
}

QString textOf(const QPlainTextEdit &area)
{
    return linesOf(area).join(QLatin1Char('\n'));
}

// Starts as the working score, with file_ at the default path, and does not fill the area. The
// window must already carry the program's bare title, since appTitle_ is copied from it.
ScoreDocument::ScoreDocument(QWidget *window, QPlainTextEdit *area, WorkingScoreSave saveWorkingScore)
    : QObject(window)
    , window_(window)
    , area_(area)
    , saveWorkingScore_(std::move(saveWorkingScore))
    , appTitle_(window->windowTitle())
    , watch_(new FileWatch(this))
    , notice_(new NoticeLine(area))
{
    // The working score's title has no mark, as before there were named files.
    connect(area_->document(), &QTextDocument::modificationChanged, window_, [this](bool modified) {
        if (named_)
            window_->setWindowModified(modified);
    });
    const auto item = [this](const QKeySequence &keys, auto handler) {
        auto *action = new QAction(this);
        action->setShortcut(keys);
        // On the window, so the keys work whichever control has the focus.
        window_->addAction(action);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    new_ = item(QKeySequence::New, &ScoreDocument::openUntitled);
    working_ = item(QKeySequence(), &ScoreDocument::openWorkingScore);
    open_ = item(QKeySequence::Open, &ScoreDocument::openAsked);
    save_ = item(QKeySequence::Save, [this] { save(); });
    saveAs_ = item(QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this] { saveAs(); });
    nameItems();
    connect(watch_, &FileWatch::touched, this, &ScoreDocument::diskTouched);
    watch_->watch(file_.path());
}

void ScoreDocument::nameItems()
{
    new_->setText(tr("新規"));
    working_->setText(tr("作業用の楽譜を開く"));
    open_->setText(tr("開く…"));
    save_->setText(tr("上書き保存"));
    saveAs_->setText(tr("名前を付けて保存…"));
}

// Call this after the window has set its bare title again: a title still naming the document would
// become part of appTitle_.
void ScoreDocument::retranslate()
{
    nameItems();
    appTitle_ = window_->windowTitle();
    if (named_)
        showTitle();
}

void ScoreDocument::markSaved()
{
    setModified(false);
}

void ScoreDocument::setModified(bool modified)
{
    area_->document()->setModified(modified);
    // A new text can change the state without a signal.
    if (named_)
        window_->setWindowModified(modified);
}

bool ScoreDocument::open(const QString &path)
{
    // The path may end up in the recent list, which compares plain strings: a.txt and
    // /scores/a.txt would be two entries.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir()) {
        tell(tr("楽譜を開けませんでした。"), tr("「%1」はフォルダーです。").arg(absolute));
        return false;
    }
    if (undecodableName(absolute)) {
        // Opened under the name Qt gives it, a save would make a second file.
        tell(tr("楽譜を開けませんでした。"),
             tr("「%1」の名前は UTF-8 になっていないため、読み書きできません。名前を変えてから開いてください。")
                 .arg(absolute));
        return false;
    }
    // The current document stays for now, so mayLeave() is not asked here; openImported() asks
    // once the lines arrive.
    if (fileKindAt(absolute) != FileKind::Score) {
        emit importRequested(absolute);
        return false;
    }
    // With unsaved edits the same file goes on to the question below, where discarding them reads
    // the file afresh. Without edits, diskTouched() picks up an outside change that the watch has
    // not reported yet.
    if (named_ && QFileInfo(absolute) == QFileInfo(file_.path()) && !area_->document()->isModified()) {
        diskTouched();
        window_->raise();
        window_->activateWindow();
        return true;
    }
    // Asked before the file is read: saving the open file changes what it holds.
    if (!mayLeave())
        return false;
    ScoreFile file(absolute);
    QStringList lines;
    if (!readOrTell(file, lines, tr("楽譜を開けませんでした。")))
        return false;
    take(file, lines);
    return true;
}

bool ScoreDocument::openHandedOver(const QString &path)
{
    // Holds for the whole open(), a save made on leaving included, and is put back on return. It
    // steers tell() alone: the question in mayLeave() is still a dialog.
    const QScopedValueRollback inNotice(refuseInNotice_, true);
    return open(path);
}

void ScoreDocument::openAsked()
{
    const QString path = QFileDialog::getOpenFileName(window_, tr("開く"), folder(), openFilter());
    if (!path.isEmpty())
        open(path);
}

bool ScoreDocument::openUntitled()
{
    if (!mayLeave())
        return false;
    take(ScoreFile(QString()), {});
    return true;
}

bool ScoreDocument::openImported(const QString &source, const QStringList &lines)
{
    if (!mayLeave())
        return false;
    const QFileInfo info(source);
    importedFolder_ = info.absolutePath();
    // For /music/my.tune.mid the name is my.tune, as completeBaseName() cuts at the last dot.
    // take() marks the text saved, so the unsaved mark has to be set after it.
    take(ScoreFile(QString()), lines, true, info.completeBaseName());
    // Nowhere on disk yet: leaving it asks.
    setModified(true);
    return true;
}

bool ScoreDocument::openWorkingScore()
{
    if (!named_)
        return true;
    if (!mayLeave())
        return false;
    ScoreFile file(ScoreFile::defaultPath());
    QStringList lines;
    if (!readOrTell(file, lines, tr("楽譜を開けませんでした。")))
        return false;
    // Never saved yet: the sample, as at the first start.
    if (!file.exists())
        lines = sampleScoreLines();
    take(file, lines, false);
    return true;
}

// True means nothing is left to write, not that a write took place: after a reload, area and file
// agree already. The disk is checked first so that the writers below do not run over an outside
// change unasked.
bool ScoreDocument::save()
{
    switch (checkDisk()) {
    case DiskCheck::Cancelled:
        return false;
    case DiskCheck::Reloaded:
        return true;
    case DiskCheck::Write:
        break;
    }
    if (isUntitled())
        return saveAs();
    return named_ ? saveNamed() : saveWorking();
}

bool ScoreDocument::saveWorking()
{
    if (!saveWorkingScore_())
        return false;
    markSaved();
    watch_->watch(file_.path());
    return true;
}

bool ScoreDocument::saveAs()
{
    QFileDialog dialog(window_, tr("名前を付けて保存"), folder(), scoreFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    // Suggests a.txt for a named file a.txt and tune.txt for an import called tune; the working
    // score and a plain untitled document get no suggestion.
    if (named_ && !isUntitled())
        dialog.selectFile(fileName());
    else if (isUntitled() && !untitledName_.isEmpty())
        dialog.selectFile(untitledName_ + QStringLiteral(".txt"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // The working score is left as at close; the text goes on under its new name.
    if (!named_ && !save())
        return false;
    // A new file: UTF-8 without a mark, lines ending in LF. The document
    // takes its name only once it is written: a failed save leaves it as it was.
    ScoreFile file(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath());
    if (!write(file))
        return false;
    // adopt() rather than take(): the area already holds the text, so its cursor and undo history
    // stay.
    adopt(file);
    markSaved();
    return true;
}

bool ScoreDocument::mayLeave()
{
    // Sent before the modified flag is read, so that what a listener does to the text still
    // counts. It goes out even when the answer turns out to be no.
    emit leaving();
    if (!named_)
        return !area_->document()->isModified() || save();
    if (!area_->document()->isModified())
        return true;
    QMessageBox box(QMessageBox::Warning, window_->windowTitle(),
                    tr("「%1」への変更を保存しますか？").arg(fileName()),
                    QMessageBox::NoButton, window_);
    box.setInformativeText(tr("保存しないと、最後に保存した時より後の変更は失われます。"));
    QPushButton *saveButton = box.addButton(tr("保存する(&S)"), QMessageBox::AcceptRole);
    const QPushButton *discard = box.addButton(tr("保存しない(&N)"), QMessageBox::DestructiveRole);
    box.addButton(tr("キャンセル"), QMessageBox::RejectRole);
    box.setDefaultButton(saveButton);
    box.exec();
    if (box.clickedButton() == saveButton)
        return save();
    // Cancelling or closing the box counts as no. After a discard the text is still in the area,
    // for the caller to replace.
    return box.clickedButton() == discard;
}

ScoreDocument::DiskCheck ScoreDocument::checkDisk()
{
    if (file_.diskState() != ScoreFile::DiskState::Changed)
        return DiskCheck::Write;
    // A failed reload cancels the save too: writing now would put the older text over the changed
    // file.
    if (!area_->document()->isModified())
        return reload() ? DiskCheck::Reloaded : DiskCheck::Cancelled;
    QMessageBox box(QMessageBox::Warning, window_->windowTitle(), tr("ファイルが他のプログラムで変更されています"),
                    QMessageBox::NoButton, window_);
    box.setInformativeText(tr("「%1」は、読み込んだ後に他のプログラムで書き換えられました。"
                              "読み込み直すとこの画面での変更が、上書きすると他のプログラムでの変更が失われます。")
                               .arg(file_.path()));
    const QPushButton *reloadButton = box.addButton(tr("読み込み直す(&R)"), QMessageBox::DestructiveRole);
    const QPushButton *overwrite = box.addButton(tr("上書きする(&O)"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(tr("キャンセル"), QMessageBox::RejectRole);
    // The other two choices each lose one side's changes, so Enter picks this one.
    box.setDefaultButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite)
        return DiskCheck::Write;
    if (box.clickedButton() == reloadButton)
        return reload() ? DiskCheck::Reloaded : DiskCheck::Cancelled;
    return DiskCheck::Cancelled;
}

QString ScoreDocument::recoveryText() const
{
    const QString text = textOf(*area_);
    // For /a.txt with the text CDE this gives NUL, /a.txt, NUL, CDE; for an untitled document NUL,
    // NUL, CDE. Keep it in step with splitKept().
    return named_ ? QChar::Null + file_.path() + QChar::Null + text : text;
}

ScoreDocument::Kept ScoreDocument::splitKept(const QString &kept)
{
    if (!kept.startsWith(QChar::Null))
        return {Kept::Kind::WorkingScore, {}, kept};
    QString path;
    QString text;
    // In NUL, /a.txt, NUL, CDE the second NUL is at 7, so the path is the 6 characters from 1 and
    // the text starts at 8. In NUL, NUL, CDE it is at 1, and the path comes out empty.
    if (const qsizetype end = kept.indexOf(QChar::Null, 1); end > 0) {
        path = kept.mid(1, end - 1);
        text = kept.mid(end + 1);
    } else if (const qsizetype lineEnd = kept.indexOf(QLatin1Char('\n')); lineEnd >= 0) {
        // As kept before the path ended at a NUL: it ended at the first line feed.
        path = kept.mid(1, lineEnd - 1);
        text = kept.mid(lineEnd + 1);
    } else {
        path = kept.mid(1);
    }
    // No named file has an empty path: it was an untitled document, whichever
    // version kept it.
    return {path.isEmpty() ? Kept::Kind::Untitled : Kept::Kind::Named, path, text};
}

// Reads through a ScoreFile of its own, so the open document is untouched. A missing file leaves
// no lines, which join to an empty text.
std::optional<QString> ScoreDocument::fileText(const QString &path)
{
    ScoreFile file(path);
    QStringList lines;
    QString error;
    if (file.exists() && !file.load(lines, error))
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

// Does not ask mayLeave(), so the caller must be ready to lose the area's text. A working score's
// text goes in without a change of document, which counts on the working score being the open one.
bool ScoreDocument::restore(const Kept &kept)
{
    switch (kept.kind) {
    case Kept::Kind::Named: {
        ScoreFile file(kept.path);
        QStringList lines;
        // Read although its text is replaced below: file_ then has the encoding and line ends for
        // the next save.
        if (!readOrTell(file, lines, tr("復元する楽譜のファイルを開けませんでした。")))
            return false;
        take(file, lines);
        break;
    }
    case Kept::Kind::Untitled:
        // Never into the working score: its close would save the text over it.
        take(ScoreFile(QString()), {});
        break;
    case Kept::Kind::WorkingScore:
        break;
    }
    area_->setPlainText(kept.text);
    area_->moveCursor(QTextCursor::Start);
    // Unsaved, whichever document it belongs to: leaving it must keep it.
    setModified(true);
    emit opened();
    return true;
}

void ScoreDocument::addMenuItems(QMenu *menu)
{
    menu->addSeparator();
    menu->addAction(open_);
    fillRecentMenu(menu->addMenu(tr("最近使ったファイル")));
    menu->addAction(save_);
    menu->addAction(saveAs_);
}

void ScoreDocument::fillRecentMenu(QMenu *recent)
{
    recent->clear();
    const QStringList paths = recent_.paths();
    recent->setEnabled(!paths.isEmpty());
    for (const QString &path : paths) {
        // The path is captured by value, as the list is gone by the time of the click. The file is
        // looked for then, since it may have vanished after the menu was filled; a folder at that
        // path counts as not found.
        recent->addAction(QFileInfo(path).fileName(), this, [this, path] {
            if (QFileInfo(path).isFile()) {
                open(path);
                return;
            }
            recent_.remove(path);
            tell(tr("「%1」が見つかりません。").arg(path), tr("最近使ったファイルから外しました。"));
        });
    }
}

bool ScoreDocument::readOrTell(ScoreFile &file, QStringList &lines, const QString &failure)
{
    QString error;
    // A missing file passes with `lines` untouched, so a caller that hands in an empty list gets
    // an empty document.
    if (file.exists() && !file.load(lines, error)) {
        tell(failure, error);
        return false;
    }
    return true;
}

void ScoreDocument::take(const ScoreFile &file, const QStringList &lines, bool named, const QString &untitledName)
{
    // The title first: the new text marks the window modified or not.
    adopt(file, named, untitledName);
    showSaved(lines);
    area_->moveCursor(QTextCursor::Start);
    emit opened();
}

void ScoreDocument::adopt(const ScoreFile &file, bool named, const QString &untitledName)
{
    // These come first because the title, isUntitled() and the signal below read them. seen_ is
    // cleared so that news told about the last file cannot silence news of this one.
    file_ = file;
    named_ = named;
    untitledName_ = untitledName;
    seen_ = {};
    watch_->watch(file_.path());
    showTitle();
    if (named_ && !isUntitled())
        recent_.add(file_.path());
    emit pathChanged(named_ ? file_.path() : QString());
}

void ScoreDocument::showSaved(const QStringList &lines)
{
    // This also drops the undo history, so undo cannot go back to the text from before a load.
    area_->setPlainText(lines.join(QLatin1Char('\n')));
    markSaved();
}

bool ScoreDocument::saveNamed()
{
    if (!write(file_))
        return false;
    markSaved();
    watch_->watch(file_.path());
    recent_.add(file_.path());
    return true;
}

bool ScoreDocument::write(ScoreFile &file)
{
    QString error;
    if (file.save(linesOf(*area_), error))
        return true;
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    tell(tr("楽譜を保存できませんでした。"), error);
    return false;
}

bool ScoreDocument::reload()
{
    QStringList lines;
    QString error;
    if (!file_.load(lines, error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        notice_->say(tr("「%1」を読み込み直せませんでした。").arg(fileName()));
        return false;
    }
    // Near where the user was, rather than back at the top.
    const int at = area_->textCursor().position();
    showSaved(lines);
    QTextCursor cursor = area_->textCursor();
    // Setting the text moved the cursor to the start, hence the position taken before.
    // characterCount() includes the closing paragraph break: CDE gives 4, so the last place is 3
    // and a cursor formerly at 10 goes there.
    cursor.setPosition(std::min(at, area_->document()->characterCount() - 1));
    area_->setTextCursor(cursor);
    return true;
}

void ScoreDocument::diskTouched()
{
    const ScoreFile::DiskState state = file_.diskState();
    const QFileInfo info(file_.path());
    // Say the file grows to 120 bytes while the area has edits: the first event tells it and
    // stores these three values, and a later event that finds the same three stays silent. A
    // further write that alters size or time is told again.
    const Seen now{state, info.size(), info.lastModified()};
    // Other files in the folder wake the watch too; each news is told once.
    if (state == ScoreFile::DiskState::AsKnown || now == seen_) {
        seen_ = now;
        return;
    }
    seen_ = now;
    const bool modified = area_->document()->isModified();
    if (state == ScoreFile::DiskState::Gone) {
        // The text now lives in the window alone: leaving must not drop it.
        setModified(true);
        notice_->say(tr("「%1」は削除されたか、名前が変わりました。保存すると作り直します。").arg(fileName()));
    } else if (modified) {
        // The text is left alone here; checkDisk() puts the choice to the user at the next save.
        notice_->say(tr("「%1」が他のプログラムで変更されました。保存する時に、どちらを残すか尋ねます。").arg(fileName()));
    } else if (reload()) {
        // No branch for a failure is needed, as reload() puts up its own notice then.
        notice_->say(tr("「%1」が他のプログラムで変更されたので、読み込み直しました。").arg(fileName()));
    }
}

QString ScoreDocument::fileName() const
{
    if (!isUntitled())
        return QFileInfo(file_.path()).fileName();
    return untitledName_.isEmpty() ? tr("無題") : untitledName_;
}

// For a.txt the title becomes "a.txt[*] - " and the program's title. fileName() reads file_ and
// untitledName_, so both must be set before this runs.
void ScoreDocument::showTitle()
{
    // The working score's title is the program's alone: its edits are kept at close.
    if (!named_) {
        window_->setWindowTitle(appTitle_);
        window_->setWindowModified(false);
        return;
    }
    // Qt shows the modified mark in place of [*].
    window_->setWindowTitle(QStringLiteral("%1[*] - %2").arg(fileName(), appTitle_));
}

void ScoreDocument::tell(const QString &what, const QString &why)
{
    if (refuseInNotice_) {
        notice_->say(what + QLatin1Char(' ') + why);
        return;
    }
    QMessageBox box(QMessageBox::Critical, window_->windowTitle(), what, QMessageBox::Ok, window_);
    box.setInformativeText(why);
    box.exec();
}

QString ScoreDocument::folder() const
{
    if (named_ && !isUntitled())
        return QFileInfo(file_.path()).absolutePath();
    // The last folder used.
    const QStringList recent = recent_.paths();
    // importedFolder_ outlives its import, while adopt() sets untitledName_ anew for each
    // document; testing the name keeps an old import's folder out of later dialogs. A candidate
    // that does not apply goes in as an empty string.
    return existingFolder({untitledName_.isEmpty() ? QString() : importedFolder_,
                           recent.isEmpty() ? QString() : QFileInfo(recent.constFirst()).absolutePath(),
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
}
