#include "ui/window/instrumentlist.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>

#include <algorithm>

namespace {

// The list's frame and its items' padding, either side.
constexpr int kListMargins = 24;

} // namespace

void showFullInstrumentNames(QComboBox *list)
{
    list->setToolTip(list->currentText());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, list->view()->fontMetrics().horizontalAdvance(list->itemText(i)));
    QAbstractItemView *view = list->view();
    view->setMinimumWidth(widest + kListMargins + view->verticalScrollBar()->sizeHint().width());
}
