#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "commands/dialogs/layer_set_dlg.h"
#include "commands/dialogs/purge_dlg.h"
#include "commands/dialogs/text_style_dlg.h"
#include "core/resbuf.h"
#include "database/app_id.h"
#include "database/block.h"
#include "database/layer.h"
#include "database/retired_records.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "files/drawing_file.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/bmp_file.h"
#include "tests/support/command_script.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/image_command_test.h"
#include "tests/support/pickable_script.h"
#include "tests/support/temp_dir.h"

namespace {

class WholeDrawingUndoTest : public ImageCommandTest {
 protected:
  std::size_t Retired() {
    return script_.OnWindowThread([this] { return RetiredRecordCount(script_.Drawing()); });
  }

  FakeClipboard clipboard_;
};

// Each Undo and each Redo of a step that snapshots the whole drawing reads
// the snapshot in place of every block and record. What it replaces stays
// only while a step that may still point into it is on the list: round
// after round of Undo and Redo of the same steps keeps no more of it,
// whether the steps undone with it keep copies of records (a layer
// change), values only (a variable, a UCS), copies taken once (a block,
// a linetype made) or none, and what comes back still draws from live
// records.
TEST_F(WholeDrawingUndoTest, RoundsOfUndoAndRedoKeepNoMoreRetiredRecords) {
  struct Step {
    const char* what;
    std::vector<std::vector<std::string>> runs;
    std::size_t inserts;
    // The round from which the count holds: from the second, a step that
    // keeps copies holds other records than the paste does, those its run
    // before took its copies from (until its next run) or those it was
    // recorded in.
    std::size_t steady;
  };
  const std::vector<std::string> paste = {"pasteclip", "100,100", "", "", ""};
  const std::string inserted = temp_.path() + "inserted.dxf";
  const Step steps[] = {
      {"a paste", {paste}, 1, 0},
      {"a purge", {{"purge"}}, 0, 0},
      {"a layer change and a variable set before a paste", {{"layer"}, {"ltscale", "2"}, paste}, 1, 1},
      {"a block made before a paste", {{"-block", "BOX", "0,0", "all", ""}, paste}, 1, 1},
      {"a UCS change before a paste", {{"ucs", "m", "10,20"}, paste}, 1, 0},
      {"a draw order change before a paste", {{"draworder", "all", "", "f"}, paste}, 1, 1},
      {"an image attached before a paste", {{"ImageAttach"}, paste}, 1, 1},
      {"a linetype made before a paste", {{"-linetype", "c", "DOTS", "Dots", "0,-0.25", ""}, paste}, 1, 1},
      {"a text style change before a paste", {{"style"}, paste}, 1, 1},
      {"a dimension style change before a paste", {{"-dimstyle", "n", "", "Plans", "", ""}, paste}, 1, 1},
      {"a drawing inserted before a paste", {{"-insert", inserted, "50,50", "", "", ""}, paste}, 2, 0},
  };
  dialogs_.Answer<CPurgeDlg>([](CPurgeDlg& dialog) {
    dialog.m_pages[CPurgeDlg::kLinetypes].m_names = {"Dashed"};
    return CModalDialog::kOk;
  });
  dialogs_.Answer<CLayerSetDlg>([](CLayerSetDlg& dialog) {
    dialog.NewLayer();
    return CModalDialog::kOk;
  });
  PickFile(WriteBlankBmp(temp_.path() + "site.bmp", 4, 2));
  AnswerAttach([](CImgAttachDlg& dialog) { FromBox(dialog, 20.0, 0.0, 5.0, 0.0); });
  dialogs_.Answer<CTextStyleDlg>([](CTextStyleDlg& dialog) {
    dialog.NewStyle("Titles");
    dialog.Apply();
    return CModalDialog::kOk;
  });
  // No step before the ones of a case may reach what they retire.
  script_.OnWindowThread([this] {
    auto* line = new FcLine;
    line->SetEndPoint({10, 10});
    script_.Drawing().AddEntity(line, false);
    return true;
  });
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  ASSERT_EQ(script_.OnWindowThread(
                [&] { return SaveDrawing(script_.Drawing(), inserted, FcFileKind::kAsciiDxf, false, false); }),
            FcSaveResult::kDone);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    script_.OnWindowThread([this] { return script_.Drawing().GetOrCreateLinetype("Dashed") != nullptr; });
    const std::size_t before = UndoNames().size();
    for (const std::vector<std::string>& run : step.runs) {
      const std::size_t recorded = UndoNames().size();
      ASSERT_TRUE(RunScript(script_, run[0], {run.begin() + 1, run.end()})) << run[0];
      ASSERT_GT(UndoNames().size(), recorded) << run[0];
    }
    const std::size_t depth = UndoNames().size() - before;
    std::vector<std::size_t> kept;
    for (int round = 0; round < 5; ++round) {
      for (std::size_t i = 0; i < depth; ++i) ASSERT_TRUE(script_.Run({"undo"}));
      for (std::size_t i = 0; i < depth; ++i) ASSERT_TRUE(script_.Run({"redo"}));
      kept.push_back(Retired());
    }
    for (std::size_t round = step.steady + 1; round < kept.size(); ++round)
      EXPECT_EQ(kept[round], kept[step.steady]) << "round " << round;
    const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
    ASSERT_EQ(inserts.size(), step.inserts);
    for (const FcInsert* insert : inserts) {
      const int held = script_.OnWindowThread([&] {
        const FcBlock* block = insert->GetBlockRecord();
        return block == script_.Drawing().GetBlockList().FindByHandle(block->GetHandle()) ? block->GetCount() : -1;
      });
      EXPECT_EQ(held, 1);
    }
    for (std::size_t i = 0; i < depth; ++i) ASSERT_TRUE(script_.Run({"undo"}));
  }
}

