/*
 * Lets the user edit layers in a table and, for the selected one, in a details group below it.
 * Both are views of the same FcLayer objects: a change goes to a CLayerSetDlg method, which may
 * return a refusal text, and then ShowRow and ShowDetails read the layer again, so the widgets
 * show what was really stored. Each row keeps its layer's pointer in the name cell, and rows and
 * layers are matched through that pointer. The flag filling_ marks changes made by the code
 * itself, which must not be handled as edits by the user.
 */
#include "dialogs/layer_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "commands/dialogs/color_sel_dlg.h"
#include "commands/dialogs/layer_set_dlg.h"
#include "commands/dialogs/linetype_sel_dlg.h"
#include "database/layer.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/linetype_select_dialog.h"
#include "dialogs/std_text.h"
#include "dialogs/swatches.h"

namespace {

// The pictures of the four switches, drawn rather than loaded: a lit or
// dark bulb, a sun or a snowflake, an open or closed padlock, a printer
// with or without a prohibition sign.
QIcon SwitchIcon(int column, bool set) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::black);
  switch (column) {
    case LayerDialog::kOn:
      painter.setBrush(set ? QColor(255, 230, 0) : QColor(40, 40, 90));
      painter.drawEllipse(3, 1, 10, 10);
      painter.fillRect(6, 11, 4, 4, Qt::gray);
      break;
    case LayerDialog::kFrozen:
      // Three strokes that cross at the middle of the picture, (8, 8).
      if (set) {
        painter.setPen(QPen(QColor(0, 120, 220), 2));
        painter.drawLine(8, 1, 8, 15);
        painter.drawLine(2, 4, 14, 12);
        painter.drawLine(2, 12, 14, 4);
      } else {
        painter.setBrush(QColor(255, 180, 0));
        painter.drawEllipse(4, 4, 8, 8);
      }
      break;
    case LayerDialog::kLocked:
      painter.setBrush(QColor(200, 160, 0));
      painter.drawRect(3, 7, 10, 8);
      painter.setBrush(Qt::NoBrush);
      // Angles are in sixteenths of a degree, counted from three o'clock, so 180 * 16 draws the
      // upper half of the ellipse. At x 5 the shackle spans 5 to 11 and sits centred over the
      // body, which spans 3 to 13; at x 8 it is pushed to the right and looks open.
      painter.drawArc(set ? 5 : 8, 1, 6, 10, 0, 180 * 16);
      break;
    default:
      painter.setBrush(Qt::lightGray);
      painter.drawRect(2, 5, 12, 7);
      if (!set) {
        painter.setPen(QPen(Qt::red, 2));
        painter.drawEllipse(1, 1, 14, 14);
        painter.drawLine(3, 3, 13, 13);
      }
  }
  return QIcon(pixmap);
}

// Reads the switch that belongs to a column. Print is the default case, so pass only one of the
// four switch columns.
bool SwitchOf(const FcLayer& layer, int column) {
  switch (column) {
    case LayerDialog::kOn:
      return layer.IsOn();
    case LayerDialog::kFrozen:
      return layer.IsFrozen();
    case LayerDialog::kLocked:
      return layer.IsLocked();
    default:
      return layer.IsPlottable();
  }
}

}  // namespace

