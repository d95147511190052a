/*
 * Runs the layer dialog on a small graph with the layers "0" and "Walls" and checks what the user
 * sees against what is changed. Each test loads a CLayerSetDlg from the graph, installs a
 * ModalCloser and then calls ShowModalDialog; the closer's handler works the widgets and returns
 * the answer. The handler copies what it reads into locals of the test, which are checked once the
 * dialog has closed. The closer has to exist before the dialog is shown, as nothing else would
 * answer it.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "commands/dialogs/layer_set_dlg.h"
#include "database/graph.h"
#include "database/layer.h"
#include "dialogs/color_sel_dialog.h"
#include "dialogs/dialog_shows.h"
#include "dialogs/layer_dialog.h"
#include "tests/support/gui_application.h"
#include "tests/support/modal_closer.h"

namespace {

TEST(LayerDialogWidgetTest, ShowsTheWorkingLayersAndChangesOnlyTheData) {
  GuiApplication();
  FcGraph graph;
  graph.FindOrCreateLayer("Walls")->SetColor(30);
  CLayerSetDlg data;
  data.m_pGraph = &graph;
  data.Load();

  QStringList names;
  QString label, color;
  ModalCloser closer([&](QDialog& dialog) {
    auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("layers"));
    for (int row = 0; row < list->rowCount(); ++row) names << list->item(row, LayerDialog::kName)->text();
    color = list->item(1, LayerDialog::kColor)->text();
    label = dialog.findChild<QLabel*>(QStringLiteral("currentLayer"))->text();
    // A click on the On cell of "Walls", which is not current.
    emit list->cellClicked(1, LayerDialog::kOn);
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(names, (QStringList{QStringLiteral("0"), QStringLiteral("Walls")}));
  EXPECT_EQ(color, QStringLiteral("Color 30"));
  EXPECT_EQ(label, QStringLiteral("Current Layer: 0"));
  // The click switched off the layer held by the data, while the graph's own "Walls" stays on: OK
  // alone does not write to the graph.
  EXPECT_FALSE(data.Layers()[1]->IsOn());
  EXPECT_TRUE(graph.GetLayerList().FindByName("Walls")->IsOn());
}

// The Color cell and "Others..." of the details both open the colour
// chooser on the layer's colour, without ByLayer and ByBlock; OK gives the
// layer the chosen colour, Cancel keeps its own.
TEST(LayerDialogWidgetTest, ColorsAreChosenInTheColorChooser) {
  GuiApplication();
  FcGraph graph;
  graph.FindOrCreateLayer("Walls")->SetColor(30);
  CLayerSetDlg data;
  data.m_pGraph = &graph;
  data.Load();

  struct Chooser {
    QString startedFrom;
    // Starts as true so that the check for false fails if the chooser was not opened.
    bool logicalOffered = true;
  };
  // Answers the chooser that the next step opens: picks the colour and
  // presses OK, or cancels when there is none.
  const auto choose = [](Chooser& seen, short color) {
    // The closer waits for as long as the returned pointer lives. It writes through the reference
    // to "seen", which must outlive it; the colour is a parameter of this call and is therefore
    // captured by value.
    return std::make_unique<ModalCloser>([&seen, color](QDialog& dialog) {
      seen.startedFrom = dialog.findChild<QLineEdit*>(QStringLiteral("selectedColor"))->text();
      seen.logicalOffered = dialog.findChild<QPushButton*>(QStringLiteral("byLayer"))->isEnabled();
      if (color == 0) return int(QDialog::Rejected);
      dynamic_cast<ColorSelDialog&>(dialog).Pick(color);
      return int(QDialog::Accepted);
    });
  };
  Chooser byCell, cancelled, byOthers;
  QString cellText, detailsText;
  bool listsTheNewColor = false;
  ModalCloser closer([&](QDialog& dialog) {
    auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("layers"));
    auto* colors = dialog.findChild<QComboBox*>(QStringLiteral("colors"));
    {
      // The answer must be waiting before the click opens the chooser, and the scope ends it
      // before the next step installs its own.
      auto answer = choose(byCell, 40);
      emit list->cellClicked(1, LayerDialog::kColor);
    }
    cellText = list->item(1, LayerDialog::kColor)->text();
    listsTheNewColor = colors->findText(QStringLiteral("Color 40")) >= 0;
    // Looked up after the first choice, since an entry added for Color 40 can move this row.
    const int others = colors->findData(CLayerSetDlg::kOtherColors);
    {
      auto answer = choose(cancelled, 0);
      emit colors->activated(others);
    }
    {
      auto answer = choose(byOthers, 5);
      emit colors->activated(others);
    }
    detailsText = colors->currentText();
    return QDialog::Accepted;
  });
  EXPECT_EQ(ShowModalDialog(data, nullptr), CModalDialog::kOk);
  EXPECT_EQ(byCell.startedFrom, QStringLiteral("30"));
  EXPECT_FALSE(byCell.logicalOffered);
  EXPECT_EQ(cellText, QStringLiteral("Color 40"));
  EXPECT_TRUE(listsTheNewColor);
  EXPECT_EQ(cancelled.startedFrom, QStringLiteral("40"));
  // Still 40 and not 30: the cell's choice was kept and the cancelled chooser changed nothing.
  EXPECT_EQ(byOthers.startedFrom, QStringLiteral("40"));
  EXPECT_EQ(detailsText, QStringLiteral("Blue"));
  EXPECT_EQ(data.Layers()[1]->GetColor(), 5);
}

}  // namespace