// A layer step copies every layer with its extended data; undone after a
// paste's undo read the whole drawing anew, it put those copies back into
// the new layers still naming the applications of the drawing the paste
// replaced, which the next step freed: the save then read freed memory.
TEST_F(WholeDrawingUndoTest, LayerStepUndoneAcrossAPasteUndoLeavesItsLayersNamingLiveApplications) {
  const std::string path = temp_.path() + "plan.dwg";
  script_.OnWindowThread([&] {
    FcGraph& graph = script_.Drawing();
    FcLayer* walls = graph.FindOrCreateLayer("Walls");
    walls->GetXdata().GetForApp(graph.AddAppId("SURVEY"))->SetChain(BuildResBufList(1000, "kerb", 0));
    auto* line = new FcLine;
    line->SetStartPoint({100, 100});
    line->SetEndPoint({200, 200});
    line->SetLayer(walls);
    graph.AddEntity(line, false);
    FcSystemVar& vars = graph.GetSysVars();
    vars.dwgprefix = temp_.path();
    vars.dwgname = "plan.dwg";
    vars.dwgtitled = 1;
    graph.SetFileKind(FcFileKind::kDwg);
    return true;
  });
  ShowPickableWindow(script_);
  ASSERT_TRUE(script_.Run({"zoom", "e"}));
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  ASSERT_TRUE(script_.Run({"ai_molc", "150,150"}));
  ASSERT_TRUE(script_.Run({"pasteclip", "300,100", "", "", ""}));
  ASSERT_EQ(UndoNames(), (std::vector<std::string>{"ai_molc", "Paste"}));
  ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_TRUE(script_.Run({"line", "0,0", "3,3", ""}));
  ASSERT_TRUE(script_.Run({"qsave"}));

  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr, nullptr, nullptr), FcOpenResult::kDone);
  const FcLayer* walls = reopened.GetLayerList().FindByName("Walls");
  ASSERT_NE(walls, nullptr);
  const FcExtendData* survey = walls->GetXdata().FindByAppName("SURVEY");
  ASSERT_NE(survey, nullptr);
  ASSERT_NE(survey->head, nullptr);
  EXPECT_STREQ(survey->head->text, "kerb");
}

}  // namespace