// Builds the widgets, fills them from the data and connects the list and the details last, so the
// first filling does not set off their handlers.
LayerDialog::LayerDialog(CLayerSetDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Layer properties manager"));
  auto* layout = new QVBoxLayout(this);

  auto* buttons = new QHBoxLayout;
  auto* newButton = new QPushButton(QStringLiteral("&New"), this);
  auto* currentButton = new QPushButton(QStringLiteral("&Current"), this);
  auto* deleteButton = new QPushButton(QStringLiteral("Delete"), this);
  deleteButton->setObjectName(QStringLiteral("delete"));
  currentLabel_ = new QLabel(this);
  currentLabel_->setObjectName(QStringLiteral("currentLayer"));
  buttons->addWidget(newButton);
  buttons->addWidget(currentButton);
  buttons->addWidget(deleteButton);
  buttons->addWidget(currentLabel_, 1);
  layout->addLayout(buttons);

  list_ = new QTableWidget(0, kColumnCount, this);
  list_->setObjectName(QStringLiteral("layers"));
  list_->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("On"), QStringLiteral("Frozen"),
                                    QStringLiteral("Locked"), QStringLiteral("Color"), QStringLiteral("Linetype"),
                                    QStringLiteral("Print")});
  const int widths[kColumnCount] = {155, 35, 65, 65, 105, 130, 55};
  for (int column = 0; column < kColumnCount; ++column) list_->setColumnWidth(column, widths[column]);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  // Only the edit key opens a name for editing by hand, as a double click is used to make the
  // layer current. OnNew and OnNameEdited open the editor from code, which this setting does not
  // prevent.
  list_->setEditTriggers(QAbstractItemView::EditKeyPressed);
  list_->verticalHeader()->hide();
  list_->setMinimumWidth(650);
  layout->addWidget(list_, 1);

  auto* details = new QGroupBox(QStringLiteral("Details"), this);
  auto* form = new QFormLayout(details);
  name_ = new QLineEdit(details);
  name_->setObjectName(QStringLiteral("name"));
  colors_ = new QComboBox(details);
  colors_->setObjectName(QStringLiteral("colors"));
  linetypes_ = new QComboBox(details);
  linetypes_->setObjectName(QStringLiteral("linetypes"));
  form->addRow(QStringLiteral("N&ame"), name_);
  form->addRow(QStringLiteral("Colo&r"), colors_);
  form->addRow(QStringLiteral("&Line type"), linetypes_);
  auto* switches = new QHBoxLayout;
  on_ = new QCheckBox(QStringLiteral("&On"), details);
  frozen_ = new QCheckBox(QStringLiteral("&Frozen"), details);
  locked_ = new QCheckBox(QStringLiteral("Loc&ked"), details);
  print_ = new QCheckBox(QStringLiteral("&Print"), details);
  // The clicked signal comes from the user and not from setChecked, so ShowDetails can set these
  // boxes without running OnDetailsSwitch.
  for (QCheckBox* box : {on_, frozen_, locked_, print_}) {
    switches->addWidget(box);
    connect(box, &QCheckBox::clicked, this, &LayerDialog::OnDetailsSwitch);
  }
  form->addRow(switches);
  layout->addWidget(details);

  auto* okCancel = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(okCancel, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(okCancel, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(okCancel);

  filling_ = true;
  // Layers marked deleted are still in the data's list but get no row.
  for (const auto& layer : data_.Layers())
    if (!layer->IsMarkedDeleted()) AddRow(*layer);
  filling_ = false;
  // Both lists are filled before ShowDetails, because setCurrentText on a box that is not editable
  // can only pick an entry that is already there.
  FillColors();
  FillLinetypes();
  currentLabel_->setText(Text(data_.CurrentLabel()));
  ShowDetails();

  connect(newButton, &QPushButton::clicked, this, &LayerDialog::OnNew);
  connect(currentButton, &QPushButton::clicked, this, &LayerDialog::OnCurrent);
  connect(deleteButton, &QPushButton::clicked, this, &LayerDialog::OnDelete);
  connect(list_, &QTableWidget::cellDoubleClicked, this, &LayerDialog::OnCurrent);
  connect(list_, &QTableWidget::cellClicked, this, &LayerDialog::OnCellClicked);
  connect(list_, &QTableWidget::cellChanged, this, &LayerDialog::OnNameEdited);
  connect(list_, &QTableWidget::itemSelectionChanged, this, [this] {
    // When the selection becomes empty the data keeps its last detail layer. The group then goes
    // on showing that layer, but disabled.
    if (FcLayer* layer = SelectedLayer()) data_.ShowDetails(layer);
    ShowDetails();
  });
  // Sent on Enter and also when the box loses the focus, so leaving the box commits the name too.
  connect(name_, &QLineEdit::editingFinished, this, &LayerDialog::OnDetailsName);
  connect(colors_, &QComboBox::activated, this, &LayerDialog::OnDetailsColor);
  connect(linetypes_, &QComboBox::activated, this, &LayerDialog::OnDetailsLinetype);
}

// Every way of closing passes here, but only Accepted is held back; Cancel closes even while a
// name is being typed.
void LayerDialog::done(int result) {
  // Enter in the name box commits the name instead of closing.
  if (result == Accepted && name_->hasFocus()) {
    OnDetailsName();
    return;
  }
  QDialog::done(result);
}

// Returns null for a row that does not exist, including -1, so SelectedLayer can pass on an empty
// selection unchecked. The pointer is borrowed: the layer must live as long as its row.
FcLayer* LayerDialog::LayerOfRow(int row) const {
  const QTableWidgetItem* item = list_->item(row, kName);
  return item == nullptr ? nullptr : static_cast<FcLayer*>(item->data(Qt::UserRole).value<void*>());
}

int LayerDialog::SelectedRow() const {
  const QList<QTableWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : selected.front()->row();
}

FcLayer* LayerDialog::SelectedLayer() const { return LayerOfRow(SelectedRow()); }

// Appends a row at the end and lets ShowRow fill it.
void LayerDialog::AddRow(FcLayer& layer) {
  const int row = list_->rowCount();
  list_->insertRow(row);
  for (int column = 0; column < kColumnCount; ++column) {
    auto* item = new QTableWidgetItem;
    // Name cells alone can be typed in; the others change by a click, in OnCellClicked.
    if (column != kName) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    list_->setItem(row, column, item);
  }
  // Must come before ShowRow, which finds the layer through this pointer. When called from OnNew
  // this also sets off OnNameEdited, where the still empty text means that nothing is renamed.
  list_->item(row, kName)->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(&layer)));
  ShowRow(row);
}

