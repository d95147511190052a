#include <cstddef>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "commands/dialogs/block_def_dlg.h"
#include "commands/dialogs/layer_set_dlg.h"
#include "commands/dialogs/purge_dlg.h"
#include "commands/dialogs/save_dwg_dlg.h"
#include "commands/dialogs/select_blk_dlg.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/dictionary.h"
#include "database/dim_style.h"
#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "entities/blocks/raster_image.h"
#include "files/drawing_file.h"
#include "files/drawing_handles.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/every_kind_drawing.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/notes_dictionary.h"
#include "tests/support/pickable_script.h"
#include "tests/support/python_runs.h"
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

// Gives each owner without one an extension dictionary that holds a
// dictionary of notes, and in that an image definition and a reactor, as
// other programs' notes may keep kinds the image dictionary holds; the
// number given.
int GiveDictionaries(FcGraph& graph) {
  int given = 0;
  ForEachOwner(graph, [&graph, &given](FcObject& owner) {
    if (owner.GetExtDictionary() != nullptr) return;
    GiveNotesDictionary(graph, owner);
    auto* notes = static_cast<FcDictionary*>(owner.GetExtDictionary()->GetAt("KOVRA_NOTES"));
    auto* definition = new FcRasterImageDef;
    graph.TakeHandle(*definition);
    definition->SetFilePath("notes/sketch.jpg");
    notes->SetAt("KOVRA_PICTURE", definition);
    auto* reactor = new FcRasterImageDefReactor;
    graph.TakeHandle(*reactor);
    reactor->SetImageHandle(owner.GetHandle());
    notes->SetAt("KOVRA_REACTOR", reactor);
    ++given;
  });
  return given;
}

bool HoldsNotes(const FcObject& owner) {
  const FcDictionary* dictionary = owner.GetExtDictionary();
  const auto* notes = dictionary != nullptr ? dynamic_cast<FcDictionary*>(dictionary->GetAt("KOVRA_NOTES")) : nullptr;
  return notes != nullptr && dynamic_cast<FcRasterImageDef*>(notes->GetAt("KOVRA_PICTURE")) != nullptr &&
         dynamic_cast<FcRasterImageDefReactor*>(notes->GetAt("KOVRA_REACTOR")) != nullptr;
}

int CountDictionaries(FcGraph& graph) {
  int count = 0;
  ForEachOwner(graph, [&count](FcObject& owner) { count += HoldsNotes(owner) ? 1 : 0; });
  return count;
}

// The entities of every block that own no notes. A dimension's block is
// left out: it is built again from the dimension, not copied, wherever the
// dimension goes.
int EntitiesWithoutNotes(FcGraph& graph) {
  int without = 0;
  FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock& block = *blocks.GetAt(i);
    if (block.GetName().starts_with("*D")) continue;
    for (const FcEntity* entity : block.GetEntities()) without += HoldsNotes(*entity) ? 0 : 1;
  }
  return without;
}

// The records nothing uses, each owning a dictionary like the rest, for
// the edits that delete records.
void AddSpareRecords(FcGraph& graph) {
  graph.FindOrCreateLayer("Spare");
  graph.GetOrCreateLinetype("Spare");
  graph.FindOrCreateTextStyle("Spare");
  graph.GetBlockList().AddNew()->SetName("SPARE");
}

// The drawing of every kind, each owner with a dictionary, saved as DXF
// and opened again: the dictionaries come from the file, as they come from
// another program's. The file is made once, by the first view that asks,
// into the folder; a view after it opens that file.
struct OwnersFile {
  explicit OwnersFile(const TempDir& folder) : path(folder.path() + "owners.dxf") {}
  std::string path;
  int given = 0;
};

