/*
 * Lays out the text page in three groups for appearance, placement and alignment, and binds their
 * controls to the fields of the page data. The shared controls write and report by themselves,
 * while the text style list and the alignment buttons are connected here and call Changed on their
 * own. Either way the value is in the page data before Apply passes it on to the style variables.
 * The button beside the style list closes the whole sheet with its own code.
 */
#include "dialogs/dim_text_page_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "commands/dialogs/dim_style_dlg.h"
#include "commands/dialogs/dim_text_page.h"
#include "dialogs/buddy_label.h"
#include "dialogs/color_combo_box.h"
#include "dialogs/dim_page_controls.h"

DimTextPageWidget::DimTextPageWidget(CDimTextPage& page, FcDimVars& vars, QWidget* parent)
    : DimPageWidget(parent), page_(page), vars_(vars) {
  auto* layout = new QVBoxLayout(this);

  auto* appearance = new QGroupBox(QStringLiteral("Text Appearance"), this);
  auto* form = new QFormLayout(appearance);
  auto* styles = new QComboBox(appearance);
  styles->setObjectName(QStringLiteral("textStyle"));
  for (const std::string& name : page_.m_textStyles) styles->addItem(QString::fromStdString(name));
  styles->setCurrentIndex(page_.SelectedTextStyle());
  // The style is kept by name and not by position, so the shared list helper, which writes an
  // index, doesn't fit here.
  connect(styles, &QComboBox::activated, this, [this, styles] {
    page_.m_strTextStyle = styles->currentText().toStdString();
    Changed();
  });
  auto* editStyles = new QPushButton(QStringLiteral("..."), appearance);
  editStyles->setObjectName(QStringLiteral("editTextStyles"));
  // Push buttons in a dialog are auto-default, so without this Enter could press it and close the
  // sheet.
  editStyles->setAutoDefault(false);
  connect(editStyles, &QPushButton::clicked, this, [this, styles] {
    // With no style chosen the text is empty, so the name already in the page is kept instead of
    // being overwritten.
    if (styles->currentIndex() >= 0) page_.m_strTextStyle = styles->currentText().toStdString();
    // window() is the dialog that holds the page; its caller tells this way of closing from OK and
    // Cancel by the code.
    if (auto* sheet = qobject_cast<QDialog*>(window())) sheet->done(CDimStyleDlg::kTextStyles);
  });
  auto* styleRow = new QHBoxLayout;
  styleRow->addWidget(styles, 1);
  styleRow->addWidget(editStyles);
  // A form layout makes a label the buddy of a widget, not of a nested layout. The row holds list
  // and button, so the label is tied to the list explicitly for Alt+Y to reach it.
  form->addRow(BuddyLabel("Text St&yle", styles, appearance), styleRow);
  form->addRow(QStringLiteral("Text &color"), NewDimColorList("textColor", page_.m_nTextColor, appearance));
  form->addRow(QStringLiteral("Text heigh&t"), NewDimSizeBox("textHeight", page_.m_dTextHeight, appearance));
  form->addRow(QStringLiteral("Fraction height scale"),
               NewDimSizeBox("fractionScale", page_.m_dFractionScale, appearance));
  form->addRow(NewDimCheckBox("frame", "Draw text &frame", page_.m_bFrame, appearance));
  layout->addWidget(appearance);

  auto* placement = new QGroupBox(QStringLiteral("Text Placement"), this);
  auto* place = new QFormLayout(placement);
  place->addRow(QStringLiteral("&Vertical"),
                NewDimList("vertical", {"Centered", "Above", "Outside"}, page_.m_nVertical, placement));
  place->addRow(QStringLiteral("Hori&zontal"),
                NewDimList("horizontal",
                           {"Centered", "1st Extension Line", "2nd Extension Line", "Over 1st Extension",
                            "Over 2nd Extension"},
                           page_.m_nHorizontal, placement));
  place->addRow(QStringLiteral("&Offset from dimension line"), NewDimLengthBox("offset", page_.m_dOffset, placement));
  layout->addWidget(placement);

  auto* align = new QGroupBox(QStringLiteral("Align"), this);
  auto* alignLayout = new QVBoxLayout(align);
  auto* orientation = new QButtonGroup(align);
  // Each button carries its constant as value, so the order on the page is free and needn't follow
  // the numbers.
  const struct {
    const char* name;
    const char* text;
    int value;
  } buttons[] = {{"alignHorizontal", "Horizontal", CDimTextPage::kHorizontal},
                 {"alignDimLine", "Align to the dimension lines", CDimTextPage::kAligned},
                 {"alignIso", "ISO standard", CDimTextPage::kIso}};
  for (const auto& each : buttons) {
    auto* button = new QRadioButton(QString::fromLatin1(each.text), align);
    button->setObjectName(QString::fromLatin1(each.name));
    // An orientation equal to none of the three values leaves all the buttons unchecked until the
    // user clicks one.
    button->setChecked(page_.m_nOrientation == each.value);
    // The constant becomes the button's id, which idClicked hands straight to the handler below.
    // The signal comes only from clicks, so checking a button above reports nothing.
    orientation->addButton(button, each.value);
    alignLayout->addWidget(button);
  }
  connect(orientation, &QButtonGroup::idClicked, this, [this](int value) {
    page_.m_nOrientation = value;
    Changed();
  });
  layout->addWidget(align);
}

// Reached through Changed, after the control concerned has written its field. The whole page is
// applied each time, not just the field that changed.
void DimTextPageWidget::Apply() { page_.ApplyToStyle(vars_); }