void LayerDialog::ShowRow(int row) {
  const FcLayer* layer = LayerOfRow(row);
  if (layer == nullptr) return;
  // Saved and restored, not simply cleared, because the constructor calls this through AddRow
  // while filling_ is already true. Without the flag, setting the name below would come back as a
  // rename.
  const bool wasFilling = filling_;
  filling_ = true;
  list_->item(row, kName)->setText(Text(data_.ShownName(*layer)));
  for (int column : {kOn, kFrozen, kLocked, kPrint}) {
    list_->item(row, column)->setIcon(SwitchIcon(column, SwitchOf(*layer, column)));
    list_->item(row, column)->setData(Qt::UserRole, SwitchOf(*layer, column));
  }
  list_->item(row, kColor)->setIcon(ColorSwatch(layer->GetColor()));
  list_->item(row, kColor)->setText(Text(CLayerSetDlg::ColorText(layer->GetColor())));
  list_->item(row, kLinetype)->setText(Text(data_.LinetypeName(layer->GetLinetypeHandle())));
  filling_ = wasFilling;
}

// Rebuilt after a colour was set, as the choices offered may have changed. Clearing loses the
// shown entry, so call ShowDetails afterwards to pick the layer's colour again.
void LayerDialog::FillColors() {
  colors_->clear();
  for (const CLayerSetDlg::ColorChoice& choice : data_.ColorChoices()) {
    // This entry opens the colour chooser and is no colour itself, so it gets no swatch.
    if (choice.color == CLayerSetDlg::kOtherColors) {
      colors_->addItem(Text(choice.text), choice.color);
    } else {
      colors_->addItem(ColorSwatch(choice.color), Text(choice.text), choice.color);
    }
  }
}

// The handle is kept with each name, so OnDetailsLinetype sets the linetype by handle and need not
// look up the text.
void LayerDialog::FillLinetypes() {
  linetypes_->clear();
  for (const CLayerSetDlg::LinetypeChoice& choice : data_.LinetypeChoices())
    linetypes_->addItem(Text(choice.name), QVariant::fromValue<qulonglong>(choice.handle));
}

