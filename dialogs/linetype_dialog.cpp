/*
 * Shows the records of the data's table copy as rows, lets the user rename them in place, choose
 * the current one and edit two scales. Renames, the current choice and loaded linetypes reach the
 * data at once, while the scale boxes are handed over only in accept. After a change the window
 * reads names and the current label back from the data, so it shows what the data holds and not
 * what was asked for. The list helpers keep each record's index in its row, and the handlers use
 * that index to address the table.
 */
#include "dialogs/linetype_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <numeric>

#include "commands/dialogs/linetype_dlg.h"
#include "commands/dialogs/load_ltype_dlg.h"
#include "commands/dialogs/real_box.h"
#include "database/linetype.h"
#include "dialogs/linetype_list.h"
#include "dialogs/load_linetype_dialog.h"
#include "dialogs/number_box.h"
#include "dialogs/std_text.h"

namespace {

// In full, so that a scale left alone is taken back unchanged.
QString ScaleText(double scale) { return Text(RealBoxText(scale)); }

}  // namespace

LinetypeDialog::LinetypeDialog(CLineTypeDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Linetype manager"));
  auto* layout = new QVBoxLayout(this);
  current_ = new QLabel(this);
  current_->setObjectName(QStringLiteral("currentLinetype"));
  layout->addWidget(current_);
  list_ = NewLinetypeList(QStringLiteral("Name"), QStringLiteral("Description"), 250, 320, this);
  list_->setObjectName(QStringLiteral("linetypes"));
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  layout->addWidget(list_, 1);

  auto* form = new QFormLayout;
  globalScale_ = new QLineEdit(ScaleText(data_.m_dGlobalScale), this);
  globalScale_->setObjectName(QStringLiteral("globalScale"));
  entityScale_ = new QLineEdit(ScaleText(data_.m_dEntityScale), this);
  entityScale_->setObjectName(QStringLiteral("entityScale"));
  // Both boxes need both marks: the first lets accept find the box, the second demands a value
  // above 0 once the user has typed. Typing 0 is refused, whereas a scale shown at opening and
  // left alone is not held to that floor.
  for (QLineEdit* box : {globalScale_, entityScale_}) {
    MarkNumberBox(box);
    MarkPositiveNumberBox(box);
  }
  form->addRow(QStringLiteral("&Global linetype scale"), globalScale_);
  form->addRow(QStringLiteral("Current entity linetype &scale"), entityScale_);
  layout->addLayout(form);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* current = buttons->addButton(QStringLiteral("&Current"), QDialogButtonBox::ActionRole);
  QPushButton* load = buttons->addButton(QStringLiteral("&Load..."), QDialogButtonBox::ActionRole);
  layout->addWidget(buttons);
  FillRows();

  connect(buttons, &QDialogButtonBox::accepted, this, &LinetypeDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(current, &QPushButton::clicked, this, &LinetypeDialog::OnCurrent);
  // A double click with a modifier key can leave several rows or none selected, so it counts as
  // "Current" only when exactly one is.
  connect(list_, &QTableWidget::cellDoubleClicked, this, [this] {
    if (list_->selectionModel()->selectedRows().size() == 1) OnCurrent();
  });
  connect(list_, &QTableWidget::itemChanged, this, &LinetypeDialog::OnNameEdited);
  connect(load, &QPushButton::clicked, this, [this] {
    CLoadLTypeDlg loading;
    // The load dialog works on this dialog's own table, so its additions are already there when it
    // closes and only the rows need refilling.
    loading.m_pTable = &data_.m_table;
    LoadLinetypeDialog dialog(loading, this);
    if (dialog.exec() == QDialog::Accepted) FillRows();
  });
}

void LinetypeDialog::FillRows() {
  // The list shows the whole table, so the indexes run from 0 to count - 1: three records give 0,
  // 1, 2.
  std::vector<int> all(static_cast<std::size_t>(data_.m_table.GetCount()));
  std::iota(all.begin(), all.end(), 0);
  FillLinetypeRows(*list_, data_.m_table, all);
  current_->setText(Text(data_.CurrentLabel()));
}

void LinetypeDialog::OnCurrent() {
  std::vector<int> rows;
  // Several rows can be selected; all their record indexes go to the data, which answers with a
  // refusal text or an empty string.
  for (const QModelIndex& index : list_->selectionModel()->selectedRows())
    rows.push_back(LinetypeIndexOfRow(*list_, index.row()));
  const std::string refusal = data_.MakeCurrent(rows);
  if (!refusal.empty()) QMessageBox::information(this, windowTitle(), Text(refusal));
  current_->setText(Text(data_.CurrentLabel()));
}

void LinetypeDialog::OnNameEdited(QTableWidgetItem* item) {
  if (item == nullptr || item->column() != 0) return;
  const int index = LinetypeIndexOfRow(*list_, item->row());
  const std::string refusal = data_.Rename(index, item->text().toStdString());
  // Setting the text emits itemChanged, which would call this method again and rename a second
  // time; the signals stay blocked until the cell shows the table's name.
  const bool blocked = list_->blockSignals(true);
  item->setText(Text(data_.m_table.ShownName(index)));
  list_->blockSignals(blocked);
  current_->setText(Text(data_.CurrentLabel()));
  if (!refusal.empty()) QMessageBox::information(this, windowTitle(), Text(refusal));
}

void LinetypeDialog::accept() {
  // Unreadable boxes are reported here, before the data sees any text. SetScales takes the entity
  // scale first and the global one second, both as strings, so a swap would compile unnoticed.
  // Either refusal leaves the dialog open.
  if (!EveryNumberBoxReads(*this)) return;
  const std::string refusal =
      data_.SetScales(entityScale_->text().toStdString(), globalScale_->text().toStdString());
  if (!refusal.empty()) {
    QMessageBox::information(this, windowTitle(), Text(refusal));
    return;
  }
  QDialog::accept();
}
