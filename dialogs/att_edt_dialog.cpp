/*
 * Fills a form from a CAttEdtDlg and, on OK, copies the boxes back and lets that object accept or
 * refuse them. The tag and the Constant state are written to the data while the user edits them;
 * the other boxes wait for accept, which first reads all three numbers. So after Cancel the data
 * can already differ in those two members, and a caller has to go by the dialog's result. The data
 * is held by reference and must outlive the dialog.
 */
#include "dialogs/att_edt_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "commands/dialogs/att_edt_dlg.h"
#include "commands/dialogs/table_lists.h"
#include "database/object.h"
#include "database/text_style.h"
#include "dialogs/attribute_fields.h"
#include "dialogs/number_box.h"

AttEdtDialog::AttEdtDialog(CAttEdtDlg& data, QWidget* parent) : QDialog(parent), data_(data) {
  setWindowTitle(QStringLiteral("Edit Attribute Definition"));
  auto* layout = new QHBoxLayout(this);
  auto* modes = new QVBoxLayout;
  invisible_ = NewModeBox("Invisible", data_.m_bInvisible, this);
  constant_ = NewModeBox("Constant", data_.m_bConstant, this);
  verify_ = NewModeBox("Verify", data_.m_bVerify, this);
  preset_ = NewModeBox("Preset", data_.m_bPreset, this);
  for (QCheckBox* box : {invisible_, constant_, verify_, preset_}) modes->addWidget(box);
  modes->addStretch();
  layout->addLayout(modes);

  auto* fields = new QFormLayout;
  tag_ = NewTextBox("tag", data_.m_strTag, this);
  prompt_ = NewTextBox("prompt", data_.m_strPrompt, this);
  value_ = NewTextBox("value", data_.m_strValue, this);
  note_ = new QLabel(this);
  note_->setObjectName(QStringLiteral("note"));
  style_ = new QComboBox(this);
  style_->setObjectName(QStringLiteral("style"));
  // One index walks both lists, so TextStyleNames and NamedTextStyles must give the same styles in
  // the same order. accept relies on that order too when it turns the chosen row back into a
  // style.
  if (data_.m_pStyleList != nullptr) {
    const std::vector<std::string> names = TextStyleNames(*data_.m_pStyleList);
    const std::vector<FcTextStyle*> styles = NamedTextStyles(*data_.m_pStyleList);
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
      style_->addItem(QString::fromStdString(names[static_cast<std::size_t>(i)]));
      const FcTextStyle* style = styles[static_cast<std::size_t>(i)];
      if (data_.m_pStyle != nullptr && EqualsNoCase(style->GetName(), data_.m_pStyle->GetName())) {
        style_->setCurrentIndex(i);
      }
    }
  }
  // A combo box selects its first entry as soon as one is added, so having no style must be set
  // explicitly. Row -1 then reaches OnOK as a null style.
  if (data_.m_pStyle == nullptr) style_->setCurrentIndex(-1);
  height_ = NewNumberBox("height", data_.m_dHeight, this);
  width_ = NewNumberBox("widthFactor", data_.m_dWidthFactor, this);
  oblique_ = NewNumberBox("oblique", data_.m_dOblique, this);
  // A height of 0 is the style's; a text takes no width factor of 0.
  MarkNonNegativeNumberBox(height_);
  MarkPositiveNumberBox(width_);
  fields->addRow(QStringLiteral("Tag:"), tag_);
  fields->addRow(note_);
  fields->addRow(QStringLiteral("Prompt:"), prompt_);
  fields->addRow(QStringLiteral("Value:"), value_);
  fields->addRow(QStringLiteral("Text Style:"), style_);
  fields->addRow(QStringLiteral("Text Height:"), height_);
  fields->addRow(QStringLiteral("Width Factor:"), width_);
  fields->addRow(QStringLiteral("Oblique Angle:"), oblique_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  auto* right = new QVBoxLayout;
  right->addLayout(fields);
  layout->addLayout(right, 1);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &AttEdtDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  KeepTagInCapitals(tag_, [this] { ApplyTagRule(); });
  FollowConstant(constant_, data_.m_bConstant, [this] { return data_.VerifyPresetEnabled(); }, verify_, preset_);
  // textEdited fires for typing only, so the rule is run once by hand for the tag the dialog opens
  // with. It needs note_ and ok_ to exist.
  ApplyTagRule();
}

// TagNote takes no argument, so the typed tag must be in the data before it is asked.
void AttEdtDialog::ApplyTagRule() {
  data_.m_strTag = tag_->text().toStdString();
  ShowTagNote(data_.TagNote(), note_, ok_);
}

void AttEdtDialog::accept() {
  // The numbers go into locals first: if the oblique box fails after the height was read, no
  // member has been changed by this call.
  double height = data_.m_dHeight;
  double width = data_.m_dWidthFactor;
  double oblique = data_.m_dOblique;
  if (!TakeNumber(height_, height) || !TakeNumber(width_, width) || !TakeNumber(oblique_, oblique)) return;
  data_.m_bInvisible = invisible_->isChecked() ? 1 : 0;
  data_.m_bConstant = constant_->isChecked() ? 1 : 0;
  data_.m_bVerify = verify_->isChecked() ? 1 : 0;
  data_.m_bPreset = preset_->isChecked() ? 1 : 0;
  data_.m_strTag = tag_->text().toStdString();
  data_.m_strPrompt = prompt_->text().toStdString();
  data_.m_strValue = value_->text().toStdString();
  data_.m_dHeight = height;
  data_.m_dWidthFactor = width;
  data_.m_dOblique = oblique;
  FcTextStyle* chosen = nullptr;
  if (data_.m_pStyleList != nullptr && style_->currentIndex() >= 0) {
    const std::vector<FcTextStyle*> styles = NamedTextStyles(*data_.m_pStyleList);
    // The list is fetched anew, so the row is checked against its present length; a row past the
    // end leaves the style null.
    if (style_->currentIndex() < static_cast<int>(styles.size()))
      chosen = styles[static_cast<std::size_t>(style_->currentIndex())];
  }
  std::string message;
  // The members already hold the new values when OnOK refuses. The dialog stays open and the next
  // OK writes them again from the boxes.
  if (!data_.OnOK(chosen, message)) {
    ShowRefusal(this, QString::fromStdString(message));
    return;
  }
  QDialog::accept();
}
