#include <algorithm>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "commands/dialogs/ent_prop_dlg.h"
#include "commands/modify/clipboard_drawing.h"
#include "database/block.h"
#include "database/dictionary.h"
#include "database/retired_records.h"
#include "entities/curves/circle.h"
#include "entities/dimensions/dimension.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/blocks/raster_image.h"
#include "entities/text/text.h"
#include "files/drawing_file.h"
#include "commands/modify/paste_drags.h"
#include "platform/clipboard.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/fake_clipboard.h"
#include "tests/support/pending_band.h"
#include "tests/support/pickable_script.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_dir.h"

namespace {

class ClipboardCommandTest : public PickableScriptTest {
 protected:
  // A line from (10,10) to (30,10) and a circle of radius 5 about (50,20):
  // drawn, they span (10,10) to (55,25).
  void DrawLineAndCircle() {
    ASSERT_TRUE(script_.Run({"line", "10,10", "30,10", ""}));
    ASSERT_TRUE(script_.Run({"circle", "50,20", "5"}));
  }

  // The record names of the clipboard drawing's model space.
  std::vector<std::string> ClipboardEntities() {
    FcGraph drawing;
    if (!ReadClipboardDrawing(drawing)) return {"(unreadable)"};
    std::vector<std::string> names;
    for (const FcEntity* entity : *drawing.GetCurrentEntitySet()) names.push_back(entity->GetRecordName());
    std::sort(names.begin(), names.end());
    return names;
  }

  FakeClipboard clipboard_;
};

TEST_F(ClipboardCommandTest, CopyPutsTheSelectionAsADrawingWithoutSentinelAndPasteInsertsIt) {
  DrawLineAndCircle();
  clipboard_.Hold({{kTextClipboardFormat, "before"}});
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  EXPECT_EQ(clipboard_.Formats(), std::vector<std::string>{kDrawingClipboardFormat});
  const std::vector<char> bytes = clipboard_.Bytes(kDrawingClipboardFormat);
  ASSERT_GT(bytes.size(), 22u);
  // Binary groups from the first byte: group 0, then "SECTION".
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 8), std::string("\0\0SECTION", 9).substr(0, 8));
  EXPECT_EQ(ClipboardEntities(), (std::vector<std::string>{"CIRCLE", "LINE"}));
  EXPECT_EQ(EntitiesOf<FcLine>().size(), 1u);
  EXPECT_EQ(HighlightedGroups(script_), 0);
  EXPECT_EQ(NewestUndoName(script_), "Circle");

  script_.Printed().Clear();
  ASSERT_TRUE(script_.Run({"pasteclip", "100,100", "", "", ""}));
  // Only the undo snapshot's save reports; the transfer itself does not.
  bool saving = false;
  for (const RecordingFrameLink::Call& call : script_.Printed().Calls()) {
    if (call.message == FrameMessage::kProgressStart) saving = true;
    if (call.message == FrameMessage::kProgressEnd) saving = false;
    EXPECT_TRUE(saving || call.message != FrameMessage::kProgressPosition);
  }
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  ExpectPointEq(inserts[0]->GetInsertionPoint(), {100, 100});
  EXPECT_EQ(inserts[0]->GetXScale(), 1.0);
  EXPECT_EQ(inserts[0]->GetYScale(), 1.0);
  EXPECT_EQ(inserts[0]->GetRotation(), 0.0);
  const FcBlock* block = inserts[0]->GetBlockRecord();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetCount(), 2);
  // The base point is the middle of what was drawn.
  // The circle is drawn as a polygon, a little inside its true extents.
  ExpectPointNear(block->GetBasePoint(), {32.5, 17.5}, 0.05);

  // One step takes back the reference and the merged block.
  const std::string blockName = block->GetName();
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
  EXPECT_EQ(script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().FindByName(blockName); }), nullptr);
  EXPECT_EQ(EntitiesOf<FcCircle>().size(), 1u);
}

