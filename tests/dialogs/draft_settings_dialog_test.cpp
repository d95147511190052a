/*
 * Opens the draft settings dialog modally and checks what it shows and what OK hands back. Each
 * test points the data object at a drawing, calls Load to fill it from there, and sets up a closer
 * that works the dialog and accepts it. The checks then read the data object: the values taken
 * from the boxes and the flags that tell which pages were shown.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QSet>
#include <QLineEdit>
#include <QTabWidget>

#include "commands/dialogs/draft_set_dlg.h"
#include "database/graph.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/static_ex.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

TEST(DraftSettingsDialogWidgetTest, OpensOnTheAskedPageAndMarksOnlyThePagesShown) {
  GuiApplication();
  FcGraph graph;
  graph.GetSysVars().osmode = 0;
  CDraftSetDlg data;
  data.m_pGraph = &graph;
  data.m_nStartPage = CDraftSetDlg::kObjectSnapPage;
  // Load reads from the drawing, so m_pGraph must be set before it.
  data.Load();
  QString title, tab;
  // Each mode box has the picture of its own marker beside it.
  QSet<QByteArray> markers;
  ModalCloser closer([&](QDialog& dialog) {
    title = dialog.windowTitle();
    for (const int bit : CDraftSetDlg::kModeBits) {
      auto* marker = dialog.findChild<CStaticEx*>(QStringLiteral("marker%1").arg(bit));
      // A marker that is absent or has no picture is passed over, and the count checked at the end
      // then comes out too low.
      if (marker == nullptr || !marker->m_bBitmapMode) continue;
      const QImage picture = marker->m_bitmap.toImage();
      // The raw pixels serve as the key, so two equal pictures fall together into one entry. The
      // set reaches kModes only if the pictures all differ. The bytes are copied and outlive the
      // image.
      markers.insert(QByteArray(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes()));
    }
    auto* pages = dialog.findChild<QTabWidget*>();
    tab = pages->tabText(pages->currentIndex());
    dialog.findChild<QCheckBox*>(QStringLiteral("objectSnapOn"))->setChecked(true);
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(title, QStringLiteral("Draft settings"));
  EXPECT_EQ(markers.size(), CDraftSetDlg::kModes);
  EXPECT_EQ(tab, QStringLiteral("Object Snap"));
  EXPECT_TRUE(data.m_bOsnapOn);
  EXPECT_TRUE(data.m_bObjectSnapPageShown);
  // The snap page was not opened, so it stays unmarked even after OK.
  EXPECT_FALSE(data.m_bSnapPageShown);
}

TEST(DraftSettingsDialogWidgetTest, TheSnapPageTakesItsBoxesAtOk) {
  GuiApplication();
  FcGraph graph;
  CDraftSetDlg data;
  data.m_pGraph = &graph;
  data.Load();
  ModalCloser closer([&](QDialog& dialog) {
    // The object names of these fields contain blanks and must be matched exactly.
    dialog.findChild<QLineEdit*>(QStringLiteral("Grid X Space"))->setText(QStringLiteral("2.5"));
    dialog.findChild<QLineEdit*>(QStringLiteral("Angle"))->setText(QStringLiteral("30"));
    dialog.accept();
    return dialog.result();
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(data.m_dGridX, 2.5);
  EXPECT_EQ(data.m_dSnapAngle, 30.0);
  // No start page was asked for here, yet the snap page is marked as shown.
  EXPECT_TRUE(data.m_bSnapPageShown);
}

// Values finer than four decimals, as drawings carry them, come back from
// OK exactly: the boxes once rounded them, so that OK with nothing typed
// moved the snap and the grid.
TEST(DraftSettingsDialogWidgetTest, OkGivesBackTheValuesLeftAloneExactly) {
  GuiApplication();
  FcGraph graph;
  FcSystemVar& vars = graph.GetSysVars();
  // These values need more than four decimals, and the thirds below have no finite decimal form,
  // so a value read back from its displayed text would differ.
  vars.snapunit = {0.123456789, 0.00012345};
  vars.snapang = 0.3;
  vars.snapbase = {1.0 / 3.0, -2.0 / 3.0};
  vars.gridunit = {12.3456789, 0.00023456};
  CDraftSetDlg data;
  data.m_pGraph = &graph;
  data.Load();
  // Taken before the dialog opens, as the state that OK has to give back.
  const CDraftSetDlg loaded = data;
  ModalCloser closer([](QDialog& dialog) {
    dialog.accept();
    return dialog.result();
  });
  ASSERT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  // Pointers to members let one loop compare the seven values. The comparison is exact, with no
  // tolerance, because even a small rounding would move the snap or the grid.
  const double CDraftSetDlg::*boxes[] = {&CDraftSetDlg::m_dSnapX, &CDraftSetDlg::m_dSnapY, &CDraftSetDlg::m_dSnapAngle,
                                         &CDraftSetDlg::m_dBaseX, &CDraftSetDlg::m_dBaseY, &CDraftSetDlg::m_dGridX,
                                         &CDraftSetDlg::m_dGridY};
  for (const auto box : boxes) EXPECT_EQ(data.*box, loaded.*box);
}

}  // namespace
