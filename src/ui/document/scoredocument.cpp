#include "ui/document/scoredocument.h"

#include "core/files/samplescore.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>

#include <cstdio>

namespace {

QString scoreFilter()
{
    return ScoreDocument::tr("楽譜 (*.txt)") + QStringLiteral(";;") + ScoreDocument::tr("すべてのファイル (*)");
}

} // namespace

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

ScoreDocument::ScoreDocument(QWidget *window, QPlainTextEdit *area, WorkingScoreSave saveWorkingScore)
    : QObject(window)
    , window_(window)
    , area_(area)
    , saveWorkingScore_(std::move(saveWorkingScore))
    , appTitle_(window->windowTitle())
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
}

void ScoreDocument::nameItems()
{
    new_->setText(tr("新規"));
    working_->setText(tr("作業用の楽譜を開く"));
    open_->setText(tr("開く…"));
    save_->setText(tr("上書き保存"));
    saveAs_->setText(tr("名前を付けて保存…"));
}

void ScoreDocument::retranslate()
{
    nameItems();
    appTitle_ = window_->windowTitle();
    if (named_)
        showTitle();
}

void ScoreDocument::keepChangesOnDisk()
{
    keepChangesOnDisk_ = true;
    file_.keepChangesOnDisk();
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
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (QFileInfo(absolute).isDir()) {
        tell(tr("楽譜を開けませんでした。"), tr("「%1」はフォルダーです。").arg(absolute));
        return false;
    }
    ScoreFile file(absolute);
    QStringList lines;
    QString error;
    if (file.exists() && !file.load(lines, error)) {
        tell(tr("楽譜を開けませんでした。"), error);
        return false;
    }
    if (!mayLeave())
        return false;
    take(file, lines);
    return true;
}

void ScoreDocument::openAsked()
{
    const QString path = QFileDialog::getOpenFileName(window_, tr("開く"), folder(), scoreFilter());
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

bool ScoreDocument::openWorkingScore()
{
    if (!named_)
        return true;
    ScoreFile file(ScoreFile::defaultPath());
    QStringList lines;
    QString error;
    if (file.exists() && !file.load(lines, error)) {
        tell(tr("楽譜を開けませんでした。"), error);
        return false;
    }
    if (!mayLeave())
        return false;
    file_ = file;
    if (keepChangesOnDisk_)
        file_.keepChangesOnDisk();
    named_ = false;
    window_->setWindowTitle(appTitle_);
    window_->setWindowModified(false);
    // Never saved yet: the sample, as at the first start.
    if (!file.exists())
        lines = sampleScoreLines();
    area_->setPlainText(lines.join(QLatin1Char('\n')));
    area_->moveCursor(QTextCursor::Start);
    markSaved();
    emit pathChanged(QString());
    return true;
}

bool ScoreDocument::save()
{
    if (!named_) {
        if (!saveWorkingScore_())
            return false;
        markSaved();
        return true;
    }
    return isUntitled() ? saveAs() : saveNamed();
}

bool ScoreDocument::saveAs()
{
    QFileDialog dialog(window_, tr("名前を付けて保存"), folder(), scoreFilter());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    if (named_ && !isUntitled())
        dialog.selectFile(QFileInfo(file_.path()).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QStringList lines = linesOf(*area_);
    // The working score is left as at close; the text goes on under its new name.
    if (!named_ && !save())
        return false;
    // A new file: UTF-8 without a mark, lines ending in LF.
    take(ScoreFile(QFileInfo(dialog.selectedFiles().constFirst()).absoluteFilePath()), lines);
    setModified(true);
    return saveNamed();
}

bool ScoreDocument::mayLeave()
{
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
        return isUntitled() ? saveAs() : saveNamed();
    return box.clickedButton() == discard;
}

QString ScoreDocument::recoveryText() const
{
    const QString text = textOf(*area_);
    return named_ ? QChar::Null + file_.path() + QLatin1Char('\n') + text : text;
}

ScoreDocument::Kept ScoreDocument::splitKept(const QString &kept)
{
    if (!kept.startsWith(QChar::Null))
        return {{}, kept};
    const qsizetype end = kept.indexOf(QLatin1Char('\n'));
    if (end < 0)
        return {kept.mid(1), {}};
    return {kept.mid(1, end - 1), kept.mid(end + 1)};
}

std::optional<QString> ScoreDocument::fileText(const QString &path)
{
    ScoreFile file(path);
    QStringList lines;
    QString error;
    if (file.exists() && !file.load(lines, error))
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

bool ScoreDocument::restore(const QString &path, const QString &text)
{
    ScoreFile file(path);
    QStringList lines;
    QString error;
    if (file.exists() && !file.load(lines, error)) {
        tell(tr("復元する楽譜のファイルを開けませんでした。"), error);
        return false;
    }
    take(file, lines);
    area_->setPlainText(text);
    area_->moveCursor(QTextCursor::Start);
    setModified(true);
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

void ScoreDocument::take(const ScoreFile &file, const QStringList &lines)
{
    file_ = file;
    if (keepChangesOnDisk_)
        file_.keepChangesOnDisk();
    named_ = true;
    // The title first: the new text marks the window modified or not.
    showTitle();
    area_->setPlainText(lines.join(QLatin1Char('\n')));
    area_->moveCursor(QTextCursor::Start);
    markSaved();
    if (!isUntitled())
        recent_.add(file_.path());
    emit pathChanged(file_.path());
}

QString ScoreDocument::fileName() const
{
    return isUntitled() ? tr("無題") : QFileInfo(file_.path()).fileName();
}

bool ScoreDocument::saveNamed()
{
    QString error;
    if (!file_.save(linesOf(*area_), error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        tell(tr("楽譜を保存できませんでした。"), error);
        return false;
    }
    markSaved();
    recent_.add(file_.path());
    return true;
}

void ScoreDocument::showTitle()
{
    // Qt shows the modified mark in place of [*].
    window_->setWindowTitle(QStringLiteral("%1[*] - %2").arg(fileName(), appTitle_));
}

void ScoreDocument::tell(const QString &what, const QString &why)
{
    QMessageBox box(QMessageBox::Critical, window_->windowTitle(), what, QMessageBox::Ok, window_);
    box.setInformativeText(why);
    box.exec();
}

QString ScoreDocument::folder() const
{
    return named_ ? QFileInfo(file_.path()).absolutePath()
                  : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}
