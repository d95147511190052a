/*
 * Lists the linetypes read from a file and loads the selected ones into the table that the data
 * points to. The data does the reading, either of the program's file at opening or of one the user
 * picks, and FillRows then shows its path, its passed-over lines and its linetypes. Row numbers
 * equal positions in m_loaded, which accept relies on when it turns the selection into flags.
 * Questions about replacing a linetype come back from the data through a callback while it loads.
 */
#include "dialogs/load_linetype_dialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/dialogs/load_ltype_dlg.h"
#include "dialogs/linetype_list.h"

namespace {

// Asks about one name and turns the pressed button into the data's answer. The buttons are the
// box's own, so they are told apart by comparing pointers with clickedButton while the box still
// exists.
CLoadLTypeDlg::Reload AskReload(QWidget* parent, const std::string& name) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("Reload linetype"),
                  QString::fromStdString(CLoadLTypeDlg::ReloadQuestion(name)), QMessageBox::NoButton, parent);
  const QAbstractButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
  const QAbstractButton* yesAll = box.addButton(QStringLiteral("Yes to &All"), QMessageBox::YesRole);
  const QAbstractButton* no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
  const QAbstractButton* noAll = box.addButton(QStringLiteral("N&o to All"), QMessageBox::NoRole);
  box.addButton(QMessageBox::Cancel);
  box.exec();
  const QAbstractButton* clicked = box.clickedButton();
  if (clicked == yes) return CLoadLTypeDlg::Reload::kYes;
  if (clicked == yesAll) return CLoadLTypeDlg::Reload::kYesToAll;
  if (clicked == no) return CLoadLTypeDlg::Reload::kNo;
  if (clicked == noAll) return CLoadLTypeDlg::Reload::kNoToAll;
  // Cancel ends here, and so does closing the box with Escape, since that counts as pressing
  // Cancel.
  return CLoadLTypeDlg::Reload::kCancel;
}

}  // namespace

LoadLinetypeDialog::LoadLinetypeDialog(CLoadLTypeDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Load or Reload linetype"));
  auto* layout = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  auto* file = new QPushButton(QStringLiteral("&File..."), this);
  path_ = new QLabel(this);
  path_->setObjectName(QStringLiteral("path"));
  fileRow->addWidget(file);
  fileRow->addWidget(path_, 1);
  layout->addLayout(fileRow);
  layout->addWidget(new QLabel(QStringLiteral("Available linetypes"), this));
  list_ = NewLinetypeList(QStringLiteral("Linetype"), QStringLiteral("Description"), 150, 280, this);
  list_->setObjectName(QStringLiteral("available"));
  // In this mode a plain click toggles a row, so several can be gathered without modifier keys.
  list_->setSelectionMode(QAbstractItemView::MultiSelection);
  layout->addWidget(list_, 1);
  passedOver_ = new QLabel(this);
  passedOver_->setObjectName(QStringLiteral("passedOver"));
  layout->addWidget(passedOver_);

  auto* selectRow = new QHBoxLayout;
  auto* all = new QPushButton(QStringLiteral("Select &All"), this);
  auto* none = new QPushButton(QStringLiteral("&Unselect All"), this);
  auto* invert = new QPushButton(QStringLiteral("&Invert Select"), this);
  for (QPushButton* button : {all, none, invert}) selectRow->addWidget(button);
  layout->addLayout(selectRow);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  layout->addWidget(buttons);

  // Data that already has a path keeps what it has read. FillRows comes after this and after the
  // widgets are made, because it writes to both labels, the list and ok_.
  if (data_.m_strPath.empty()) data_.ReadProgramFile();
  FillRows();

  connect(buttons, &QDialogButtonBox::accepted, this, &LoadLinetypeDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(file, &QPushButton::clicked, this, &LoadLinetypeDialog::OnFile);
  connect(all, &QPushButton::clicked, list_, &QTableWidget::selectAll);
  connect(none, &QPushButton::clicked, list_, &QTableWidget::clearSelection);
  // Toggling with the Rows flag flips both cells of a row together; with rows 0 and 2 of four
  // selected, 1 and 3 are selected afterwards.
  connect(invert, &QPushButton::clicked, this, [this] {
    for (int row = list_->rowCount() - 1; row >= 0; --row)
      list_->selectionModel()->select(list_->model()->index(row, 0),
                                      QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
  });
  connect(list_, &QTableWidget::itemSelectionChanged, this,
          [this] { ok_->setEnabled(!list_->selectionModel()->selectedRows().isEmpty()); });
}

void LoadLinetypeDialog::FillRows() {
  path_->setText(QString::fromStdString(data_.m_strPath));
  QStringList passedOver;
  for (const std::string& line : data_.m_passedOver) passedOver.append(QString::fromStdString(line));
  passedOver_->setText(passedOver.join(QLatin1Char('\n')));
  // The label is hidden when no line was passed over, so it takes no room in the layout.
  passedOver_->setVisible(!passedOver.isEmpty());
  list_->setRowCount(0);
  // Row i is linetype i of m_loaded; no index is stored in the cells, so sorting the list would
  // break accept.
  for (int i = 0; i < data_.m_loaded.GetCount(); ++i) {
    list_->insertRow(i);
    list_->setItem(i, 0, new QTableWidgetItem(QString::fromStdString(data_.ShownName(i))));
    list_->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(data_.ShownDescription(i))));
  }
  // Fresh rows start unselected, so OK waits until the selection handler sees at least one
  // selected row.
  ok_->setEnabled(false);
}

void LoadLinetypeDialog::OnFile() {
  const QString chosen = QFileDialog::getOpenFileName(this, QString(), path_->text(),
                                                      QStringLiteral("Linetype file(*.lin)"));
  // An empty name means the file chooser was cancelled; the present list and selection stay.
  if (chosen.isEmpty()) return;
  data_.ReadFile(chosen.toStdString());
  FillRows();
}

void LoadLinetypeDialog::accept() {
  // The flags are sized to the loaded linetypes and cleared first, so nothing from an earlier
  // selection remains. Four linetypes with rows 1 and 3 selected give false, true, false, true.
  data_.m_selected.assign(static_cast<std::size_t>(data_.m_loaded.GetCount()), false);
  for (const QModelIndex& index : list_->selectionModel()->selectedRows())
    data_.m_selected[static_cast<std::size_t>(index.row())] = true;
  // The callback opens its question above this dialog, which therefore stays open until the
  // loading returns.
  data_.LoadSelected([this](const std::string& name) { return AskReload(this, name); });
  QDialog::accept();
}
