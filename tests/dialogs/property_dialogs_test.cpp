/*
 * Checks the entity and dimension property dialogs against one small drawing built by the fixture.
 * The dialogs are constructed directly on their data instead of through ShowModalDialog, so the
 * tests can read and set the widgets in plain sequence and press OK themselves. Closers are needed
 * just where a further dialog or a message opens on top. The data is compared after OK to see what
 * was written back.
 */
#include "dialogs/property_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include "database/graph.h"
#include "database/layer.h"
#include "dialogs/color_combo_box.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

// Layers "walls" (cyan) and "Doors", the linetypes DASHED2 and DASHED in
// that order, and the dimension styles "Wide" and "Narrow".
class PropertyDialogsTest : public ::testing::Test {
 protected:
  // The application must exist before a test builds a widget. DASHED2 is created ahead of DASHED
  // so that a lookup that merely matches the beginning of a name would stop at the wrong linetype.
  PropertyDialogsTest() {
    GuiApplication();
    graph_.InitDefaults();
    graph_.FindOrCreateLayer("walls")->SetColor(4);
    graph_.FindOrCreateLayer("Doors");
    graph_.GetOrCreateLinetype("DASHED2");
    graph_.GetOrCreateLinetype("DASHED");
    graph_.NewDimStyle("Wide");
    graph_.NewDimStyle("Narrow");
  }

  static QString Current(QDialog& dialog, const char* list) {
    return dialog.findChild<QComboBox*>(QString::fromLatin1(list))->currentText();
  }
  static ColorComboBox& Colors(QDialog& dialog) { return *dialog.findChild<ColorComboBox*>(QStringLiteral("color")); }
  static QLineEdit& Scale(QDialog& dialog) { return *dialog.findChild<QLineEdit*>(QStringLiteral("scale")); }
  // Goes through the real OK button, so the dialog's own checks run and may refuse to close.
  static void PressOk(QDialog& dialog) {
    dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }

  FcGraph graph_;
};

TEST_F(PropertyDialogsTest, TheEntityDialogFillsFromTheDataAndWritesBackOnOk) {
  CEntPropDlg data;
  data.m_pGraph = &graph_;
  // Layer and linetype are given in another case than the drawing's; the lists must still find
  // them, and OK hands back the drawing's spelling, as DASHED shows below.
  data.m_strLayer = "WALLS";
  data.m_strLinetype = "dashed";
  data.m_nColor = 40;
  data.m_dLtScale = 2.5;
  data.m_strCaption = "Object Properties";
  EntPropDialog dialog(data, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Object Properties"));
  EXPECT_EQ(Current(dialog, "layer"), QStringLiteral("walls"));
  EXPECT_EQ(Current(dialog, "linetype"), QStringLiteral("DASHED"));
  EXPECT_EQ(Colors(dialog).currentText(), QStringLiteral("Color 40"));
  // One more than the 10 entries counted in the next test for colour 3: colour 40 gets an entry of
  // its own.
  EXPECT_EQ(Colors(dialog).count(), 11);
  EXPECT_EQ(Scale(dialog).text(), QStringLiteral("2.5"));

  dialog.findChild<QComboBox*>(QStringLiteral("layer"))->setCurrentText(QStringLiteral("Doors"));
  Colors(dialog).setCurrentIndex(2);
  // Qt reports a combo box entry as activated for a user's pick but not for setCurrentIndex, so
  // the pick is made by calling Choose. Entry 2 is colour 1.
  Colors(dialog).Choose(2);
  Scale(dialog).setText(QStringLiteral("0.5"));
  PressOk(dialog);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(data.m_strLayer, "Doors");
  EXPECT_EQ(data.m_strLinetype, "DASHED");
  EXPECT_EQ(data.m_nColor, 1);
  EXPECT_EQ(data.m_dLtScale, 0.5);
}

TEST_F(PropertyDialogsTest, OthersStartsFromTheLayerColourAndMayReturnByLayer) {
  CEntPropDlg data;
  data.m_pGraph = &graph_;
  data.m_strLayer = "walls";
  // Differs from the layer's colour 4, so the selector opening on Cyan shows that it starts from
  // the layer and not from this value.
  data.m_nColor = 3;
  EntPropDialog dialog(data, nullptr);
  ColorComboBox& colors = Colors(dialog);
  ASSERT_EQ(colors.count(), 10);
  QString startedFrom;
  ModalCloser byLayer([&](QDialog& select) {
    startedFrom = select.findChild<QLineEdit*>(QStringLiteral("selectedColor"))->text();
    select.findChild<QPushButton*>(QStringLiteral("byLayer"))->click();
    return QDialog::Accepted;
  });
  // "Others..." is the last entry. The call returns after the closer has ended the colour
  // selector, so startedFrom is filled by then.
  colors.Choose(colors.count() - 1);
  EXPECT_EQ(startedFrom, QStringLiteral("Cyan"));
  // 256 is the colour number for ByLayer.
  EXPECT_EQ(colors.Color(), 256);
  EXPECT_EQ(colors.currentText(), QStringLiteral("ByLayer"));

  // Cancel keeps the colour, and the list shows it again, not "Others...".
  ModalCloser cancel([](QDialog&) { return QDialog::Rejected; });
  // Puts the list on "Others..." first, as a user's pick would, so that there is something to set
  // back on cancel.
  colors.setCurrentIndex(colors.count() - 1);
  colors.Choose(colors.count() - 1);
  EXPECT_EQ(colors.Color(), 256);
  EXPECT_EQ(colors.currentText(), QStringLiteral("ByLayer"));
}

TEST_F(PropertyDialogsTest, AScaleBoxWithoutANumberKeepsTheDialogOpen) {
  CEntPropDlg data;
  data.m_pGraph = &graph_;
  data.m_dLtScale = 3.0;
  EntPropDialog dialog(data, nullptr);
  // Shown without blocking, so that isVisible can tell a refused OK from an accepted one.
  dialog.show();
  Scale(dialog).setText(QStringLiteral("abc"));
  MessageCloser refusal;
  PressOk(dialog);
  EXPECT_EQ(refusal.Closed(), 1);
  EXPECT_EQ(refusal.Text(), QStringLiteral("Please enter a number."));
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(data.m_dLtScale, 3.0);
  dialog.reject();
}

TEST_F(PropertyDialogsTest, TheDimensionDialogAlsoOffersTheStylesSorted) {
  CDimPropDlg data;
  data.m_pGraph = &graph_;
  data.m_strDimStyle = "narrow";
  data.m_strLayer = "gone";
  DimPropDialog dialog(data, nullptr);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
  auto* styles = dialog.findChild<QComboBox*>(QStringLiteral("dimStyle"));
  ASSERT_GE(styles->count(), 3);
  // Strictly ascending, ignoring case, which also rules out two entries with the same name.
  for (int i = 1; i < styles->count(); ++i)
    EXPECT_LT(styles->itemText(i - 1).compare(styles->itemText(i), Qt::CaseInsensitive), 0);
  EXPECT_EQ(styles->currentText(), QStringLiteral("Narrow"));
  // A layer the drawing lacks leaves its list without a choice.
  EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("layer"))->currentIndex(), -1);

  styles->setCurrentText(QStringLiteral("Wide"));
  PressOk(dialog);
  EXPECT_EQ(data.m_strDimStyle, "Wide");
  // With no layer chosen, OK writes an empty name over "gone".
  EXPECT_EQ(data.m_strLayer, "");
}

}  // namespace
