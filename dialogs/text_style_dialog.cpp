/*
 * Edits one text style at a time through widgets that mirror fields of data_. Picking a style
 * calls ShowStyleAt, then ShowStyle copies the fields into the widgets; OnApply copies the widgets
 * back and calls Apply. The Apply button is enabled by the user's edits and disabled once a style
 * has been shown or applied. While the code itself fills or selects, showing_ is true and the
 * change handlers ignore the signals. Edits still in the widgets are not carried over when another
 * style is picked.
 */
#include "dialogs/text_style_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "commands/dialogs/text_style_dlg.h"
#include "database/text_style.h"
#include "dialogs/number_box.h"
#include "dialogs/std_text.h"

namespace {

// These values are stored as the item data of the font entries, where ApplyEnabling reads them
// back to tell a shape font from a TrueType face.
constexpr int kShxEntry = 0;
constexpr int kTrueTypeEntry = 1;

// The two kinds of font entries: a stroke "A" for a shape font, a filled
// "T" for a TrueType face.
QIcon KindIcon(int kind) {
  QPixmap pixmap(13, 13);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setPen(kind == kShxEntry ? Qt::darkBlue : Qt::darkRed);
  QFont font = painter.font();
  font.setPixelSize(12);
  font.setBold(kind == kTrueTypeEntry);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, kind == kShxEntry ? QStringLiteral("A") : QStringLiteral("T"));
  return QIcon(pixmap);
}

// The match ignores case. An empty name, or one that is not listed, leaves the list with no
// selection (-1).
void SelectText(QComboBox& list, const std::string& text) {
  list.setCurrentIndex(text.empty() ? -1 : list.findText(Text(text), Qt::MatchFixedString));
}

}  // namespace

