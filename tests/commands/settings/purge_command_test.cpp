#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/dialogs/purge_dlg.h"
#include "core/resbuf.h"
#include "database/block.h"
#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/mline_style.h"
#include "entities/dimensions/dimension.h"
#include "entities/blocks/insert.h"
#include "entities/dimensions/leader.h"
#include "entities/shapes/line.h"
#include "entities/dimensions/tolerance.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"

namespace {

using Names = std::vector<std::string>;

class PurgeCommandTest : public CommandScriptTest {
 protected:
  // Blocks: "Outer" nothing uses, holding the only reference to "Inner";
  // "Used" inserted in model space. Layers: "Empty", and "Busy" with a line
  // and the linetype "Layered". Linetype "Dashed" and text style "Notes"
  // nothing uses; text style "DimText" only the dimension style "Dim2"
  // uses. Nothing uses either dimension style; "ISO-25" is current.
  void SetUp() override {
    script_.OnWindowThread([this] {
      FcGraph& graph = script_.Drawing();
      FcBlockList& blocks = graph.GetBlockList();
      FcBlock* inner = blocks.AddNew();
      inner->SetName("Inner");
      FcBlock* outer = blocks.AddNew();
      outer->SetName("Outer");
      auto* nested = new FcInsert;
      graph.TakeHandle(*nested);
      nested->SetBlockRecord(inner);
      outer->AddEntity(nested);
      FcBlock* used = blocks.AddNew();
      used->SetName("Used");
      auto* reference = new FcInsert;
      reference->SetBlockRecord(used);
      graph.AddEntity(reference, false);

      graph.FindOrCreateLayer("Empty");
      FcLayer* busy = graph.FindOrCreateLayer("Busy");
      busy->SetLinetypeHandle(graph.GetOrCreateLinetype("Layered")->GetHandle());
      graph.SetCurrentLayer("Busy");
      graph.AddEntity(new FcLine, false);
      graph.SetCurrentLayer("0");
      graph.GetOrCreateLinetype("Dashed");

      graph.FindOrCreateTextStyle("Notes");
      graph.FindOrCreateTextStyle("DimText");
      graph.NewDimStyle("Dim2")->SetTextStyle("DimText");
      return 0;
    });
  }

  // The sheet's lists, answered with Cancel.
  std::vector<Names> SheetLists() {
    std::vector<Names> lists;
    dialogs_.Answer<CPurgeDlg>([&lists](CPurgeDlg& dialog) {
      for (const CPurgePage& page : dialog.m_pages) lists.push_back(page.m_candidates);
      return CModalDialog::kCancel;
    });
    EXPECT_TRUE(script_.Run({"purge"}));
    return lists;
  }

  void AnswerPurge(const std::vector<Names>& chosen) {
    dialogs_.Answer<CPurgeDlg>([chosen](CPurgeDlg& dialog) {
      for (std::size_t i = 0; i < chosen.size(); ++i) dialog.m_pages[i].m_names = chosen[i];
      return CModalDialog::kOk;
    });
  }

  // Which of the names each table holds, in the order given.
  Names Held(const Names& blocks, const Names& layers, const Names& linetypes, const Names& textStyles,
             const Names& dimStyles) {
    return script_.OnWindowThread([&] {
      const FcGraph& graph = script_.Drawing();
      Names held;
      for (const std::string& name : blocks)
        if (graph.GetBlockList().FindByName(name) != nullptr) held.push_back(name);
      for (const std::string& name : layers)
        if (graph.GetLayerList().FindByName(name) != nullptr) held.push_back(name);
      for (const std::string& name : linetypes)
        if (graph.GetLinetypeList().FindByName(name) != nullptr) held.push_back(name);
      for (const std::string& name : textStyles)
        if (graph.GetTextStyleList().Find(name) != nullptr) held.push_back(name);
      for (const std::string& name : dimStyles)
        if (graph.GetDimStyleList().Find(name) != nullptr) held.push_back(name);
      return held;
    });
  }

