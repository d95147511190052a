/*
 * A two-column property grid on top of a list widget. The values live in rows_; the list's own
 * items are blank and serve for selection and scrolling, so both must keep the same count and
 * order. RowPainter draws a row from rows_, and a change of the current row makes OnSelChange lay
 * a matching editor over the value. Editors are made on first use, shared by the rows and placed
 * from splitter_, so scrolling or moving the splitter hides them. Input goes back through the
 * Offer calls of rows_, which may refuse it.
 */
#include "dialogs/property_list.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include "dialogs/color_swatches.h"
#include "dialogs/named_widget.h"
#include "dialogs/std_text.h"

namespace {

// Pixels between a cell's left edge and its text.
constexpr int kTextInset = 3;
// How far from the splitter, to either side, a press still takes hold of it.
constexpr int kSplitterGrip = 5;
// The splitter stays this far inside the grid.
constexpr int kSplitterMargin = 10;
constexpr int kBrowseWidth = 20;
constexpr int kSpinWidth = 16;
constexpr int kDropDownHeight = 100;

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// Draws each row by its kind: the name in a framed button-face cell left of
// the splitter, the value right of it.
class CPropertyList::RowPainter : public QStyledItemDelegate {
 public:
  explicit RowPainter(CPropertyList* list) : QStyledItemDelegate(list), list_(list) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), kRowHeight};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The list may ask for an item that has no row behind it, and Item must not be called for
    // that.
    if (!list_->rows_.Has(index.row())) return;
    const CPropertyItem& item = list_->rows_.Item(index.row());
    const QRect rect = option.rect;
    const QPalette& palette = option.palette;
    // Zero means not placed yet: the first row painted puts the splitter in the middle, at 100 for
    // a row 200 wide.
    if (list_->splitter_ == 0) list_->splitter_ = rect.width() / 2;
    painter->save();
    if (item.kind == kPropertyButton) {
      QStyleOptionButton button;
      button.rect = rect;
      button.palette = palette;
      button.text = Text(item.name);
      // pressedRow_ is set while the mouse button is held on a button row, which draws it sunken
      // until the release.
      button.state = QStyle::State_Enabled | (list_->pressedRow_ == index.row() ? QStyle::State_Sunken : QStyle::State_Raised);
      list_->style()->drawControl(QStyle::CE_PushButton, &button, painter, list_);
    } else if (item.kind == kPropertyHeading) {
      painter->fillRect(rect, QColor(230, 230, 230));
      painter->setPen(Qt::black);
      painter->drawText(rect, Qt::AlignCenter, Text(item.name));
    } else {
      PaintNameAndValue(*painter, item, rect, palette);
    }
    painter->restore();
  }

 private:
  void PaintNameAndValue(QPainter& painter, const CPropertyItem& item, const QRect& rect,
                         const QPalette& palette) const {
    const int splitter = list_->splitter_;
    // With the row starting at 0 and the splitter at 100, the name cell covers 0 to 98 and leaves
    // a gap before the value's line at 100.
    const QRect name(rect.left(), rect.top(), splitter - 1 - rect.left(), rect.height());
    painter.fillRect(name, palette.color(QPalette::Button));
    qDrawShadeRect(&painter, name, palette, false, 1);
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawLine(splitter, rect.bottom(), rect.right(), rect.bottom());
    painter.setPen(palette.color(QPalette::WindowText));
    painter.drawText(name.adjusted(kTextInset, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, Text(item.name));

    // QRect::right() is the last pixel inside. A row 200 wide with the splitter at 100 gives a
    // value from 103 to 198.
    QRect value(splitter + kTextInset, rect.top(), rect.right() - splitter - kTextInset, rect.height());
    QColor ink = palette.color(QPalette::Text);
    if (item.kind == kPropertyReadOnly) ink = palette.color(QPalette::Disabled, QPalette::Text);
    if (item.kind == kPropertyColorIndex) {
      const int side = rect.height() - 4;
      const QRect swatch(value.left(), rect.top() + 2, side, side);
      painter.fillRect(swatch, IndexQColor(item.number));
      painter.setPen(Qt::black);
      // The outline is drawn one pixel past the size given, so the rectangle is made smaller to
      // stay on the swatch.
      painter.drawRect(swatch.adjusted(0, 0, -1, -1));
      // Moves the text past the swatch and keeps the right edge. A swatch from 103 to 116 puts the
      // text at 120.
      value.setLeft(swatch.right() + 1 + kTextInset);
    }
    // The panel fills its whole box, so it has to be drawn before the text.
    if (item.kind == kPropertyRaised) {
      const QRect box(splitter, rect.top(), rect.right() - splitter, rect.height());
      qDrawShadePanel(&painter, box, palette, false, 1, &palette.brush(QPalette::Button));
    }
    painter.setPen(ink);
    painter.drawText(value, Qt::AlignVCenter | Qt::AlignLeft, Text(item.value));
  }

  CPropertyList* list_;
};

