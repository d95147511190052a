/*
 * Shows the data of a CDraftSetDlg on two tabs and moves each tab's values back when the user
 * leaves it or presses OK. shownPage_ remembers the tab whose values are still to be read, because
 * the tab widget reports a change only after it has happened. The snap page can refuse to be left
 * or accepted, while the object snap page has nothing to refuse. The data also records which tabs
 * have been shown, and OK reads the snap page only if it was.
 */
#include "dialogs/draft_settings_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "commands/dialogs/draft_set_dlg.h"
#include "dialogs/number_box.h"
#include "dialogs/snap_marker_picture.h"
#include "dialogs/static_ex.h"

namespace {

constexpr int kMarkerSide = 16;

// The snap page's boxes in order, with the data member each one holds.
// A spacing the drawing takes only above zero.
struct SnapBox {
  const char* label;
  // A pointer to the data member, so that one loop can fill the boxes and another can read them
  // back.
  double CDraftSetDlg::*member;
  bool spacing;
};

// The order is that of the rows and of boxes_. The constant 5 in SnapPage relies on it to put the
// grid switch just above "Grid X Space".
const SnapBox kSnapBoxes[7] = {
    {"Snap X Space", &CDraftSetDlg::m_dSnapX, true}, {"Snap Y Space", &CDraftSetDlg::m_dSnapY, true},
    {"Angle", &CDraftSetDlg::m_dSnapAngle, false},   {"X Base", &CDraftSetDlg::m_dBaseX, false},
    {"Y Base", &CDraftSetDlg::m_dBaseY, false},      {"Grid X Space", &CDraftSetDlg::m_dGridX, true},
    {"Grid Y Space", &CDraftSetDlg::m_dGridY, true},
};

// Entry i names the mode of kModeBits[i] and m_modes[i], so the order here must match theirs.
const char* const kModeNames[10] = {"&End Point",          "&Middle Point",        "&Center Point", "No&de Point",
                                    "&Quadrant Point",     "&Intersection Point",  "In&sert Point",
                                    "&Perpendicular Point", "Ta&ngency Point",     "Ne&rest Point"};

}  // namespace

DraftSettingsDialog::DraftSettingsDialog(CDraftSetDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QString::fromStdString(data_.m_strCaption));
  auto* layout = new QVBoxLayout(this);
  pages_ = new QTabWidget(this);
  pages_->addTab(SnapPage(), QStringLiteral("Snap"));
  pages_->addTab(ObjectSnapPage(), QStringLiteral("Object Snap"));
  layout->addWidget(pages_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &DraftSettingsDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // Set before the handler is connected, so that choosing the first tab does not count as leaving
  // a page.
  shownPage_ = data_.m_nStartPage == CDraftSetDlg::kObjectSnapPage ? 1 : 0;
  pages_->setCurrentIndex(shownPage_);
  (shownPage_ == 0 ? data_.m_bSnapPageShown : data_.m_bObjectSnapPageShown) = true;
  connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
    if (page == shownPage_) return;
    // The snap page is left only with good values.
    if (shownPage_ == 0 && !ReadSnapPage()) {
      // This calls the handler again with page 0, which still equals shownPage_, so the nested
      // call returns at once and nothing is read twice.
      pages_->setCurrentIndex(0);
      return;
    }
    if (shownPage_ == 1) ReadObjectSnapPage();
    shownPage_ = page;
    (page == 0 ? data_.m_bSnapPageShown : data_.m_bObjectSnapPageShown) = true;
  });
}

QWidget* DraftSettingsDialog::SnapPage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  snapOn_ = new QCheckBox(QStringLiteral("Enable &snap(F9)"), page);
  snapOn_->setChecked(data_.m_bSnapOn);
  form->addRow(snapOn_);
  for (int i = 0; i < 7; ++i) {
    if (i == 5) {
      gridOn_ = new QCheckBox(QStringLiteral("Enable &grid(F7)"), page);
      gridOn_->setChecked(data_.m_bGridOn);
      form->addRow(gridOn_);
    }
    // Shown in full, so that a value left alone is taken back unchanged.
    boxes_[i] = NewNumberBox(kSnapBoxes[i].label, data_.*kSnapBoxes[i].member, page);
    if (kSnapBoxes[i].spacing) MarkPositiveNumberBox(boxes_[i]);
    form->addRow(QString::fromLatin1(kSnapBoxes[i].label), boxes_[i]);
  }
  return page;
}