// Text copied in a drawing of the Cyrillic page and pasted into one of the
// Western page keeps its letters, as the escapes the Western page keeps
// them in, where the bytes alone would read as other letters.
TEST_F(ClipboardCommandTest, PastedTextKeepsItsLettersInADrawingOfAnotherCodePage) {
  ASSERT_TRUE(script_.OnWindowThread([&] { return script_.Drawing().GetSysVars().SetCodePage(1251); }));
  ASSERT_TRUE(script_.Run({"dtext", "1,2", "2.5", "0", "\xD0\x9F\xD1\x80\xD0\xB8", ""}));
  ASSERT_EQ(EntitiesOf<FcText>().size(), 1u);
  ASSERT_EQ(EntitiesOf<FcText>()[0]->GetText(), "\xCF\xF0\xE8");
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  ASSERT_TRUE(script_.OnWindowThread([&] { return script_.Drawing().GetSysVars().SetCodePage(1252); }));
  ASSERT_TRUE(script_.Run({"pasteclip", "100,100", "", "", ""}));
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  const FcBlock* block = inserts[0]->GetBlockRecord();
  ASSERT_NE(block, nullptr);
  ASSERT_EQ(block->GetCount(), 1);
  const auto* pasted = dynamic_cast<const FcText*>(block->GetEntities().GetAt(0));
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(pasted->GetText(), "\\U+041F\\U+0440\\U+0438");
  EXPECT_EQ(script_.OnWindowThread([&] { return script_.Drawing().GetSysVars().dwgcodepage; }), 1252);
}

TEST_F(ClipboardCommandTest, PasteScalesAndGivingUpAtTheInsertPoint) {
  DrawLineAndCircle();
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  ASSERT_TRUE(script_.Run({"pasteclip", "100,100", "2", "", "90"}));
  std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0]->GetXScale(), 2.0);
  EXPECT_EQ(inserts[0]->GetYScale(), 2.0);
  EXPECT_NEAR(inserts[0]->GetRotation(), std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(script_.Frame().Prompts().back(), "Rotate angle<0.0>");

  // Esc at the point: the block came in all the same, and one Undo takes
  // it away again.
  const int blocks = script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().GetBlockCount(); });
  ASSERT_TRUE(script_.Run({"pasteclip", kEsc}));
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u);
  EXPECT_EQ(script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().GetBlockCount(); }), blocks + 1);
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().GetBlockCount(); }), blocks);
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u);
}

TEST_F(ClipboardCommandTest, ThePastePreviewMovesTheReferenceThenTurnsItAboutItsPoint) {
  DrawLineAndCircle();
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  LookAtPendingBand<FcDragInsert>(script_, {"pasteclip"}, [](const FcDragInsert* band) {
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->stage, FcDragInsert::kMoving);
  });
  LookAtPendingBand<FcDragInsert>(script_, {"pasteclip", "100,100", "2", ""}, [this](const FcDragInsert* band) {
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->stage, FcDragInsert::kRotating);
    const FcInsert& insert = band->GetInsert();
    ExpectPointEq(insert.GetInsertionPoint(), {100, 100});
    EXPECT_EQ(insert.GetXScale(), 2.0);
    EXPECT_EQ(insert.GetYScale(), 2.0);
    auto* preview = const_cast<FcDragInsert*>(band);
    preview->DrawFull(&script_.Drawing(), script_.Drawing().GetDisplaySurface(), {100, 110});
    EXPECT_NEAR(insert.GetRotation(), std::numbers::pi / 2, 1e-12);
    ExpectPointEq(insert.GetInsertionPoint(), {100, 100});
  });
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());

  clipboard_.Hold({{kTextClipboardFormat, "words"}});
  LookAtPendingBand<FcDragPasteText>(script_, {"pasteclip"}, [](const FcDragPasteText* band) {
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->GetEntity().GetContents(), "words");
  });
  EXPECT_TRUE(EntitiesOf<FcMText>().empty());
}