bool DrawEveryKindWithDictionaries(ScriptedView& script, OwnersFile& owners) {
  ShowPickableWindow(script);
  if (owners.given == 0 && !DrawEveryKind(script)) return false;
  const bool opened = script.OnWindowThread([&script, &owners] {
    FcGraph& graph = script.Drawing();
    if (owners.given == 0) {
      AddRecordsTheEditsName(graph);
      AddSpareRecords(graph);
      owners.given = GiveDictionaries(graph);
      if (SaveDrawing(graph, owners.path, FcFileKind::kAsciiDxf, true, false) != FcSaveResult::kDone) return false;
    }
    if (OpenDrawing(graph, owners.path, false, nullptr) != FcOpenResult::kDone) return false;
    // Drawn as a window draws the file it opens, for the edits to pick from.
    graph.Regen();
    EXPECT_EQ(CountDictionaries(graph), owners.given);
    return true;
  });
  ShowPickableWindow(script);
  return opened;
}

// One edit of the drawing whose objects own dictionaries: the commands
// that prepare it, then the edit itself; false when it did not end.
struct OwnedEdit {
  std::string name;
  std::vector<std::vector<std::string>> prepare;
  std::function<bool(ScriptedView&, const TempDir&)> edit;
  // The undo steps the edit leaves.
  int steps = 1;
  // Whether the edit makes its new entities as copies of others, each of
  // which then owns a copy of its original's dictionary, and how many it
  // makes afresh beside them (a reference placed, its attribute and end).
  bool copies = false;
  int made = 0;
};

OwnedEdit Typed(const EveryKindEdit& c) {
  const std::string& command = c.command[0];
  return {command + " " + c.command[1], c.prepare,
          [command = c.command](ScriptedView& script, const TempDir&) { return RunAll(script, {command}); }, 1,
          command == "copy" || command == "mirror" || command == "array"};
}

// A grip edit: the entity picked where it is drawn, its grip taken and put
// down elsewhere, beyond the reach of the object snap.
OwnedEdit Grip(const std::string& name, FcPoint2d pick, FcPoint2d grip, FcPoint2d to) {
  return {"grip of the " + name, {}, [pick, grip, to](ScriptedView& script, const TempDir&) {
            script.Click(pick);
            script.Click(grip);
            script.Click(to);
            script.PressEsc();
            return script.WaitUntilIdle();
          }};
}

// The grips of every family of the drawing of every kind; the dimension's
// builds its block again.
std::vector<OwnedEdit> GripEdits() {
  return {
      Grip("line", {70, 20}, {120, 20}, {135, 35}),
      Grip("arc", {60, 80}, {80, 60}, {95, 45}),
      Grip("circle", {200, 80}, {200, 80}, {200, 85}),
      Grip("polyline", {50, 120}, {20, 120}, {5, 105}),
      Grip("hatch", {200, 150}, {200, 150}, {215, 165}),
      Grip("block reference", {300, 140}, {300, 120}, {315, 105}),
      Grip("ellipse", {300, 75}, {300, 60}, {305, 65}),
      Grip("spline", {200, 280}, {200, 280}, {200, 290}),
      Grip("text", {25, 255}, {20, 250}, {25, 245}),
      Grip("dimension", {230, 215}, {200, 200}, {195, 200}),
  };
}

// Edits through dialogs and of whole drawings: a layer deleted in the
// layer manager, every spare record purged, and this drawing's own file
// inserted as a block, which merges the file and places the reference in
// two steps.
std::vector<OwnedEdit> RecordEdits() {
  const auto deleteLayer = [](ScriptedView& script, const TempDir&) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CLayerSetDlg>([](CLayerSetDlg& dialog) {
      for (const auto& layer : dialog.Layers())
        if (layer->GetName() == "Spare") dialog.Delete(*layer);
      return CModalDialog::kOk;
    });
    return script.Run({"Layer"}) && dialogs.AnswersLeft() == 0;
  };
  const auto purge = [](ScriptedView& script, const TempDir&) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CPurgeDlg>([](CPurgeDlg& dialog) {
      for (CPurgePage& page : dialog.m_pages) page.m_names = {"SPARE", "Spare"};
      return CModalDialog::kOk;
    });
    return script.Run({"purge"}) && dialogs.AnswersLeft() == 0;
  };
  const auto insertFile = [](ScriptedView& script, const TempDir& dir) {
    return RunAll(script, {{"-insert", dir.path() + "owners.dxf", "420,20", "", "", ""}});
  };
  return {{"layer deleted", {}, deleteLayer}, {"purge", {}, purge}, {"drawing inserted", {}, insertFile, 2, true, 1}};
}

