/*
 * Builds the page that edits a CDimAdjustPage and carries its values to the style variables. The
 * two radio groups write the clicked number into the page and report the change; the check boxes
 * and the scale box are handed their page field when they are made. Apply then moves the page into
 * the style and, if needed, asks the owner to rescale.
 */
#include "dialogs/dim_fit_page_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "commands/dialogs/dim_fit_page.h"

DimFitPageWidget::DimFitPageWidget(CDimAdjustPage& page, FcDimVars& vars, QWidget* parent)
    : DimPageWidget(parent), page_(page), vars_(vars) {
  auto* layout = new QVBoxLayout(this);

  auto* option = new QGroupBox(QStringLiteral("Option"), this);
  auto* optionLayout = new QVBoxLayout(option);
  // Broken by hand: a wrapped label inside the sheet's tabs gets the
  // height of fewer lines than it needs, and loses its last words.
  auto* explanation = new QLabel(QStringLiteral("Controls dimension text and arrow placement when space is not\n"
                                                "sufficient to place both within the extension lines:"),
                                 option);
  optionLayout->addWidget(explanation);
  // The place of a label is the number kept in m_nFit, 0 for the first and 4 for the last, so
  // reordering the texts would change what a stored value means.
  QButtonGroup* fit =
      NewDimRadios("fit",
                   {"Moves either text or arrows, whichever fits best", "Moves arrows first, then text",
                    "Moves text first, then arrows", "Places both text and arrows outside extension lines",
                    "Force text inside extensions "},
                   page_.m_nFit, option);
  layout->addWidget(option);

  auto* position = new QGroupBox(QStringLiteral("Text Position"), this);
  (new QVBoxLayout(position))->addWidget(new QLabel(QStringLiteral("Dimension text movement rules"), position));
  QButtonGroup* movement =
      NewDimRadios("movement",
                   {"Moves the dimension line with dimension text", "Adds a leader when dimension text is moved",
                    "Allows text to be moved freely without a leader"},
                   page_.m_nTextMovement, position);
  layout->addWidget(position);

  auto* scale = new QGroupBox(QStringLiteral("Dimension scale"), this);
  auto* scaleForm = new QFormLayout(scale);
  scaleForm->addRow(QStringLiteral("Overall dimensioning scale factor"),
                    NewDimSizeBox("scale", page_.m_dScale, scale));
  layout->addWidget(scale);

  layout->addWidget(NewDimCheckBox("userPositioning", "Cursor functionality for user positioned text",
                                   page_.m_bUserPositioning, this));
  layout->addWidget(
      NewDimCheckBox("forceLineInside", "force Dimension line inside", page_.m_bForceLineInside, this));
  layout->addWidget(NewDimCheckBox("suppressOutside", "Suppress outside-extensions dimension lines",
                                   page_.m_bSuppressOutside, this));
  layout->addStretch();

  // idClicked is sent for a user's click, not when code checks a button. The page is written
  // before Changed(), so the new value is in place when the change is reported.
  connect(fit, &QButtonGroup::idClicked, this, [this](int id) {
    page_.m_nFit = id;
    Changed();
  });
  connect(movement, &QButtonGroup::idClicked, this, [this](int id) {
    page_.m_nTextMovement = id;
    Changed();
  });
}

void DimFitPageWidget::Apply() {
  // ApplyToStyle stands first in the condition, so it runs whether or not a callback is set. The
  // callback follows it and is skipped when ApplyToStyle returns false.
  if (page_.ApplyToStyle(vars_) && onRescale_) onRescale_();
}
