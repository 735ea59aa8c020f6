/*
 * Gives a combo box's popup a styled delegate and widens the popup to its longest entry, measured
 * through whichever delegate is then in force.
 */
#include "ui/window/instrumentlist.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

void useListEntries(QComboBox *list)
{
    list->setItemDelegate(new QStyledItemDelegate(list));
}

void showFullInstrumentNames(QComboBox *list)
{
    list->setToolTip(list->currentText());
    QAbstractItemView *view = list->view();
    QStyleOptionViewItem option;
    option.initFrom(view);
    int widest = 0;
    for (int i = 0; i < list->count(); ++i) {
        const QModelIndex entry = view->model()->index(i, list->modelColumn(), view->rootIndex());
        widest = std::max(widest, view->itemDelegate(entry)->sizeHint(option, entry).width());
    }
    // The scroll bar's width is counted even when none shows; an empty list leaves just the frame
    // and bar.
    view->setMinimumWidth(widest + 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width());
}
