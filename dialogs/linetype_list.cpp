/*
 * Builds and fills the two-column linetype list that several dialogs use, tying each row to a
 * table record through an index kept in its name cell.
 */
#include "dialogs/linetype_list.h"

#include <QHeaderView>
#include <QTableWidget>

#include "commands/dialogs/linetype_table_copy.h"

QTableWidget* NewLinetypeList(const QString& nameTitle, const QString& descriptionTitle, int nameWidth,
                              int descriptionWidth, QWidget* parent) {
  auto* list = new QTableWidget(0, 2, parent);
  list->setHorizontalHeaderLabels({nameTitle, descriptionTitle});
  list->setColumnWidth(0, nameWidth);
  list->setColumnWidth(1, descriptionWidth);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->verticalHeader()->hide();
  list->setMinimumWidth(nameWidth + descriptionWidth + 20);
  return list;
}

void FillLinetypeRows(QTableWidget& list, const CLinetypeTableCopy& table, const std::vector<int>& indexes) {
  // Setting items emits itemChanged, which a listening dialog would take for a user's edit. The
  // earlier blocking state is put back at the end, so a caller that had already blocked the list
  // keeps it blocked.
  const bool blocked = list.blockSignals(true);
  list.setRowCount(0);
  for (int index : indexes) {
    const int row = list.rowCount();
    list.insertRow(row);
    auto* name = new QTableWidgetItem(QString::fromStdString(table.ShownName(index)));
    name->setData(Qt::UserRole, index);
    list.setItem(row, 0, name);
    auto* description = new QTableWidgetItem(QString::fromStdString(table.ShownDescription(index)));
    // Only the name cell stays editable, should a dialog switch edit triggers on.
    description->setFlags(description->flags() & ~Qt::ItemIsEditable);
    list.setItem(row, 1, description);
  }
  list.blockSignals(blocked);
}

int LinetypeIndexOfRow(const QTableWidget& list, int row) {
  const QTableWidgetItem* item = list.item(row, 0);
  // A row without a name cell gives -1, which is no record index.
  return item == nullptr ? -1 : item->data(Qt::UserRole).toInt();
}
