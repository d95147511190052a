#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "commands/dialogs/ent_prop_dlg.h"
#include "commands/undo_section.h"
#include "core/matrix2d.h"
#include "database/block.h"
#include "database/entity_sets.h"
#include "database/graph.h"
#include "database/layer.h"
#include "entities/dimensions/dimension.h"
#include "files/drawing_file.h"
#include "filers/filer.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/library_reading.h"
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

// A linear dimension from (100,y) to (200,y) with its line at y + 50,
// measuring 123.5, not the distance it spans (100); drawn through the
// block of the type flags (32: the block is its own) shifted up by lift.
std::string DimensionRecord(int y, const std::string& flags, int lift = 0) {
  const auto at = [](int value) { return std::to_string(value); };
  return Groups({{0, "DIMENSION"}, {8, "0"}, {2, "*D1"}, {12, "0"}, {22, at(lift)}, {70, flags}, {42, "123.5"}}) +
         Groups({{10, "150"},
                 {20, at(y + 50)},
                 {11, "150"},
                 {21, at(y + 55)},
                 {13, "100"},
                 {23, at(y)},
                 {14, "200"},
                 {24, at(y)}});
}

// A drawing whose block *D1 holds only the dimension line and the two
// extension lines of a dimension from (100,100) to (200,100), as another
// program saved it, with the dimensions given, and a red line below them
// that is MatchProp's source. Building the block again would give other
// entities and measure 100.
std::string FileWithDimensions(const std::string& dimensions, const std::string& tables = "") {
  const std::string block = Groups({{0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"}, {3, "*D1"}}) +
                            LineRecord(100, 150, 200, 150) + LineRecord(100, 100, 100, 155) +
                            LineRecord(200, 100, 200, 155) + Groups({{0, "ENDBLK"}, {8, "0"}});
  return tables + Groups({{0, "SECTION"}, {2, "BLOCKS"}}) + block +
         Groups({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}}) + dimensions + LineRecord(20, 20, 60, 20, "1") +
         Groups({{0, "ENDSEC"}, {0, "EOF"}});
}

// The dimension of the block, its own.
std::string FileWithADimension() { return FileWithDimensions(DimensionRecord(100, "32")); }

// Two dimensions drawn through the one block, as files may have them: the
// second is the first lifted by 100 and draws the block lifted by 100.
std::string FileWithASharedBlock() {
  return FileWithDimensions(DimensionRecord(100, "0") + DimensionRecord(200, "0", 100));
}

// What each dimension of model space draws, oldest first: its block's
// handle and entities as DXF writes them; "none" for one without a block.
std::vector<std::string> Pictures(FcGraph& graph) {
  std::vector<std::string> pictures;
  for (FcEntity* entity : *graph.GetCurrentEntitySet()) {
    const auto* dimension = dynamic_cast<const FcDimension*>(entity);
    if (dimension == nullptr) continue;
    const FcBlock* block = dimension->GetDimBlock();
    if (block == nullptr) {
      pictures.emplace_back("none");
      continue;
    }
    FcFiler entities;
    StartMemory(entities, FcFileKind::kAsciiDxf, &graph);
    for (FcEntity* each : block->GetEntities()) each->WriteDxf(entities);
    pictures.push_back(std::to_string(block->GetHandle()) + "\n" + Contents(entities));
  }
  return pictures;
}

// What Undo must give back: the dimension's block and its entities, its
// measurement and type, and the dimension blocks of the drawing.
struct DimensionState {
  FcHandle block = 0;
  int blockEntities = -1;
  double measurement = 0.0;
  int type = 0;
  // Handle, name, entity count and entities (as DXF writes them) of every
  // "*D" block of the table, referenced or not.
  std::vector<std::string> dimensionBlocks;
  // The dimension and its block's entities as DXF writes them.
  std::string saved;
  // The other dimensions of the drawing as DXF writes them.
  std::string others;
  // What every dimension draws (Pictures).
  std::vector<std::string> pictures;
  friend bool operator==(const DimensionState&, const DimensionState&) = default;
};

std::ostream& operator<<(std::ostream& out, const DimensionState& s) {
  out << "block " << s.block << " of " << s.blockEntities << " entities, measurement " << s.measurement << ", type "
      << s.type << ", dimension blocks:";
  for (const std::string& block : s.dimensionBlocks) out << " [" << block << "]";
  return out << "\n" << s.saved << s.others;
}

// The file opened as DXF, or saved as DWG and opened again, where the
// dimension finds its block by handle.
class DimensionUndoTest : public PickableScriptTest, public ::testing::WithParamInterface<FcFileKind> {
 protected:
  void SetUp() override { Open(FileWithADimension()); }

  void Open(const std::string& text) {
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
        if (!block->GetName().starts_with("*D")) continue;
        FcFiler entities;
        StartMemory(entities, FcFileKind::kAsciiDxf, &script_.Drawing());
        for (FcEntity* entity : block->GetEntities()) entity->WriteDxf(entities);
        state.dimensionBlocks.push_back(std::to_string(block->GetHandle()) + " " + block->GetName() + " " +
                                        std::to_string(block->GetEntities().GetCount()) + "\n" + Contents(entities));
      }
      std::vector<FcDimension*> dimensions;
      for (FcEntity* entity : *script_.Drawing().GetCurrentEntitySet()) {
        if (auto* dimension = dynamic_cast<FcDimension*>(entity)) dimensions.push_back(dimension);
      }
      if (dimensions.empty()) return state;
      state.pictures = Pictures(script_.Drawing());
      FcFiler others;
      StartMemory(others, FcFileKind::kAsciiDxf, &script_.Drawing());
      for (std::size_t i = 1; i < dimensions.size(); ++i) dimensions[i]->WriteDxf(others);
      state.others = Contents(others);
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

  struct Case {
    std::vector<std::string> command;
    // Answers the dialogs the command shows.
    std::function<void(ScriptedDialogs&)> dialogs;
    // Run instead of a command when given: edits made within one undo
    // step, as a command or a script of several edits makes them.
    std::function<void(FcGraph&)> step;
  };

  // Looks at the drawing redone to the changed state, before the last Undo.
  using RedoneCheck = std::function<void(const DimensionState& file, const DimensionState& changed)>;

  // Every case changes the drawing as the file gave it; Undo gives back
  // the file's state (dimensions, their blocks with their entities,
  // measurements and types, and no other dimension block), Redo the
  // changed one, and Undo once more the file's again.
  void ExpectUndoAndRedo(const std::vector<Case>& cases, const RedoneCheck& redone = {}) {
    const DimensionState file = State();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.command[0]);
      if (c.dialogs) c.dialogs(dialogs_);
      if (c.step) {
        ASSERT_TRUE(script_.OnWindowThread([&] {
          c.step(script_.Drawing());
          return true;
        }));
      } else {
        ASSERT_TRUE(RunScript(script_, c.command[0], {c.command.begin() + 1, c.command.end()}));
      }
      EXPECT_EQ(dialogs_.AnswersLeft(), 0);
      const DimensionState changed = State();
      ASSERT_NE(changed, file) << "the command changed nothing";

      ASSERT_TRUE(script_.Run({"undo"}));
      EXPECT_EQ(State(), file) << "undone";
      ASSERT_TRUE(script_.Run({"redo"}));
      EXPECT_EQ(State(), changed) << "redone";
      if (redone) {
        ASSERT_NO_FATAL_FAILURE(redone(file, changed));
      }
      ASSERT_TRUE(script_.Run({"undo"}));
      EXPECT_EQ(State(), file) << "undone again";
    }
    EXPECT_EQ(dialogs_.Unexpected(), 0);
  }

  // The drawing saved as the kind, with the library's audit of a DXF file,
  // and opened again: each dimension draws what it drew before, through a
  // block of the same handle.
  void ExpectSavedAndReopened(FcFileKind kind, const DimensionState& changed) {
    const std::string path = folder_.path() + (kind == FcFileKind::kDwg ? "saved.dwg" : "saved.dxf");
    ASSERT_TRUE(script_.OnWindowThread(
        [&] { return SaveDrawing(script_.Drawing(), path, kind, true, false) == FcSaveResult::kDone; }));
    if (kind != FcFileKind::kDwg) {
      EXPECT_EQ(AuditErrors(path), "");
    }
    FcGraph reopened;
    std::uint8_t skipped = 0;
    ASSERT_EQ(OpenDrawing(reopened, path, false, &skipped), FcOpenResult::kDone);
    EXPECT_EQ(Pictures(reopened), changed.pictures);
  }

  TempDir folder_;
  ScriptedDialogs dialogs_;
};

