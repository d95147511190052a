/*
 * Checks that the units dialog works on its data object and leaves the drawing alone, and that the
 * direction dialog does not round an angle nobody touched. The data is loaded from the graph
 * before the dialog is shown, and the lists are written back to it on accept.
 */
#include <gtest/gtest.h>

#include <numbers>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QTest>
#include <QLabel>

#include "commands/dialogs/units_dlg.h"
#include "database/graph.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/units_dialog.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

TEST(UnitsDialogWidgetTest, FillsFromTheDataAndWritesTheListsBack) {
  GuiApplication();
  FcGraph graph;
  CUnitsDlg data;
  data.m_pGraph = &graph;
  data.Load();
  QString sample, precision;
  ModalCloser closer([&](QDialog& dialog) {
    sample = dialog.findChild<QLabel*>(QStringLiteral("lengthSample"))->text();
    // Architectural units: the precision list shows fractions, its index kept.
    dialog.findChild<QComboBox*>(QStringLiteral("lengthType"))->setCurrentIndex(3);
    precision = dialog.findChild<QComboBox*>(QStringLiteral("lengthPrecision"))->currentText();
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(sample, QStringLiteral("1.5000,2.0264"));
  // The index stays at 4 while its meaning changes: four decimals before, as in 1.5000, and now
  // 1/16, which is 1/2 to the power 4.
  EXPECT_EQ(precision, QStringLiteral("0'-0 1/16\""));
  EXPECT_EQ(data.m_nLengthType, 3);
  EXPECT_EQ(data.m_nLengthPrec, 4);
  // The graph still has its old length type, as OK changed the data object only.
  EXPECT_EQ(graph.GetSysVars().lunits, 2);
}

// The box shows six decimals; an angle left alone comes back exactly as
// given, a typed one as typed.
TEST(UnitsDialogWidgetTest, TheDirectionGivesBackAnAngleLeftAloneExactly) {
  GuiApplication();
  // 0.7 radians is about 40.1070457 degrees, more digits than the box shows, so reading the angle
  // back from the shown text would not give an equal number.
  const double degrees = 0.7 / std::numbers::pi * 180.0;
  DirectionDialog direction(degrees, CUnitsDlg::kOthers);
  EXPECT_EQ(direction.Degrees(), degrees);
  auto* angle = direction.findChild<QAbstractSpinBox*>(QStringLiteral("angle"));
  angle->selectAll();
  QTest::keyClicks(angle, QStringLiteral("12.5"));
  EXPECT_EQ(direction.Degrees(), 12.5);
}

}  // namespace