// The other ways entities are made as copies of others: through the
// clipboard, by a grip, as the pieces of an exploded reference, into a
// block that leaves the selection where it was, and through a block
// written to a file and inserted again.
std::vector<OwnedEdit> CopyEdits() {
  const auto throughClipboard = [](const std::string& take) {
    return [take](ScriptedView& script, const TempDir&) {
      const FakeClipboard clipboard;
      return RunAll(script, {{take, "200,150", "300,140", ""}, {"pasteclip", "420,20", "", "", ""}});
    };
  };
  const auto gripCopy = [](ScriptedView& script, const TempDir&) {
    script.Click({300, 140});
    script.Click({300, 120});
    script.Type("C");
    script.Click({420, 20});
    script.PressEsc();
    return script.WaitUntilIdle();
  };
  const auto explodeReference = [](ScriptedView& script, const TempDir&) {
    return RunAll(script, {{"explode", "300,140", ""}});
  };
  const auto keptInBlock = [](ScriptedView& script, const TempDir&) {
    ScriptedDialogs dialogs;
    dialogs.Answer<CBlkDefDlg>([](CBlkDefDlg&) { return CBlkDefDlg::kSelectObjects; });
    dialogs.Answer<CBlkDefDlg>([](CBlkDefDlg& dialog) {
      dialog.m_strName = "KEPT";
      dialog.m_nMode = CBlkDefDlg::kRemain;
      std::string message;
      return dialog.OnOK(message) ? CModalDialog::kOk : CModalDialog::kCancel;
    });
    return script.Run({"block", "200,150", "300,140", ""}) && dialogs.AnswersLeft() == 0;
  };
  const auto writeAndInsert = [](ScriptedView& script, const TempDir& dir) {
    const std::string path = dir.path() + "door.dxf";
    ScriptedDialogs dialogs;
    dialogs.Answer<CSelectBlkDlg>([](CSelectBlkDlg& dialog) { return dialog.OnOK("DOOR"); });
    dialogs.Answer<CSaveDWGDlg>([path](CSaveDWGDlg& dialog) {
      dialog.m_nFilterIndex = CSaveDWGDlg::kDxfType;
      dialog.m_strPathName = path;
      return CModalDialog::kOk;
    });
    return script.Run({"wblock"}) && dialogs.AnswersLeft() == 0 &&
           RunAll(script, {{"-insert", path, "420,20", "", "", "", "B8"}});
  };
  return {{"copyclip and pasteclip", {}, throughClipboard("copyclip"), 1, true, 1},
          {"cutclip and pasteclip", {}, throughClipboard("cutclip"), 2, true, 1},
          {"grip copy of the block reference", {}, gripCopy, 1, true},
          {"explode of the block reference", {}, explodeReference, 1, true},
          {"block keeping the selection", {}, keptInBlock, 1, true},
          {"wblock and insert", {}, writeAndInsert, 2, true, 3}};
}

// No object came back beside the one it stands for: every handle of the
// drawing names one object.
void ExpectHandlesUnique(ScriptedView& script, const std::string& when) {
  EXPECT_TRUE(script.OnWindowThread([&script] { return HandlesAreUnique(script.Drawing()); })) << when;
}

