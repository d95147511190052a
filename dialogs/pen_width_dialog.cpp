/*
 * Shows a table of pen widths by colour index and lets the user set the width of the selected
 * rows, in inches or millimetres. The widths, the unit and the selection live in data_; the
 * widgets show the texts it gives. A change of selection goes to data_ first, and the width box
 * and swatch are then filled from it. Leaving the width box or ending with OK runs ApplyWidth,
 * which checks the typed text, passes it to data_ and refreshes the table.
 */
#include "dialogs/pen_width_dialog.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "commands/dialogs/pen_width_dlg.h"
#include "dialogs/color_swatches.h"
#include "dialogs/edit_ex.h"
#include "dialogs/number_box.h"
#include "dialogs/swatches.h"

namespace {

constexpr int kColumnWidth = 100;
constexpr int kSwatchSize = 24;

QPixmap BigSwatch(int index) {
  QPixmap picture(kSwatchSize, kSwatchSize);
  picture.fill(Qt::transparent);
  // An index below 1, such as the -1 used before a selection, gives a transparent picture of full
  // size, so the layout does not move when a colour appears.
  if (index < 1) return picture;
  QPainter painter(&picture);
  DrawColorSwatch(painter, QRect(0, 0, kSwatchSize - 1, kSwatchSize - 1), index, true);
  return picture;
}

}  // namespace

PenWidthDialog::PenWidthDialog(CPenWidthDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Pen Width Set"));
  // Must run before the widgets are built, as they are filled from what data_ holds.
  data_.OnInitDialog();
  auto* layout = new QHBoxLayout(this);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("widths"));
  list_->setHeaderLabels({QStringLiteral("Color Index"), QStringLiteral("Width")});
  list_->setRootIsDecorated(false);
  list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->header()->resizeSection(0, kColumnWidth);
  list_->header()->resizeSection(1, kColumnWidth);
  // Index 0 gets no row, so row 0 stands for colour 1.
  for (int index = 1; index < kPenColorCount; ++index) {
    auto* item = new QTreeWidgetItem(list_, {QString::number(index), QString()});
    item->setIcon(0, ColorSwatch(index));
    // The index travels with the item, and the other methods read it from there instead of working
    // it out from the row.
    item->setData(0, Qt::UserRole, index);
  }
  layout->addWidget(list_);

  auto* side = new QVBoxLayout;
  auto* color = new QGridLayout;
  color->addWidget(new QLabel(QStringLiteral("Color"), this), 0, 0);
  swatch_ = new QLabel(this);
  swatch_->setPixmap(BigSwatch(-1));
  color->addWidget(swatch_, 0, 1);
  colorText_ = new QLabel(this);
  colorText_->setObjectName(QStringLiteral("colorText"));
  color->addWidget(colorText_, 0, 2);
  widthLabel_ = new QLabel(QStringLiteral("&Width"), this);
  width_ = new CEditEx(this);
  width_->setObjectName(QStringLiteral("width"));
  MarkNumberBox(width_);
  MarkNonNegativeNumberBox(width_);
  // The grid would give the box only the swatch's narrow column.
  width_->setMinimumWidth(width_->sizeHint().width());
  widthLabel_->setBuddy(width_);
  color->addWidget(widthLabel_, 1, 0);
  color->addWidget(width_, 1, 1, 1, 2);
  side->addLayout(color);

  auto* unit = new QGroupBox(QStringLiteral("Unit"), this);
  auto* unitLayout = new QVBoxLayout(unit);
  inch_ = new QRadioButton(QStringLiteral("&Inch"), unit);
  mm_ = new QRadioButton(QStringLiteral("&mm"), unit);
  unitLayout->addWidget(inch_);
  unitLayout->addWidget(mm_);
  inch_->setChecked(data_.m_nUnit == CPenWidthDlg::kUnitInch);
  mm_->setChecked(data_.m_nUnit == CPenWidthDlg::kUnitMm);
  side->addWidget(unit);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  side->addWidget(buttons);
  side->addStretch();
  layout->addLayout(side);

  // Nothing is connected yet, so both are called by hand: the first fills the width column left
  // empty above, the second sets the colour text, the swatch and the enabling.
  ShowWidths();
  SelectionChanged();
  width_->installEventFilter(this);
  connect(list_, &QTreeWidget::itemSelectionChanged, this, &PenWidthDialog::SelectionChanged);
  // The clicked signal comes once for each choice of the user; toggled would come from both
  // buttons, for the one going off as well.
  for (QRadioButton* button : {inch_, mm_})
    connect(button, &QRadioButton::clicked, this, [this] {
      data_.SelectUnit(mm_->isChecked() ? CPenWidthDlg::kUnitMm : CPenWidthDlg::kUnitInch);
      ShowWidths();
      // The box is written anew in the new unit. setText also clears its modified flag, so
      // ApplyWidth does not take the converted text for a typed width.
      if (data_.m_nSelected >= 0) width_->setText(QString::fromStdString(data_.WidthText(data_.m_nSelected)));
    });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PenWidthDialog::ShowWidths() {
  for (int row = 0; row < list_->topLevelItemCount(); ++row) {
    QTreeWidgetItem* item = list_->topLevelItem(row);
    item->setText(1, QString::fromStdString(data_.WidthText(item->data(0, Qt::UserRole).toInt())));
  }
}