CPropertyList::CPropertyList(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new RowPainter(this));
  // Sorting would move the blank items away from the row numbers used in rows_.
  setSortingEnabled(false);
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // The view's own item editing stays off, since the editors here are placed by OnSelChange.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Without tracking, move events come just while a button is down, and the cursor could not
  // change over the splitter.
  setMouseTracking(true);
  connect(this, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
  // Scrolled editors would sit over the wrong row.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { HideEditors(); });
}

int CPropertyList::AddItem(const std::string& name, const std::string& value, int kind, const std::string& options) {
  // The data goes in before the item, so the row can be looked up as soon as the list selects or
  // paints it.
  const int row = rows_.AddItem(name, value, kind, options);
  addItem(QString());
  return row;
}

void CPropertyList::SetRows(CPropertyRows rows) {
  // The editors go first, because what they show belongs to the rows being replaced. The blank
  // items are added after rows_ has its new content.
  HideEditors();
  clear();
  rows_ = std::move(rows);
  for (int row = 0; row < rows_.Count(); ++row) addItem(QString());
}

void CPropertyList::SetNameShare(double share) {
  // The share is kept so that resizeEvent can place the splitter again: a share of 0.5 puts it at
  // 100 in a view 200 wide and at 150 in one 300 wide.
  nameShare_ = share;
  SetSplitter(static_cast<int>(viewport()->width() * share));
}

void CPropertyList::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  if (nameShare_ > 0) SetSplitter(static_cast<int>(viewport()->width() * nameShare_));
}

void CPropertyList::SetSplitter(int x) {
  splitter_ = x;
  // An open editor was placed for the old position and would no longer fit the value cell.
  HideEditors();
  viewport()->update();
}

// An open editor is a child of the viewport, so typing in one counts as focus in the list.
bool CPropertyList::HasFocusWithin() const {
  const QWidget* focus = QApplication::focusWidget();
  return focus != nullptr && (focus == this || isAncestorOf(focus));
}

// Common setup of the editors: they start hidden, and their key and focus events pass through
// eventFilter first.
void CPropertyList::Watch(QWidget* editor) {
  editor->hide();
  editor->installEventFilter(this);
}

QComboBox* CPropertyList::Choice() {
  if (choice_ != nullptr) return choice_;
  choice_ = Named(new QComboBox(viewport()), "propertyChoice");
  Watch(choice_);
  // Made once with the box, so reuse for another row adds no second connection.
  connect(choice_, &QComboBox::currentIndexChanged, this, &CPropertyList::OnChoice);
  return choice_;
}

QLineEdit* CPropertyList::Edit() {
  if (edit_ != nullptr) return edit_;
  edit_ = Named(new QLineEdit(viewport()), "propertyEdit");
  edit_->setFrame(false);
  Watch(edit_);
  return edit_;
}

