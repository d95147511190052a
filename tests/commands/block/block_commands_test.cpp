#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "database/block.h"
#include "database/block_markers.h"
#include "database/entity_sets.h"
#include "entities/text/attribute.h"
#include "entities/curves/circle.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "commands/dialogs/att_ext_dlg.h"
#include "commands/modify/clipboard_drawing.h"
#include "commands/dialogs/block_def_dlg.h"
#include "commands/dialogs/insert_blk_dlg.h"
#include "commands/dialogs/question_dlg.h"
#include "commands/dialogs/save_dwg_dlg.h"
#include "commands/dialogs/select_blk_dlg.h"
#include "database/shown_text.h"
#include "files/drawing_file.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/drawn_count.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/layer_listing.h"
#include "tests/support/pickable_script.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_command.h"
#include "tests/support/whole_file.h"

namespace {

class BlockCommandsTest : public CommandScriptTest {
 protected:
  // A line and a circle in model space.
  void DrawDoor() {
    script_.OnWindowThread([this] {
      FcGraph& graph = script_.Drawing();
      auto* line = new FcLine;
      line->SetStartPoint({1, 1});
      line->SetEndPoint({3, 1});
      graph.AddEntity(line, false);
      auto* circle = new FcCircle;
      circle->SetCenter({2, 2});
      circle->SetRadius(1);
      graph.AddEntity(circle, false);
      return 0;
    });
  }

  // DOOR (a line and a circle), FRAME holding a reference to DOOR, and a
  // drawing file door.dxf in the folder, whose model space holds a line and a reference
  // to FRAME: brought in as DOOR, DOOR would contain itself.
  std::string DrawDoorInFrameAndFile(const TempDir& folder) {
    DrawDoor();
    EXPECT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
    EXPECT_TRUE(script_.Run({"-insert", "DOOR", "0,0", "", "", ""}));
    EXPECT_TRUE(script_.Run({"-block", "FRAME", "0,0", "all", ""}));
    FcGraph part;
    FcBlock* frame = part.GetBlockList().AddNew();
    frame->SetName("FRAME");
    auto* line = new FcLine;
    line->SetEndPoint({5, 5});
    part.AddEntity(line, false);
    auto* reference = new FcInsert;
    part.AddEntity(reference, false);
    reference->SetBlockRecord(frame);
    const std::string path = folder.path() + "door.dxf";
    EXPECT_EQ(SaveDrawing(part, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    return path;
  }

  int BlockEntityCount(const std::string& name) {
    return script_.OnWindowThread([this, name] {
      const FcBlock* block = script_.Drawing().GetBlockList().FindByName(name);
      return block != nullptr ? block->GetEntities().GetCount() : -1;
    });
  }

  std::string InsName() {
    return script_.OnWindowThread([this] { return std::string(script_.Drawing().GetSysVars().insname.str()); });
  }

  int ModelSpaceCount() {
    return script_.OnWindowThread([this] { return script_.Drawing().GetCurrentEntitySet()->GetCount(); });
  }

  // The insert dialog's answer: the block at (10, 0), exploded.
  void AnswerExplodedInsertion(const std::string& name) {
    dialogs_.Answer<CInsertBlkDlg>([name](CInsertBlkDlg& dialog) {
      dialog.ChooseListedName(name);
      dialog.m_bOnScreen = 0;
      dialog.m_dInsertX = 10.0;
      dialog.m_bExplode = 1;
      return CModalDialog::kOk;
    });
  }

  // A definition of the room number, whose default value is A1.
  void DrawRoomDefinition() {
    script_.OnWindowThread([this] {
      auto* definition = new FcAttributeDef;
      definition->SetTag("ROOM");
      definition->SetPrompt("Room number");
      definition->SetText("A1");
      script_.Drawing().AddEntity(definition, false);
      return 0;
    });
  }

  // A DOOR block of the room definition, inserted with room B7, and an
  // extraction template of its name and room at fields.
  void InsertRoomB7WithFields(const std::string& fields) {
    DrawRoomDefinition();
    ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
    ASSERT_TRUE(script_.Run({"-insert", "DOOR", "10,20", "", "", "", "B7"}));
    std::ofstream(fields) << "BL:NAME C006000\nROOM C004000\n";
  }

  // The block dialog's OK as the user presses it: refused (and then
  // cancelled here) unless the members pass its checks.
  static int PressOk(CBlkDefDlg& dialog) {
    std::string message;
    return dialog.OnOK(message) ? CModalDialog::kOk : CModalDialog::kCancel;
  }

  // The block dialog run on every entity of the drawing, with the name and
  // mode.
  bool DefineInDialog(const std::string& name, int mode) {
    dialogs_.Answer<CBlkDefDlg>([](CBlkDefDlg&) { return CBlkDefDlg::kSelectObjects; });
    dialogs_.Answer<CBlkDefDlg>([name, mode](CBlkDefDlg& dialog) {
      dialog.m_strName = name;
      dialog.m_nMode = mode;
      return PressOk(dialog);
    });
    return script_.Run({"block", "all", ""});
  }

  std::vector<std::string> MessageBoxes() {
    std::vector<std::string> texts;
    for (const RecordingFrameLink::Call& call : script_.Printed().Calls()) {
      if (call.message == FrameMessage::kMessageBox) texts.push_back(call.text);
    }
    return texts;
  }

  std::pair<std::multiset<FcHandle>, std::multiset<FcHandle>> ListedAndOn(const std::string& layerName) {
    return script_.OnWindowThread([this, layerName] {
      const FcGraph& graph = script_.Drawing();
      return LayerListedAndOn(graph, *graph.GetLayerList().FindByName(layerName));
    });
  }

  // New entities and blocks go on the layer Doors.
  void DrawOnDoors() {
    script_.OnWindowThread([this] {
      FcGraph& graph = script_.Drawing();
      return graph.SetCurrentLayer(graph.FindOrCreateLayer("Doors")->GetName()) != nullptr;
    });
  }

  ScriptedDialogs dialogs_;
};

TEST_F(BlockCommandsTest, BlockMovesTheSelectionIntoANewBlockThatUndoTakesBack) {
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "?", "  DOOR ", "1,1", "all", ""}));
  EXPECT_EQ(BlockEntityCount("DOOR"), 2);
  EXPECT_EQ(ModelSpaceCount(), 0);
  EXPECT_EQ(InsName(), "DOOR");
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"-Block"});
  const std::vector<std::string> printed = Printed();
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed.front(), "  Blocks defined in this drawing:");
  const FcPoint2d base = script_.OnWindowThread(
      [this] { return script_.Drawing().GetBlockList().FindByName("DOOR")->GetBasePoint(); });
  ExpectPointNear(base, {1, 1}, 1e-9);

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(BlockEntityCount("DOOR"), -1);
  EXPECT_EQ(ModelSpaceCount(), 2);
}

