/*
 * Settles the recovery files left by earlier runs with the user. offerRecovery() reads them in
 * turn, offerKept() compares the text with the score's and asks when they differ, and the outcome
 * decides whether the file is deleted or stays. askToRetrySave() stands apart from that path: it
 * is the question after a failed save.
 */
#include "ui/document/recoverydialog.h"

#include "ui/document/scoredocument.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include <cstdio>

namespace {

// Gives the free functions here a tr() with a translation context of its own.
struct RecoveryDialog
{
    Q_DECLARE_TR_FUNCTIONS(RecoveryDialog)
};

enum class Offer {
    Dropped, ///< discarded, or the same as the score's own text
    Kept,    ///< to restore, but its file cannot be read
    Restored,
};

// A working score is compared with what the area shows, so the area must be filled before this is
// called.
Offer offerKept(QWidget *parent, const QString &kept, ScoreDocument &document, const QPlainTextEdit &area)
{
    const ScoreDocument::Kept split = ScoreDocument::splitKept(kept);
    bool differs = false;
    switch (split.kind) {
    case ScoreDocument::Kept::Kind::WorkingScore:
        differs = split.text != textOf(area);
        break;
    case ScoreDocument::Kept::Kind::Named:
        // An unreadable file gives no value, which differs from any text, so the user is still
        // asked. A missing file counts as empty.
        differs = ScoreDocument::fileText(split.path) != split.text;
        break;
    case ScoreDocument::Kept::Kind::Untitled:
        differs = !split.text.isEmpty();
        break;
    }
    if (!differs || !askToRestore(parent, split))
        return Offer::Dropped;
    // A file that cannot be read keeps its text in the recovery file.
    return document.restore(split) ? Offer::Restored : Offer::Kept;
}

} // namespace

void offerRecovery(QWidget *parent, RecoveryFile::Scope scope, RecoveryFile &recovery, ScoreDocument &document,
                   const QPlainTextEdit &area)
{
    for (const QString &path : RecoveryFile::leftBehind(scope)) {
        QString error;
        const std::optional<QString> kept = RecoveryFile::read(path, error);
        if (!error.isEmpty())
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        // A file that gave no text is skipped and stays on disk.
        if (!kept)
            continue;
        const Offer offer = offerKept(parent, *kept, document, area);
        if (offer == Offer::Dropped) {
            QFile::remove(path);
            continue;
        }
        // Another process's file goes once this one's holds the text.
        if (offer == Offer::Restored && path != recovery.path()) {
            // When the flush fails the old file stays, so the text still has a copy on disk.
            if (recovery.flush(error))
                QFile::remove(path);
            else
                std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        }
        // Reached after a restore, or one that failed on reading. Going on after a restore could
        // put another score over the text just brought back.
        return;
    }
}

namespace {

QString restoreQuestion(const ScoreDocument::Kept &kept)
{
    switch (kept.kind) {
    case ScoreDocument::Kept::Kind::Named:
        return RecoveryDialog::tr("正常に終了しなかった前回の実行の「%1」の楽譜が見つかりました。復元しますか？")
            .arg(kept.path);
    case ScoreDocument::Kept::Kind::Untitled:
        return RecoveryDialog::tr("正常に終了しなかった前回の実行の「無題の楽譜」が見つかりました。復元しますか？");
    case ScoreDocument::Kept::Kind::WorkingScore:
        break;
    }
    return RecoveryDialog::tr("正常に終了しなかった前回の実行の楽譜が見つかりました。復元しますか？");
}

} // namespace

bool askToRestore(QWidget *parent, const ScoreDocument::Kept &kept)
{
    QMessageBox box(QMessageBox::Question, parent->windowTitle(), restoreQuestion(kept), QMessageBox::NoButton,
                    parent);
    box.setInformativeText(RecoveryDialog::tr("復元すると、その楽譜が今の楽譜に代わって表示されます。"
                                              "破棄すると、見つかった楽譜は削除されます。"));
    QPushButton *restore = box.addButton(RecoveryDialog::tr("復元する(&R)"), QMessageBox::AcceptRole);
    const QPushButton *discard = box.addButton(RecoveryDialog::tr("破棄する(&D)"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    // Discard has to be pressed to count, since a false answer makes offerRecovery() delete the
    // file.
    return box.clickedButton() != discard;
}

bool askToRetrySave(QWidget *parent, const QString &error, bool kept)
{
    QMessageBox box(QMessageBox::Critical, parent->windowTitle(), error, QMessageBox::Retry, parent);
    box.button(QMessageBox::Retry)->setText(RecoveryDialog::tr("再試行(&R)"));
    // `kept` changes the explanation alone; the choices are the same either way.
    box.setInformativeText(
        kept ? RecoveryDialog::tr("原因を取り除いてから再試行するか、保存せずに終了してください。"
                                  "終了すると今回の楽譜は次回の起動時に復元でき、以前のファイルはそのまま残ります。")
             : RecoveryDialog::tr("復元用のファイルにも書き込めませんでした。保存せずに終了すると、"
                                  "最後に保存できた時より後の変更は失われます。原因を取り除いてから再試行してください。"));
    const QPushButton *quit = box.addButton(RecoveryDialog::tr("保存せずに終了(&Q)"), QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Retry);
    box.exec();
    return box.clickedButton() != quit;
}
