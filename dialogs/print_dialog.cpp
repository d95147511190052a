/*
 * Shows the state of a CPrintDlg and hands user changes to it. A typical handler runs in three
 * steps: TakeBoxes copies the typed text and the copies into the data, the data makes its change,
 * and ShowMembers writes the whole state back to the widgets. TakeBoxes has to come first, since
 * ShowMembers would overwrite text not yet taken. Print and Preview may be refused by the data;
 * Refuse then shows why and moves the focus to the box that m_nFocus names.
 */
#include "dialogs/print_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "commands/dialogs/pen_width_dlg.h"
#include "commands/dialogs/preview_dlg.h"
#include "commands/dialogs/print_dlg.h"
#include "dialogs/buddy_label.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/number_box.h"
#include "dialogs/whole_number_box.h"
#include "shell/printer.h"

namespace {

// The position in this table is also the index into areas_ and the place in the grid: entry 2 goes
// to row 1, column 0. The loops over it count to 4, as does the array in the class.
const struct {
  const char* text;
  short area;
} kAreaButtons[] = {
    {"Dis&play", CPrintDlg::kAreaDisplay},
    {"&Limits", CPrintDlg::kAreaLimits},
    {"Extent&s", CPrintDlg::kAreaExtents},
    {"&Window", CPrintDlg::kAreaWindow},
};

QLineEdit* NewBox(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  MarkNumberBox(box);
  return box;
}

}  // namespace

