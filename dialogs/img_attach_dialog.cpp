/*
 * Shows a CImgAttachDlg and exchanges values with it in whole sets: Take reads the controls into
 * the members, Show writes the members into the controls. Choosing a name or a path type runs
 * Take, lets the data work out the consequences and then runs Show, so that typed numbers survive
 * the rewrite. OK also starts with Take, while Browse goes without it. The on-screen check boxes
 * act at once on the boxes they replace, through Enable.
 */
#include "dialogs/img_attach_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "commands/dialogs/img_attach_dlg.h"
#include "commands/dialogs/open_dwg_dlg.h"
#include "dialogs/number_box.h"
#include "dialogs/real_number_box.h"
#include "dialogs/std_text.h"

namespace {

RealNumberBox* NumberBox(const char* name, QWidget* parent) {
  auto* box = new RealNumberBox(-1e12, 1e12, 4, parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// The three boxes have the same caption, so only the object name tells them apart.
QCheckBox* OnScreenBox(const char* name, QWidget* parent) {
  auto* box = new QCheckBox(QStringLiteral("Specify on-screen"), parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

}  // namespace

ImgAttachDialog::ImgAttachDialog(CImgAttachDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Image"));
  auto* layout = new QVBoxLayout(this);

  auto* nameRow = new QHBoxLayout;
  name_ = new QComboBox(this);
  name_->setObjectName(QStringLiteral("name"));
  auto* browse = new QPushButton(QStringLiteral("Browse..."), this);
  browse->setObjectName(QStringLiteral("browse"));
  nameRow->addWidget(new QLabel(QStringLiteral("Name:"), this));
  nameRow->addWidget(name_, 1);
  nameRow->addWidget(browse);
  layout->addLayout(nameRow);

  auto* paths = new QFormLayout;
  found_ = new QLabel(this);
  found_->setObjectName(QStringLiteral("foundPath"));
  saved_ = new QLabel(this);
  saved_->setObjectName(QStringLiteral("savedPath"));
  pathType_ = new QComboBox(this);
  pathType_->setObjectName(QStringLiteral("pathType"));
  // The index of an entry is the path type itself, as stored in m_nPathType and passed to
  // ChangePathType, so the order must not change.
  pathType_->addItems({QStringLiteral("Full path"), QStringLiteral("Relative path"), QStringLiteral("No path")});
  paths->addRow(QStringLiteral("Found in:"), found_);
  paths->addRow(QStringLiteral("Saved path:"), saved_);
  paths->addRow(QStringLiteral("Path type:"), pathType_);
  layout->addLayout(paths);

  auto* placement = new QHBoxLayout;
  auto* point = new QGroupBox(QStringLiteral("Insertion point"), this);
  auto* pointLayout = new QFormLayout(point);
  pointOnScreen_ = OnScreenBox("pointOnScreen", point);
  x_ = NumberBox("x", point);
  y_ = NumberBox("y", point);
  pointLayout->addRow(pointOnScreen_);
  pointLayout->addRow(QStringLiteral("X:"), x_);
  pointLayout->addRow(QStringLiteral("Y:"), y_);
  auto* scale = new QGroupBox(QStringLiteral("Scale"), this);
  auto* scaleLayout = new QFormLayout(scale);
  scaleOnScreen_ = OnScreenBox("scaleOnScreen", scale);
  scale_ = NumberBox("scale", scale);
  scaleLayout->addRow(scaleOnScreen_);
  scaleLayout->addRow(scale_);
  auto* rotation = new QGroupBox(QStringLiteral("Rotation"), this);
  auto* rotationLayout = new QFormLayout(rotation);
  rotationOnScreen_ = OnScreenBox("rotationOnScreen", rotation);
  angle_ = NumberBox("angle", rotation);
  rotationLayout->addRow(rotationOnScreen_);
  rotationLayout->addRow(QStringLiteral("Angle:"), angle_);
  placement->addWidget(point);
  placement->addWidget(scale);
  placement->addWidget(rotation);
  layout->addLayout(placement);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // The data sets its members first, because Show only copies them. The signals are connected
  // after that, so Enable is called once by hand for the opening state.
  data_.InitDialog();
  Show();
  Enable();
  for (QCheckBox* box : {pointOnScreen_, scaleOnScreen_, rotationOnScreen_})
    connect(box, &QCheckBox::toggled, this, [this] { Enable(); });
  // Unlike currentIndexChanged, activated comes only from the user, so the index set by Show does
  // not lead back here.
  connect(name_, &QComboBox::activated, this, [this](int index) {
    if (!Take()) return;
    // Take has already stored the new index in m_nNameIndex by the time ChangeName gets it.
    data_.ChangeName(index);
    Show();
  });
  connect(pathType_, &QComboBox::activated, this, [this](int type) {
    if (!Take()) return;
    const std::string message = data_.ChangePathType(type);
    // Shown before the warning, so that behind the message the controls already stand as the data
    // left them.
    Show();
    Warn(message);
  });
  connect(browse, &QPushButton::clicked, this, [this] { Browse(); });
}

bool ImgAttachDialog::Take() {
  // The numbers go into locals first, so the members change all together or not at all: with a
  // good X and a bad Y, m_dX keeps its former value. The boxes are read even when an on-screen
  // choice has disabled them.
  double x = data_.m_dX;
  double y = data_.m_dY;
  double scale = data_.m_dScale;
  double angle = data_.m_dAngle;
  if (!TakeNumber(x_, x) || !TakeNumber(y_, y) || !TakeNumber(scale_, scale) || !TakeNumber(angle_, angle)) {
    // The lists show again what the members hold, the boxes what was typed.
    const QSignalBlocker blockName(name_);
    const QSignalBlocker blockPathType(pathType_);
    name_->setCurrentIndex(data_.m_nNameIndex);
    pathType_->setCurrentIndex(data_.m_nPathType);
    // The callers stop on false, so nothing has been worked out for the entry just chosen; a list
    // left on it would no longer match the paths displayed.
    return false;
  }
  data_.m_nNameIndex = name_->currentIndex();
  data_.m_nPathType = pathType_->currentIndex();
  data_.m_bPointOnScreen = pointOnScreen_->isChecked() ? 1 : 0;
  data_.m_dX = x;
  data_.m_dY = y;
  data_.m_bScaleOnScreen = scaleOnScreen_->isChecked() ? 1 : 0;
  data_.m_dScale = scale;
  data_.m_bRotationOnScreen = rotationOnScreen_->isChecked() ? 1 : 0;
  data_.m_dAngle = angle;
  return true;
}

void ImgAttachDialog::Show() {
  // Clearing and refilling moves the current index, to none and then to the first entry, before
  // the right one is set. The blocker keeps these steps from being signalled.
  const QSignalBlocker blockName(name_);
  name_->clear();
  for (const std::string& name : data_.Names()) name_->addItem(Text(name));
  name_->setCurrentIndex(data_.m_nNameIndex);
  found_->setText(Text(data_.m_strFoundPath));
  saved_->setText(Text(data_.m_strSavedPath));
  pathType_->setCurrentIndex(data_.m_nPathType);
  // A check box that changes here sends toggled, and once the constructor has connected it, that
  // brings the enabled states up to date through Enable.
  pointOnScreen_->setChecked(data_.m_bPointOnScreen != 0);
  x_->SetValue(data_.m_dX);
  y_->SetValue(data_.m_dY);
  scaleOnScreen_->setChecked(data_.m_bScaleOnScreen != 0);
  scale_->SetValue(data_.m_dScale);
  rotationOnScreen_->setChecked(data_.m_bRotationOnScreen != 0);
  angle_->SetValue(data_.m_dAngle);
}

// Asks the check boxes and not the members, which get a new tick only at the next Take.
void ImgAttachDialog::Enable() {
  x_->setEnabled(!pointOnScreen_->isChecked());
  y_->setEnabled(!pointOnScreen_->isChecked());
  scale_->setEnabled(!scaleOnScreen_->isChecked());
  angle_->setEnabled(!rotationOnScreen_->isChecked());
}

void ImgAttachDialog::Warn(const std::string& message) {
  if (!message.empty()) QMessageBox::warning(this, windowTitle(), Text(message));
}

void ImgAttachDialog::Browse() {
  // What was typed since the boxes were last taken gives way to the
  // members, as the chosen file rebuilds the box.
  std::string path = data_.m_strFoundPath;
  // When no file is chosen the method ends here, and both the members and the typed text stay as
  // they were.
  if (!BrowseImageFile(path)) return;
  const std::string message = data_.TakeBrowsedFile(path);
  Show();
  Warn(message);
}

void ImgAttachDialog::accept() {
  if (!Take()) return;
  // Any message from the data keeps the dialog open. Show is not called then, so the user goes on
  // from the controls as they stand, though Take has already put their values into the members.
  const std::string message = data_.Accept();
  if (!message.empty()) {
    Warn(message);
    return;
  }
  QDialog::accept();
}