// The values come from the data's detail layer, while the enabling depends on the selection in the
// list. The two differ when nothing is selected: the last layer's values stay visible but cannot
// be changed.
void LayerDialog::ShowDetails() {
  const FcLayer* layer = data_.DetailLayer();
  const bool selected = SelectedLayer() != nullptr;
  filling_ = true;
  if (layer != nullptr) {
    name_->setText(Text(data_.ShownName(*layer)));
    colors_->setCurrentText(Text(CLayerSetDlg::ColorText(layer->GetColor())));
    linetypes_->setCurrentText(Text(data_.LinetypeName(layer->GetLinetypeHandle())));
    on_->setChecked(layer->IsOn());
    frozen_->setChecked(layer->IsFrozen());
    locked_->setChecked(layer->IsLocked());
    print_->setChecked(layer->IsPlottable());
  }
  // Set to false and not restored, unlike in ShowRow, so do not call this in the middle of a fill.
  filling_ = false;
  for (QWidget* widget : std::initializer_list<QWidget*>{on_, frozen_, locked_, print_, colors_, linetypes_})
    widget->setEnabled(selected);
  // Found by the object name given in the constructor; the two strings must stay the same.
  findChild<QPushButton*>(QStringLiteral("delete"))->setEnabled(selected);
  // The test of selected comes first and keeps a null layer from being dereferenced. The name of
  // layer zero stays locked.
  name_->setEnabled(selected && !CLayerSetDlg::IsLayerZero(*SelectedLayer()));
}

// An empty text means that the data accepted the change, so callers can pass on any result without
// testing it.
void LayerDialog::Refuse(const std::string& message) {
  if (!message.empty()) QMessageBox::information(this, windowTitle(), Text(message));
}

// A click on a switch cell asks the data for the opposite of the layer's present state; colour and
// linetype open a chooser. Clicks on the name are left to the selection.
void LayerDialog::OnCellClicked(int row, int column) {
  FcLayer* layer = LayerOfRow(row);
  if (layer == nullptr || column == kName) return;
  switch (column) {
    case kOn:
      Refuse(data_.SetOn(*layer, !layer->IsOn()));
      break;
    case kFrozen:
      Refuse(data_.SetFrozen(*layer, !layer->IsFrozen()));
      break;
    case kLocked:
      Refuse(data_.SetLocked(*layer, !layer->IsLocked()));
      break;
    case kPrint:
      data_.SetPlottable(*layer, !layer->IsPlottable());
      break;
    case kColor: {
      short color = layer->GetColor();
      // A cancelled chooser returns before anything is changed or redrawn.
      if (!AskColor(color)) return;
      data_.SetColor(*layer, color);
      FillColors();
      break;
    }
    // The linetype column, the one not named above.
    default: {
      CLinetypeSelDlg chooser;
      // The chooser works on the dialog's own linetype table through this pointer.
      chooser.m_pTable = &data_.m_linetypes;
      chooser.m_hLinetype = layer->GetLinetypeHandle();
      LinetypeSelectDialog dialog(chooser, this);
      if (dialog.exec() != QDialog::Accepted) return;
      // The chooser may have loaded linetypes.
      FillLinetypes();
      data_.SetLinetype(*layer, chooser.m_hLinetype);
    }
  }
  // Reached after a refusal as well; the row is drawn from the layer, so a refused switch keeps
  // its old picture.
  ShowRow(row);
  list_->selectRow(row);
  data_.ShowDetails(layer);
  ShowDetails();
}

// Runs for any changed cell, also when code changes it; filling_ and the column test leave just
// the edits of a name.
void LayerDialog::OnNameEdited(int row, int column) {
  if (filling_ || column != kName) return;
  FcLayer* layer = LayerOfRow(row);
  if (layer == nullptr) return;
  const QString text = list_->item(row, kName)->text();
  // An emptied name counts as no change and brings no message; ShowRow then puts the old name
  // back.
  const std::string refusal = text.isEmpty() ? std::string() : data_.Rename(*layer, text.toStdString());
  ShowRow(row);
  ShowDetails();
  Refuse(refusal);
  // Only a duplicate name opens the editor again, for another try; after any other refusal the old
  // name simply stays.
  if (refusal == CLayerSetDlg::kDuplicateName) list_->editItem(list_->item(row, kName));
}

