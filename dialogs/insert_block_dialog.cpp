/*
 * Shows the settings of a block insertion and writes them back into a CInsertBlkDlg, which makes
 * the decisions. The block comes either from the list of names or from a browsed file, and the
 * data is told which through ChooseListedName or ChooseFile. Both ways of leaving with values,
 * Insert and Pick point, first run TakeBoxes, and a refused number keeps the dialog open. Insert
 * then asks the data's OnOK, which may put a question to the user or refuse. The two switches that
 * affect other boxes are copied to the data at once, so that it can say which boxes are enabled.
 */
#include "dialogs/insert_block_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "commands/dialogs/insert_blk_dlg.h"
#include "dialogs/block_name_box.h"
#include "dialogs/bmp_button.h"
#include "dialogs/number_box.h"
#include "dialogs/pick_buttons.h"
#include "dialogs/whole_number_box.h"

namespace {

// The limits come from the data class and are given to the box before its value, so the starting
// count is set within them.
QSpinBox* CountBox(const char* name, int value, QWidget* parent) {
  auto* box = new WholeNumberBox(CInsertBlkDlg::kMinCount, CInsertBlkDlg::kMaxCount, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setValue(value);
  return box;
}

QCheckBox* CheckBox(const char* name, const char* text, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(checked);
  return box;
}

}  // namespace

InsertBlockDialog::InsertBlockDialog(CInsertBlkDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Insert block"));
  auto* layout = new QVBoxLayout(this);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(QStringLiteral("Block name"), this));
  name_ = BlockNameBox(data_.m_pGraph, data_.m_strName, this);
  nameRow->addWidget(name_, 1);
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  browse->setObjectName(QStringLiteral("browse"));
  nameRow->addWidget(browse);
  layout->addLayout(nameRow);
  path_ = new QLabel(this);
  path_->setObjectName(QStringLiteral("path"));
  // Hidden until Browse has a file to show; choosing a listed name hides it again.
  path_->hide();
  layout->addWidget(path_);
  onScreen_ = CheckBox("onScreen", "Position block when inserting", data_.m_bOnScreen != 0, this);
  layout->addWidget(onScreen_);

  auto* groups = new QHBoxLayout;
  auto* point = new QGroupBox(QStringLiteral("Insertion point"), this);
  auto* pointLayout = new QFormLayout(point);
  CBmpButton* pickPoint = NewPickButton("pickPoint", QStringLiteral("Pick point"), PickPicture::kPoint, point);
  // Kept as a plain widget because ApplyEnabling only switches it on and off.
  pickPoint_ = pickPoint;
  pointLayout->addRow(pickPoint);
  insertX_ = NewNumberBox("insertX", data_.m_dInsertX, point);
  insertY_ = NewNumberBox("insertY", data_.m_dInsertY, point);
  pointLayout->addRow(QStringLiteral("X:"), insertX_);
  pointLayout->addRow(QStringLiteral("Y:"), insertY_);
  groups->addWidget(point);

  auto* scale = new QGroupBox(QStringLiteral("Scale factor"), this);
  auto* scaleLayout = new QFormLayout(scale);
  scaleX_ = NewNumberBox("scaleX", data_.m_dScaleX, scale);
  scaleY_ = NewNumberBox("scaleY", data_.m_dScaleY, scale);
  sameScale_ = CheckBox("sameScale", "Same scale", data_.m_bSameScale != 0, scale);
  scaleLayout->addRow(QStringLiteral("X:"), scaleX_);
  scaleLayout->addRow(QStringLiteral("Y:"), scaleY_);
  scaleLayout->addRow(sameScale_);
  groups->addWidget(scale);

  auto* rotation = new QGroupBox(QStringLiteral("Rotation"), this);
  auto* rotationLayout = new QFormLayout(rotation);
  angle_ = NewNumberBox("angle", data_.m_dAngle, rotation);
  rotationLayout->addRow(QStringLiteral("Angle:"), angle_);
  groups->addWidget(rotation);
  layout->addLayout(groups);

