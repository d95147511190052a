/*
 * Drives four property page widgets of the dimension style sheet directly, without opening a
 * dialog, and checks what each edit leaves in the dimension variables. A test fills the variables,
 * builds the page and its widget on them, finds controls by object name, and edits them as a user
 * would. Page, widget and test share one set of variables, so a result can be read right after the
 * click or the typing. The application object has to exist before the first widget is built.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <string>

#include "commands/dialogs/dim_fit_page.h"
#include "commands/dialogs/dim_style_dlg.h"
#include "database/dim_style.h"
#include "dialogs/dim_alt_units_page_widget.h"
#include "dialogs/dim_fit_page_widget.h"
#include "dialogs/dim_tol_page_widget.h"
#include "dialogs/dim_units_page_widget.h"
#include "tests/support/dialog_widgets.h"
#include "tests/support/find_child.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

// Looks up the group first and the box inside it, because the tolerance page has two groups,
// "zeros" and "altZeros", whose boxes carry the same names. A search by box name over the whole
// page could find the wrong one.
QCheckBox* ZeroBox(QWidget& page, const char* group, const char* name) {
  return Child<QCheckBox>(*Child<DimZeroBoxes>(page, group), name);
}

TEST(DimPageWidgetsTest, FitPageShowsTheStyleAndStoresEachChoice) {
  GuiApplication();
  FcDimVars vars;
  // With dimtix at 1 the page marks the "force text inside" button, although dimatfit holds 0 and
  // would name another one.
  vars.dimtix = 1;
  vars.dimatfit = 0;
  vars.dimtmove = 1;
  CDimAdjustPage page;
  page.OnInitDialog(vars);
  DimFitPageWidget widget(page, vars, nullptr);
  int changes = 0;
  int rescales = 0;
  widget.SetOnChange([&] { ++changes; });
  widget.SetOnRescale([&] { ++rescales; });
  auto* fit = Child<QButtonGroup>(widget, "fit");
  auto* movement = Child<QButtonGroup>(widget, "movement");
  EXPECT_EQ(fit->checkedId(), CDimAdjustPage::kForceTextInside);
  EXPECT_EQ(movement->checkedId(), 1);

  // One click has to write two variables: dimatfit becomes 2 and dimtix goes back to 0. If dimtix
  // stayed at 1, the text would still be forced inside.
  fit->button(CDimAdjustPage::kTextFirst)->click();
  EXPECT_EQ(vars.dimatfit, 2);
  EXPECT_EQ(vars.dimtix, 0);
  movement->button(2)->click();
  EXPECT_EQ(vars.dimtmove, 2);
  Child<QCheckBox>(widget, "forceLineInside")->click();
  EXPECT_EQ(vars.dimtofl, 1);

  // Only a new scale has the sample built again; zero keeps the old one.
  auto* scale = Child<QLineEdit>(widget, "scale");
  // The sign is dropped, so -50 is stored as 50.
  Type(scale, "-50");
  EXPECT_EQ(vars.dimscale, 50.0);
  // Text that is no number is refused and stays as typed, for the user to
  // mend.
  MessageCloser refusal;
  // The closer above must exist before the text is typed, since the refusal is a modal message
  // that would hold the test until someone closed it.
  Type(scale, "fifty");
  EXPECT_EQ(refusal.Text(), QStringLiteral("Please enter a number."));
  EXPECT_EQ(scale->text(), QStringLiteral("fifty"));
  EXPECT_EQ(vars.dimscale, 50.0);
  // Puts a valid number back in the field; dimscale is already 50, so no rescale follows.
  Type(scale, "50");
  Type(scale, "0");
  EXPECT_EQ(vars.dimscale, 50.0);
  // Four texts went into the scale field, but the stored value moved only once, at -50. Seven
  // edits in the whole test are reported as six changes.
  EXPECT_EQ(rescales, 1);
  EXPECT_EQ(changes, 6);
}

TEST(DimPageWidgetsTest, UnitsPageSplitsDimPostAndFollowsTheUnitFormat) {
  GuiApplication();
  FcDimStyle style;
  // In DIMPOST "<>" stands for the measured value: what precedes it is the prefix, what follows it
  // up to "\X" is the suffix. The "\X" itself is not shown in the suffix field.
  style.dimpost = "D=<> mm\\X";
  style.dimzin = 8;
  style.dimdec = 2;
  CDimStyleDlg sheet(style);
  DimUnitsPageWidget widget(sheet.m_units, sheet.m_vars, nullptr);
  EXPECT_EQ(Child<QLineEdit>(widget, "prefix")->text(), QStringLiteral("D="));
  EXPECT_EQ(Child<QLineEdit>(widget, "suffix")->text(), QStringLiteral(" mm"));
  // The feet and inches boxes share the two low bits of dimzin, where 0 means that both are
  // suppressed. So 8 checks feet and inches, its own bit checks trailing, and leading stays clear
  // because bit 4 is not set.
  EXPECT_TRUE(ZeroBox(widget, "zeros", "feet")->isChecked());
  EXPECT_TRUE(ZeroBox(widget, "zeros", "inches")->isChecked());
  EXPECT_TRUE(ZeroBox(widget, "zeros", "trailing")->isChecked());
  EXPECT_FALSE(ZeroBox(widget, "zeros", "leading")->isChecked());
  auto* precision = Child<QComboBox>(widget, "precision");
  auto* separator = Child<QComboBox>(widget, "separator");
  auto* fraction = Child<QComboBox>(widget, "fractionFormat");
  EXPECT_EQ(precision->currentIndex(), 2);
  EXPECT_TRUE(separator->isEnabled());
  // Decimal units have neither fractions nor feet, so those controls are greyed.
  EXPECT_FALSE(fraction->isEnabled() || ZeroBox(widget, "zeros", "feet")->isEnabled());

  // Architectural units: fractions offered at the same position, the
  // switches that mean nothing for them greyed.
  Choose(Child<QComboBox>(widget, "unitFormat"), kDimArchitectural);
  // The list position stays at 2 and now means a power of two: entry 2 is 1/4 and entry 8 is
  // 1/256.
  EXPECT_EQ(precision->currentText(), QStringLiteral("0'-0 1/4\""));
  EXPECT_EQ(precision->itemText(8), QStringLiteral("0'-0 1/256\""));
  EXPECT_FALSE(separator->isEnabled() || ZeroBox(widget, "zeros", "leading")->isEnabled());
  EXPECT_TRUE(fraction->isEnabled() && ZeroBox(widget, "zeros", "inches")->isEnabled());
  // The variable holds DIMLUNIT's own number for architectural units, 4. Greying the leading box
  // leaves dimzin as it was.
  EXPECT_EQ(sheet.m_vars.dimlunit, 4);
  EXPECT_EQ(sheet.m_vars.dimzin, 8);

  // Only the suffix part is replaced; "D=", "<>" and the trailing "\X" are put back around it.
  Type(Child<QLineEdit>(widget, "suffix"), "cm");
  EXPECT_EQ(sheet.m_vars.dimpost.str(), "D=<>cm\\X");
  // The prefix takes no more than DIMPOST leaves it beside the suffix.
  auto* prefix = Child<QLineEdit>(widget, "prefix");
  // The suffix "cm" uses two characters of the shared room, so a prefix typed at full length is
  // cut by two.
  Type(prefix, std::string(kDimPostAffixRoom, 'p').c_str());
  EXPECT_EQ(prefix->text().size(), kDimPostAffixRoom - 2);
  EXPECT_EQ(sheet.m_vars.dimpost.str(), std::string(kDimPostAffixRoom - 2, 'p') + "<>cm\\X");
  // Unchecking feet while inches stays suppressed gives 2 in the low bits; the 8 for trailing
  // zeros is kept.
  ZeroBox(widget, "zeros", "feet")->click();
  EXPECT_EQ(sheet.m_vars.dimzin, 2 + 8);
  Choose(Child<QComboBox>(widget, "angleFormat"), 1);
  EXPECT_EQ(Child<QComboBox>(widget, "anglePrecision")->itemText(1), QStringLiteral("0d00'"));
  EXPECT_EQ(sheet.m_vars.dimaunit, 1);
}

TEST(DimPageWidgetsTest, AltUnitsPageFollowsItsSwitch) {
  GuiApplication();
  FcDimStyle style;
  style.dimalt = 0;
  style.dimaltf = 2.0;
  style.dimpost = "<>";
  style.dimapost = "[]";
  CDimStyleDlg sheet(style);
  // A reference, not a copy: the checks below must see what the widget writes into the sheet's
  // variables.
  FcDimVars& vars = sheet.m_vars;
  DimAltUnitsPageWidget widget(sheet.m_altUnits, vars, nullptr);
  int changes = 0;
  widget.SetOnChange([&] { ++changes; });
  auto* unitFormat = Child<QComboBox>(widget, "unitFormat");
  auto* position = Child<QButtonGroup>(widget, "position");
  EXPECT_FALSE(unitFormat->isEnabled() || position->button(1)->isEnabled() ||
               ZeroBox(widget, "zeros", "leading")->isEnabled());
  // Position 0 is shown because dimpost has no "\X".
  EXPECT_EQ(position->checkedId(), 0);

  Child<QCheckBox>(widget, "enabled")->click();
  EXPECT_EQ(vars.dimalt, 1);
  EXPECT_TRUE(unitFormat->isEnabled() && position->button(1)->isEnabled() &&
              ZeroBox(widget, "zeros", "leading")->isEnabled());
  // Switching the page on does not free every box: feet stays greyed until a format with feet is
  // chosen.
  EXPECT_FALSE(ZeroBox(widget, "zeros", "feet")->isEnabled());
  // Engineering units show feet with decimal inches, so both feet and leading zeros apply.
  // Architectural units use fractions, which greys leading again.
  Choose(unitFormat, kDimEngineering);
  EXPECT_TRUE(ZeroBox(widget, "zeros", "feet")->isEnabled() && ZeroBox(widget, "zeros", "leading")->isEnabled());
  Choose(unitFormat, kDimArchitectural);
  EXPECT_FALSE(ZeroBox(widget, "zeros", "leading")->isEnabled());
  EXPECT_EQ(vars.dimaltu, 4);

  // The position lives in the primary text dimpost, not in dimapost: "\X" is appended for button 1
  // and removed for button 0.
  position->button(1)->click();
  EXPECT_EQ(vars.dimpost.str(), "<>\\X");
  position->button(0)->click();
  EXPECT_EQ(vars.dimpost.str(), "<>");
  Type(Child<QLineEdit>(widget, "prefix"), "~");
  EXPECT_EQ(vars.dimapost.str(), "~[]");
  auto* scale = Child<QLineEdit>(widget, "scale");
  // Zero is not taken and the old 2.0 stays, while -25.4 is stored without its sign.
  Type(scale, "0");
  EXPECT_EQ(vars.dimaltf, 2.0);
  Type(scale, "-25.4");
  EXPECT_EQ(vars.dimaltf, 25.4);
  // Eight edits, eight changes: the zero scale is reported too, although it left dimaltf alone.
  EXPECT_EQ(changes, 8);
}

// The tolerance page takes the unit pages' formats each time it is shown.
TEST(DimPageWidgetsTest, TolPageStoresTheMethodAndFollowsTheUnitPages) {
  GuiApplication();
  FcDimStyle style;
  style.dimtol = 1;
  style.dimtp = 0.2;
  style.dimtm = 0.1;
  style.dimgap = 0.625;
  style.dimalt = 0;
  CDimStyleDlg sheet(style);
  FcDimVars& vars = sheet.m_vars;
  // Both widgets work on the same variables, which is how a format chosen on the units page can
  // reach the tolerance page.
  DimUnitsPageWidget units(sheet.m_units, vars, nullptr);
  DimTolPageWidget widget(sheet.m_tol, vars, nullptr);
  auto* method = Child<QComboBox>(widget, "method");
  auto* lower = Child<QLineEdit>(widget, "lower");
  // Unequal values, 0.2 above and 0.1 below, make dimtol 1 read as deviation.
  EXPECT_EQ(method->currentIndex(), CDimTolPage::kDeviation);
  EXPECT_TRUE(lower->isEnabled());

  // The upper value is copied over the lower one, so dimtm goes from 0.1 to 0.2, and the lower
  // field is greyed.
  Choose(method, CDimTolPage::kSymmetrical);
  EXPECT_EQ(vars.dimtm, 0.2);
  EXPECT_EQ(lower->text(), Child<QLineEdit>(widget, "upper")->text());
  EXPECT_FALSE(lower->isEnabled());
  // The list runs from top to bottom but DIMTOLJ counts from the bottom, so entry 0 is stored as
  // 2.
  Choose(Child<QComboBox>(widget, "justification"), 0);
  EXPECT_EQ(vars.dimtolj, 2);

  Choose(Child<QComboBox>(units, "unitFormat"), kDimArchitectural);
  // Showing has to come after the new unit format, as that is when the precision list and the zero
  // boxes are brought up to date.
  widget.show();
  auto* precision = Child<QComboBox>(widget, "precision");
  EXPECT_EQ(precision->itemText(8), QStringLiteral("0'-0 1/256\""));
  EXPECT_TRUE(ZeroBox(widget, "zeros", "feet")->isEnabled());
  EXPECT_FALSE(ZeroBox(widget, "zeros", "leading")->isEnabled());
  // Alternate units are off: their part of the page is all greyed.
  EXPECT_FALSE(Child<QComboBox>(widget, "altPrecision")->isEnabled());
  for (const char* name : {"leading", "trailing", "feet", "inches"})
    EXPECT_FALSE(ZeroBox(widget, "altZeros", name)->isEnabled()) << name;

  // A basic dimension is marked by a negative dimgap, which frames the text. The size 0.625 is
  // kept, only the sign turns, and dimtol is cleared.
  Choose(method, CDimTolPage::kBasic);
  EXPECT_EQ(vars.dimgap, -0.625);
  EXPECT_EQ(vars.dimtol, 0);
  EXPECT_FALSE(precision->isEnabled() || ZeroBox(widget, "zeros", "feet")->isEnabled());
}

}  // namespace
