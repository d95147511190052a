/*
 * Three small modal dialogs that ask for a line of text, for an answer to a question, and for a
 * text with its look. The two text dialogs copy the data into widgets when built and write it back
 * only on OK, so Cancel leaves the data as it was. The question dialog changes no data: the result
 * code of exec is its answer. They keep references or pointers into the data object, which
 * therefore has to outlive the dialog.
 */
#include "dialogs/input_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <string>
#include <vector>

#include "commands/dialogs/table_lists.h"
#include "database/text_style.h"
#include "dialogs/color_combo_box.h"
#include "dialogs/name_list.h"
#include "dialogs/number_box.h"

namespace {

// accept and reject are virtual, so connecting the base class methods still reaches an override
// such as InputTextDialog::accept.
QDialogButtonBox* OkCancel(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

InputStrDialog::InputStrDialog(CInputStrDlg& data, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Input Text"));
  auto* layout = new QVBoxLayout(this);
  auto* prompt = new QLabel(QString::fromStdString(data.m_strPrompt), this);
  prompt->setObjectName(QStringLiteral("prompt"));
  auto* text = new QLineEdit(QString::fromStdString(data.m_strText), this);
  text->setObjectName(QStringLiteral("text"));
  layout->addWidget(prompt);
  layout->addWidget(text);
  layout->addWidget(OkCancel(*this));
  // The accepted signal comes after OK only, so a cancelled text is dropped. The lambda holds the
  // data by reference and the edit box by pointer; the box is a child of this dialog and lives as
  // long as it does.
  connect(this, &QDialog::accepted, this, [&data, text] { data.m_strText = text->text().toStdString(); });
}

InquireDialog::InquireDialog(const CInquireDlg& data, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(data.m_strCaption));
  auto* layout = new QVBoxLayout(this);
  auto* message = new QLabel(QString::fromStdString(data.m_strMessage), this);
  message->setObjectName(QStringLiteral("message"));
  message->setWordWrap(true);
  layout->addWidget(message);
  auto* buttons = new QDialogButtonBox(this);
  struct Answer {
    const char* text;
    int code;
  };
  const std::array<Answer, 4> answers{{{"&Yes", CInquireDlg::kYes},
                                       {"Yes to &All", CInquireDlg::kYesToAll},
                                       {"&No", CInquireDlg::kNo},
                                       {"N&o to All", CInquireDlg::kNoToAll}}};
  // Buttons of the action role do not close the box by themselves, so each one ends the dialog
  // with its own code.
  for (const Answer& answer : answers) {
    QPushButton* button = buttons->addButton(QString::fromLatin1(answer.text), QDialogButtonBox::ActionRole);
    connect(button, &QPushButton::clicked, this, [this, code = answer.code] { done(code); });
  }
  // Cancel goes through reject, the same way as Escape, so both give the same result.
  connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(buttons);
}

// The number boxes and the colour box are made in the initializer list; the style and layer lists
// follow in the body, because their starting entries must be looked up first.
InputTextDialog::InputTextDialog(CInputTextDlg& data, QWidget* parent)
    : QDialog(parent),
      data_(data),
      text_(new QLineEdit(QString::fromStdString(data.m_strText), this)),
      height_(NewNumberBox("height", data.m_dHeight, this)),
      widthFactor_(NewNumberBox("widthFactor", data.m_dWidthFactor, this)),
      oblique_(NewNumberBox("oblique", data.m_dObliqueAngle, this)),
      color_(new ColorComboBox(data.m_pGraph, data.m_strLayer, data.m_nColor, this)) {
  setWindowTitle(QStringLiteral("Change Text"));
  // A height of 0 is the style's; a text takes no width factor of 0.
  MarkNonNegativeNumberBox(height_);
  MarkPositiveNumberBox(widthFactor_);
  text_->setObjectName(QStringLiteral("text"));
  color_->setObjectName(QStringLiteral("color"));
  const std::vector<std::string> styles =
      data.m_pStyleList != nullptr ? TextStyleNames(*data.m_pStyleList) : std::vector<std::string>();
  // Stays -1 when the text has no style or its style is not in the list.
  int style = -1;
  const std::vector<FcTextStyle*> named =
      data.m_pStyleList != nullptr ? NamedTextStyles(*data.m_pStyleList) : std::vector<FcTextStyle*>();
  // Styles are matched by pointer and not by name. The null test stands in the loop condition, so
  // without a style the loop does not run at all.
  for (int i = 0; data.m_pTextStyle != nullptr && i < static_cast<int>(named.size()); ++i)
    if (named[static_cast<std::size_t>(i)] == data.m_pTextStyle) style = i;
  // With no match but a filled list the first entry is preselected, and OK then gives the text
  // that style. With an empty list the index stays -1.
  style_ = NewNameList(styles, style < 0 && !styles.empty() ? 0 : style, "style", this);
  const std::vector<std::string> layers =
      data.m_pGraph != nullptr ? SortedLayerNames(*data.m_pGraph) : std::vector<std::string>();
  layer_ = NewNameList(layers, FindListEntry(layers, data.m_strLayer), "layer", this);

  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Text"), text_);
  form->addRow(QStringLiteral("Text Style"), style_);
  form->addRow(QStringLiteral("Text Height"), height_);
  form->addRow(QStringLiteral("Width Factor"), widthFactor_);
  form->addRow(QStringLiteral("Oblique Angle"), oblique_);
  form->addRow(QStringLiteral("&Layer"), layer_);
  form->addRow(QStringLiteral("&Color"), color_);
  layout->addLayout(form);
  layout->addWidget(OkCancel(*this));
}

// Reads the three numbers into locals and checks them before the first write to the data. A
// refused number therefore leaves the dialog open and the data wholly unchanged.
void InputTextDialog::accept() {
  double height = 0.0;
  double widthFactor = 0.0;
  double oblique = 0.0;
  if (!TakeNumber(height_, height) || !TakeNumber(widthFactor_, widthFactor) ||
      !TakeNumber(oblique_, oblique))
    return;
  // Checked apart from the number boxes, since this rule belongs to the data class and comes with
  // its own message.
  if (!CInputTextDlg::SizesAccepted(height, widthFactor)) {
    QMessageBox::warning(this, windowTitle(), QString::fromLatin1(CInputTextDlg::kNegativeRefused));
    return;
  }
  data_.m_strText = text_->text().toStdString();
  data_.m_dHeight = height;
  data_.m_dWidthFactor = widthFactor;
  data_.m_dObliqueAngle = oblique;
  const int style = style_->currentIndex();
  // The box holds names only, so its index is turned back into a style here. This works only while
  // TextStyleNames and NamedTextStyles list the same styles in the same order; change them
  // together.
  const std::vector<FcTextStyle*> named =
      data_.m_pStyleList != nullptr ? NamedTextStyles(*data_.m_pStyleList) : std::vector<FcTextStyle*>();
  // An index outside the list, such as -1 for an empty box, gives a null style.
  data_.m_pTextStyle =
      style >= 0 && style < static_cast<int>(named.size()) ? named[static_cast<std::size_t>(style)] : nullptr;
  // A text on a layer the drawing no longer has keeps that name.
  if (layer_->currentIndex() >= 0) data_.m_strLayer = layer_->currentText().toStdString();
  data_.m_nColor = static_cast<short>(color_->Color());
  QDialog::accept();
}