QWidget* CPropertyList::Spin() {
  if (spin_ != nullptr) return spin_;
  spin_ = Named(new QWidget(viewport()), "propertySpin");
  auto* layout = new QVBoxLayout(spin_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  const struct {
    const char* name;
    Qt::ArrowType arrow;
    int delta;
  } arrows[] = {{"up", Qt::UpArrow, 1}, {"down", Qt::DownArrow, -1}};
  for (const auto& arrow : arrows) {
    auto* button = Named(new QToolButton(spin_), arrow.name);
    button->setArrowType(arrow.arrow);
    // The arrows must not take the focus: a focus loss of the edit box hides it together with the
    // arrows, and the click would close what it is meant to step.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(button);
    connect(button, &QToolButton::clicked, this, [this, delta = arrow.delta] { OnStep(delta); });
  }
  Watch(spin_);
  return spin_;
}

QPushButton* CPropertyList::Browse() {
  if (browse_ != nullptr) return browse_;
  browse_ = Named(new QPushButton(QStringLiteral("..."), viewport()), "propertyBrowse");
  Watch(browse_);
  connect(browse_, &QPushButton::clicked, this, &CPropertyList::OnBrowse);
  return browse_;
}

void CPropertyList::HideEditors() {
  // Editors not used so far are still null. The casts give the list one common pointer type.
  for (QWidget* editor : {static_cast<QWidget*>(choice_), static_cast<QWidget*>(edit_), spin_,
                          static_cast<QWidget*>(browse_)}) {
    if (editor != nullptr) editor->hide();
  }
}

QRect CPropertyList::ValueRect() const {
  // The rectangle is in viewport coordinates, and the editors are children of the viewport, so it
  // serves as their geometry unchanged.
  QRect rect = visualItemRect(item(currentRow()));
  rect.setLeft(splitter_);
  return rect;
}

void CPropertyList::OnSelChange() {
  const int row = currentRow();
  // One editor at a time: the last row's loses what was typed into it.
  HideEditors();
  // With no current row the number is -1, and the call just closes the old editor.
  if (!rows_.Has(row)) return;
  const CPropertyItem& item = rows_.Item(row);
  const QRect rect = ValueRect();
  switch (EditorOfKind(item.kind)) {
    case PropertyEditor::kNone:
      return;
    case PropertyEditor::kChoice: {
      QComboBox* choice = Choice();
      // Clearing, adding and setting the index all emit currentIndexChanged. The flag keeps
      // OnChoice from offering these as choices of the user.
      filling_ = true;
      choice->clear();
      for (const std::string& entry : PropertyChoices(item.options)) choice->addItem(Text(entry));
      choice->setCurrentIndex(rows_.ChoiceIndex(row));
      filling_ = false;
      choice->setGeometry(rect);
      // The number of entries that fit the drop-down height, at least one: a row height of 20
      // would give 5.
      choice->setMaxVisibleItems(std::max(1, kDropDownHeight / kRowHeight));
      choice->show();
      choice->setFocus();
      return;
    }
    case PropertyEditor::kEdit:
    case PropertyEditor::kSpinEdit: {
      const bool spin = item.kind == kPropertyInteger;
      QLineEdit* edit = Edit();
      // The edit ends three pixels above the row's bottom, so it does not cover the line under the
      // value.
      QRect box = rect.adjusted(0, 0, 0, -3);
      if (spin) {
        box.setRight(box.right() - kSpinWidth);
        // The arrows take the strip cut from the edit. For a value cell from 100 to 199 the edit
        // ends at 183 and the arrows cover 184 to 199.
        Spin()->setGeometry(box.right() + 1, rect.top(), kSpinWidth, rect.height());
        spin_->show();
      }
      edit->setGeometry(box);
      edit->setMaxLength(textLimit_);
      // An integer row keeps its value in number, the other edited kinds keep theirs in value.
      edit->setText(Text(spin ? std::to_string(item.number) : item.value));
      edit->show();
      edit->setFocus();
      return;
    }
    case PropertyEditor::kBrowse: {
      // The button sits at the right end of the cell and shrinks with a cell narrower than itself.
      // In a cell ending at 199 it covers 180 to 199.
      const int width = std::min(kBrowseWidth, rect.width());
      Browse()->setGeometry(rect.right() + 1 - width, rect.top(), width, rect.height());
      browse_->show();
      browse_->setFocus();
      return;
    }
  }
}

// Offers the typed text to the current row. The caller has to make sure that edit_ exists.
void CPropertyList::TakeEdit() {
  const int row = currentRow();
  if (!rows_.Has(row)) return;
  const std::string text = edit_->text().toStdString();
  if (rows_.Item(row).kind != kPropertyInteger) {
    rows_.OfferText(row, text);
    return;
  }
  // A refused or malformed number puts the spin position back.
  rows_.OfferNumberText(row, text);
  edit_->setText(Text(std::to_string(rows_.Item(row).number)));
}

// Ends editing on Enter or Escape and returns true, so the key is used up and does not reach the
// dialog around the list. Other keys return false.
bool CPropertyList::OnKeyDown(int key) {
  if (!IsEnter(key) && key != Qt::Key_Escape) return false;
  // Must run before HideEditors, as visibility is what tells that an edit is open. Escape skips it
  // and drops the typed text; a choice from the drop-down was already offered when it was made.
  if (IsEnter(key) && edit_ != nullptr && edit_->isVisible()) TakeEdit();
  HideEditors();
  setFocus();
  viewport()->update();
  // Called last, when the editors are hidden and the focus is back on the list, with the key so
  // that the receiver can tell Enter from Escape.
  if (closed_) closed_(key);
  return true;
}

void CPropertyList::OnChoice(int index) {
  if (filling_ || !rows_.Has(currentRow())) return;
  rows_.OfferChoice(currentRow(), index);
  viewport()->update();
}

void CPropertyList::OnStep(int delta) {
  const int row = currentRow();
  if (!rows_.Has(row)) return;
  // Steps from the stored number and not from the text in the box: digits typed but not confirmed
  // are replaced by the result on the next line.
  rows_.Step(row, delta);
  if (edit_ != nullptr) edit_->setText(Text(std::to_string(rows_.Item(row).number)));
  viewport()->update();
}

// Opens the picker that fits the row's kind. A cancelled picker shows as an invalid colour, a
// false ok or an empty path, and then nothing is offered.
void CPropertyList::OnBrowse() {
  const int row = currentRow();
  if (!rows_.Has(row)) return;
  const CPropertyItem& item = rows_.Item(row);
  switch (item.kind) {
    case kPropertyRgb: {
      const PropertyRgb rgb = RgbOfValue(item.value);
      const QColor chosen = QColorDialog::getColor(QColor(rgb.red, rgb.green, rgb.blue), this);
      if (chosen.isValid()) rows_.OfferText(row, RgbValueText({chosen.red(), chosen.green(), chosen.blue()}));
      break;
    }
    case kPropertyFont: {
      bool ok = false;
      const QFont font = QFontDialog::getFont(&ok, QFont(Text(item.value)), this);
      if (ok) rows_.OfferText(row, font.family().toStdString());
      break;
    }
    case kPropertyFile: {
      const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Select file"),
                                                        Text(PropertyFileFolder(item.value)),
                                                        QStringLiteral("Gif Files (*.gif)"));
      if (!path.isEmpty()) rows_.OfferText(row, path.toStdString());
      break;
    }
    case kPropertyAction:
    case kPropertyColorIndex:
      // These kinds have no picker here; the row is reported with 0, where a pressed button row is
      // reported with 1.
      rows_.Notify(row, 0);
      break;
    default:
      break;
  }
  if (browse_ != nullptr) browse_->hide();
  viewport()->update();
}