TEST_F(ClipboardCommandTest, CutTakesTheSelectionAwayAsOneStepOnlyWhenTheClipboardTookIt) {
  DrawLineAndCircle();
  // Nothing selected: the clipboard keeps what it held.
  clipboard_.Hold({{kTextClipboardFormat, "before"}});
  ASSERT_TRUE(script_.Run({"copyclip", ""}));
  ASSERT_TRUE(script_.Run({"cutclip", ""}));
  EXPECT_EQ(clipboard_.Formats(), std::vector<std::string>{kTextClipboardFormat});

  ASSERT_TRUE(script_.Run({"cutclip", "25,10", ""}));
  EXPECT_EQ(ClipboardEntities(), std::vector<std::string>{"LINE"});
  EXPECT_TRUE(EntitiesOf<FcLine>().empty());
  EXPECT_EQ(NewestUndoName(script_), "CutClip");
  ASSERT_TRUE(script_.Run({"undo"}));
  EXPECT_EQ(EntitiesOf<FcLine>().size(), 1u);

  // Without a clipboard the cut would only lose the entities.
  SetClipboardAccess({});
  ASSERT_TRUE(script_.Run({"cutclip", "25,10", ""}));
  EXPECT_EQ(EntitiesOf<FcLine>().size(), 1u);
  EXPECT_EQ(NewestUndoName(script_), "Circle");
}

TEST_F(ClipboardCommandTest, ACopiedDimensionTravelsWithItsBlockAndLeavesNoBlockBehind) {
  ASSERT_TRUE(RunScript(script_, "DimLinear", {"100,100", "140,100", "120,120", ""}));
  const int blocks = script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().GetBlockCount(); });
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  EXPECT_EQ(script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().GetBlockCount(); }), blocks);
  FcGraph copied;
  ASSERT_TRUE(ReadClipboardDrawing(copied));
  ASSERT_EQ(copied.GetCurrentEntitySet()->GetCount(), 1);
  const auto* dimension = dynamic_cast<const FcDimension*>(copied.GetCurrentEntitySet()->GetAt(0));
  ASSERT_NE(dimension, nullptr);
  const FcBlock* shown = dimension->GetDimBlock();
  ASSERT_NE(shown, nullptr);
  EXPECT_GT(shown->GetCount(), 0);
}

// The undo of a paste reloads the drawing's tables. A step before it,
// undone next, brings its dimension back from copies that still point at
// the records they were taken with: by cut, the dimension; by a change of
// its properties, the entities of the block that shows it.
TEST_F(ClipboardCommandTest, ADimensionComesBackFromAStepBeforeAnUndonePaste) {
  ScriptedDialogs dialogs;
  dialogs.Answer<CEntPropDlg>([](CEntPropDlg& dialog) {
    dialog.m_nColor = 1;
    return CModalDialog::kOk;
  });
  const std::vector<std::string> steps[] = {{"cutclip", "all", ""}, {"change", "all", ""}};
  for (const std::vector<std::string>& step : steps) {
    ASSERT_TRUE(script_.Run({"erase", "all", ""}));
    ASSERT_TRUE(RunScript(script_, "DimLinear", {"100,100", "140,100", "120,120", ""}));
    ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
    ASSERT_TRUE(RunScript(script_, step[0], {step.begin() + 1, step.end()})) << step[0];
    ASSERT_TRUE(script_.Run({"pasteclip", "200,200", "", "", ""}));
    ASSERT_TRUE(script_.Run({"undo"}));
    EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
    ASSERT_TRUE(script_.Run({"undo"}));
    const std::vector<const FcDimension*> dimensions = EntitiesOf<FcDimension>();
    ASSERT_EQ(dimensions.size(), 1u) << step[0];
    EXPECT_EQ(dimensions[0]->GetColor(), kColorByLayer) << step[0];
    const FcBlock* shown = script_.OnWindowThread([&] { return dimensions[0]->GetDimBlock(); });
    ASSERT_NE(shown, nullptr) << step[0];
    EXPECT_GT(shown->GetCount(), 0) << step[0];
  }
}

