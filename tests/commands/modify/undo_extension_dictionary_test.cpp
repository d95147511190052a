#include <functional>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_markers.h"
#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "files/drawing_file.h"
#include "tests/support/every_kind_drawing.h"
#include "tests/support/pickable_script.h"
#include "tests/support/run_command.h"
#include "tests/support/saved_drawing_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Every object of the drawing that may own an extension dictionary: the
// entities of every block, model space's too, the blocks themselves and
// the records of the tables commands change.
void ForEachOwner(FcGraph& graph, const std::function<void(FcObject&)>& visit) {
  FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    FcBlock& block = *blocks.GetAt(i);
    visit(block);
    for (FcEntity* entity : block.GetEntities()) visit(*entity);
  }
  for (int i = 0; i < graph.GetLayerList().GetCount(); ++i) visit(*graph.GetLayerList().GetAt(i));
  for (int i = 0; i < graph.GetLinetypeList().GetCount(); ++i) visit(*graph.GetLinetypeList().GetAt(i));
  for (int i = 0; i < graph.GetTextStyleList().GetCount(); ++i) visit(*graph.GetTextStyleList().GetAt(i));
  for (int i = 0; i < graph.GetDimStyleList().GetCount(); ++i) visit(*graph.GetDimStyleList().GetAt(i));
}

// Gives each owner without one an extension dictionary that holds an empty
// dictionary; the number given.
int GiveDictionaries(FcGraph& graph) {
  int given = 0;
  ForEachOwner(graph, [&graph, &given](FcObject& owner) {
    if (owner.GetExtDictionary() != nullptr) return;
    auto* dictionary = new FcDictionary;
    graph.TakeHandle(*dictionary);
    auto* entry = new FcDictionary;
    graph.TakeHandle(*entry);
    dictionary->SetAt("KOVRA_NOTES", entry);
    owner.SetExtDictionary(dictionary);
    ++given;
  });
  return given;
}

int CountDictionaries(FcGraph& graph) {
  int count = 0;
  ForEachOwner(graph, [&count](FcObject& owner) {
    const FcDictionary* dictionary = owner.GetExtDictionary();
    if (dictionary != nullptr && dictionary->GetAt("KOVRA_NOTES") != nullptr) ++count;
  });
  return count;
}

// The drawing of every kind, each owner with a dictionary, saved as DXF
// and opened again: the dictionaries come from the file, as they come from
// another program's.
bool DrawEveryKindWithDictionaries(ScriptedView& script, const TempDir& dir) {
  ShowPickableWindow(script);
  if (!DrawEveryKind(script)) return false;
  const std::string path = dir.path() + "owners.dxf";
  const bool opened = script.OnWindowThread([&script, &path] {
    FcGraph& graph = script.Drawing();
    const int given = GiveDictionaries(graph);
    if (SaveDrawing(graph, path, FcFileKind::kAsciiDxf, true, false) != FcSaveResult::kDone) return false;
    if (OpenDrawing(graph, path, false, nullptr) != FcOpenResult::kDone) return false;
    EXPECT_EQ(CountDictionaries(graph), given);
    return true;
  });
  ShowPickableWindow(script);
  return opened;
}

void ExpectUndoAndRedoKeepTheDictionaries(const EveryKindEdit& c) {
  ScriptedView script;
  const TempDir dir;
  ASSERT_TRUE(DrawEveryKindWithDictionaries(script, dir));
  ASSERT_TRUE(RunAll(script, c.prepare));
  const std::string before = SavedText(script);
  ASSERT_TRUE(RunAll(script, {c.command}));
  const std::string after = SavedText(script);
  ASSERT_NE(after, before) << "the command changed nothing";
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(script.Run({"undo"}));
    ExpectSavedText(script, before, "undone");
    ASSERT_TRUE(script.Run({"redo"}));
    ExpectSavedText(script, after, "redone");
  }
}

TEST(UndoExtensionDictionaryTest, UndoAndRedoGiveBackWhatEachObjectOwns) {
  ProgramCommandsScope table;
  std::vector<EveryKindEdit> cases = EditsOfEveryKind();
  for (const EveryKindEdit& c : cases) {
    SCOPED_TRACE(c.command[0] + " " + c.command[1]);
    ExpectUndoAndRedoKeepTheDictionaries(c);
  }
}

}  // namespace
