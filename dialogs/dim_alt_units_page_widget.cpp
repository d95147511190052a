/*
 * Builds the controls for the alternate units and keeps their enabled state in step with the page
 * object. The page holds the values and decides what is enabled, and Apply hands the values to the
 * style variables. Both objects are held by reference and must outlive the widget.
 */
#include "dialogs/dim_alt_units_page_widget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "commands/dialogs/dim_alt_units_page.h"
#include "commands/dialogs/dim_units_page.h"

DimAltUnitsPageWidget::DimAltUnitsPageWidget(CDimAltUnitsPage& page, FcDimVars& vars, QWidget* parent)
    : DimPageWidget(parent), page_(page), vars_(vars) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(NewDimCheckBox("enabled", "&Enable alternate units", page_.m_bEnabled, this));

  auto* units = new QGroupBox(QStringLiteral("Alternate Units"), this);
  QFormLayout* form = NewDimForm(units);
  // The unit rows are switched through this one parent, while the zero boxes follow two flags of
  // their own.
  fields_ = form->parentWidget();
  AddDimUnitRows(*form, page_.m_nUnitFormat, page_.m_nPrecision);
  form->addRow(QStringLiteral("&Scale Factor"), NewDimSizeBox("scale", page_.m_dScale, fields_));
  AddDimRoundingRows(*form, page_.m_dRounding, page_.m_strPrefix, page_.m_strSuffix, kDimAPostAffixRoom);
  zeros_ = new DimZeroBoxes("zeros", page_.m_zeros, units);
  units->layout()->addWidget(zeros_);
  layout->addWidget(units);

  position_ = new QGroupBox(QStringLiteral("Position"), this);
  QButtonGroup* position =
      NewDimRadios("position", {"&After main units", "&Below main units"}, page_.m_bBelow ? 1 : 0, position_);
  connect(position, &QButtonGroup::idClicked, this, [this](int id) {
    page_.m_bBelow = id == 1;
    Changed();
  });
  layout->addWidget(position_);
  layout->addStretch();

  // Needs fields_, zeros_ and position_, so it runs once all three exist.
  SetEnabling();
}

void DimAltUnitsPageWidget::SetEnabling() {
  fields_->setEnabled(page_.ControlsEnabled());
  position_->setEnabled(page_.ControlsEnabled());
  zeros_->Enable(page_.LeadingTrailingEnabled(), page_.FeetInchesEnabled());
}

void DimAltUnitsPageWidget::Apply() {
  page_.ApplyToStyle(vars_);
  // Comes after the page has been applied, since the change may alter what ControlsEnabled and the
  // other flags return.
  SetEnabling();
}