bool CPropertyList::NearSplitter(int x) const { return std::abs(x - splitter_) <= kSplitterGrip; }

bool CPropertyList::IsButtonRow(int row) const { return rows_.Has(row) && rows_.Item(row).kind == kPropertyButton; }

void CPropertyList::mousePressEvent(QMouseEvent* event) {
  const int row = indexAt(event->position().toPoint()).row();
  const int x = event->position().toPoint().x();
  // Button rows are tested before the splitter because they are drawn across the full width, so a
  // press near the splitter still counts as a press of the button.
  if (event->button() == Qt::LeftButton && IsButtonRow(row)) {
    pressedRow_ = row;
    viewport()->update();
  } else if (event->button() == Qt::LeftButton && NearSplitter(x)) {
    dragging_ = true;
    dragX_ = splitter_;
    HideEditors();
    viewport()->setCursor(Qt::SplitHCursor);
    // Returning without the base call keeps the press from selecting the row under the splitter.
    return;
  }
  QListWidget::mousePressEvent(event);
}

void CPropertyList::mouseMoveEvent(QMouseEvent* event) {
  const int x = event->position().toPoint().x();
  if (dragging_) {
    // While dragging, only the dotted line follows the mouse; splitter_ changes on release. A view
    // 200 wide allows 10 to 190. The inner max keeps the upper limit from falling below the lower
    // one in a view under 20 wide, which std::clamp does not permit.
    dragX_ = std::clamp(x, kSplitterMargin, std::max(kSplitterMargin, viewport()->width() - kSplitterMargin));
    viewport()->update();
    return;
  }
  if (NearSplitter(x)) {
    viewport()->setCursor(Qt::SplitHCursor);
  } else {
    viewport()->unsetCursor();
  }
  QListWidget::mouseMoveEvent(event);
}