  auto* array = new QGridLayout;
  columns_ = CountBox("columns", data_.m_nColumns, this);
  rows_ = CountBox("rows", data_.m_nRows, this);
  columnSpacing_ = NewNumberBox("columnSpacing", data_.m_dColumnSpacing, this);
  rowSpacing_ = NewNumberBox("rowSpacing", data_.m_dRowSpacing, this);
  array->addWidget(new QLabel(QStringLiteral("Columns"), this), 0, 0);
  array->addWidget(columns_, 0, 1);
  array->addWidget(new QLabel(QStringLiteral("Columns Spacing"), this), 0, 2);
  array->addWidget(columnSpacing_, 0, 3);
  array->addWidget(new QLabel(QStringLiteral("Rows"), this), 1, 0);
  array->addWidget(rows_, 1, 1);
  array->addWidget(new QLabel(QStringLiteral("Row Spacing"), this), 1, 2);
  array->addWidget(rowSpacing_, 1, 3);
  layout->addLayout(array);
  explode_ = CheckBox("explode", "Explode block upon insertion", data_.m_bExplode != 0, this);
  layout->addWidget(explode_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Only the caption changes; the button keeps its accept role, so it still emits accepted.
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Insert"));
  layout->addWidget(buttons);
  // Goes to Accept and not straight to QDialog::accept, because the data may still refuse the
  // insertion.
  connect(buttons, &QDialogButtonBox::accepted, this, &InsertBlockDialog::Accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The boxes are taken before closing, so what the user typed is in the data when the caller sees
  // kPickPoint.
  connect(pickPoint, &QPushButton::clicked, this, [this] {
    if (TakeBoxes()) done(CInsertBlkDlg::kPickPoint);
  });
  connect(browse, &QPushButton::clicked, this, &InsertBlockDialog::Browse);
  // The activated signal comes from the user's choice and not from setEditText, so the name
  // written by Browse does not turn the browsed file back into a listed block.
  connect(name_, &QComboBox::activated, this, [this](int index) {
    data_.ChooseListedName(name_->itemText(index).toStdString());
    path_->hide();
  });
  connect(onScreen_, &QCheckBox::toggled, this, &InsertBlockDialog::ApplyEnabling);
  connect(sameScale_, &QCheckBox::toggled, this, &InsertBlockDialog::ApplyEnabling);
  // Called last, since it reads both switches and touches boxes from all three groups, which must
  // exist by then.
  ApplyEnabling();
}

// Stores the two switches first, because PlacementEnabled and ScaleYEnabled take no arguments and
// judge by the data. The counts, the spacings and the explode switch are not touched here and stay
// enabled.
void InsertBlockDialog::ApplyEnabling() {
  data_.m_bOnScreen = onScreen_->isChecked() ? 1 : 0;
  data_.m_bSameScale = sameScale_->isChecked() ? 1 : 0;
  const bool placement = data_.PlacementEnabled();
  for (QWidget* widget : {static_cast<QWidget*>(insertX_), static_cast<QWidget*>(insertY_), pickPoint_,
                          static_cast<QWidget*>(scaleX_), static_cast<QWidget*>(sameScale_),
                          static_cast<QWidget*>(angle_)}) {
    widget->setEnabled(placement);
  }
  // Y has a rule of its own, asked apart from the other placement boxes.
  scaleY_->setEnabled(data_.ScaleYEnabled());
}

void InsertBlockDialog::Browse() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Insert a drawing"), QString(),
      QStringLiteral("Drawing file R13-2000 (*.dwg);;DXF file R13-2000 (*.dxf)"));
  // A cancelled file box gives an empty path; the earlier choice then stays.
  if (path.isEmpty()) return;
  data_.ChooseFile(path.toStdString());
  path_->setText(path);
  path_->show();
  // The box must show exactly the name now in the data, because TakeBoxes takes any difference as
  // a name typed by the user. If ChooseFile sets the name to "door", an untouched box reads "door"
  // and the file stays chosen; "door2" would be looked up as a listed name.
  name_->setEditText(QString::fromStdString(data_.m_strName));
}

// Copies all boxes into the data and returns false if a number is refused. The name, switches and
// counts are written first and the numbers one by one, so after false the data may already hold
// part of the new values. The next successful call writes them all again.
bool InsertBlockDialog::TakeBoxes() {
  const std::string typed = name_->currentText().toStdString();
  // Typing over a browsed file's title names a block of the drawing.
  if (typed != data_.m_strName) data_.ChooseListedName(typed);
  data_.m_bOnScreen = onScreen_->isChecked() ? 1 : 0;
  data_.m_bSameScale = sameScale_->isChecked() ? 1 : 0;
  data_.m_bExplode = explode_->isChecked() ? 1 : 0;
  data_.m_nColumns = columns_->value();
  data_.m_nRows = rows_->value();
  // The chain stops at the first refused number, so one press deals with one box at a time.
  return TakeNumber(insertX_, data_.m_dInsertX) && TakeNumber(insertY_, data_.m_dInsertY) &&
         TakeNumber(scaleX_, data_.m_dScaleX) && TakeNumber(scaleY_, data_.m_dScaleY) &&
         TakeNumber(angle_, data_.m_dAngle) && TakeNumber(columnSpacing_, data_.m_dColumnSpacing) &&
         TakeNumber(rowSpacing_, data_.m_dRowSpacing);
}

// Closes the dialog only when OnOK agrees; otherwise it stays open with the values still in its
// boxes.
void InsertBlockDialog::Accept() {
  if (!TakeBoxes()) return;
  // Passed as a callback, so the question appears only if OnOK calls it. No is the default button,
  // so a hasty Enter does not redefine. Escape counts as Cancel and becomes kCancel.
  const auto redefine = [this] {
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QStringLiteral("KOVRA"), QString::fromLatin1(CInsertBlkDlg::kRedefineQuestion),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
    if (answer == QMessageBox::Yes) return CInsertBlkDlg::Redefine::kYes;
    if (answer == QMessageBox::No) return CInsertBlkDlg::Redefine::kNo;
    return CInsertBlkDlg::Redefine::kCancel;
  };
  std::string message;
  if (data_.OnOK(redefine, message)) {
    accept();
    return;
  }
  // OnOK can also fail with an empty message; the dialog then stays open without a word.
  if (!message.empty()) ShowRefusal(this, QString::fromStdString(message));
}