  ScriptedDialogs dialogs_;
};

// The sheet lists what nothing uses, sorted; records other records use (a
// layer's linetype, a dimension style's text style) are in use too.
TEST_F(PurgeCommandTest, TheSheetListsWhatNothingUses) {
  const std::vector<Names> lists = SheetLists();
  ASSERT_EQ(lists.size(), 5u);
  EXPECT_EQ(lists[CPurgeDlg::kBlocks], Names{"Outer"});
  EXPECT_EQ(lists[CPurgeDlg::kLayers], Names{"Empty"});
  EXPECT_EQ(lists[CPurgeDlg::kLinetypes], Names{"Dashed"});
  EXPECT_EQ(lists[CPurgeDlg::kTextStyles], Names{"Notes"});
  EXPECT_EQ(lists[CPurgeDlg::kDimStyles], (Names{"Dim2", "ISO-25"}));
  EXPECT_TRUE(UndoNames().empty());
  EXPECT_TRUE(Printed().empty());
}

// Cancel, or OK with nothing chosen, records nothing and says nothing.
TEST_F(PurgeCommandTest, NothingChosenChangesNothing) {
  AnswerPurge({});
  ASSERT_TRUE(script_.Run({"purge"}));
  EXPECT_EQ(dialogs_.Shown(), 1);
  EXPECT_TRUE(UndoNames().empty());
  EXPECT_TRUE(Printed().empty());
}

// A purged block's entities leave their layers with it: a layer that only
// they used can be purged next.
TEST_F(PurgeCommandTest, APurgedBlocksLayersCanBePurgedNext) {
  script_.OnWindowThread([this] {
    FcGraph& graph = script_.Drawing();
    graph.SetCurrentLayer("Empty");
    graph.AddEntity(new FcLine, false);
    graph.SetCurrentLayer("0");
    return 0;
  });
  ASSERT_TRUE(script_.Run({"-block", "Walls", "0,0", "last", ""}));
  EXPECT_EQ(SheetLists()[CPurgeDlg::kLayers], Names{});
  AnswerPurge({{"Walls"}});
  ASSERT_TRUE(script_.Run({"purge"}));
  EXPECT_EQ(SheetLists()[CPurgeDlg::kLayers], Names{"Empty"});
}

// The chosen records go, each reported; what is in use stays whatever the
// user chose, unreported. Undo brings the whole drawing back, and a block
// that only the purged block used can be purged next time.
TEST_F(PurgeCommandTest, PurgesTheChosenRecordsAndUndoBringsThemBack) {
  const Names blocks{"Outer", "Inner", "Used", "*Model_Space", "Gone"};
  const Names layers{"Empty", "0", "Busy"};
  const Names linetypes{"Dashed", "Layered", "Continuous"};
  const Names textStyles{"notes", "DimText", "Standard"};
  const Names dimStyles{"ISO-25"};
  AnswerPurge({blocks, layers, linetypes, textStyles, dimStyles});
  ASSERT_TRUE(script_.Run({"purge"}));
  EXPECT_EQ(Printed(), (Names{"Backup current graph for undo", "Purge block...", "Purge block: Outer", " ",
                              "Purge text style...", "Purge text style: Notes", " ", "Purge line type...",
                              "Purge line type: Dashed", " ", "Purge dimension style...",
                              "Purge dimension style: ISO-25", " ", "Purge layer...", "Purge layer: Empty", " "}));
  EXPECT_EQ(Held(blocks, layers, linetypes, textStyles, dimStyles),
            (Names{"Inner", "Used", "*Model_Space", "0", "Busy", "Layered", "Continuous", "DimText", "Standard"}));
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetCurrentDimStyle()->GetName(); }), "Dim2");
  EXPECT_EQ(UndoNames(), Names{"Purge"});
  EXPECT_EQ(SheetLists()[CPurgeDlg::kBlocks], Names{"Inner"});

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(Held(blocks, layers, linetypes, textStyles, dimStyles),
            (Names{"Outer", "Inner", "Used", "*Model_Space", "Empty", "0", "Busy", "Dashed", "Layered", "Continuous",
                   "notes", "DimText", "Standard", "ISO-25"}));
}

// Purging the current layer, text style or linetype leaves each variable
// naming the current record on the record every drawing holds, never on
// one that is gone.
TEST_F(PurgeCommandTest, TheVariablesOfPurgedCurrentRecordsFallBackToTheDefaults) {
  script_.OnWindowThread([this] {
    FcGraph& graph = script_.Drawing();
    graph.SetCurrentLayer("Empty");
    graph.SetCurrentTextStyle("Notes");
    graph.SetCurrentLinetype("Dashed");
    return 0;
  });
  AnswerPurge({{}, {"Empty"}, {"Dashed"}, {"Notes"}, {}});
  ASSERT_TRUE(script_.Run({"purge"}));
  EXPECT_EQ(Held({}, {"Empty"}, {"Dashed"}, {"Notes"}, {}), Names{});
  const Names current = script_.OnWindowThread([this] {
    const FcGraph& graph = script_.Drawing();
    const FcSystemVar& vars = graph.GetSysVars();
    return Names{vars.clayer.str(), graph.GetCurrentLayer()->GetName(), vars.textstyle.str(),
                 graph.GetCurrentTextStyle()->GetName(), vars.celtype.str()};
  });
  EXPECT_EQ(current, (Names{"0", "0", "standard", "standard", "ByLayer"}));
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetCurrentLinetype(); }), nullptr);
}