// Thousands of entities leave model space for the block together, in one
// pass over it: one at a time, each moved the rest of the space and of the
// previous selection.
TEST_F(BlockCommandsTest, ABlockOfThousandsOfEntitiesLeavesModelSpaceInOnePass) {
  constexpr int kLines = 3000;
  script_.OnWindowThread([this] {
    for (int i = 0; i < kLines; ++i) {
      auto* line = new FcLine;
      line->SetStartPoint({1.0 * i, 0});
      line->SetEndPoint({1.0 * i, 1});
      script_.Drawing().AddEntity(line, false);
    }
    return 0;
  });
  // Read on the command thread, where the block is made.
  std::size_t work = 0;
  UseTestCommand([&work] {
    work = EntitySetsRemovalWork();
    return kStatusDone;
  });
  ASSERT_TRUE(script_.Run({"TestBody"}));
  const std::size_t before = work;
  ASSERT_TRUE(script_.Run({"-block", "MANY", "0,0", "all", ""}));
  ASSERT_TRUE(script_.Run({"TestBody"}));
  EXPECT_EQ(BlockEntityCount("MANY"), kLines);
  EXPECT_EQ(ModelSpaceCount(), 0);
  EXPECT_LE(work - before, 4u * kLines);
}

TEST_F(BlockCommandsTest, BlockAsksAgainForANameInUseAndMakesNothingFromAnEmptySelection) {
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  DrawDoor();
  script_.Printed().Clear();
  // The blanks around the name do not make a second DOOR.
  ASSERT_TRUE(script_.Run({"-block", " door ", "WINDOW", "0,0", ""}));
  bool told = false;
  for (const RecordingFrameLink::Call& call : script_.Printed().Calls()) {
    told = told || (call.message == FrameMessage::kMessageBox &&
                    call.text == "There aleady is the same block name in the drawing!\nPlease enter the new block name!");
  }
  EXPECT_TRUE(told);
  EXPECT_EQ(BlockEntityCount("WINDOW"), -1);
  EXPECT_EQ(ModelSpaceCount(), 2);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"-Block"});
}

// In a Shift-JIS drawing ア and ヂ share their first byte, and their second
// bytes read as "A" and "a": each is a name of its own, and only the name
// in use is refused.
TEST_F(BlockCommandsTest, BlockInADoubleByteDrawingTellsNamesApartByTheirSecondBytes) {
  script_.OnWindowThread([this] {
    script_.Drawing().GetSysVars().dwgcodepage = 932;
    return 0;
  });
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "ア", "0,0", "all", ""}));
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "ヂ", "0,0", "all", ""}));
  EXPECT_TRUE(MessageBoxes().empty());
  EXPECT_EQ(BlockEntityCount("\x83\x41"), 2);
  EXPECT_EQ(BlockEntityCount("\x83\x61"), 2);
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "ヂ", "WINDOW", "0,0", "all", ""}));
  EXPECT_EQ(MessageBoxes().size(), 1u);
  EXPECT_EQ(BlockEntityCount("WINDOW"), 2);
  EXPECT_EQ(ModelSpaceCount(), 0);
}

// A typed scale the reference cannot keep, zero or nearer it than
// 0.0000001, is refused with what the prompt takes and asked again: the
// reference was made at scale 1 without a word.
TEST_F(BlockCommandsTest, InsertRefusesAScaleTheReferenceCannotKeep) {
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  const char* const takes = "Please enter a number greater than 0.0000001 or less than -0.0000001.";
  ASSERT_TRUE(script_.Run({"-insert", "door", "5,6", "1e-8", "0", "-2", "-1e-7", "3e-7", "0"}));
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "X Scale<1.0>"), 3);
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "Y Scale<-2.0000>"), 2);
  const std::vector<std::string> printed = Printed();
  EXPECT_EQ(std::count(printed.begin(), printed.end(), takes), 3);
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0]->GetXScale(), -2.0);
  EXPECT_EQ(inserts[0]->GetYScale(), 3e-7);
}

TEST_F(BlockCommandsTest, InsertPlacesAReferenceAtTheAnsweredPointScalesAndAngle) {
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  script_.OnWindowThread([this] {
    script_.Drawing().GetSysVars().luprec = 2;
    return 0;
  });
  // A space is no block to insert: its reference would hold itself.
  ASSERT_TRUE(script_.Run({"-insert", "NOPE", "*Model_Space", "door", "5,6", "2.5", "", "90"}));
  EXPECT_EQ(LastPrinted(), "Invalid block name! Please type ? for a list of block names.");
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  EXPECT_EQ(std::count(prompts.begin(), prompts.end(), "Block name or ? <DOOR>"), 3);
  EXPECT_NE(std::find(prompts.begin(), prompts.end(), "Y Scale<2.50>"), prompts.end());
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0]->GetBlockName(), "DOOR");
  ExpectPointNear(inserts[0]->GetInsertionPoint(), {5, 6}, 1e-9);
  EXPECT_DOUBLE_EQ(inserts[0]->GetXScale(), 2.5);
  EXPECT_DOUBLE_EQ(inserts[0]->GetYScale(), 2.5);
  EXPECT_NEAR(inserts[0]->GetRotation(), kHalfPi, 1e-9);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"-Block", "-Insert"}));

  // Enter takes the last block; a cancelled prompt leaves nothing behind.
  ASSERT_TRUE(script_.Run({"-insert", "", "1,1", kEsc}));
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"-Block", "-Insert"}));
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
}

TEST_F(BlockCommandsTest, InsertAsksForEachAttributeValueAndFollowsTheReferenceWithThem) {
  DrawDoor();
  script_.OnWindowThread([this] {
    FcGraph& graph = script_.Drawing();
    auto* definition = new FcAttributeDef;
    definition->SetTag("ROOM");
    definition->SetPrompt("Room number");
    definition->SetText("A1");
    definition->SetInsertionPoint({1, 0});
    graph.AddEntity(definition, false);
    auto* fixed = new FcAttributeDef;
    fixed->SetTag("MAKER");
    fixed->SetText("KOVRA");
    fixed->SetFlags(kAttributeConstant);
    graph.AddEntity(fixed, false);
    return 0;
  });
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  ASSERT_TRUE(script_.Run({"-insert", "DOOR", "10,20", "2", "", "", "B7"}));
  const std::vector<std::string> prompts = script_.Frame().Prompts();
  EXPECT_EQ(prompts.back(), "Room number<A1>");
  struct Found {
    std::string kind, tag, value;
    FcPoint2d at;
  };
  const std::vector<Found> found = script_.OnWindowThread([this] {
    std::vector<Found> list;
    for (const FcEntity* entity : *script_.Drawing().GetCurrentEntitySet()) {
      Found item{entity->GetRecordName(), "", "", {}};
      if (const auto* attribute = dynamic_cast<const FcAttribute*>(entity)) {
        item.tag = attribute->GetTag();
        item.value = attribute->GetText();
        item.at = attribute->GetInsertionPoint();
      }
      list.push_back(item);
    }
    return list;
  });
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0].kind, "INSERT");
  EXPECT_EQ(found[1].kind, "ATTRIB");
  EXPECT_EQ(found[1].tag, "ROOM");
  EXPECT_EQ(found[1].value, "B7");
  // The definition's point moves with the reference: scale 2 from (10, 20).
  ExpectPointNear(found[1].at, {12, 20}, 1e-9);
  EXPECT_EQ(found[2].tag, "MAKER");
  EXPECT_EQ(found[2].value, "KOVRA");
  EXPECT_EQ(found[3].kind, "SEQEND");
  EXPECT_EQ(EntitiesOf<FcInsert>()[0]->GetEntitiesFollow(), 1);

  // The value goes to the extraction file in the template's columns.
  TempDir folder;
  const std::string fields = folder.path() + "fields.txt";
  std::ofstream(fields) << "BL:NAME C006000\nROOM C004000\nBL:X N006001\n";
  const std::string output = folder.path() + "rooms.txt";
  dialogs_.Answer<CAttExtDlg>([](CAttExtDlg& dialog) {
    EXPECT_EQ(dialog.CountText(), "Number found: 0");
    return CAttExtDlg::kSelectObject;
  });
  dialogs_.Answer<CAttExtDlg>([&](CAttExtDlg& dialog) {
    EXPECT_EQ(dialog.m_nFound, 4) << "the reference, its two attributes and their end";
    dialog.m_strTemplateFile = fields;
    dialog.m_strOutputFile = output;
    dialog.m_nFormat = CAttExtDlg::kSpaceDelimited;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"attext", "all", ""}));
  EXPECT_EQ(LastPrinted(), "1 records are written to file");
  EXPECT_EQ(ReadWholeFile(output), "DOOR  B7    10.0\r\n");

  // Esc at a value prompt leaves no reference behind.
  ASSERT_TRUE(script_.Run({"-insert", "DOOR", "0,0", "", "", "", kEsc}));
  EXPECT_EQ(LastPrinted(), "Unterminated Complex Entity.");
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(ModelSpaceCount(), 0);
}