TextStyleDialog::TextStyleDialog(CTextStyleDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Text Style"));
  auto* layout = new QVBoxLayout(this);

  auto* names = new QGroupBox(QStringLiteral("&Style Name"), this);
  auto* namesRow = new QHBoxLayout(names);
  styles_ = new QComboBox(names);
  styles_->setObjectName(QStringLiteral("styles"));
  auto* newButton = new QPushButton(QStringLiteral("&New..."), names);
  auto* rename = new QPushButton(QStringLiteral("&Rename..."), names);
  namesRow->addWidget(styles_, 1);
  namesRow->addWidget(newButton);
  namesRow->addWidget(rename);
  layout->addWidget(names);

  auto* font = new QGroupBox(QStringLiteral("Font"), this);
  auto* fontForm = new QFormLayout(font);
  fonts_ = new QComboBox(font);
  fonts_->setObjectName(QStringLiteral("fonts"));
  bigFonts_ = new QComboBox(font);
  bigFonts_->setObjectName(QStringLiteral("bigFonts"));
  height_ = NewNumberBox("height", data_.m_dHeight, font);
  // No fixed height is 0.
  MarkNonNegativeNumberBox(height_);
  useBigFont_ = new QCheckBox(QStringLiteral("&Use big font"), font);
  useBigFont_->setObjectName(QStringLiteral("useBigFont"));
  fontForm->addRow(QStringLiteral("&Font Name"), fonts_);
  fontForm->addRow(QStringLiteral("&Big Font Name"), bigFonts_);
  fontForm->addRow(QStringLiteral("&Height"), height_);
  fontForm->addRow(useBigFont_);
  layout->addWidget(font);

  auto* effect = new QGroupBox(QStringLiteral("Effect"), this);
  auto* effectForm = new QFormLayout(effect);
  upsideDown_ = new QCheckBox(QStringLiteral("&Upside down"), effect);
  backward_ = new QCheckBox(QStringLiteral("&Back ward"), effect);
  widthFactor_ = NewNumberBox("widthFactor", data_.m_dWidthFactor, effect);
  MarkPositiveNumberBox(widthFactor_);
  oblique_ = NewNumberBox("oblique", data_.m_dOblique, effect);
  effectForm->addRow(upsideDown_);
  effectForm->addRow(backward_);
  effectForm->addRow(QStringLiteral("&Width Factor"), widthFactor_);
  effectForm->addRow(QStringLiteral("&Oblique Angle"), oblique_);
  layout->addWidget(effect);

  auto* buttons = new QDialogButtonBox(this);
  apply_ = buttons->addButton(QStringLiteral("&Apply"), QDialogButtonBox::ApplyRole);
  apply_->setObjectName(QStringLiteral("apply"));
  QPushButton* close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::AcceptRole);
  close->setAutoDefault(false);
  layout->addWidget(buttons);

  // Filling and the first ShowStyle come before the connections below: this loop and the sort do
  // not set showing_, so with handlers attached they would count as an edit. ShowStyle has to be
  // last, as it selects among the entries the fills add.
  for (const std::string& name : data_.m_bigFonts) bigFonts_->addItem(Text(name), kShxEntry);
  bigFonts_->model()->sort(0);
  FillStyles();
  FillFonts(false);
  ShowStyle();

  const auto edited = [this] {
    if (showing_) return;
    apply_->setEnabled(true);
    ApplyEnabling();
  };
  connect(fonts_, &QComboBox::currentIndexChanged, this, edited);
  // The choice of big font decides no other widget's state, so only Apply is enabled here.
  connect(bigFonts_, &QComboBox::currentIndexChanged, this, [this] {
    if (!showing_) apply_->setEnabled(true);
  });
  for (QCheckBox* box : {upsideDown_, backward_}) connect(box, &QCheckBox::toggled, this, edited);
  // textEdited is sent for typing only, not when a number is put into the box by code.
  for (QLineEdit* box : {height_, widthFactor_, oblique_}) connect(box, &QLineEdit::textEdited, this, edited);
  // Uses clicked rather than toggled, because ShowStyle and ApplyEnabling also set this box by
  // code, and that must neither refill the fonts nor mark the data modified. Turning it on narrows
  // the list to shape fonts; turning it off brings the TrueType faces back.
  connect(useBigFont_, &QCheckBox::clicked, this, [this](bool on) {
    const QString selected = fonts_->currentText();
    FillFonts(on);
    // The refill dropped the selection, so it is found again by name.
    fonts_->setCurrentIndex(fonts_->findText(selected, Qt::MatchFixedString));
    data_.m_bModified = true;
    apply_->setEnabled(true);
    ApplyEnabling();
  });
  connect(styles_, &QComboBox::currentIndexChanged, this, [this] {
    // Without the showing_ test, ShowStyle would come back here through its own setCurrentIndex.
    if (showing_ || styles_->currentIndex() < 0) return;
    data_.ShowStyleAt(styles_->currentIndex());
    ShowStyle();
  });
  connect(newButton, &QPushButton::clicked, this, &TextStyleDialog::OnNew);
  connect(rename, &QPushButton::clicked, this, &TextStyleDialog::OnRename);
  connect(apply_, &QPushButton::clicked, this, &TextStyleDialog::OnApply);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
}

// Restores the earlier showing_ instead of clearing it, so that it can also run inside a section
// that has the flag set. The list ends up on an entry of its own choosing; callers follow with
// ShowStyle to select the style the data holds.
void TextStyleDialog::FillStyles() {
  const bool wasShowing = showing_;
  showing_ = true;
  styles_->clear();
  for (const auto& style : data_.Styles()) styles_->addItem(Text(data_.ShownName(*style)));
  showing_ = wasShowing;
}

// Rebuilds the list and loses its selection, which the caller has to set again.
void TextStyleDialog::FillFonts(bool shxOnly) {
  const bool wasShowing = showing_;
  showing_ = true;
  fonts_->clear();
  for (const std::string& name : data_.m_shxFonts) fonts_->addItem(KindIcon(kShxEntry), Text(name), kShxEntry);
  if (!shxOnly)
    for (const std::string& face : data_.m_ttFaces) fonts_->addItem(KindIcon(kTrueTypeEntry), Text(face), kTrueTypeEntry);
  // Sorting after both loops mixes the two kinds in one order by name; icon and item data move
  // with their entry.
  fonts_->model()->sort(0);
  showing_ = wasShowing;
}