// How many objects of the file, found as another reader finds them, own
// an extension dictionary that holds the dictionary "KOVRA_NOTES" whose
// owner is that extension dictionary, with its image definition and
// reactor.
const char* const kCountKeptDictionaries =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "def held(notes, name, kind):\n"
    "    o = notes.get(name)\n"
    "    return o is not None and o.dxftype() == kind and o.dxf.owner == notes.dxf.handle\n"
    "def kept(o):\n"
    "    if not o.has_extension_dict: return 0\n"
    "    x = o.get_extension_dict()\n"
    "    notes = x.dictionary.get('KOVRA_NOTES')\n"
    "    return int(notes is not None and notes.dxf.owner == x.dictionary.dxf.handle and\n"
    "               held(notes, 'KOVRA_PICTURE', 'IMAGEDEF') and held(notes, 'KOVRA_REACTOR', 'IMAGEDEF_REACTOR'))\n"
    "n = 0\n"
    "for b in doc.blocks:\n"
    "    n += kept(b.block_record)\n"
    "    for e in b:\n"
    "        n += kept(e)\n"
    "        if e.dxftype() == 'INSERT':\n"
    "            n += sum(kept(a) for a in e.attribs) + (kept(e.seqend) if e.seqend else 0)\n"
    "for t in (doc.layers, doc.linetypes, doc.styles, doc.dimstyles):\n"
    "    n += sum(kept(r) for r in t)\n"
    "print(n)\n";

// A DXF save of the drawing after an edit that copies, and how many owners
// of notes it holds: another reader counts them in all the saves at once,
// after the last edit.
struct CopiedSave {
  std::string edit;
  std::string path;
  int owners = 0;
};

// Every entity but those the edit made afresh, the copies too, owns its
// notes, under handles of its own; the save for another reader to count
// them in is noted.
void ExpectTheCopiesOwnNotesOfTheirOwn(ScriptedView& script, const TempDir& dir, const OwnedEdit& c,
                                       std::vector<CopiedSave>& saves) {
  EXPECT_EQ(script.OnWindowThread([&script] { return EntitiesWithoutNotes(script.Drawing()); }), c.made);
  ExpectHandlesUnique(script, "copied");
  const int owners = script.OnWindowThread([&script] { return CountDictionaries(script.Drawing()); });
  const std::string path = dir.path() + "copied" + std::to_string(saves.size()) + ".dxf";
  const bool saved = script.OnWindowThread([&script, &path] {
    return SaveDrawing(script.Drawing(), path, FcFileKind::kAsciiDxf, true, false) == FcSaveResult::kDone;
  });
  EXPECT_TRUE(saved);
  saves.push_back({c.name, path, owners});
}

// Another reader finds every owner of notes in each save, where it looks
// for them; nothing is compared when that reader is not installed.
void ExpectAnotherReaderFindsTheNotes(const std::vector<CopiedSave>& saves) {
  std::vector<PythonRun> runs;
  for (const CopiedSave& save : saves) runs.push_back(InlineRun(kCountKeptDictionaries, save.path));
  const std::vector<CommandResult> read = RunPythonEach(runs);
  for (std::size_t i = 0; i < saves.size(); ++i) {
    SCOPED_TRACE(saves[i].edit);
    if (read[i].status != 0 && read[i].output.find("No module named") != std::string::npos) continue;
    EXPECT_EQ(read[i].status, 0) << read[i].output;
    EXPECT_EQ(std::atoi(read[i].output.c_str()), saves[i].owners);
  }
}