// An output that is the template or the drawing's own file, by whatever
// name, is refused and keeps its bytes; one the disk does not take is
// told, not counted as written.
TEST_F(BlockCommandsTest, AttExtRefusesItsTemplateAndTheDrawingAndTellsAFullDisk) {
  TempDir folder;
  const std::string fields = folder.path() + "fields.txt";
  ASSERT_NO_FATAL_FAILURE(InsertRoomB7WithFields(fields));
  const std::string drawing = folder.path() + "rooms.dxf";
  ASSERT_EQ(script_.OnWindowThread(
                [&] { return SaveDrawing(script_.Drawing(), drawing, FcFileKind::kAsciiDxf, false, false); }),
            FcSaveResult::kDone);
  const std::string refusal = "Can't write the extraction over ";
  const struct {
    std::string output;
    std::string printed;
  } cases[] = {
      {folder.path() + "./fields.txt", refusal + "the template \"" + folder.path() + "./fields.txt\"!"},
      {folder.path() + "./rooms.dxf", refusal + "the drawing's own file \"" + folder.path() + "./rooms.dxf\"!"},
      {"/dev/full", "Cannot write /dev/full: there is no space left on the disk."},
  };
  const std::string template_ = ReadWholeFile(fields);
  const std::string saved = ReadWholeFile(drawing);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    dialogs_.Answer<CAttExtDlg>([&](CAttExtDlg& dialog) {
      dialog.m_strTemplateFile = fields;
      dialog.m_strOutputFile = c.output;
      return CModalDialog::kOk;
    });
    ASSERT_TRUE(script_.Run({"attext"}));
    EXPECT_EQ(LastPrinted(), c.printed);
    EXPECT_EQ(ReadWholeFile(fields), template_);
    EXPECT_EQ(ReadWholeFile(drawing), saved);
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// An output file that is there is replaced only after Yes to the question
// a save dialog asks, asked once by the command; No leaves it as it was and
// brings the dialog back with the names as they were.
TEST_F(BlockCommandsTest, AttExtAsksOnceBeforeItReplacesAFile) {
  TempDir folder;
  const std::string fields = folder.path() + "fields.txt";
  ASSERT_NO_FATAL_FAILURE(InsertRoomB7WithFields(fields));
  const std::string output = folder.path() + "rooms.txt";
  const std::string older = "an older list\n";
  std::ofstream(output) << older;
  std::vector<std::string> asked, shown;
  const auto extract = [&](int code) {
    dialogs_.Answer<CAttExtDlg>([&, code](CAttExtDlg& dialog) {
      shown.push_back(dialog.m_strOutputFile);
      dialog.m_strTemplateFile = fields;
      dialog.m_strOutputFile = output;
      return code;
    });
  };
  const auto answer = [&asked](int code) {
    return [&asked, code](CQuestionDlg& question) {
      asked.push_back(question.m_strMessage);
      return code;
    };
  };
  extract(CModalDialog::kOk);
  dialogs_.Answer<CQuestionDlg>(answer(CQuestionDlg::kNo));
  extract(CModalDialog::kCancel);
  ASSERT_TRUE(script_.Run({"attext"}));
  EXPECT_EQ(asked, std::vector<std::string>{"rooms.txt already exists.\nDo you want to replace it?"});
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1], output);
  EXPECT_EQ(ReadWholeFile(output), older);

  extract(CModalDialog::kOk);
  dialogs_.Answer<CQuestionDlg>(answer(CQuestionDlg::kYes));
  ASSERT_TRUE(script_.Run({"attext"}));
  EXPECT_EQ(asked.size(), 2u);
  EXPECT_EQ(LastPrinted(), "1 records are written to file");
  EXPECT_EQ(ReadWholeFile(output), "'DOOR','B7'\r\n");
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

TEST_F(BlockCommandsTest, WBlockWritesAFileThatOpensWithTheBlocksEntities) {
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "1,1", "all", ""}));
  TempDir folder;
  const auto writeBlock = [this](const std::string& path, int type) {
    dialogs_.Answer<CSelectBlkDlg>([](CSelectBlkDlg& dialog) { return dialog.OnOK("DOOR"); });
    dialogs_.Answer<CSaveDWGDlg>([path, type](CSaveDWGDlg& dialog) {
      dialog.m_nFilterIndex = type;
      dialog.m_strPathName = path;
      return CModalDialog::kOk;
    });
    return script_.Run({"wblock"});
  };
  for (const char* name : {"panel.dxf", "panel.dwg"}) {
    SCOPED_TRACE(name);
    const std::string path = folder.path() + name;
    ASSERT_TRUE(writeBlock(path, std::string(name).ends_with(".dwg") ? CSaveDWGDlg::kDwgType : CSaveDWGDlg::kDxfType));
    FcGraph opened;
    ASSERT_EQ(OpenDrawing(opened, path, false, nullptr), FcOpenResult::kDone);
    std::vector<std::string> kinds;
    const FcBlock* modelSpace = opened.GetBlockList().FindByName("*Model_Space");
    ASSERT_NE(modelSpace, nullptr);
    for (const FcEntity* entity : modelSpace->GetEntities()) kinds.push_back(entity->GetRecordName());
    EXPECT_EQ(kinds, (std::vector<std::string>{"LINE", "CIRCLE"}));
    ExpectPointNear(opened.GetSysVars().insbase, {1, 1}, 1e-9);
  }
  // The drawing itself is not changed.
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"-Block"});
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  // A file that cannot be written is reported, not passed over.
  ASSERT_TRUE(writeBlock(folder.path() + "missing/panel.dxf", CSaveDWGDlg::kDxfType));
  EXPECT_EQ(LastPrinted(), "Can't write the block to the file \"" + folder.path() + "missing/panel.dxf\"!");

  // Inserting the written file brings it back as a block with a reference.
  ASSERT_TRUE(script_.Run({"-insert", folder.path() + "panel.dxf", "20,0", "", "", ""}));
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  const int drawn = script_.OnWindowThread([&inserts] {
    const FcBlock* block = inserts[0]->GetBlockRecord();
    return block != nullptr ? block->GetEntities().GetCount() : -1;
  });
  EXPECT_EQ(drawn, 2);

  // Undo takes back the reference, then the merged drawing with its block.
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"-Block", "Combine graph as a block", "-Insert"}));
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
  EXPECT_EQ(BlockEntityCount("panel"), 2);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(BlockEntityCount("panel"), -1);
  EXPECT_EQ(BlockEntityCount("DOOR"), 2);
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"-Block"});
}