// The dimensions of model space, oldest first.
void FindDimensions(FcGraph& graph, FcEntitySets& dimensions) {
  for (FcEntity* entity : *graph.GetCurrentEntitySet()) {
    if (entity->GetKind() == kEntityDimension) dimensions.Add(entity);
  }
}

// Moves the first dimension, which builds its block again, and erases it
// when asked, all in one undo step.
void MoveFirstDimension(FcGraph& graph, bool erase) {
  FcEntitySets dimensions(1);
  FindDimensions(graph, dimensions);
  FcEntitySets first(1);
  first.Add(dimensions.GetAt(0));
  FcUndoSection section(graph, "MoveErase", FcUndoSection::Steps::kWholeRun);
  if (!section.RecordChanged(first)) return;
  FcMatrix2d matrix;
  TranslationMatrix(10.0, 5.0, matrix);
  first.GetAt(0)->Transform(matrix);
  if (erase) section.EraseRecorded(first);
}

void MoveFirst(FcGraph& graph) { MoveFirstDimension(graph, false); }
void MoveThenErase(FcGraph& graph) { MoveFirstDimension(graph, true); }

// Every command that changes an entity in place records it the same way;
// whether or not it builds the dimension's block again, Undo gives back
// the block the file gave, with its entities, measurement and type, and
// leaves no other dimension block behind; Redo gives back what the
// command made. A dimension changed and erased within one step gets its
// block's entities back with it.
TEST_P(DimensionUndoTest, UndoGivesBackTheBlockMeasurementAndTypeTheFileGave) {
  const DimensionState file = State();
  ASSERT_EQ(file.blockEntities, 3);
  ASSERT_EQ(file.measurement, 123.5);
  ASSERT_EQ(file.type, 32);
  ASSERT_EQ(file.dimensionBlocks.size(), 1u);
  ExpectUndoAndRedo({
      {{"move", "150,150", "", "0,0", "10,5"}, {}, {}},
      {{"Change", "150,150", ""},
       [](ScriptedDialogs& dialogs) {
         dialogs.Answer<CEntPropDlg>([](CEntPropDlg& dialog) {
           dialog.m_nColor = 3;
           return CModalDialog::kOk;
         });
       },
       {}},
      {{"matchprop", "40,20", "150,150", ""}, {}, {}},
      {{"stretch", "205,95", "195,160", "", "0,0", "10,0"}, {}, {}},
      {{"erase", "150,150", ""}, {}, {}},
      {{"move, then erase in the same step"}, {}, MoveThenErase},
  });
}