QWidget* DraftSettingsDialog::ObjectSnapPage() {
  auto* page = new QWidget(this);
  auto* layout = new QVBoxLayout(page);
  osnapOn_ = new QCheckBox(QStringLiteral("Enable &object snap(F3)"), page);
  osnapOn_->setObjectName(QStringLiteral("objectSnapOn"));
  osnapOn_->setChecked(data_.m_bOsnapOn);
  layout->addWidget(osnapOn_);
  auto* grid = new QGridLayout;
  for (int i = 0; i < CDraftSetDlg::kModes; ++i) {
    const int bit = CDraftSetDlg::kModeBits[static_cast<std::size_t>(i)];
    auto* marker = new CStaticEx(page);
    marker->setObjectName(QStringLiteral("marker%1").arg(bit));
    marker->m_bBitmapMode = true;
    marker->m_bitmap = SnapMarkerPicture(bit, kMarkerSide, palette().color(QPalette::WindowText));
    // The label is 20 pixels wide and high for a picture of 16, which leaves a little room around
    // the marker.
    marker->setFixedSize(kMarkerSide + 4, kMarkerSide + 4);
    modes_[i] = new QCheckBox(QString::fromLatin1(kModeNames[i]), page);
    // Five modes to a column pair, marker left and box right: mode 7 goes to row 2, with its
    // marker in column 2 and its box in column 3.
    grid->addWidget(marker, i % 5, 2 * (i / 5));
    grid->addWidget(modes_[i], i % 5, 2 * (i / 5) + 1);
  }
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  auto* all = new QPushButton(QStringLiteral("Select All"), page);
  auto* none = new QPushButton(QStringLiteral("Unselect All"), page);
  buttons->addWidget(all);
  buttons->addWidget(none);
  layout->addLayout(buttons);
  ShowModes();
  connect(all, &QPushButton::clicked, this, [this] {
    // The data changes first and the boxes are then set from it, as at the start.
    data_.SetAllModes(true);
    ShowModes();
  });
  connect(none, &QPushButton::clicked, this, [this] {
    data_.SetAllModes(false);
    ShowModes();
  });
  return page;
}

void DraftSettingsDialog::ShowModes() {
  for (int i = 0; i < CDraftSetDlg::kModes; ++i) modes_[i]->setChecked(data_.m_modes[static_cast<std::size_t>(i)]);
}

// Reads all boxes into a local array first, so that a bad entry in the fifth box leaves the data's
// numbers as they were instead of half replaced. The spacings are checked after the values are
// stored, because CheckSpacings looks at the data.
bool DraftSettingsDialog::ReadSnapPage() {
  double values[7];
  for (int i = 0; i < 7; ++i)
    if (!TakeNumber(boxes_[i], values[i])) return false;
  for (int i = 0; i < 7; ++i) data_.*kSnapBoxes[i].member = values[i];
  data_.m_bSnapOn = snapOn_->isChecked();
  data_.m_bGridOn = gridOn_->isChecked();
  const std::string refusal = data_.CheckSpacings();
  if (refusal.empty()) return true;
  QMessageBox::information(this, windowTitle(), QString::fromStdString(refusal));
  return false;
}

void DraftSettingsDialog::ReadObjectSnapPage() {
  data_.m_bOsnapOn = osnapOn_->isChecked();
  for (int i = 0; i < CDraftSetDlg::kModes; ++i) data_.m_modes[static_cast<std::size_t>(i)] = modes_[i]->isChecked();
}

void DraftSettingsDialog::accept() {
  // A refusal returns without closing, so the sheet stays open for the user to correct the value.
  if (data_.m_bSnapPageShown && !ReadSnapPage()) return;
  ReadObjectSnapPage();
  QDialog::accept();
}