// The written file is text DXF, as other programs write, unless the
// drawing itself came as binary DXF.
TEST_F(BlockCommandsTest, WBlockOffersBinaryDxfOnlyForADrawingReadFromBinaryDxf) {
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "1,1", "all", ""}));
  const struct {
    FcFileKind kind;
    bool binary;
  } cases[] = {{FcFileKind::kDwg, false}, {FcFileKind::kAsciiDxf, false}, {FcFileKind::kBinaryDxf, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.kind));
    script_.OnWindowThread([&] {
      script_.Drawing().SetFileKind(c.kind);
      return true;
    });
    bool offered = !c.binary;
    dialogs_.Answer<CSelectBlkDlg>([](CSelectBlkDlg& dialog) { return dialog.OnOK("DOOR"); });
    dialogs_.Answer<CSaveDWGDlg>([&offered](CSaveDWGDlg& dialog) {
      offered = dialog.m_bBinaryDxf;
      return CModalDialog::kCancel;
    });
    ASSERT_TRUE(script_.Run({"wblock"}));
    EXPECT_EQ(offered, c.binary);
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// A drawing file named like a block of the drawing, whose model space
// refers to a block of the drawing that shows that block: the block would
// contain itself. Insert leaves that one reference out and says so, and
// the drawing's own blocks keep what they held.
TEST_F(BlockCommandsTest, InsertOfADrawingLeavesOutAReferenceThatWouldMakeItsBlockContainItself) {
  TempDir folder;
  const std::string path = DrawDoorInFrameAndFile(folder);
  ASSERT_FALSE(HasFailure());

  ASSERT_TRUE(script_.Run({"-insert", path, "20,0", "", "", ""}));
  EXPECT_EQ(BlockEntityCount("DOOR"), 1);
  EXPECT_EQ(BlockEntityCount("FRAME"), 1);
  const std::vector<std::string> lines = Printed();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "1 block reference(s) of the drawing were left out: their blocks lead back to DOOR, which would "
                      "contain itself."),
            lines.end());
  EXPECT_FALSE(script_.OnWindowThread([this] {
    const FcBlock* door = script_.Drawing().GetBlockList().FindByName("DOOR");
    return door->ReachesBlock(door);
  }));
}