// A dimension style's own arrow blocks are in use though no dimension uses
// the style: purging one would leave the style naming a block the drawing
// lacks.
TEST_F(PurgeCommandTest, ADimensionStylesArrowBlocksStay) {
  const Names arrows{"Arrow", "Arrow1", "Arrow2", "LeaderArrow"};
  script_.OnWindowThread([this, &arrows] {
    FcGraph& graph = script_.Drawing();
    for (const std::string& name : arrows) graph.GetBlockList().AddNew()->SetName(name);
    FcDimStyle* style = graph.GetDimStyleList().Find("Dim2");
    style->SetDimblk(arrows[0]);
    style->SetDimblk1(arrows[1]);
    style->SetDimblk2(arrows[2]);
    style->SetDimldrblk(arrows[3]);
    return 0;
  });
  EXPECT_EQ(SheetLists()[CPurgeDlg::kBlocks], Names{"Outer"});
  AnswerPurge({arrows});
  ASSERT_TRUE(script_.Run({"purge"}));
  EXPECT_EQ(Held(arrows, {}, {}, {}, {}), arrows);
}

// A linetype that only a multiline style's element draws with is in use:
// the sheet leaves it out, and purging it by name keeps it.
TEST_F(PurgeCommandTest, AMultilineStylesLinetypeStays) {
  script_.OnWindowThread([this] {
    FcGraph& graph = script_.Drawing();
    graph.GetOrCreateLinetype("Styled");
    auto* style = new FcMLineStyle;
    style->AddElement(1, static_cast<std::int16_t>(graph.GetLinetypeList().GetCount() - 1), 0.5);
    dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_MLINESTYLE"))->SetAt("TWO", style);
    return 0;
  });
  EXPECT_EQ(SheetLists()[CPurgeDlg::kLinetypes], Names{"Dashed"});
  AnswerPurge({{}, {}, {"Styled"}});
  ASSERT_TRUE(script_.Run({"purge"}));
  EXPECT_EQ(Held({}, {}, {"Styled"}, {}, {}), Names{"Styled"});
}

// A text style that only an entity's own style overrides name is in use:
// the dimension, the leader and the tolerance each draw their text with it.
TEST_F(PurgeCommandTest, ATextStyleAnEntitysOverridesNameStays) {
  const Names overridden{"ForDimension", "ForLeader", "ForTolerance"};
  ASSERT_TRUE(script_.Run({"dimlinear", "0,0", "30,0", "15,10", ""}));
  const std::vector<const FcDimension*> dimensions = EntitiesOf<FcDimension>();
  ASSERT_EQ(dimensions.size(), 1u);
  script_.OnWindowThread([this, &overridden, &dimensions] {
    FcGraph& graph = script_.Drawing();
    auto* leader = new FcLeader;
    leader->AppendVertex({0, 0});
    leader->AppendVertex({10, 10});
    graph.AddEntity(leader, false);
    auto* tolerance = new FcTolerance;
    graph.AddEntity(tolerance, false);
    FcEntity* const owners[] = {const_cast<FcDimension*>(dimensions[0]), leader, tolerance};
    for (std::size_t i = 0; i < overridden.size(); ++i) {
      const FcHandle style = graph.FindOrCreateTextStyle(overridden[i])->GetHandle();
      owners[i]
          ->GetXdata()
          .GetForApp(graph.GetAppIdList().FindByName("ACAD"))
          ->SetChain(BuildResBufList(1000, "DSTYLE", 1002, "{", 1070, 340, 1005, style, 1002, "}", 0));
    }
    return 0;
  });
  EXPECT_EQ(SheetLists()[CPurgeDlg::kTextStyles], Names{"Notes"});
  AnswerPurge({{}, {}, {}, overridden});
  ASSERT_TRUE(script_.Run({"purge"}));
  EXPECT_EQ(Held({}, {}, {}, overridden, {}), overridden);
}

// The last dimension style is never listed, and never purged when named.
TEST_F(PurgeCommandTest, TheOnlyDimensionStyleStays) {
  script_.OnWindowThread([this] {
    FcDimStyleList& styles = script_.Drawing().GetDimStyleList();
    styles.RemoveByHandle(styles.Find("Dim2")->GetHandle());
    return 0;
  });
  EXPECT_TRUE(SheetLists()[CPurgeDlg::kDimStyles].empty());
  AnswerPurge({{}, {}, {}, {}, {"ISO-25"}});
  ASSERT_TRUE(script_.Run({"purge"}));
  EXPECT_EQ(Held({}, {}, {}, {}, {"ISO-25"}), Names{"ISO-25"});
  for (const std::string& line : Printed()) EXPECT_NE(line, "Purge dimension style: ISO-25");
}

}  // namespace