void CPropertyList::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (dragging_) {
    dragging_ = false;
    viewport()->unsetCursor();
    SetSplitter(std::clamp(at.x(), kSplitterMargin, std::max(kSplitterMargin, viewport()->width() - kSplitterMargin)));
    return;
  }
  if (pressedRow_ >= 0) {
    const int pressed = pressedRow_;
    // Reset before Notify, so the row no longer counts as pressed whatever the receiver does, such
    // as opening a dialog.
    pressedRow_ = -1;
    viewport()->update();
    // The press counts if the mouse is let go over the same row; dragging off the button first
    // cancels it.
    if (indexAt(at).row() == pressed && at.x() >= 0 && at.x() < viewport()->width()) rows_.Notify(pressed, 1);
  }
  QListWidget::mouseReleaseEvent(event);
}

void CPropertyList::paintEvent(QPaintEvent* event) {
  QListWidget::paintEvent(event);
  if (!dragging_) return;
  // Drawn after the rows so that the line lies on top of them.
  QPainter painter(viewport());
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
  painter.drawLine(dragX_, 0, dragX_, viewport()->height());
}

void CPropertyList::changeEvent(QEvent* event) {
  // The editors go away with the list's own input, so a disabled list shows plain values.
  if (event->type() == QEvent::EnabledChange && !isEnabled()) HideEditors();
  QListWidget::changeEvent(event);
}

bool CPropertyList::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Caught before the editor sees the key, so Enter on the browse button closes it and does not
    // press it.
    if (IsEnter(key) || key == Qt::Key_Escape) return OnKeyDown(key);
  }
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // The drop-down's own popup and a switch to another window keep it open;
    // typed text is not taken.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason &&
        (watched == choice_ || watched == edit_)) {
      static_cast<QWidget*>(watched)->hide();
      // The arrows belong to the edit box and cannot lose a focus they never take, so they are
      // closed along with it.
      if (watched == edit_ && spin_ != nullptr) spin_->hide();
    }
  }
  return QListWidget::eventFilter(watched, event);
}