// A file may list a block before the block it holds a reference to: the
// copy of that reference names a block not there yet, which it draws once
// the block arrives. That link counts like any other when a drawing named
// like the held block brings in a reference back to its holder.
TEST_F(BlockCommandsTest, AReferenceCopiedBeforeTheBlockItNamesLeadsBackWhenThatBlockIsRedefined) {
  TempDir folder;
  FcGraph house;
  FcBlock* wall = house.GetBlockList().AddNew();
  wall->SetName("WALL");
  FcBlock* window = DefineTestBlock(house, "WINDOW", [](FcGraph& graph) { AddTestLine(graph, {0, 0}, {1, 1}); });
  AddTestReference(house, *wall, *window);
  const std::string housePath = folder.path() + "house.dxf";
  ASSERT_EQ(SaveDrawing(house, housePath, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  FcGraph pane;
  AddTestReference(pane, *pane.GetCurrentBlock(),
                   *DefineTestBlock(pane, "WALL", [](FcGraph& graph) { AddTestLine(graph, {0, 0}, {2, 0}); }));
  const std::string panePath = folder.path() + "window.dxf";
  ASSERT_EQ(SaveDrawing(pane, panePath, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);

  // FRAME's reference to DOOR is checked, so the drawing keeps its order of
  // links from then on.
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  ASSERT_TRUE(script_.Run({"-insert", "DOOR", "0,0", "", "", ""}));
  ASSERT_TRUE(script_.Run({"-block", "FRAME", "0,0", "all", ""}));
  ASSERT_TRUE(script_.Run({"-insert", housePath, "0,0", "", "", ""}));
  ASSERT_TRUE(script_.Run({"-insert", panePath, "20,0", "", "", ""}));

  const std::vector<std::string> lines = Printed();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "1 block reference(s) of the drawing were left out: their blocks lead back to WINDOW, which "
                      "would contain itself."),
            lines.end());
  EXPECT_EQ(BlockEntityCount("WALL"), 1) << "the drawing's own link stays";
  EXPECT_EQ(BlockEntityCount("WINDOW"), 0);
  EXPECT_FALSE(script_.OnWindowThread([this] {
    const FcBlock* redefined = script_.Drawing().GetBlockList().FindByName("WINDOW");
    return redefined->ReachesBlock(redefined);
  }));
}

constexpr const char* kLeftOut =
    "1 block reference(s) of the drawing were left out: their blocks lead back to DOOR, which would contain itself.";

// A way a command could make DOOR contain itself, given DOOR, FRAME that
// holds a reference to DOOR, and the drawing file door.dxf whose model
// space refers to FRAME; what it says (a line or a message box), and what
// DOOR holds after it.
struct CycleCommandRow {
  const char* name;
  std::function<bool(ScriptedView&, ScriptedDialogs&, const std::string& path)> run;
  const char* message;
  std::vector<std::string> door;
};

const CycleCommandRow kCycleCommandRows[] = {
    {"InsertTypedFile",
     [](ScriptedView& script, ScriptedDialogs&, const std::string& path) {
       return script.Run({"-insert", path, "20,0", "", "", ""});
     },
     kLeftOut, {"LINE"}},
    {"InsertDialogFromFile",
     [](ScriptedView& script, ScriptedDialogs& dialogs, const std::string& path) {
       dialogs.Answer<CInsertBlkDlg>([path](CInsertBlkDlg& dialog) {
         dialog.m_bFromFile = true;
         dialog.m_strPath = path;
         dialog.m_bOnScreen = 0;
         dialog.m_dInsertX = 20.0;
         return CModalDialog::kOk;
       });
       return script.Run({"insert"});
     },
     kLeftOut, {"LINE"}},
    // The merge is a step of its own before the reference's: two Undos
    // bring back DOOR's line and circle, two Redos the merge as it was
    // checked, not the file's reference.
    {"InsertThenUndoAndRedo",
     [](ScriptedView& script, ScriptedDialogs&, const std::string& path) {
       const auto doorCount = [&script] {
         return script.OnWindowThread(
             [&script] { return script.Drawing().GetBlockList().FindByName("DOOR")->GetEntities().GetCount(); });
       };
       if (!script.Run({"-insert", path, "20,0", "", "", ""}) || !script.Run({"undo"}) || !script.Run({"undo"}))
         return false;
       EXPECT_EQ(doorCount(), 2);
       return script.Run({"redo"}) && script.Run({"redo"}) && doorCount() == 1;
     },
     kLeftOut, {"LINE"}},
    // A block named after the one a selected reference shows would
    // redefine it to hold that reference.
    {"BlockNamedLikeTheSelectedReference",
     [](ScriptedView& script, ScriptedDialogs&, const std::string&) {
       return script.Run({"-insert", "DOOR", "20,0", "", "", ""}) && script.Run({"-block", "DOOR", kEsc});
     },
     "There aleady is the same block name in the drawing!\nPlease enter the new block name!", {"LINE", "CIRCLE"}},
    // The clipboard's DOOR refers to its FRAME: were its definitions to
    // replace the drawing's of the same names, DOOR would contain itself.
    {"PasteOfBlocksNamedLikeTheDrawingsOwn",
     [](ScriptedView& script, ScriptedDialogs&, const std::string&) {
       FcGraph copied;
       FcBlock* frame = DefineTestBlock(copied, "FRAME", [](FcGraph& graph) { AddTestLine(graph, {0, 0}, {5, 5}); });
       const auto referenceTo = [](FcBlock* block) {
         return [block](FcGraph& graph) {
           auto* reference = new FcInsert;
           graph.AddEntity(reference, false);
           reference->SetBlockRecord(block);
         };
       };
       FcBlock* door = DefineTestBlock(copied, "DOOR", referenceTo(frame));
       FcBlock* selection = DefineTestBlock(copied, "COPIED", referenceTo(door));
       return CopyBlockToClipboard(copied, *selection) && script.Run({"pasteclip", "20,0", "", "", ""});
     },
     nullptr, {"LINE", "CIRCLE"}},
};

class CycleCommandsTest : public BlockCommandsTest, public ::testing::WithParamInterface<CycleCommandRow> {
 protected:
  // The blocks' entity kinds by name, and whether any block reaches itself.
  static std::pair<std::map<std::string, std::vector<std::string>>, bool> BlocksOf(const FcGraph& graph) {
    std::map<std::string, std::vector<std::string>> kinds;
    bool cyclic = false;
    const FcBlockList& blocks = graph.GetBlockList();
    for (int i = 0; i < blocks.GetBlockCount(); ++i) {
      const FcBlock* block = blocks.GetAt(i);
      cyclic = cyclic || block->ReachesBlock(block);
      // Anonymous names are the drawing's to choose.
      if (block->IsSpaceBlock() || block->GetName().starts_with('*')) continue;
      for (const FcEntity* entity : block->GetEntities()) kinds[block->GetName()].push_back(entity->GetRecordName());
    }
    return {kinds, cyclic};
  }

  TempDir folder_;
  FakeClipboard clipboard_;
};

// Every command that puts references into a block refuses one that would
// make a block contain itself, says so, and keeps the rest; the drawing
// saves in both forms and reads back as it is.
TEST_P(CycleCommandsTest, CommandRefusesAReferenceThatWouldCloseACycleAndTheDrawingStaysSound) {
  const std::string path = DrawDoorInFrameAndFile(folder_);
  ASSERT_TRUE(GetParam().run(script_, dialogs_, path));

  if (GetParam().message != nullptr) {
    std::vector<std::string> said = Printed();
    const std::vector<std::string> boxes = MessageBoxes();
    said.insert(said.end(), boxes.begin(), boxes.end());
    EXPECT_NE(std::find(said.begin(), said.end(), GetParam().message), said.end());
  }
  const std::map<std::string, std::vector<std::string>> expected{{"DOOR", GetParam().door}, {"FRAME", {"INSERT"}}};
  const auto [kinds, cyclic] = script_.OnWindowThread([this] { return BlocksOf(script_.Drawing()); });
  EXPECT_EQ(kinds, expected);
  EXPECT_FALSE(cyclic);
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u) << "the one new reference stands in model space";
  for (const FcFileKind kind : {FcFileKind::kDwg, FcFileKind::kAsciiDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string saved = folder_.path() + (kind == FcFileKind::kDwg ? "saved.dwg" : "saved.dxf");
    ASSERT_EQ(script_.OnWindowThread([&] { return SaveDrawing(script_.Drawing(), saved, kind, false, false); }),
              FcSaveResult::kDone);
    FcGraph opened;
    ASSERT_EQ(OpenDrawing(opened, saved, false, nullptr), FcOpenResult::kDone);
    const auto [openedKinds, openedCyclic] = BlocksOf(opened);
    EXPECT_EQ(openedKinds, expected);
    EXPECT_FALSE(openedCyclic);
  }
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

INSTANTIATE_TEST_SUITE_P(BlockCycles, CycleCommandsTest, ::testing::ValuesIn(kCycleCommandRows),
                         [](const ::testing::TestParamInfo<CycleCommandRow>& info) { return info.param.name; });

// The drawing's own file, by any name, would lose everything but the
// block, and the drawing, saved as it is, would close without asking.
TEST_F(BlockCommandsTest, WBlockRefusesTheDrawingsOwnFile) {
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "1,1", "all", ""}));
  TempDir folder;
  const std::string path = folder.path() + "plan.dxf";
  ASSERT_EQ(
      script_.OnWindowThread([&] { return SaveDrawing(script_.Drawing(), path, FcFileKind::kAsciiDxf, false, false); }),
      FcSaveResult::kDone);
  const std::string saved = ReadWholeFile(path);
  const std::string otherName = folder.path() + "./plan.dxf";
  dialogs_.Answer<CSelectBlkDlg>([](CSelectBlkDlg& dialog) { return dialog.OnOK("DOOR"); });
  dialogs_.Answer<CSaveDWGDlg>([&otherName](CSaveDWGDlg& dialog) {
    dialog.m_nFilterIndex = CSaveDWGDlg::kDxfType;
    dialog.m_strPathName = otherName;
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"wblock"}));
  EXPECT_EQ(LastPrinted(), "Can't write the block over the drawing's own file \"" + otherName + "\"!");
  EXPECT_EQ(ReadWholeFile(path), saved);
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