void ExpectUndoAndRedoKeepTheDictionaries(const OwnedEdit& c, const TempDir& dir, OwnersFile& owners,
                                          std::vector<CopiedSave>& saves) {
  ScriptedView script;
  ASSERT_TRUE(DrawEveryKindWithDictionaries(script, owners));
  ASSERT_TRUE(RunAll(script, c.prepare));
  const std::string before = SavedText(script);
  ASSERT_TRUE(c.edit(script, dir));
  const std::string after = SavedText(script);
  ASSERT_TRUE(after != before) << "the edit changed nothing";
  if (c.copies) ExpectTheCopiesOwnNotesOfTheirOwn(script, dir, c, saves);
  for (int round = 0; round < 2; ++round) {
    for (int step = 0; step < c.steps; ++step) ASSERT_TRUE(script.Run({"undo"}));
    ExpectSavedText(script, before, "undone");
    ExpectHandlesUnique(script, "undone");
    for (int step = 0; step < c.steps; ++step) ASSERT_TRUE(script.Run({"redo"}));
    ExpectSavedText(script, after, "redone");
    ExpectHandlesUnique(script, "redone");
  }
}

// Each kind of undo record that keeps, takes away or brings back objects:
// erased, changed, replaced and exploded entities, blocks made and built
// again, table records, whole-drawing snapshots and grip edits. Undo gives
// back the very file of before, with every dictionary under its handle;
// Redo the file of after.
TEST(UndoExtensionDictionaryTest, UndoAndRedoGiveBackWhatEachObjectOwns) {
  ProgramCommandsScope table;
  std::vector<OwnedEdit> cases;
  for (const EveryKindEdit& c : EditsOfEveryKind()) cases.push_back(Typed(c));
  for (const EveryKindEdit& c : MoreEditsOfEveryKind()) cases.push_back(Typed(c));
  for (const OwnedEdit& c : GripEdits()) cases.push_back(c);
  for (const OwnedEdit& c : RecordEdits()) cases.push_back(c);
  for (const OwnedEdit& c : CopyEdits()) cases.push_back(c);
  // Every edit starts from the drawing as the file gives it: drawn and
  // saved once, opened in a view of its own for each edit. The edits write
  // their files beside it, one edit after another.
  const TempDir dir;
  OwnersFile owners(dir);
  std::vector<CopiedSave> saves;
  for (const OwnedEdit& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectUndoAndRedoKeepTheDictionaries(c, dir, owners, saves);
  }
  ExpectAnotherReaderFindsTheNotes(saves);
}


// The files saved after an erasure and a dimension's rebuild were undone
// hold every dictionary: a DWG file opened again has them all, and another
// reader finds each in the DXF file where it looks for it.
TEST(UndoExtensionDictionaryTest, AnotherReaderFindsTheDictionariesInAFileSavedAfterUndo) {
  ProgramCommandsScope table;
  ScriptedView script;
  const TempDir dir;
  OwnersFile file(dir);
  ASSERT_TRUE(DrawEveryKindWithDictionaries(script, file));
  const int owners = script.OnWindowThread([&script] { return CountDictionaries(script.Drawing()); });
  ASSERT_TRUE(RunAll(script, {{"erase", "70,20", "200,150", "300,140", "110,160", "230,215", ""}}));
  ASSERT_TRUE(script.Run({"undo"}));
  ASSERT_TRUE(RunAll(script, {{"DimEdit", "r", "30", "230,215", ""}}));
  ASSERT_TRUE(script.Run({"undo"}));
  const std::string path = dir.path() + "undone.dxf";
  const std::string dwgPath = dir.path() + "undone.dwg";
  ASSERT_TRUE(script.OnWindowThread([&script, &path, &dwgPath] {
    return SaveDrawing(script.Drawing(), path, FcFileKind::kAsciiDxf, true, false) == FcSaveResult::kDone &&
           SaveDrawing(script.Drawing(), dwgPath, FcFileKind::kDwg, true, false) == FcSaveResult::kDone;
  }));
  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, dwgPath, false, nullptr), FcOpenResult::kDone);
  EXPECT_EQ(CountDictionaries(reopened), owners);

  const CommandResult read = RunPython(kCountKeptDictionaries, path);
  if (read.status != 0 && read.output.find("No module named") != std::string::npos)
    GTEST_SKIP() << "python3 with ezdxf is not installed";
  ASSERT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(read.output, std::to_string(owners) + "\n");
}

}  // namespace