void PenWidthDialog::SelectionChanged() {
  std::vector<int> indices;
  for (const QTreeWidgetItem* item : list_->selectedItems()) indices.push_back(item->data(0, Qt::UserRole).toInt());
  // The data must have the new selection before the lines below ask it for the colour text and the
  // selected index.
  data_.Select(indices);
  colorText_->setText(QString::fromStdString(data_.ColorText()));
  swatch_->setPixmap(BigSwatch(data_.m_nSelected));
  if (data_.m_nSelected >= 0) width_->setText(QString::fromStdString(data_.WidthText(data_.m_nSelected)));
  const bool any = !data_.m_selected.empty();
  widthLabel_->setEnabled(any);
  width_->setEnabled(any);
}

// Returns true when nothing stands in the way of closing, which includes having nothing to apply,
// and false when the typed width was refused.
bool PenWidthDialog::ApplyWidth() {
  // A width left alone is the one held, which its text may give back only
  // nearly in another unit; with no colour chosen there is none to set.
  if (!width_->isModified() || !width_->isEnabled()) return true;
  // The message takes the focus from the box; that is no second leaving.
  // What is refused stays as typed for the user to mend.
  refusing_ = true;
  // When the box holds no number, that check gives its own message, so data_ is not asked and no
  // second message follows.
  const bool read = EveryNumberBoxReads(*this);
  const std::string refusal = read ? data_.ApplyWidth(width_->text().trimmed().toStdString()) : std::string();
  if (!refusal.empty()) ShowRefusal(this, QString::fromStdString(refusal));
  refusing_ = false;
  if (!read || !refusal.empty()) return false;
  // The text now counts as applied, so leaving the box again does not apply it a second time.
  width_->setModified(false);
  ShowWidths();
  return true;
}

bool PenWidthDialog::eventFilter(QObject* watched, QEvent* event) {
  // The result is not needed here, as a refusal has already been shown. The event still goes on,
  // so the box handles the loss of focus as usual.
  if (watched == width_ && event->type() == QEvent::FocusOut && !refusing_) ApplyWidth();
  return QDialog::eventFilter(watched, event);
}

void PenWidthDialog::done(int result) {
  if (result != QDialog::Accepted) {
    QDialog::done(CModalDialog::kCancel);
    return;
  }
  // Enter in the width box applies the width and keeps the dialog open; a
  // width typed there that cannot be taken keeps it open wherever the
  // focus is, or OK would drop it without a word.
  const bool inBox = width_->hasFocus();
  // The focus is read before ApplyWidth, whose message may move it. ApplyWidth stands first in the
  // test so that it also runs when Enter was pressed in the box.
  if (!ApplyWidth() || inBox) {
    // With the text selected, the next typing replaces it.
    width_->selectAll();
    return;
  }
  // Reached only once a typed width has been applied, so the data is accepted with that width in
  // it.
  data_.Accept();
  QDialog::done(CModalDialog::kOk);
}