// Changing one of two dimensions that share a block builds the shared
// block again; Undo gives both dimensions back the block the file gave,
// whether the step changed one of them or both.
TEST_P(DimensionUndoTest, UndoGivesBackABlockTwoDimensionsShare) {
  ASSERT_NO_FATAL_FAILURE(Open(FileWithASharedBlock()));
  const DimensionState file = State();
  ASSERT_EQ(file.blockEntities, 3);
  ASSERT_FALSE(file.others.empty());
  ASSERT_EQ(file.dimensionBlocks.size(), 1u);
  ExpectUndoAndRedo({
      {{"move", "150,150", "", "0,0", "10,5"}, {}, {}},
      {{"move", "205,95", "195,260", "", "0,0", "10,5"}, {}, {}},
      {{"move, then erase in the same step"}, {}, MoveThenErase},
  });
}

// The first of two dimensions that share a block changed by a command
// builds a block of its own: the shared block stays as the file gave it,
// and so does the second dimension's picture. Undo takes the new block
// away with the first dimension's link to it, Redo brings both back, and
// saved as DXF or DWG each dimension names its own block.
TEST_P(DimensionUndoTest, ChangingOneOfTwoDimensionsThatShareABlockLeavesTheOtherAlone) {
  ASSERT_NO_FATAL_FAILURE(Open(FileWithASharedBlock()));
  const DimensionState file = State();
  ASSERT_EQ(file.pictures.size(), 2u);
  ASSERT_EQ(file.pictures[0], file.pictures[1]);
  ExpectUndoAndRedo(
      {
          {{"move", "150,150", "", "0,0", "10,5"}, {}, {}},
          {{"stretch", "205,95", "195,160", "", "0,0", "10,0"}, {}, {}},
          {{"dimedit", "n", "about <>", "150,150", ""}, {}, {}},
      },
      [this](const DimensionState& file, const DimensionState& changed) {
        EXPECT_NE(changed.block, file.block) << "the changed dimension builds a block of its own";
        ASSERT_EQ(changed.pictures.size(), 2u);
        EXPECT_EQ(changed.pictures[1], file.pictures[1]) << "the other dimension keeps its picture";
        EXPECT_EQ(changed.dimensionBlocks.size(), file.dimensionBlocks.size() + 1);
        for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
          SCOPED_TRACE(kind == FcFileKind::kDwg ? "saved as DWG" : "saved as DXF");
          ExpectSavedAndReopened(kind, changed);
        }
      });
}

