/*
 * Asks a modal question with two buttons, naming the score's path when there is one, and turns the
 * answer into a yes or no.
 */
#include "ui/recoverydialog.h"

#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

bool askToRestore(QWidget *parent, const QString &path)
{
    QMessageBox box(QMessageBox::Question, parent->windowTitle(),
                    path.isEmpty()
                        ? QStringLiteral("正常に終了しなかった前回の実行の楽譜が見つかりました。復元しますか？")
                        : QStringLiteral("正常に終了しなかった前回の実行の「%1」の楽譜が見つかりました。復元しますか？")
                              .arg(path),
                    QMessageBox::NoButton, parent);
    box.setInformativeText(QStringLiteral("復元すると、その楽譜が今の楽譜に代わって表示されます。"
                                          "破棄すると、見つかった楽譜は削除されます。"));
    QPushButton *restore = box.addButton(QStringLiteral("復元する(&R)"), QMessageBox::AcceptRole);
    const QPushButton *discard = box.addButton(QStringLiteral("破棄する(&D)"), QMessageBox::DestructiveRole);
    box.setDefaultButton(restore);
    box.exec();
    // Only a click on the discard button gives false; any other outcome keeps the found score from
    // being deleted.
    return box.clickedButton() != discard;
}