// The new row is the last one: with three rows, 0 to 2, it is row 3. Selecting it brings the layer
// into the details, and the editor opens so that the user can type over the given name.
void LayerDialog::OnNew() {
  FcLayer* layer = data_.NewLayer();
  AddRow(*layer);
  const int row = list_->rowCount() - 1;
  list_->selectRow(row);
  list_->setFocus();
  list_->editItem(list_->item(row, kName));
}

// The label is read again whether or not the data agreed, so after a refusal it still names the
// current layer.
void LayerDialog::OnCurrent() {
  FcLayer* layer = SelectedLayer();
  if (layer == nullptr) return;
  Refuse(data_.MakeCurrent(*layer));
  currentLabel_->setText(Text(data_.CurrentLabel()));
}

// The row goes only after the data has accepted the deletion; a refused layer stays listed and
// selected.
void LayerDialog::OnDelete() {
  FcLayer* layer = SelectedLayer();
  if (layer == nullptr) return;
  const std::string refusal = data_.Delete(*layer);
  if (!refusal.empty()) {
    Refuse(refusal);
    return;
  }
  list_->removeRow(SelectedRow());
  // Removing the selected row can move the selection to a neighbour. Clearing it makes the user
  // choose again before another delete, and ShowDetails then disables the group.
  list_->clearSelection();
  ShowDetails();
}

void LayerDialog::OnDetailsName() {
  FcLayer* layer = SelectedLayer();
  // The box reports the end of editing even when nothing was typed, so an equal name must return
  // without a rename.
  if (layer == nullptr || name_->text().toStdString() == data_.ShownName(*layer)) return;
  const std::string refusal = data_.Rename(*layer, name_->text().toStdString());
  if (!refusal.empty()) {
    // The old name goes back before the message. Enter can lead here twice, through the box's own
    // signal and through done, and with the old name restored the second call finds nothing to
    // rename and does not repeat the refusal.
    name_->setText(Text(data_.ShownName(*layer)));
    Refuse(refusal);
    name_->setFocus();
    return;
  }
  ShowRow(SelectedRow());
}

// One handler for all four boxes: it hands over each state, whichever box was clicked. ShowDetails
// at the end sets a refused box back to what the layer holds.
void LayerDialog::OnDetailsSwitch() {
  FcLayer* layer = SelectedLayer();
  if (layer == nullptr || filling_) return;
  Refuse(data_.SetOn(*layer, on_->isChecked()));
  Refuse(data_.SetFrozen(*layer, frozen_->isChecked()));
  // SetLocked is called only when the box differs from the layer, so a click on another switch
  // does not set the same lock again.
  if (locked_->isChecked() != layer->IsLocked()) Refuse(data_.SetLocked(*layer, locked_->isChecked()));
  data_.SetPlottable(*layer, print_->isChecked());
  ShowRow(SelectedRow());
  ShowDetails();
}

void LayerDialog::OnDetailsColor(int index) {
  FcLayer* layer = SelectedLayer();
  if (layer == nullptr) return;
  short color = static_cast<short>(colors_->itemData(index).toInt());
  if (color == CLayerSetDlg::kOtherColors) {
    color = layer->GetColor();
    // After a cancelled chooser the layer's own colour is set once more. The steps below still
    // have to run, since they move the box from the entry that opens the chooser back to the real
    // colour.
    if (!AskColor(color)) color = layer->GetColor();
  }
  data_.SetColor(*layer, color);
  FillColors();
  ShowRow(SelectedRow());
  ShowDetails();
}

void LayerDialog::OnDetailsLinetype(int index) {
  FcLayer* layer = SelectedLayer();
  if (layer == nullptr) return;
  data_.SetLinetype(*layer, linetypes_->itemData(index).toULongLong());
  ShowRow(SelectedRow());
}

// Takes the starting colour in and gives the chosen one out through the same argument; on false
// the argument is unchanged.
bool LayerDialog::AskColor(short& color) {
  CColorSelDlg select;
  select.m_nColor = color;
  // A layer's colour is a real one, never ByLayer or ByBlock.
  select.m_bEnableLogical = 0;
  if (ShowModalDialog(select, this) != CModalDialog::kOk) return false;
  color = select.m_nColor;
  return true;
}
