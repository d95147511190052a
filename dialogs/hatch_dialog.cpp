/*
 * Builds the hatch box from a CHatchDlg and keeps the two in step. The constructor loads the
 * pattern names, fills the controls and connects them only then; from there a new pattern goes
 * through ShowSelection and a new type through Enable. Enable writes the plain choices back first,
 * because the data object decides which controls may be used. The number boxes are read only in
 * Close, where every button made by Button ends up and the data decides whether the dialog ends
 * with that button's code. Cancel goes straight to reject and skips that reading.
 */
#include "dialogs/hatch_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/dialogs/hatch_dlg.h"
#include "dialogs/buddy_label.h"
#include "dialogs/hatch_pattern_sheet.h"
#include "dialogs/hatch_picture.h"
#include "dialogs/number_box.h"

namespace {

// Side in pixels of both the label and the pixmap drawn for it, so the picture fills the label
// exactly.
constexpr int kPictureSize = 64;

}  // namespace

HatchDialog::HatchDialog(CHatchDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Hatch"));
  // A failed load is reported but does not stop the dialog. The message hangs on the parent, as
  // this dialog is not on screen yet.
  const std::string failure = data_.LoadPatterns();
  if (!failure.empty()) ShowRefusal(parent, QString::fromStdString(failure));
  const int selected = data_.OnInitDialog();

  auto* layout = new QHBoxLayout(this);
  auto* patternBox = new QGroupBox(QStringLiteral("Pattern"), this);
  auto* form = new QFormLayout(patternBox);
  type_ = new QComboBox(patternBox);
  type_->setObjectName(QStringLiteral("type"));
  // The order matters: the index of the entry is what m_nPatternType holds, so "Predefined" is 0
  // and "User-defined" is 1.
  type_->addItems({QStringLiteral("Predefined"), QStringLiteral("User-defined")});
  type_->setCurrentIndex(data_.m_nPatternType);
  form->addRow(QStringLiteral("Pattern type"), type_);

  pattern_ = new QComboBox(patternBox);
  pattern_->setObjectName(QStringLiteral("pattern"));
  // Entries go in unsorted and one for one, so an index in the combo box is also an index in
  // m_list. Selected and MemoText's caller depend on that.
  for (const std::string& name : data_.m_list) pattern_->addItem(QString::fromStdString(name));
  pattern_->setCurrentIndex(selected);
  browse_ = new QPushButton(QStringLiteral("..."), patternBox);
  browse_->setObjectName(QStringLiteral("browse"));
  auto* patternRow = new QHBoxLayout;
  patternRow->addWidget(pattern_, 1);
  patternRow->addWidget(browse_);
  form->addRow(BuddyLabel("Pa&ttern", pattern_, patternBox), patternRow);
  memo_ = new QLabel(patternBox);
  memo_->setObjectName(QStringLiteral("memo"));
  form->addRow(memo_);
  picture_ = new QLabel(patternBox);
  picture_->setObjectName(QStringLiteral("picture"));
  picture_->setFixedSize(kPictureSize, kPictureSize);
  form->addRow(picture_);

  scale_ = NewNumberBox("scale", data_.m_dScale, patternBox);
  form->addRow(BuddyLabel("Sca&le", scale_, patternBox), scale_);
  angle_ = NewNumberBox("angle", data_.m_dAngle, patternBox);
  form->addRow(BuddyLabel("&Angle", angle_, patternBox), angle_);
  spacing_ = NewNumberBox("spacing", data_.m_dSpacing, patternBox);
  form->addRow(BuddyLabel("&Spacing", spacing_, patternBox), spacing_);
  double_ = new QCheckBox(QStringLiteral("&Double"), patternBox);
  double_->setObjectName(QStringLiteral("double"));
  double_->setChecked(data_.m_bDouble != 0);
  form->addRow(double_);
  layout->addWidget(patternBox, 1);

  auto* side = new QVBoxLayout;
  pickPoint_ = Button("Pic&k point <", "pickPoint", CHatchDlg::kPickPoint);
  selectBoundary_ = Button("Select &Boundary <", "selectBoundary", CHatchDlg::kSelectBoundary);
  removeBoundary_ = Button("&Remove Boundary <", "removeBoundary", CHatchDlg::kRemoveBoundary);
  viewBoundary_ = Button("&View Boundary", "viewBoundary", CHatchDlg::kViewBoundary);
  QPushButton* inherit = Button("&Inherit properties <", "inherit", CHatchDlg::kInherit);
  deleteBoundary_ = new QCheckBox(QStringLiteral("Delete boundary objects"), this);
  deleteBoundary_->setObjectName(QStringLiteral("deleteBoundary"));
  deleteBoundary_->setChecked(data_.m_bDeleteBoundary != 0);
  preview_ = Button("&Preview Hatch", "preview", CHatchDlg::kPreview);
  apply_ = Button("Apply", "apply", CHatchDlg::kApply);
  apply_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The pointers have different classes, and a braced list in a range-for needs one element type,
  // hence the casts.
  for (QWidget* widget : {static_cast<QWidget*>(pickPoint_), static_cast<QWidget*>(selectBoundary_),
                          static_cast<QWidget*>(removeBoundary_), static_cast<QWidget*>(viewBoundary_),
                          static_cast<QWidget*>(inherit), static_cast<QWidget*>(deleteBoundary_),
                          static_cast<QWidget*>(preview_), static_cast<QWidget*>(apply_),
                          static_cast<QWidget*>(cancel)}) {
    side->addWidget(widget);
  }
  side->addStretch(1);
  layout->addLayout(side);

  // Connected last, since Enable touches nearly all the controls and must not run while some of
  // them are still to be created. The direct call to ShowSelection then sets memo, picture and
  // enabled states for the first time.
  connect(type_, &QComboBox::currentIndexChanged, this, &HatchDialog::Enable);
  connect(pattern_, &QComboBox::currentIndexChanged, this, &HatchDialog::ShowSelection);
  connect(browse_, &QPushButton::clicked, this, &HatchDialog::Browse);
  ShowSelection();
}

