/*
 * Builds the key list window and the box about the program. keyAreas() walks the actions in the
 * menu bar, so those rows follow the actions' real shortcuts, and then adds areas written out by
 * hand for keys that belong to no menu item. KeyListWindow turns the result into a tree once, in
 * its constructor, so it shows the keys and language of that moment and does not follow later
 * changes. Both windows are shown without blocking and delete themselves when closed.
 */
#include "ui/menus/helpwindows.h"

#include "io/synth/synthengine.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The hand-written rows go through this so that their keys carry the same platform names as the
// rows read from the menus.
QString keyText(const QKeySequence &keys)
{
    return keys.toString(QKeySequence::NativeText);
}

/// The item's text as a list shows it: no mnemonic, no trailing dots.
QString itemText(const QAction &action)
{
    QString text = action.text();
    // The bracketed letter must go while its & still marks it: 「ファイル(&F)」 becomes 「ファイル」. With the
    // & removed first, the pattern would no longer match and 「ファイル(F)」 would be left.
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    text.remove(QLatin1Char('&'));
    return text.remove(QChar(0x2026));
}

// Items of submenus land in the same flat list, and the submenu itself gets no row. Items without
// a shortcut are skipped, separators among them. An item with several shortcuts gets one row that
// names them all.
void addMenuKeys(const QMenu &menu, QList<KeyRow> &rows)
{
    for (const QAction *action : menu.actions()) {
        if (action->menu())
            addMenuKeys(*action->menu(), rows);
        else if (!action->shortcut().isEmpty())
            rows.append({QKeySequence::listToString(action->shortcuts(), QKeySequence::NativeText), itemText(*action)});
    }
}

} // namespace

QList<KeyArea> keyAreas(const QMenuBar &menuBar)
{
    QList<KeyArea> areas;
    for (const QAction *title : menuBar.actions()) {
        KeyArea area{itemText(*title), {}};
        if (title->menu())
            addMenuKeys(*title->menu(), area.rows);
        // A menu with no keyed items would leave a heading with nothing under it.
        if (!area.rows.isEmpty())
            areas.append(area);
    }
    // From here on the rows are plain text, not tied to the code that answers the keys, so a key
    // changed there has to be changed here too. F10 and Shift+F10, for example, are QShortcuts
    // made by WindowMenus, which the walk over the menus cannot find.
    areas.append({KeyListWindow::tr("ウィンドウ"),
                  {{QStringLiteral("F10"), KeyListWindow::tr("メニューバーを開く")},
                   {QStringLiteral("Alt+") + KeyListWindow::tr("下線の文字"), KeyListWindow::tr("そのメニューを開く")},
                   {QStringLiteral("Shift+F10, ") + keyText(QKeySequence(Qt::Key_Menu)),
                    KeyListWindow::tr("楽譜データのメニューをカーソル位置に開く")},
                   {keyText(QKeySequence(Qt::Key_Escape)), KeyListWindow::tr("再生を止める")},
                   {QStringLiteral("Tab, Shift+Tab"), KeyListWindow::tr("楽譜データ・音色・テンポ・再生の間を移る")}}});
    areas.append({KeyListWindow::tr("テンポ"),
                  {{KeyListWindow::tr("左, 右"), KeyListWindow::tr("1 ずつ変える")},
                   {QStringLiteral("PageUp, PageDown"), KeyListWindow::tr("10 ずつ変える")},
                   {QStringLiteral("Home, End"), KeyListWindow::tr("60, 300 にする")}}});
    areas.append({KeyListWindow::tr("ステップ入力"),
                  {{QStringLiteral("A W S E D F T G Y H U J K"), KeyListWindow::tr("ド から 次の ド まで（黒鍵は上の段）")},
                   {QStringLiteral("Z, X"), KeyListWindow::tr("オクターブを下げる, 上げる")},
                   {QStringLiteral("1 2 3 4 5"), KeyListWindow::tr("全 2分 4分 8分 16分")},
                   {QStringLiteral("6, 8"), KeyListWindow::tr("3連4分, 3連8分")},
                   {QStringLiteral("."), KeyListWindow::tr("付点を付ける, 外す")},
                   {QStringLiteral("R"), KeyListWindow::tr("休符")},
                   {QStringLiteral("Space"), KeyListWindow::tr("最後の行を長さ分のばす")},
                   {QStringLiteral("Backspace"), KeyListWindow::tr("最後に入れた行を消す")},
                   {KeyListWindow::tr("左, 右"), KeyListWindow::tr("カーソルを1行上, 下へ")},
                   {keyText(QKeySequence(Qt::Key_Escape)), KeyListWindow::tr("ステップ入力を終える")}}});
    areas.append({KeyListWindow::tr("ピアノロール"),
                  {{KeyListWindow::tr("Ctrl+ホイール"), KeyListWindow::tr("縦に拡大・縮小")},
                   {KeyListWindow::tr("Ctrl+Shift+ホイール"), KeyListWindow::tr("横に拡大・縮小")}}});
    return areas;
}

KeyListWindow::KeyListWindow(const QMenuBar &menuBar, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("キーボード操作"));
    // A pointer kept to this window dangles after closing unless it notices the deletion, as the
    // QPointer in WindowMenus does.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("keyList"));
    list->setColumnCount(2);
    list->setHeaderLabels({tr("キー"), tr("操作")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    for (const KeyArea &area : keyAreas(menuBar)) {
        auto *heading = new QTreeWidgetItem(list, {area.title});
        // Works only on an item that is already in a tree, which the constructor call above sees
        // to.
        heading->setFirstColumnSpanned(true);
        QFont bold = heading->font(0);
        bold.setBold(true);
        heading->setFont(0, bold);
        for (const KeyRow &row : area.rows)
            new QTreeWidgetItem(heading, {row.keys, row.does});
    }
    list->expandAll();
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
    resize(560, 600);
}

QString aboutText()
{
    const std::string soundFont = SynthEngine::findSoundFont();
    const QString font = soundFont.empty() ? QCoreApplication::translate("AboutBox", "なし（内蔵シンセサイザーは鳴りません）")
                                           : QFileInfo(QString::fromStdString(soundFont)).fileName();
    // The box shows rich text, so the font's file name is escaped. The three values go in with one
    // arg() call: a %3 inside a file name is then left alone instead of being taken for a place to
    // fill.
    return QCoreApplication::translate("AboutBox", "<h3>ヴェルモラ %1</h3>"
                       "<p>テキストで書いたメロディーを演奏します。</p>"
                       "<p>SoundFont: %2</p>"
                       "<p>使用しているライブラリ: Qt %3 (LGPL 3), FluidSynth (LGPL 2.1), RtMidi (MIT)</p>")
        .arg(QStringLiteral(VELMORA_VERSION), font.toHtmlEscaped(), QString::fromLatin1(qVersion()));
}

void showAbout(QWidget *parent)
{
    // On the heap because open() returns at once, while the box is still showing.
    auto *box = new QMessageBox(QMessageBox::Information, QCoreApplication::translate("AboutBox", "このプログラムについて"), aboutText(),
                                QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("about"));
    box->setTextFormat(Qt::RichText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
