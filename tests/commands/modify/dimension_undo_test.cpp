#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "commands/dialogs/ent_prop_dlg.h"
#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "entities/dimension.h"
#include "files/drawing_file.h"
#include "filers/filer.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/object_test_support.h"
#include "tests/support/pickable_script.h"
#include "tests/support/temp_dir.h"

namespace {

// A line on layer 0 from (x1,y1) to (x2,y2), of the colour when one is
// given.
std::string LineRecord(int x1, int y1, int x2, int y2, const std::string& color = "") {
  std::vector<std::pair<int, std::string>> groups = {{0, "LINE"}, {8, "0"}};
  if (!color.empty()) groups.emplace_back(62, color);
  for (const auto& [code, value] : {std::pair{10, x1}, {20, y1}, {11, x2}, {21, y2}})
    groups.emplace_back(code, std::to_string(value));
  return Groups(groups);
}

// A dimension as another program saved it: its block *D1 holds only the
// dimension line and the two extension lines, its measurement (123.5) is
// not the distance it spans (100), and its type says the block is its
// own. Building the block again would give other entities and measure
// 100. A red line below it is MatchProp's source.
std::string FileWithADimension() {
  const std::string block = Groups({{0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"}, {3, "*D1"}}) +
                            LineRecord(100, 150, 200, 150) + LineRecord(100, 100, 100, 155) +
                            LineRecord(200, 100, 200, 155) + Groups({{0, "ENDBLK"}, {8, "0"}});
  const std::string dimension =
      Groups({{0, "DIMENSION"}, {8, "0"}, {2, "*D1"}, {70, "32"}, {42, "123.5"}}) +
      Groups({{10, "150"}, {20, "150"}, {11, "150"}, {21, "155"}, {13, "100"}, {23, "100"}, {14, "200"}, {24, "100"}});
  return Groups({{0, "SECTION"}, {2, "BLOCKS"}}) + block + Groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) +
         dimension + LineRecord(20, 20, 60, 20, "1") + Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

// What Undo must give back: the dimension's block and its entities, its
// measurement and type, and the dimension blocks of the drawing.
struct DimensionState {
  FcHandle block = 0;
  int blockEntities = -1;
  double measurement = 0.0;
  int type = 0;
  // Handle, name and entity count of every "*D" block of the table,
  // referenced or not.
  std::vector<std::string> dimensionBlocks;
  // The dimension and its block's entities as DXF writes them.
  std::string saved;
  friend bool operator==(const DimensionState&, const DimensionState&) = default;
};

std::ostream& operator<<(std::ostream& out, const DimensionState& s) {
  out << "block " << s.block << " of " << s.blockEntities << " entities, measurement " << s.measurement << ", type "
      << s.type << ", dimension blocks:";
  for (const std::string& block : s.dimensionBlocks) out << " [" << block << "]";
  return out << "\n" << s.saved;
}

// The file opened as DXF, or saved as DWG and opened again, where the
// dimension finds its block by handle.
class DimensionUndoTest : public PickableScriptTest, public ::testing::WithParamInterface<FcFileKind> {
 protected:
  void SetUp() override {
    const std::string text = FileWithADimension();
    const std::string dwg = folder_.path() + "dimension.dwg";
    const bool opened = script_.OnWindowThread([&] {
      FcGraph& graph = script_.Drawing();
      std::uint8_t skipped = 0;
      if (OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &skipped) != FcOpenResult::kDone) {
        return false;
      }
      if (GetParam() == FcFileKind::kDwg &&
          (SaveDrawing(graph, dwg, FcFileKind::kDwg, false, false) != FcSaveResult::kDone ||
           OpenDrawing(graph, dwg, false, &skipped) != FcOpenResult::kDone)) {
        return false;
      }
      graph.Regen();
      return true;
    });
    ASSERT_TRUE(opened);
    ShowPickableWindow(script_);
  }

  DimensionState State() {
    return script_.OnWindowThread([this] {
      DimensionState state;
      const FcGraph& graph = script_.Drawing();
      const FcBlockList& blocks = graph.GetBlockList();
      for (int i = 0; i < blocks.GetBlockCount(); ++i) {
        const FcBlock* block = blocks.GetAt(i);
        if (block->GetName().starts_with("*D")) {
          state.dimensionBlocks.push_back(std::to_string(block->GetHandle()) + " " + block->GetName() + " " +
                                          std::to_string(block->GetEntities().GetCount()));
        }
      }
      std::vector<FcDimension*> dimensions;
      for (FcEntity* entity : *script_.Drawing().GetCurrentEntitySet()) {
        if (auto* dimension = dynamic_cast<FcDimension*>(entity)) dimensions.push_back(dimension);
      }
      if (dimensions.size() != 1) return state;
      FcDimension& dimension = *dimensions.front();
      FcFiler filer;
      StartMemory(filer, FcFileKind::kAsciiDxf, &script_.Drawing());
      dimension.WriteDxf(filer);
      state.measurement = dimension.GetMeasurement();
      state.type = dimension.GetDimType();
      if (FcBlock* block = dimension.GetDimBlock()) {
        state.block = block->GetHandle();
        state.blockEntities = block->GetEntities().GetCount();
        for (FcEntity* entity : block->GetEntities()) entity->WriteDxf(filer);
      }
      state.saved = Contents(filer);
      return state;
    });
  }

  TempDir folder_;
  ScriptedDialogs dialogs_;
};

struct CommandCase {
  std::vector<std::string> command;
  // Answers the dialogs the command shows.
  std::function<void(ScriptedDialogs&)> dialogs;
};

// Every command that changes an entity in place records it the same way;
// whether or not it builds the dimension's block again, Undo gives back
// the block the file gave, with its entities, measurement and type, and
// leaves no other dimension block behind; Redo gives back what the
// command made.
TEST_P(DimensionUndoTest, UndoGivesBackTheBlockMeasurementAndTypeTheFileGave) {
  const std::vector<CommandCase> cases = {
      {{"move", "150,150", "", "0,0", "10,5"}, {}},
      {{"Change", "150,150", ""},
       [](ScriptedDialogs& dialogs) {
         dialogs.Answer<CEntPropDlg>([](CEntPropDlg& dialog) {
           dialog.m_nColor = 3;
           return CModalDialog::kOk;
         });
       }},
      {{"matchprop", "40,20", "150,150", ""}, {}},
      {{"stretch", "205,95", "195,160", "", "0,0", "10,0"}, {}},
  };
  const DimensionState file = State();
  ASSERT_EQ(file.blockEntities, 3);
  ASSERT_EQ(file.measurement, 123.5);
  ASSERT_EQ(file.type, 32);
  ASSERT_EQ(file.dimensionBlocks.size(), 1u);
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.command[0]);
    if (c.dialogs) c.dialogs(dialogs_);
    ASSERT_TRUE(RunScript(script_, c.command[0], {c.command.begin() + 1, c.command.end()}));
    EXPECT_EQ(dialogs_.AnswersLeft(), 0);
    const DimensionState changed = State();
    ASSERT_NE(changed.saved, file.saved) << "the command changed nothing";

    ASSERT_TRUE(script_.Run({"undo"}));
    EXPECT_EQ(State(), file) << "undone";
    ASSERT_TRUE(script_.Run({"redo"}));
    EXPECT_EQ(State(), changed) << "redone";
    ASSERT_TRUE(script_.Run({"undo"}));
    EXPECT_EQ(State(), file) << "undone again";
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(FileKinds, DimensionUndoTest, ::testing::Values(FcFileKind::kAsciiDxf, FcFileKind::kDwg),
                         [](const ::testing::TestParamInfo<FcFileKind>& info) {
                           return info.param == FcFileKind::kDwg ? std::string("Dwg") : std::string("Dxf");
                         });

}  // namespace