TEST_F(BlockCommandsTest, TheBlockDialogPicksItsObjectsAndBaseAndConvertsThemIntoAReferenceThatOneUndoTakesBack) {
  DrawDoor();
  DrawRoomDefinition();
  dialogs_.Answer<CBlkDefDlg>([](CBlkDefDlg&) { return CBlkDefDlg::kSelectObjects; });
  dialogs_.Answer<CBlkDefDlg>([](CBlkDefDlg& dialog) {
    EXPECT_EQ(dialog.CountText(), "Selected objects: 3");
    return CBlkDefDlg::kPickPoint;
  });
  dialogs_.Answer<CBlkDefDlg>([](CBlkDefDlg& dialog) {
    dialog.OnInitDialog();
    EXPECT_DOUBLE_EQ(dialog.m_dBaseX, 1.0);
    EXPECT_DOUBLE_EQ(dialog.m_dBaseY, 2.0);
    dialog.m_strName = "DOOR";
    dialog.m_nMode = CBlkDefDlg::kConvertIntoBlock;
    return PressOk(dialog);
  });
  // No value prompt follows the base point: the reference takes the
  // default values although the program asks for values by default.
  ASSERT_TRUE(script_.Run({"block", "all", "", "1,2"}));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  EXPECT_EQ(BlockEntityCount("DOOR"), 3);
  EXPECT_EQ(InsName(), "DOOR");
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  ExpectPointNear(inserts[0]->GetInsertionPoint(), {1, 2}, 1e-9);
  const std::vector<const FcAttribute*> attributes = EntitiesOf<FcAttribute>();
  ASSERT_EQ(attributes.size(), 1u);
  EXPECT_EQ(attributes[0]->GetText(), "A1");
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"Block"});

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(BlockEntityCount("DOOR"), -1);
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
  EXPECT_TRUE(EntitiesOf<FcAttribute>().empty());
  EXPECT_EQ(ModelSpaceCount(), 3);
  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(BlockEntityCount("DOOR"), 3);
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u);
  EXPECT_EQ(EntitiesOf<FcAttribute>().size(), 1u);
}

TEST_F(BlockCommandsTest, TheBlockDialogKeepsOrDeletesTheSelectionByItsMode) {
  DrawDoor();
  ASSERT_TRUE(DefineInDialog("KEPT", CBlkDefDlg::kRemain));
  EXPECT_EQ(BlockEntityCount("KEPT"), 2);
  EXPECT_EQ(ModelSpaceCount(), 2);
  // The copies in the block are entities of their own.
  const bool ownHandles = script_.OnWindowThread([this] {
    FcGraph& graph = script_.Drawing();
    for (const FcEntity* copy : graph.GetBlockList().FindByName("KEPT")->GetEntities()) {
      for (const FcEntity* original : *graph.GetCurrentEntitySet()) {
        if (copy->GetHandle() == original->GetHandle()) return false;
      }
    }
    return true;
  });
  EXPECT_TRUE(ownHandles);
  // The next dialog offers the mode chosen last.
  EXPECT_EQ(CBlkDefDlg().m_nMode, CBlkDefDlg::kRemain);

  ASSERT_TRUE(DefineInDialog("GONE", CBlkDefDlg::kDelete));
  EXPECT_EQ(BlockEntityCount("GONE"), 2);
  EXPECT_EQ(ModelSpaceCount(), 0);
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());

  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(ModelSpaceCount(), 2);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(BlockEntityCount("KEPT"), -1);
  EXPECT_EQ(ModelSpaceCount(), 2);
}

// Redo makes the block again from what the command recorded: the same
// objects under the same handles, and the reference with its attributes
// still its own, so that a save keeps them.
TEST_F(BlockCommandsTest, RedoOfTheBlockDialogGivesBackTheDrawingTheCommandMade) {
  const auto saved = [this] {
    return script_.OnWindowThread([this] { return AsciiDxfWithoutSeed(script_.Drawing()); });
  };
  // Remain leaves the selection in place: it goes before the next block.
  for (int mode : {CBlkDefDlg::kRemain, CBlkDefDlg::kDelete, CBlkDefDlg::kConvertIntoBlock}) {
    SCOPED_TRACE(mode);
    DrawDoor();
    DrawRoomDefinition();
    const std::string name = "DOOR" + std::to_string(mode);
    dialogs_.Answer<CBlkDefDlg>([](CBlkDefDlg&) { return CBlkDefDlg::kSelectObjects; });
    dialogs_.Answer<CBlkDefDlg>([name, mode](CBlkDefDlg& dialog) {
      dialog.m_strName = name;
      dialog.m_nMode = mode;
      return PressOk(dialog);
    });
    ASSERT_TRUE(script_.Run({"block", "all", ""}));
    const std::string made = saved();
    ASSERT_TRUE(script_.Run({"undo"}));
    ASSERT_TRUE(script_.Run({"redo"}));
    EXPECT_EQ(FirstDifference(saved(), made), "");
    if (mode == CBlkDefDlg::kRemain) {
      ASSERT_TRUE(script_.Run({"erase", "all", ""}));
    }
  }
  TempDir folder;
  const std::string path = folder.path() + "door.dwg";
  ASSERT_TRUE(script_.OnWindowThread(
      [&] { return SaveDrawing(script_.Drawing(), path, FcFileKind::kDwg, false, false) == FcSaveResult::kDone; }));
  FcGraph opened;
  ASSERT_EQ(OpenDrawing(opened, path, false, nullptr), FcOpenResult::kDone);
  std::vector<std::string> kinds;
  for (const FcEntity* entity : *opened.GetCurrentEntitySet()) kinds.push_back(entity->GetRecordName());
  EXPECT_EQ(kinds, (std::vector<std::string>{"INSERT", "ATTRIB", "SEQEND"}));
}

// A layer lists the handles of what is on it, which decides whether Purge
// and the layer dialog may delete it: a block made, undone and made again
// leaves its layer listing exactly its markers and entities and what stays
// in the drawing, not the handles of objects gone or the same one twice.
TEST_F(BlockCommandsTest, TheLayersOfABlockListWhatIsOnThemThroughUndoAndRedo) {
  DrawOnDoors();
  const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
      {"typed",
       [this] {
         return script_.Run({"-block", "TYPED", "0,0", "all", ""});
       }},
      {"remain", [this] { return DefineInDialog("KEPT", CBlkDefDlg::kRemain); }},
      {"delete", [this] { return DefineInDialog("GONE", CBlkDefDlg::kDelete); }},
      {"convert", [this] { return DefineInDialog("SHOWN", CBlkDefDlg::kConvertIntoBlock); }},
  };
  for (const auto& [name, define] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(script_.Run({"erase", "all", ""}));
    DrawDoor();
    const auto before = ListedAndOn("Doors");
    ASSERT_TRUE(define());
    const auto made = ListedAndOn("Doors");
    EXPECT_EQ(made.first, made.second);
    ASSERT_TRUE(script_.Run({"undo"}));
    EXPECT_EQ(ListedAndOn("Doors"), before);
    ASSERT_TRUE(script_.Run({"redo"}));
    EXPECT_EQ(ListedAndOn("Doors"), made);
  }
}

TEST_F(BlockCommandsTest, ACancelledSelectionPassLeavesTheBlockDialogRefusingOk) {
  DrawDoor();
  std::string refusal;
  dialogs_.Answer<CBlkDefDlg>([](CBlkDefDlg&) { return CBlkDefDlg::kSelectObjects; });
  dialogs_.Answer<CBlkDefDlg>([&refusal](CBlkDefDlg& dialog) {
    dialog.m_strName = "DOOR";
    dialog.OnOK(refusal);
    return CModalDialog::kCancel;
  });
  ASSERT_TRUE(script_.Run({"block", kEsc}));
  EXPECT_EQ(refusal, "Please select object first!");
  EXPECT_EQ(BlockEntityCount("DOOR"), -1);
  EXPECT_EQ(ModelSpaceCount(), 2);
  EXPECT_TRUE(UndoNames().empty());
}