QPushButton* HatchDialog::Button(const char* text, const char* name, int code) {
  auto* button = new QPushButton(QString::fromLatin1(text), this);
  button->setObjectName(QString::fromLatin1(name));
  connect(button, &QPushButton::clicked, this, [this, code] { Close(code); });
  return button;
}

// Takes the controls that cannot hold a bad value, so it can run at any moment, also from Enable
// while a number is half typed.
void HatchDialog::TakeChoices() {
  data_.m_nPatternType = type_->currentIndex();
  data_.m_bDouble = double_->isChecked() ? 1 : 0;
  data_.m_bDeleteBoundary = deleteBoundary_->isChecked() ? 1 : 0;
}

bool HatchDialog::TakeValues() {
  TakeChoices();
  // Stops at the first box that fails: with a good angle and a bad scale, the angle is already in
  // its member and the spacing is not read.
  return TakeNumber(angle_, data_.m_dAngle) && TakeNumber(scale_, data_.m_dScale) &&
         TakeNumber(spacing_, data_.m_dSpacing);
}

std::string HatchDialog::Selected() const {
  // The name as the file writes it: a pattern file need not be UTF-8, and
  // the list's text would not give its bytes back.
  const int entry = pattern_->currentIndex();
  // With no current entry the index is -1 and the name comes back empty, for which HatchPicture
  // gives its default picture.
  if (entry < 0 || entry >= static_cast<int>(data_.m_list.size())) return {};
  return data_.m_list[static_cast<std::size_t>(entry)];
}

void HatchDialog::ShowSelection() {
  const int entry = pattern_->currentIndex();
  memo_->setText(entry < 0 ? QString() : QString::fromStdString(data_.MemoText(entry)));
  picture_->setPixmap(HatchPicture(Selected(), kPictureSize));
  picture_->update();
  Enable();
}

void HatchDialog::Enable() {
  // Must come first: the questions below are put to the data, which would otherwise answer for the
  // type chosen before.
  TakeChoices();
  const bool predefined = data_.IsPredefined();
  for (QWidget* widget : {static_cast<QWidget*>(pattern_), static_cast<QWidget*>(memo_),
                          static_cast<QWidget*>(picture_), static_cast<QWidget*>(scale_)}) {
    widget->setEnabled(predefined);
  }
  browse_->setEnabled(data_.CanBrowse());
  // Spacing and double lines belong to user-defined patterns alone. The angle serves both types
  // and so is not switched here.
  spacing_->setEnabled(!predefined);
  double_->setEnabled(!predefined);
  removeBoundary_->setEnabled(data_.CanShowBoundary());
  viewBoundary_->setEnabled(data_.CanShowBoundary());
  pickPoint_->setEnabled(data_.CanChangeBoundary());
  selectBoundary_->setEnabled(data_.CanChangeBoundary());
  deleteBoundary_->setEnabled(data_.CanChangeBoundary());
  preview_->setEnabled(data_.CanApply());
  apply_->setEnabled(data_.CanApply());
}

void HatchDialog::Close(int code) {
  // A failed reading does not return at once; the data gets the result together with the code and
  // decides what it means for that request.
  const bool read = TakeValues();
  std::string message;
  const bool ends = data_.Close(code, read, Selected(), message);
  if (!message.empty()) ShowRefusal(this, QString::fromStdString(message));
  // The code becomes the result of exec, so the caller can tell Apply from a request such as
  // picking a point. When the data says no, the dialog stays open with its controls as they are.
  if (ends) done(code);
}

void HatchDialog::Browse() {
  // The sheet works on an object of its own that only points to the names here, so cancelling it
  // leaves the selection alone.
  CHatchPatDlg sheet;
  sheet.m_pNames = &data_.m_names;
  sheet.m_strPattern = Selected();
  HatchPatternSheet widget(sheet, this);
  if (widget.exec() == QDialog::Accepted) {
    // A name that is not in the list gives -1, and the former selection stays.
    const int entry = pattern_->findText(QString::fromStdString(sheet.m_strPattern), Qt::MatchExactly);
    if (entry >= 0) {
      pattern_->setCurrentIndex(entry);
      // Setting the index that is already current sends no signal, so memo and picture are
      // refreshed by hand.
      ShowSelection();
    }
  }
  Enable();
}