// A paste is a group of steps (the whole-drawing snapshot and the
// reference); closed on a list whose every step was undone, it drops that
// history with what its snapshot undos retired. Whatever the new paste,
// its undo and its redo then reach must still be there.
TEST_F(ClipboardCommandTest, APasteAfterEverythingWasUndoneComesAndGoesWhole) {
  ASSERT_TRUE(RunScript(script_, "DimLinear", {"100,100", "140,100", "120,120", ""}));
  ASSERT_TRUE(script_.Run({"dtext", "0,0", "2.5", "0", "Tag", ""}));
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  ASSERT_TRUE(script_.Run({"pasteclip", "200,200", "", "", ""}));
  ASSERT_TRUE(script_.Run({"undo"}));
  const auto retired = [this] { return script_.OnWindowThread([&] { return RetiredRecordCount(script_.Drawing()); }); };
  EXPECT_GT(retired(), 0u);
  const auto undoneAll = [this] {
    return script_.OnWindowThread([&] { return script_.Drawing().GetUndoList().GetCurrent() == nullptr; });
  };
  while (!undoneAll()) ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_TRUE(EntitiesOf<FcDimension>().empty());

  ASSERT_TRUE(script_.Run({"pasteclip", "300,300", "", "", ""}));
  EXPECT_EQ(retired(), 0u);
  ASSERT_EQ(EntitiesOf<FcInsert>().size(), 1u);
  for (const char* step : {"undo", "redo", "undo", "redo"}) {
    ASSERT_TRUE(script_.Run({step})) << step;
    const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
    ASSERT_EQ(inserts.size(), std::string(step) == "redo" ? 1u : 0u) << step;
    if (inserts.empty()) continue;
    const FcBlock* block = script_.OnWindowThread([&] { return inserts[0]->GetBlockRecord(); });
    ASSERT_NE(block, nullptr) << step;
    EXPECT_EQ(block->GetCount(), 2) << step;
  }
  // A plain step on the list emptied by undos, then back and forth.
  while (!undoneAll()) ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_TRUE(script_.Run({"line", "0,0", "5,5", ""}));
  ASSERT_TRUE(script_.Run({"undo"}));
  ASSERT_TRUE(script_.Run({"redo"}));
  EXPECT_EQ(EntitiesOf<FcLine>().size(), 1u);
  TempDir folder;
  EXPECT_EQ(script_.OnWindowThread([&] {
    return SaveDrawing(script_.Drawing(), folder.path() + "after.dxf", FcFileKind::kAsciiDxf, false, false);
  }),
            FcSaveResult::kDone);
}

TEST_F(ClipboardCommandTest, PastedTextBecomesParagraphsOfAMultilineText) {
  const struct {
    std::string clipboard;
    const char* contents;
  } cases[] = {
      {"A\r\nB", "A\\PB"},
      {"A\n\nB", "A\\PB"},
      {"A\rB\n", "A\\PB\\P"},
      {std::string("A\0B", 3), "A"},
      // UTF-8 from the desktop, kept in the drawing's code page.
      {"Ma\xc3\x9f", "Ma\xdf"},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(script_.Run({"erase", "all", ""}));
    clipboard_.Hold({{kTextClipboardFormat, c.clipboard}});
    ASSERT_TRUE(script_.Run({"pasteclip", "5,6"}));
    const std::vector<const FcMText*> texts = EntitiesOf<FcMText>();
    ASSERT_EQ(texts.size(), 1u) << c.contents;
    EXPECT_EQ(texts[0]->GetContents(), c.contents);
    ExpectPointEq(texts[0]->GetInsertionPoint(), {5, 6});
    EXPECT_EQ(NewestUndoName(script_), "Paste");
  }
  EXPECT_EQ(script_.Frame().Prompts().back(), "Specify insertion point");
  EXPECT_TRUE(script_.Run({"pasteclip", kEsc}));
  EXPECT_EQ(EntitiesOf<FcMText>().size(), 1u);
}

TEST_F(ClipboardCommandTest, PastedTextTakesTheHeightOfTheNewestTextElseTextsize) {
  clipboard_.Hold({{kTextClipboardFormat, "words"}});
  script_.OnWindowThread([this] {
    script_.Drawing().GetSysVars().textsize = 0.5;
    return 0;
  });
  ASSERT_TRUE(script_.Run({"pasteclip", "0,0"}));
  ASSERT_TRUE(script_.Run({"dtext", "10,10", "3", "0", "tall", ""}));
  ASSERT_TRUE(script_.Run({"pasteclip", "0,20"}));
  const std::vector<const FcMText*> texts = EntitiesOf<FcMText>();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_DOUBLE_EQ(texts[0]->GetHeight(), 0.5);
  EXPECT_DOUBLE_EQ(texts[1]->GetHeight(), 3.0);
}