TEST_F(BlockCommandsTest, TheInsertDialogPlacesRowsAndColumnsOfTheChosenBlock) {
  ASSERT_TRUE(script_.Run({"insert"}));
  EXPECT_EQ(MessageBoxes(), std::vector<std::string>{
                                "There isn't any defined block in the drawing!\nPlease define the block first!"});
  EXPECT_EQ(dialogs_.Shown(), 0);

  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  dialogs_.Answer<CInsertBlkDlg>([](CInsertBlkDlg&) { return CInsertBlkDlg::kPickPoint; });
  dialogs_.Answer<CInsertBlkDlg>([](CInsertBlkDlg& dialog) {
    EXPECT_DOUBLE_EQ(dialog.m_dInsertX, 5.0);
    EXPECT_DOUBLE_EQ(dialog.m_dInsertY, 6.0);
    dialog.ChooseListedName("door");
    dialog.m_bOnScreen = 0;
    dialog.m_dScaleX = 2.0;
    dialog.m_bSameScale = 1;
    dialog.m_dScaleY = 0.0;
    dialog.m_dAngle = 90.0;
    dialog.m_nRows = 2;
    dialog.m_nColumns = 3;
    dialog.m_dRowSpacing = 4.0;
    std::string message;
    return dialog.OnOK(nullptr, message) ? CModalDialog::kOk : CModalDialog::kCancel;
  });
  ASSERT_TRUE(script_.Run({"insert", "5,6"}));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0]->GetBlockName(), "DOOR");
  ExpectPointNear(inserts[0]->GetInsertionPoint(), {5, 6}, 1e-9);
  EXPECT_DOUBLE_EQ(inserts[0]->GetXScale(), 2.0);
  EXPECT_DOUBLE_EQ(inserts[0]->GetYScale(), 2.0);
  EXPECT_NEAR(inserts[0]->GetRotation(), kHalfPi, 1e-9);
  EXPECT_EQ(inserts[0]->GetRows(), 2);
  EXPECT_EQ(inserts[0]->GetColumns(), 3);
  EXPECT_DOUBLE_EQ(inserts[0]->GetRowSpacing(), 4.0);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"-Block", "Insert"}));
}

TEST_F(BlockCommandsTest, TheInsertDialogExplodesIntoThePiecesOrLeavesThePlacingToTheScreen) {
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  AnswerExplodedInsertion("DOOR");
  ASSERT_TRUE(script_.Run({"insert"}));
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
  EXPECT_EQ(ModelSpaceCount(), 2);
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetPreviousSelection().GetCount(); }), 2);
  const std::vector<const FcLine*> lines = EntitiesOf<FcLine>();
  ASSERT_EQ(lines.size(), 1u);
  ExpectPointNear(lines[0]->GetStartPoint(), {11, 1}, 1e-9);

  // Placed on the screen, the dialog's own boxes count for nothing.
  dialogs_.Answer<CInsertBlkDlg>([](CInsertBlkDlg& dialog) {
    dialog.ChooseListedName("DOOR");
    dialog.m_bOnScreen = 1;
    dialog.m_dScaleX = 0.0;
    std::string message;
    return dialog.OnOK(nullptr, message) ? CModalDialog::kOk : CModalDialog::kCancel;
  });
  ASSERT_TRUE(script_.Run({"insert", "3,4", "", "", ""}));
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  ExpectPointNear(inserts[0]->GetInsertionPoint(), {3, 4}, 1e-9);
  EXPECT_DOUBLE_EQ(inserts[0]->GetXScale(), 1.0);
  EXPECT_EQ(CInsertBlkDlg().m_bOnScreen, 1);
  EXPECT_EQ(UndoNames(), (std::vector<std::string>{"-Block", "Insert", "Insert"}));
}

// Each piece is listed on its layer once, under its own handle, and Undo
// leaves the layer listing only what stays on it.
TEST_F(BlockCommandsTest, TheExplodedPiecesAreListedOnTheirLayerOnce) {
  DrawOnDoors();
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  AnswerExplodedInsertion("DOOR");
  ASSERT_TRUE(script_.Run({"insert"}));
  ASSERT_EQ(ModelSpaceCount(), 2);
  const auto exploded = ListedAndOn("Doors");
  EXPECT_EQ(exploded.first, exploded.second);
  ASSERT_TRUE(script_.Run({"undo"}));
  const auto undone = ListedAndOn("Doors");
  EXPECT_EQ(undone.first, undone.second);
}

// The attributes of a reference are made as copies of their definitions,
// which come with the definition's layer: inserted while that layer is
// current, they must still be listed on it, or turning it off and on would
// leave them as they were, and Purge would offer a layer in use.
TEST_F(BlockCommandsTest, AttributesInsertedOnTheirDefinitionsLayerAreListedOnIt) {
  DrawOnDoors();
  DrawRoomDefinition();
  ASSERT_TRUE(script_.Run({"-block", "ROOM", "0,0", "all", ""}));
  const std::vector<std::pair<const char*, std::function<bool()>>> cases = {
      {"typed", [this] { return script_.Run({"-insert", "ROOM", "10,20", "", "", "", "B7"}); }},
      {"converted",
       [this] {
         DrawRoomDefinition();
         return DefineInDialog("CONVERTED", CBlkDefDlg::kConvertIntoBlock);
       }},
  };
  for (const auto& [name, insert] : cases) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(insert());
    const auto [listed, on] = ListedAndOn("Doors");
    EXPECT_EQ(listed, on);
    const int attributes = script_.OnWindowThread([this] {
      int count = 0;
      for (const FcEntity* entity : *script_.Drawing().GetCurrentEntitySet()) {
        count += dynamic_cast<const FcAttribute*>(entity) != nullptr ? 1 : 0;
      }
      return count;
    });
    EXPECT_GT(attributes, 0);
  }
}

// A paint takes as long as the drawing is big: the pieces of an exploded
// reference are shown together, not each with a paint of its own.
TEST_F(BlockCommandsTest, TheInsertDialogShowsTheExplodedPiecesTogether) {
  ShowPickableWindow(script_);
  constexpr int kPieces = 100;
  script_.OnWindowThread([this] {
    for (int i = 0; i < kPieces; ++i) AddTestLine(script_.Drawing(), {0, 2.0 * i}, {50, 2.0 * i});
    return 0;
  });
  ASSERT_TRUE(script_.Run({"-block", "RACK", "0,0", "all", ""}));
  AnswerExplodedInsertion("RACK");
  const std::size_t before = ViewPaints(script_);
  ASSERT_TRUE(script_.Run({"insert"}));
  EXPECT_EQ(ModelSpaceCount(), kPieces);
  EXPECT_LT(ViewPaints(script_) - before, 10u);
}

