/*
 * Edits a multi-line text together with its style, height, layer and colour, and hands all of them
 * to the data in one call on OK. The widgets are filled from the data once, in the constructor,
 * and nothing is written back before accept. When the data has no properties to edit, only the
 * text box stays enabled.
 */
#include "dialogs/mtext_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "dialogs/color_combo_box.h"
#include "dialogs/name_list.h"
#include "dialogs/number_box.h"

namespace {

// A list of the names with the entry the given name selects; without
// properties it stays empty.
QComboBox* NameListByPrefix(const std::vector<std::string>& names, const std::string& name, const char* objectName,
                            QWidget* parent) {
  return NewNameList(names, CMTextDlg::EntryBeginningWith(names, name), objectName, parent);
}

}  // namespace

// The editor works with bare line feeds, so "\r\n" pairs are turned into "\n" before the text goes
// in.
MTextDialog::MTextDialog(CMTextDlg& data, QWidget* parent)
    : QDialog(parent),
      data_(data),
      text_(new QPlainTextEdit(QString::fromStdString(data.m_strText).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                               this)),
      height_(NewNumberBox("height", data.m_dHeight, this)) {
  setWindowTitle(QStringLiteral("MText"));
  // A height of 0 is the style's.
  MarkNonNegativeNumberBox(height_);
  const bool properties = data.m_bProperties != 0;
  text_->setObjectName(QStringLiteral("text"));
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text_->setMinimumSize(480, 240);
  // Entries keep the order of the names given, because accept passes back positions in these lists
  // and not names. Without properties the list is empty and its position is -1.
  style_ = NameListByPrefix(properties ? data.StyleNames() : std::vector<std::string>(), data.m_strStyle, "style", this);
  layer_ = NameListByPrefix(properties ? data.LayerNames() : std::vector<std::string>(), data.m_strLayer, "layer", this);
  color_ = new ColorComboBox(data.m_pGraph, data.m_strLayer, data.m_nColor, this);
  color_->setObjectName(QStringLiteral("color"));

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Text &Style"), style_);
  form->addRow(QStringLiteral("Text &Height"), height_);
  form->addRow(QStringLiteral("&Layer"), layer_);
  form->addRow(QStringLiteral("&Color"), color_);
  layout->addLayout(form);
  for (QWidget* field : {static_cast<QWidget*>(style_), static_cast<QWidget*>(height_),
                         static_cast<QWidget*>(layer_), static_cast<QWidget*>(color_)}) {
    field->setEnabled(properties);
    // The label is disabled along with its field, so the whole form row looks inactive.
    if (QWidget* label = form->labelForField(field)) label->setEnabled(properties);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // QDialog::accept is virtual, so the connection reaches the override below and the height is
  // checked before closing.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  text_->setFocus();
}

void MTextDialog::accept() {
  double height = 0.0;
  // A typed height that is no number or lies below 0 is refused here, with the dialog kept open
  // and the data untouched.
  if (!TakeNumber(height_, height)) return;
  // The plain text would give a no-break space back as a plain one: the
  // raw text keeps it, with its line ends as separators.
  const QString lines =
      text_->document()->toRawText().replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
  data_.OnOK(lines.toStdString(), height, style_->currentIndex(), layer_->currentIndex(),
             static_cast<short>(color_->Color()));
  QDialog::accept();
}