TEST_F(ClipboardCommandTest, PasteTakesWhicheverKnownFormatTheClipboardListsFirst) {
  DrawLineAndCircle();
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  const std::vector<char> drawing = clipboard_.Bytes(kDrawingClipboardFormat);
  const std::string drawingText(drawing.begin(), drawing.end());
  clipboard_.Hold({{"image/png", "x"}, {kTextClipboardFormat, "words"}, {kDrawingClipboardFormat, drawingText}});
  ASSERT_TRUE(script_.Run({"pasteclip", "5,6"}));
  EXPECT_EQ(EntitiesOf<FcMText>().size(), 1u);
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
  clipboard_.Hold({{kDrawingClipboardFormat, drawingText}, {kTextClipboardFormat, "words"}});
  ASSERT_TRUE(script_.Run({"pasteclip", "100,100", "", "", ""}));
  EXPECT_EQ(EntitiesOf<FcMText>().size(), 1u);
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u);
  // Something else entirely, or a drawing that does not read, pastes nothing.
  clipboard_.Hold({{"image/png", "x"}});
  ASSERT_TRUE(script_.Run({"pasteclip"}));
  clipboard_.Hold({{kDrawingClipboardFormat, "not a drawing"}});
  ASSERT_TRUE(script_.Run({"pasteclip"}));
  EXPECT_EQ(EntitiesOf<FcInsert>().size(), 1u);
}

// A paste that finds nothing it can use says so, and the drawing stays as
// it was.
TEST_F(ClipboardCommandTest, APasteOfNothingUsableSaysWhy) {
  DrawLineAndCircle();
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  const std::vector<char> drawing = clipboard_.Bytes(kDrawingClipboardFormat);
  const std::string cut(drawing.begin(), drawing.begin() + static_cast<std::ptrdiff_t>(drawing.size() / 2));
  const std::string unreadable = "The drawing on the clipboard cannot be read; nothing was pasted.";
  const std::string nothing = "The clipboard holds no drawing and no text to paste.";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> clipboard;
    std::string message;
  } cases[] = {
      {"empty", {}, nothing},
      {"foreign", {{"image/png", "x"}}, nothing},
      {"empty text", {{kTextClipboardFormat, ""}}, nothing},
      {"not a drawing", {{kDrawingClipboardFormat, "not a drawing"}}, unreadable},
      {"drawing cut short", {{kDrawingClipboardFormat, cut}}, unreadable},
  };
  const int blocks = script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().GetBlockCount(); });
  for (const auto& c : cases) {
    clipboard_.Hold(c.clipboard);
    script_.Printed().Clear();
    ASSERT_TRUE(script_.Run({"pasteclip"})) << c.name;
    EXPECT_EQ(script_.Printed().HistoryLines(), std::vector<std::string>{c.message}) << c.name;
  }
  EXPECT_TRUE(EntitiesOf<FcInsert>().empty());
  EXPECT_TRUE(EntitiesOf<FcMText>().empty());
  EXPECT_EQ(script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().GetBlockCount(); }), blocks);
  EXPECT_EQ(NewestUndoName(script_), "Circle");
}