// A block reference may name a dimension's block too: the dimension,
// moved, builds a block of its own, and the reference goes on drawing the
// block as the file gave it.
TEST_P(DimensionUndoTest, ABlockReferenceKeepsDrawingTheBlockOfAChangedDimension) {
  ASSERT_TRUE(script_.Run({"-insert", "*D1", "300,0", "1", "", "0"}));
  const DimensionState file = State();
  ASSERT_EQ(file.dimensionBlocks.size(), 1u);
  ASSERT_TRUE(RunScript(script_, "move", {"150,150", "", "0,0", "10,5"}));
  const DimensionState moved = State();
  EXPECT_NE(moved.block, file.block);
  ASSERT_EQ(moved.dimensionBlocks.size(), 2u);
  EXPECT_EQ(moved.dimensionBlocks[0], file.dimensionBlocks[0]) << "the referenced block stays as it was";
}

// A dimension on a frozen layer is not drawn, so nothing builds it a block
// when it has none. Undo takes it back to having no block and builds it
// none: the block the edit built stays, unused, and Redo takes it up
// again.
TEST_P(DimensionUndoTest, ADimensionWithoutABlockGetsNoNewOneOnUndo) {
  ASSERT_TRUE(script_.OnWindowThread([this] {
    FcLayer* layer = script_.Drawing().FindOrCreateLayer("Frozen");
    FcEntitySets dimensions(1);
    FindDimensions(script_.Drawing(), dimensions);
    if (layer == nullptr || dimensions.GetCount() != 1) return false;
    layer->SetFrozen(true);
    dimensions.GetAt(0)->SetLayer(layer);
    static_cast<FcDimension*>(dimensions.GetAt(0))->BindBlock(nullptr);
    return true;
  }));
  for (const auto& step : {MoveFirst, MoveThenErase}) {
    const DimensionState before = State();
    ASSERT_FALSE(before.saved.empty());
    ASSERT_EQ(before.block, 0u);
    ASSERT_TRUE(script_.OnWindowThread([&] {
      step(script_.Drawing());
      return true;
    }));
    const DimensionState changed = State();
    ASSERT_EQ(changed.dimensionBlocks.size(), before.dimensionBlocks.size() + 1);
    ASSERT_TRUE(script_.Run({"undo"}));
    DimensionState undone = State();
    EXPECT_EQ(undone.dimensionBlocks, changed.dimensionBlocks);
    undone.dimensionBlocks = before.dimensionBlocks;
    EXPECT_EQ(undone, before);
    ASSERT_TRUE(script_.Run({"redo"}));
    EXPECT_EQ(State(), changed);
    ASSERT_TRUE(script_.Run({"undo"}));
  }
}

// A copy of a dimension builds its block when it is first drawn, after the
// step recorded it. Undo leaves that block, unused; Redo brings back the
// copy drawing it, as the command left it, and builds no other, however
// often the step is undone and redone.
TEST_P(DimensionUndoTest, RedoneCopiesDrawTheBlocksTheCommandBuiltThem) {
  const std::vector<std::vector<std::string>> commands = {
      {"copy", "150,150", "", "0,0", "0,100"},
      {"mirror", "150,150", "", "0,300", "10,300", ""},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0]);
    const DimensionState before = State();
    ASSERT_TRUE(RunScript(script_, command[0], {command.begin() + 1, command.end()}));
    const DimensionState copied = State();
    ASSERT_EQ(copied.pictures.size(), before.pictures.size() + 1);
    for (int round = 0; round < 2; ++round) {
      ASSERT_TRUE(script_.Run({"undo"}));
      EXPECT_EQ(State().pictures, before.pictures) << "undone";
      ASSERT_TRUE(script_.Run({"redo"}));
      EXPECT_EQ(State(), copied) << "redone";
    }
    ASSERT_TRUE(script_.Run({"undo"}));
  }
}

INSTANTIATE_TEST_SUITE_P(FileKinds, DimensionUndoTest, ::testing::Values(FcFileKind::kAsciiDxf, FcFileKind::kDwg),
                         [](const ::testing::TestParamInfo<FcFileKind>& info) {
                           return info.param == FcFileKind::kDwg ? std::string("Dwg") : std::string("Dxf");
                         });

}  // namespace