void TextStyleDialog::ShowStyle() {
  const FcTextStyle* style = data_.ShownStyle();
  // With no style to show, the widgets and showing_ stay as they are.
  if (style == nullptr) return;
  showing_ = true;
  styles_->setCurrentIndex(data_.m_nStyle);
  // A font this machine lacks is listed under its name, so that the style
  // keeps it when only its other values change.
  if (!data_.m_strFont.empty() && fonts_->findText(Text(data_.m_strFont), Qt::MatchFixedString) < 0) {
    // The kind comes from the style, since neither font list can tell it for a name they lack.
    const int kind = style->IsTrueType() ? kTrueTypeEntry : kShxEntry;
    fonts_->addItem(KindIcon(kind), Text(data_.m_strFont), kind);
  }
  SelectText(*fonts_, data_.m_strFont);
  SelectText(*bigFonts_, data_.m_strBigFont);
  useBigFont_->setChecked(data_.m_bUseBigFont);
  // In full, so that Apply takes a value left alone back unchanged.
  ShowNumber(height_, data_.m_dHeight);
  ShowNumber(widthFactor_, data_.m_dWidthFactor);
  ShowNumber(oblique_, data_.m_dOblique);
  upsideDown_->setChecked(data_.m_bUpsideDown);
  backward_->setChecked(data_.m_bBackward);
  showing_ = false;
  // The widgets now match the data, so there is nothing to apply until the next edit.
  apply_->setEnabled(false);
  ApplyEnabling();
}

void TextStyleDialog::ApplyEnabling() {
  // An empty selection counts as no shape font, so it turns big fonts off just as a TrueType face
  // does.
  const bool shx = fonts_->currentIndex() >= 0 && fonts_->currentData().toInt() == kShxEntry;
  useBigFont_->setEnabled(shx);
  // Must precede the next line, which reads the box to decide whether a big font can be chosen.
  if (!shx) useBigFont_->setChecked(false);
  bigFonts_->setEnabled(useBigFont_->isChecked());
}

// An empty message means there was no refusal, so callers can pass on a result without testing it.
void TextStyleDialog::Refuse(const std::string& message) {
  if (!message.empty()) QMessageBox::information(this, windowTitle(), Text(message));
}

void TextStyleDialog::OnNew() {
  bool ok = false;
  const QString name = QInputDialog::getText(this, QStringLiteral("Text style name"), QStringLiteral("New text styel"),
                                             QLineEdit::Normal, Text(data_.ProposedName()), &ok);
  if (!ok) return;
  // The lists are refreshed whether or not the name was refused; the widgets then show what data_
  // holds, and edits not yet applied are replaced.
  Refuse(data_.NewStyle(name.toStdString()));
  FillStyles();
  ShowStyle();
}

void TextStyleDialog::OnRename() {
  const FcTextStyle* style = data_.ShownStyle();
  if (style == nullptr) return;
  // The standard style gets no name prompt: Rename is called with an empty name and its message,
  // if there is one, is shown.
  if (EqualsNoCase(style->GetName(), "standard")) {
    Refuse(data_.Rename({}));
    return;
  }
  bool ok = false;
  const QString name =
      QInputDialog::getText(this, QStringLiteral("Text style name"), QStringLiteral("Rename text styel"),
                            QLineEdit::Normal, Text(data_.ShownName(*style)), &ok);
  if (!ok) return;
  Refuse(data_.Rename(name.toStdString()));
  FillStyles();
  ShowStyle();
}

void TextStyleDialog::OnApply() {
  double height = 0.0;
  double width = 0.0;
  double oblique = 0.0;
  // The numbers go into locals first, so that one that cannot be taken leaves data_ untouched. The
  // test stops at the first failure.
  if (!TakeNumber(height_, height) || !TakeNumber(widthFactor_, width) || !TakeNumber(oblique_, oblique)) return;
  data_.m_strFont = fonts_->currentText().toStdString();
  data_.m_bUseBigFont = useBigFont_->isChecked();
  data_.m_strBigFont = bigFonts_->currentText().toStdString();
  data_.m_dHeight = height;
  data_.m_dWidthFactor = width;
  data_.m_dOblique = oblique;
  // CheckOblique takes no argument, so the angle has to be in data_ before the call. A refusal
  // returns before Apply and leaves the button enabled for another try.
  const std::string refusal = data_.CheckOblique();
  if (!refusal.empty()) {
    Refuse(refusal);
    return;
  }
  data_.m_bUpsideDown = upsideDown_->isChecked();
  data_.m_bBackward = backward_->isChecked();
  data_.Apply();
  apply_->setEnabled(false);
}