// A pasted image keeps its definition: the clipboard's drawing knows it by
// handle only, and the pasted copy binds the receiving drawing's copy of
// it, so that the image survives a save and a reopen.
TEST_F(ClipboardCommandTest, APastedImageKeepsItsDefinitionThroughSaveAndReopen) {
  FcGraph source;
  FcRasterImageDef* swatch = AddTestImageDef(source);
  ASSERT_NE(swatch, nullptr);
  FcBlock* copied = source.GetBlockList().AddAnonymousBlock();
  auto* image = new FcRasterImage;
  image->SetImageDef(swatch);
  image->SetVectors({2, 0}, {0, 2});
  source.TakeHandle(*image);
  image->SetLayer(source.GetCurrentLayer());
  ASSERT_TRUE(copied->AddEntity(image));
  ASSERT_TRUE(CopyBlockToClipboard(source, *copied));

  ASSERT_TRUE(script_.Run({"pasteclip", "100,100", "", "", ""}));
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  const std::string blockName = inserts[0]->GetBlockRecord()->GetName();
  // The image in the block, and whether the drawing's image dictionary
  // holds its definition under the handle it names.
  const auto pastedImage = [&blockName](const FcGraph& drawing) -> std::pair<const FcRasterImage*, bool> {
    const FcBlock* block = drawing.GetBlockList().FindByName(blockName);
    if (block == nullptr || block->GetEntities().GetCount() != 1) return {nullptr, false};
    const auto* pasted = dynamic_cast<const FcRasterImage*>(block->GetEntities().GetAt(0));
    if (pasted == nullptr) return {nullptr, false};
    const FcRasterImageDef* definition = FindImageDef(drawing, pasted->GetImageDefHandle());
    return {pasted, definition != nullptr && definition == pasted->GetImageDef()};
  };
  const auto [pasted, bound] = script_.OnWindowThread([&] { return pastedImage(script_.Drawing()); });
  ASSERT_NE(pasted, nullptr);
  EXPECT_TRUE(bound);
  EXPECT_EQ(pasted->GetPixelWidth(), 3.0);

  TempDir folder;
  const std::string path = folder.path() + "pasted.dwg";
  ASSERT_EQ(script_.OnWindowThread([&] { return SaveDrawing(script_.Drawing(), path, FcFileKind::kDwg, false, false); }),
            FcSaveResult::kDone);
  FcGraph reopened;
  ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
  const auto [again, stillBound] = pastedImage(reopened);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(stillBound);
}

// Each entity that owns an extension dictionary, by block and handle, with
// the names its dictionary holds; sorted.
std::vector<std::string> EntityDictionaryEntries(const FcGraph& drawing) {
  std::vector<std::string> owners;
  const FcBlockList& blocks = drawing.GetBlockList();
  for (int b = 0; b < blocks.GetBlockCount(); ++b) {
    const FcBlock& block = *blocks.GetAt(b);
    for (const FcEntity* entity : block.GetEntities()) {
      const FcDictionary* dictionary = entity->GetExtDictionary();
      if (dictionary == nullptr) continue;
      std::string line = block.GetName() + " " + entity->GetRecordName() + " " + std::to_string(entity->GetHandle());
      for (int i = 0; i < dictionary->GetEntryCount(); ++i) line += " " + dictionary->GetEntry(i).name;
      owners.push_back(line);
    }
  }
  std::sort(owners.begin(), owners.end());
  return owners;
}

// The entries of pasted entities' extension dictionaries are objects of
// kinds the clipboard's drawing numbered its own way: they reach a DWG
// save as they reach a DXF one.
TEST_F(ClipboardCommandTest, PastedEntitiesKeepTheirExtensionDictionariesInEverySave) {
  const std::string source = KovraSourceDir() + "/fuzz/undo_steps_drawing.dxf";
  ASSERT_TRUE(script_.OnWindowThread([&] {
    FcCurrentGraphScope current(script_.Drawing());
    if (OpenDrawing(script_.Drawing(), source, false, nullptr) != FcOpenResult::kDone) return false;
    script_.Drawing().Regen();
    return true;
  }));
  ASSERT_TRUE(script_.Run({"copyclip", "all", ""}));
  ASSERT_TRUE(script_.Run({"pasteclip", "100,100", "", "", ""}));
  const std::vector<std::string> held =
      script_.OnWindowThread([&] { return EntityDictionaryEntries(script_.Drawing()); });
  ASSERT_FALSE(held.empty());
  TempDir folder;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
    const std::string path = folder.path() + (kind == FcFileKind::kDwg ? "pasted.dwg" : "pasted.dxf");
    ASSERT_EQ(script_.OnWindowThread([&] { return SaveDrawing(script_.Drawing(), path, kind, false, false); }),
              FcSaveResult::kDone);
    FcGraph reopened;
    ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(EntityDictionaryEntries(reopened), held) << path;
  }
}

}  // namespace