PrintDialog::PrintDialog(CPrintDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Print"));
  // The data must be set up before ShowMembers reads it at the end of the widget building.
  data_.OnInitDialog();
  auto* layout = new QVBoxLayout(this);

  auto* area = new QGroupBox(QStringLiteral("Print Area"), this);
  auto* areaLayout = new QGridLayout(area);
  for (int i = 0; i < 4; ++i) {
    areas_[i] = new QRadioButton(QString::fromLatin1(kAreaButtons[i].text), area);
    areaLayout->addWidget(areas_[i], i / 2, i % 2);
    // The lambda runs long after the loop, so it captures the code by value and not the loop
    // index.
    const short code = kAreaButtons[i].area;
    connect(areas_[i], &QRadioButton::clicked, this, [this, code] {
      TakeBoxes();
      data_.SelectArea(code);
      ShowMembers();
    });
  }
  auto* pick = new QPushButton(QStringLiteral("Wi&ndow Pick<"), area);
  pick->setObjectName(QStringLiteral("pick"));
  areaLayout->addWidget(pick, 2, 1);
  layout->addWidget(area);

  auto* options = new QGridLayout;
  colors_ = new QComboBox(this);
  colors_->setObjectName(QStringLiteral("colors"));
  colors_->addItems({QStringLiteral("Black/White"), QStringLiteral("Gray"), QStringLiteral("256 Colors")});
  options->addWidget(BuddyLabel("Print C&olors", colors_, this), 0, 0);
  options->addWidget(colors_, 0, 1);
  copies_ = new WholeNumberBox(CPrintDlg::kMinCopies, CPrintDlg::kMaxCopies, this);
  copies_->setObjectName(QStringLiteral("copies"));
  options->addWidget(BuddyLabel("Print &Copies", copies_, this), 1, 0);
  options->addWidget(copies_, 1, 1);
  layout->addLayout(options);

  auto* paper = new QGroupBox(QStringLiteral("Paper Size"), this);
  auto* paperLayout = new QGridLayout(paper);
  inch_ = new QRadioButton(QStringLiteral("&Inch"), paper);
  mm_ = new QRadioButton(QStringLiteral("&mm"), paper);
  paperSize_ = new QLabel(paper);
  paperLayout->addWidget(inch_, 0, 0);
  paperLayout->addWidget(mm_, 0, 1);
  paperLayout->addWidget(paperSize_, 1, 0, 1, 2);
  layout->addWidget(paper);

  auto* place = new QGroupBox(QStringLiteral("Scale, Rotation and Origin"), this);
  auto* placeLayout = new QGridLayout(place);
  rotation_ = new QComboBox(place);
  rotation_->setObjectName(QStringLiteral("rotation"));
  rotation_->addItems({QStringLiteral("0"), QStringLiteral("90"), QStringLiteral("180"), QStringLiteral("270")});
  placeLayout->addWidget(BuddyLabel("&Rotation Degree", rotation_, place), 0, 0);
  placeLayout->addWidget(rotation_, 0, 1);
  offsetX_ = NewBox(place, "offsetX");
  offsetY_ = NewBox(place, "offsetY");
  placeLayout->addWidget(BuddyLabel("Offset &X", offsetX_, place), 1, 0);
  placeLayout->addWidget(offsetX_, 1, 1);
  placeLayout->addWidget(BuddyLabel("&Y", offsetY_, place), 1, 2);
  placeLayout->addWidget(offsetY_, 1, 3);
  center_ = new QCheckBox(QStringLiteral("C&enter print"), place);
  placeLayout->addWidget(center_, 2, 0, 1, 2);
  scaleLabel_ = new QLabel(place);
  scalePaper_ = NewBox(place, "scalePaper");
  scaleDrawing_ = NewBox(place, "scaleDrawing");
  placeLayout->addWidget(scaleLabel_, 3, 0);
  placeLayout->addWidget(scalePaper_, 3, 1);
  placeLayout->addWidget(new QLabel(QStringLiteral("="), place), 3, 2);
  placeLayout->addWidget(scaleDrawing_, 3, 3);
  placeLayout->addWidget(new QLabel(QStringLiteral("Drawing Units"), place), 3, 4);
  fit_ = new QCheckBox(QStringLiteral("Scaled &to Fit"), place);
  placeLayout->addWidget(fit_, 4, 0, 1, 2);
  layout->addWidget(place);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  auto* print = buttons->addButton(QStringLiteral("Print"), QDialogButtonBox::AcceptRole);
  // Enter in a box presses this button, so done gets Accepted for Enter as well as for a click and
  // has to tell the two apart.
  print->setDefault(true);
  auto* device = buttons->addButton(QStringLiteral("&Device Set..."), QDialogButtonBox::ActionRole);
  auto* pens = buttons->addButton(QStringLiteral("Pen Widt&h set..."), QDialogButtonBox::ActionRole);
  auto* preview = buttons->addButton(QStringLiteral("Pre&view..."), QDialogButtonBox::ActionRole);
  layout->addWidget(buttons);

  ShowMembers();
  // Wraps a handler in the take, change, show sequence. The inner lambda takes any argument type,
  // so one wrapper serves the int of a combo box and the bool of a button.
  const auto change = [this](auto handler) {
    return [this, handler](auto value) {
      TakeBoxes();
      handler(value);
      ShowMembers();
    };
  };
  connect(rotation_, &QComboBox::activated, this, change([this](int index) { data_.SelectRotation(index); }));
  // The colour is stored at once because TakeBoxes does not read this list; otherwise the next
  // ShowMembers would set it back to the old entry.
  connect(colors_, &QComboBox::activated, this, [this](int index) { data_.m_nColors = index; });
  connect(inch_, &QRadioButton::clicked, this, change([this](bool) { data_.SelectUnit(CPrintDlg::kUnitInch); }));
  connect(mm_, &QRadioButton::clicked, this, change([this](bool) { data_.SelectUnit(CPrintDlg::kUnitMm); }));
  connect(center_, &QCheckBox::clicked, this, change([this](bool on) { data_.SetCenter(on); }));
  connect(fit_, &QCheckBox::clicked, this, change([this](bool on) { data_.SetScaleFit(on); }));
  // Leaving a scale box or pressing Enter in it lets the data work out the rest. Setting the text
  // from ShowMembers does not emit editingFinished, so this does not call itself.
  for (QLineEdit* box : {scalePaper_, scaleDrawing_})
    connect(box, &QLineEdit::editingFinished, this, [this] {
      TakeBoxes();
      data_.Refresh();
      ShowMembers();
    });
  connect(pick, &QPushButton::clicked, this, [this] {
    TakeBoxes();
    data_.PickWindow();
    // Calls the base directly, because the override below turns a result other than Accepted into
    // kCancel and the caller would not see kPickWindow.
    QDialog::done(CPrintDlg::kPickWindow);
  });
  connect(device, &QPushButton::clicked, this, &PrintDialog::DeviceSetup);
  connect(pens, &QPushButton::clicked, this, [this] {
    // The pen widths have their own data object, which lives for the length of the modal dialog.
    CPenWidthDlg widths;
    ShowModalDialog(widths, this);
  });
  connect(preview, &QPushButton::clicked, this, &PrintDialog::Preview);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// accept, reject and closing the window all end up here, which makes it the one place to check
// before the dialog goes away. Leaving without Accepted closes at once, with the boxes not taken.
void PrintDialog::done(int result) {
  if (result != QDialog::Accepted) {
    QDialog::done(CModalDialog::kCancel);
    return;
  }
  TakeBoxes();
  // Enter in a number box applies it and keeps the dialog open.
  for (QLineEdit* box : {offsetX_, offsetY_, scalePaper_, scaleDrawing_}) {
    // The focus tells Enter in a box from the Print button: with the cursor in the offset X box,
    // the first Enter refreshes and selects the text, and nothing is printed.
    if (!box->hasFocus()) continue;
    data_.Refresh();
    ShowMembers();
    box->selectAll();
    return;
  }
  // Cleared first, so that a box named by an earlier refusal does not draw the focus again.
  data_.m_nFocus = CPrintDlg::kNoBox;
  const std::string refusal = data_.Accept();
  if (!refusal.empty()) {
    Refuse(refusal);
    return;
  }
  QDialog::done(CModalDialog::kOk);
}

// The data is shown before the message, so the user reads it next to the values it is about. The
// focus is set after the message box has closed, since the box takes the focus while it is open.
void PrintDialog::Refuse(const std::string& refusal) {
  ShowMembers();
  QMessageBox::warning(this, windowTitle(), QString::fromStdString(refusal));
  // The copies are a spin box and not a line edit, so FocusBox cannot return them and gives null
  // here.
  if (data_.m_nFocus == CPrintDlg::kBoxCopies) copies_->setFocus();
  if (QLineEdit* box = FocusBox(data_.m_nFocus)) box->setFocus();
}

// Uses the boxes as they stand, without closing the dialog. FillPreview either fills the local
// preview data or returns the reason why not.
void PrintDialog::Preview() {
  TakeBoxes();
  data_.m_nFocus = CPrintDlg::kNoBox;
  CPreviewDlg preview;
  const std::string refusal = data_.FillPreview(preview);
  if (!refusal.empty()) {
    Refuse(refusal);
    return;
  }
  ShowModalDialog(preview, this);
}

QLineEdit* PrintDialog::FocusBox(int box) const {
  switch (box) {
    case CPrintDlg::kBoxOffsetX:
      return offsetX_;
    case CPrintDlg::kBoxOffsetY:
      return offsetY_;
    case CPrintDlg::kBoxScalePaper:
      return scalePaper_;
    case CPrintDlg::kBoxScaleDrawing:
      return scaleDrawing_;
    default:
      return nullptr;
  }
}

// Writes the whole state of the data to the widgets. It can run inside the handlers because they
// listen to clicked and activated, which Qt emits for user actions and not for setChecked or
// setCurrentIndex.
void PrintDialog::ShowMembers() {
  // Qt ignores unchecking the checked button of an exclusive group; checking the new one is what
  // clears the old.
  for (int i = 0; i < 4; ++i) areas_[i]->setChecked(kAreaButtons[i].area == data_.m_nArea);
  colors_->setCurrentIndex(data_.m_nColors);
  copies_->setValue(data_.m_nCopies);
  inch_->setChecked(data_.m_nUnit == CPrintDlg::kUnitInch);
  mm_->setChecked(data_.m_nUnit == CPrintDlg::kUnitMm);
  paperSize_->setText(QString::fromStdString(data_.PaperSizeText()));
  rotation_->setCurrentIndex(data_.m_nRotation);
  offsetX_->setText(QString::fromStdString(data_.m_strOffsetX));
  offsetY_->setText(QString::fromStdString(data_.m_strOffsetY));
  center_->setChecked(data_.m_bCenter);
  // A centred print takes no typed offsets, so these boxes are locked; the scale boxes below are
  // locked the same way while scaling to fit.
  offsetX_->setEnabled(!data_.m_bCenter);
  offsetY_->setEnabled(!data_.m_bCenter);
  scaleLabel_->setText(QString::fromStdString(data_.ScaleLabel()));
  scalePaper_->setText(QString::fromStdString(data_.m_strScalePaper));
  scaleDrawing_->setText(QString::fromStdString(data_.m_strScaleDrawing));
  fit_->setChecked(data_.m_bScaleFit);
  scalePaper_->setEnabled(!data_.m_bScaleFit);
  scaleDrawing_->setEnabled(!data_.m_bScaleFit);
}

// Copies the text unchecked and as typed; judging it is left to the data. The lists, radio buttons
// and check boxes are missing here because their own handlers store them.
void PrintDialog::TakeBoxes() {
  data_.m_nCopies = copies_->value();
  data_.m_strOffsetX = offsetX_->text().toStdString();
  data_.m_strOffsetY = offsetY_->text().toStdString();
  data_.m_strScalePaper = scalePaper_->text().toStdString();
  data_.m_strScaleDrawing = scaleDrawing_->text().toStdString();
}

void PrintDialog::DeviceSetup() {
  const std::shared_ptr<FcPrinter> printer = GetPrinter();
  // Without a printer, or when its setup is cancelled or fails, the dialog and the data stay as
  // they are. The callback lets the setup ask the data about an output file.
  if (printer == nullptr || !printer->Setup([this](const std::string& file) { return data_.FileRefusal(file); }))
    return;
  // The order matters: the box's copies go in first, so that the printer's own number passed next
  // is not overwritten by the old one.
  TakeBoxes();
  data_.TakePrinterSetup(printer->Copies(), printer->Page());
  ShowMembers();
}