// A drawing file holding a line and an entity of a kind the program does
// not read.
std::string WriteDrawingWithUnknownRecord(const std::string& path) {
  FcGraph graph;
  AddTestLine(graph, {0, 0}, {4, 0});
  std::string text = AsciiDxfOf(graph);
  const std::string section = "ENTITIES\r\n";
  text.insert(text.find(section) + section.size(), "  0\r\nHELIX\r\n  8\r\n0\r\n");
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST_F(BlockCommandsTest, InsertingAFileWithUnknownRecordsAsksFirstAndNoLeavesTheDrawingAsItWas) {
  TempDir folder;
  const std::string path = WriteDrawingWithUnknownRecord(folder.path() + "gizmo.dxf");
  std::vector<std::string> asked;
  const auto answer = [&asked](int code) {
    return [&asked, code](CQuestionDlg& question) {
      asked.push_back(question.m_strMessage);
      return code;
    };
  };

  // From the dialog: No brings in nothing, neither block nor undo step.
  dialogs_.Answer<CInsertBlkDlg>([&path](CInsertBlkDlg& dialog) {
    dialog.ChooseFile(path);
    dialog.m_bOnScreen = 0;
    return CModalDialog::kOk;
  });
  dialogs_.Answer<CQuestionDlg>(answer(CQuestionDlg::kNo));
  DrawDoor();
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  ASSERT_TRUE(script_.Run({"insert"}));
  EXPECT_EQ(asked, std::vector<std::string>{"There are some entities in the drawing file which KOVRA does not support, "
                                            "and their data will be lost: 1 HELIX.\nDo you want to continue?"});
  EXPECT_EQ(BlockEntityCount("gizmo"), -1);
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
  EXPECT_EQ(UndoNames(), std::vector<std::string>{"-Block"});

  // Typed: No ends the command without asking for the name again; Yes
  // merges what can be read.
  dialogs_.Answer<CQuestionDlg>(answer(CQuestionDlg::kNo));
  ASSERT_TRUE(script_.Run({"-insert", path}));
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
  dialogs_.Answer<CQuestionDlg>(answer(CQuestionDlg::kYes));
  ASSERT_TRUE(script_.Run({"-insert", path, "5,5", "", "", ""}));
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(BlockEntityCount("gizmo"), 1);
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u);
  EXPECT_EQ(dialogs_.Unexpected(), 0);

  // A file whose records are all known is merged without a question.
  FcGraph plain;
  AddTestLine(plain, {0, 0}, {1, 1});
  std::ofstream(folder.path() + "plain.dxf", std::ios::binary) << AsciiDxfOf(plain);
  ASSERT_TRUE(script_.Run({"-insert", folder.path() + "plain.dxf", "0,0", "", "", ""}));
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_EQ(dialogs_.Shown(), 4);
}

// A drawing whose every entity comes in, and which passes over only
// objects, is not said to lose entities: the question names the objects
// left out, kind by kind, and Yes brings in every entity the file holds.
TEST_F(BlockCommandsTest, InsertingAFileThatPassesOverObjectsNamesThemAsObjects) {
  const std::string path = KovraCorpusDir() + "/dxf/ezdxf__examples_dxf_image_images.dxf";
  FcGraph alone;
  ASSERT_EQ(OpenDrawing(alone, path, false, nullptr), FcOpenResult::kDone);
  const int entities = alone.GetCurrentEntitySet()->GetCount();
  ASSERT_GT(entities, 0);
  std::vector<std::string> asked;
  dialogs_.Answer<CQuestionDlg>([&asked](CQuestionDlg& question) {
    asked.push_back(question.m_strMessage);
    return CQuestionDlg::kYes;
  });
  ASSERT_TRUE(script_.Run({"-insert", path, "0,0", "", "", ""}));
  ASSERT_EQ(asked.size(), 1u);
  const std::string& question = asked.front();
  EXPECT_TRUE(question.starts_with("There are some objects in the drawing file which KOVRA does not support; they are "
                                   "left out: "))
      << question;
  for (const char* kind : {"3 MATERIAL", "33 SCALE", "3 VISUALSTYLE", "23 XRECORD"})
    EXPECT_NE(question.find(kind), std::string::npos) << kind << " in " << question;
  EXPECT_EQ(question.find("entities"), std::string::npos) << question;
  EXPECT_TRUE(question.ends_with(".\nDo you want to continue?")) << question;
  EXPECT_EQ(BlockEntityCount("ezdxf__examples_dxf_image_images"), entities);
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u);
}

// A drawing file is named on the command line in the desktop's letters,
// whether or not the drawing's code page (here the default, ANSI_1252) has
// them; the block it becomes is named in the drawing's own bytes, and that
// name typed again finds it.
TEST_F(BlockCommandsTest, AFileNameTypedInAnyLettersIsInsertedFromTheDisk) {
  TempDir folder;
  FcGraph part;
  AddTestLine(part, {0, 0}, {1, 1});
  const std::string titles[] = {"Größe", "план", "図面"};
  for (const std::string& title : titles) {
    SCOPED_TRACE(title);
    const std::string path = folder.path() + title + ".dxf";
    std::ofstream(path, std::ios::binary) << AsciiDxfOf(part);
    script_.Printed().Clear();
    ASSERT_TRUE(script_.Run({"-insert", path, "0,0", "", "", ""}));
    const std::vector<std::string> printed = Printed();
    EXPECT_TRUE(std::none_of(printed.begin(), printed.end(),
                             [](const std::string& line) { return line.starts_with("Can't open"); }))
        << LastPrinted();
    const std::string stored = script_.OnWindowThread([&] { return StoredText(script_.Drawing(), title); });
    EXPECT_EQ(BlockEntityCount(stored), 1);
    EXPECT_EQ(InsName(), stored);
    ASSERT_TRUE(script_.Run({"-insert", title, "5,5", "", "", ""}));
  }
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 6u);
}

// A drawing file named like a block redefines it, and the references
// already placed show the new contents at once.
TEST_F(BlockCommandsTest, ATypedFileNamedLikeABlockRedrawsTheReferencesItRedefines) {
  script_.OnWindowThread([this] { return AddTestLine(script_.Drawing(), {0, 0}, {1, 0}) != nullptr; });
  ASSERT_TRUE(script_.Run({"-block", "DOOR", "0,0", "all", ""}));
  ASSERT_TRUE(script_.Run({"-insert", "DOOR", "0,0", "", "", ""}));
  EXPECT_EQ(DrawnPrimitives(script_), 1);
  TempDir folder;
  FcGraph door;
  for (double y : {0.0, 1.0, 2.0}) AddTestLine(door, {0, y}, {1, y});
  std::ofstream(folder.path() + "door.dxf", std::ios::binary) << AsciiDxfOf(door);
  ASSERT_TRUE(script_.Run({"-insert", folder.path() + "door.dxf", "5,0", "", "", ""}));
  EXPECT_EQ(BlockEntityCount("DOOR"), 3);
  EXPECT_EQ(DrawnPrimitives(script_), 6) << "both references show the three lines";
}

}  // namespace
