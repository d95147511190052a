/*
 * Lets the user choose a point symbol, a size and the meaning of that size, and writes them to a
 * CPTypeDlg on OK. The ids in the two button groups are the data's own sample numbers and size
 * modes, so accept copies the checked ids back without a lookup. The data judges the size text
 * itself; a refusal is shown and keeps the dialog open.
 */
#include "dialogs/point_style_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "commands/dialogs/ptype_dlg.h"
#include "dialogs/edit_ex.h"
#include "dialogs/number_box.h"

namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 35;

// The symbol of a point mode on a sample: black with a white symbol when
// selected, light grey with a black one otherwise.
QPixmap SamplePicture(int mode, bool selected) {
  QPixmap pixmap(kWidth, kHeight);
  pixmap.fill(selected ? Qt::black : QColor(192, 192, 192));
  QPainter painter(&pixmap);
  painter.setPen(QColor(128, 128, 128));
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the minus one
  // keeps the right and bottom edges on the pixmap.
  painter.drawRect(0, 0, kWidth - 1, kHeight - 1);
  painter.setPen(selected ? Qt::white : Qt::black);
  const int cx = kWidth / 2;
  const int cy = kHeight / 2;
  // The mode is a sum and is taken apart from the largest part down. Mode 98 draws the square and
  // leaves 34, draws the circle and leaves 2, then draws the plus. A remainder without a case,
  // such as 1, adds no inner figure.
  if (mode >= 64) {
    painter.drawRect(cx - 10, cy - 10, 20, 20);
    mode -= 64;
  }
  if (mode >= 32) {
    painter.drawEllipse(cx - 9, cy - 9, 19, 19);
    mode -= 32;
  }
  switch (mode) {
    case 0:
      painter.drawPoint(cx, cy);
      break;
    case 2:
      painter.drawLine(cx - 14, cy, cx + 14, cy);
      painter.drawLine(cx, cy - 14, cx, cy + 14);
      break;
    case 3:
      painter.drawLine(cx - 13, cy - 13, cx + 13, cy + 13);
      painter.drawLine(cx + 13, cy - 13, cx - 13, cy + 13);
      break;
    case 4:
      painter.drawLine(cx, cy - 10, cx, cy);
      break;
    default:
      break;
  }
  return pixmap;
}

QString UnitText(int sizeMode) {
  return sizeMode == CPTypeDlg::kAbsoluteSize ? QStringLiteral("Units") : QStringLiteral("%");
}

}  // namespace

PointStyleDialog::PointStyleDialog(CPTypeDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Point Style"));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->setSpacing(11);
  samples_ = new QButtonGroup(this);
  samples_->setObjectName(QStringLiteral("samples"));
  for (int sample = 0; sample < CPTypeDlg::kSamples; ++sample) {
    auto* button = new QToolButton(this);
    QIcon icon;
    const int mode = CPTypeDlg::ModeOfSample(sample);
    // The tool button picks the Off or On picture by its checked state, so no repainting is needed
    // on a click.
    icon.addPixmap(SamplePicture(mode, false), QIcon::Normal, QIcon::Off);
    icon.addPixmap(SamplePicture(mode, true), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    button->setIconSize(QSize(kWidth, kHeight));
    button->setCheckable(true);
    button->setAutoRaise(true);
    samples_->addButton(button, sample);
    // Five samples to a row: sample 7 lands in row 1, column 2.
    grid->addWidget(button, sample / 5, sample % 5);
  }
  // button() gives null for a number outside the samples. Nothing is checked then, and accept
  // leaves m_nSample as it was.
  if (QAbstractButton* selected = samples_->button(data_.m_nSample)) selected->setChecked(true);
  layout->addLayout(grid);

  auto* sizeRow = new QHBoxLayout;
  auto* sizeLabel = new QLabel(QStringLiteral("Point &size"), this);
  size_ = new CEditEx(this);
  size_->setText(QString::fromStdString(data_.SizeText()));
  size_->setObjectName(QStringLiteral("size"));
  MarkNumberBox(size_);
  // The size's sign is the radio buttons'.
  MarkNonNegativeNumberBox(size_);
  sizeLabel->setBuddy(size_);
  unit_ = new QLabel(UnitText(data_.m_nSizeMode), this);
  unit_->setObjectName(QStringLiteral("unit"));
  sizeRow->addWidget(sizeLabel);
  sizeRow->addWidget(size_);
  sizeRow->addWidget(unit_);
  layout->addLayout(sizeRow);

  sizeModes_ = new QButtonGroup(this);
  auto* relative = new QRadioButton(QStringLiteral("Set Size &Relative to Screen"), this);
  auto* absolute = new QRadioButton(QStringLiteral("Set Size in &Absolute Units"), this);
  sizeModes_->addButton(relative, CPTypeDlg::kRelativeSize);
  sizeModes_->addButton(absolute, CPTypeDlg::kAbsoluteSize);
  (data_.m_nSizeMode == CPTypeDlg::kAbsoluteSize ? absolute : relative)->setChecked(true);
  layout->addWidget(relative);
  layout->addWidget(absolute);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &PointStyleDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A click changes the unit text alone; the data gets the mode in accept. Cancel therefore has
  // nothing to undo.
  connect(sizeModes_, &QButtonGroup::idClicked, this, [this](int mode) { unit_->setText(UnitText(mode)); });
}

void PointStyleDialog::accept() {
  // Both size checks come before the sample and the mode are stored, so a refused size leaves
  // those two members unchanged.
  if (!EveryNumberBoxReads(*this)) return;
  const std::string refusal = data_.SetSizeText(size_->text().toStdString());
  if (!refusal.empty()) {
    size_->setFocus();
    QMessageBox::information(this, windowTitle(), QString::fromStdString(refusal));
    return;
  }
  if (samples_->checkedId() >= 0) data_.m_nSample = samples_->checkedId();
  data_.m_nSizeMode = sizeModes_->checkedId();
  QDialog::accept();
}
