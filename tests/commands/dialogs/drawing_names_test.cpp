/*
 * Runs dialog commands on a drawing in code page 1251 and compares two views of its names: the
 * UTF-8 text a dialog shows and the bytes the drawing stores. A test first queues answers in
 * dialogs_, one for each time a dialog of that class opens, then runs the command through script_;
 * the queued function edits the dialog and returns the code it closes with. The drawing is then
 * read on the window thread. Answers must be queued before their command runs, and tests that
 * check Unexpected() need it to be 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "commands/dialogs/att_def_dlg.h"
#include "commands/dialogs/block_def_dlg.h"
#include "commands/dialogs/color_list.h"
#include "commands/dialogs/dim_style_dlg.h"
#include "commands/dialogs/dim_style_mng_dlg.h"
#include "commands/dialogs/ent_prop_dlg.h"
#include "commands/dialogs/insert_blk_dlg.h"
#include "commands/dialogs/layer_set_dlg.h"
#include "commands/dialogs/linetype_dlg.h"
#include "commands/dialogs/mtext_dlg.h"
#include "commands/dialogs/new_dim_style_dlg.h"
#include "commands/modify/entity_property_edit.h"
#include "commands/dialogs/purge_dlg.h"
#include "commands/dialogs/save_dwg_dlg.h"
#include "commands/dialogs/select_blk_dlg.h"
#include "commands/dialogs/select_condition_dlg.h"
#include "commands/dialogs/table_lists.h"
#include "commands/dialogs/text_style_dlg.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "entities/text/attribute.h"
#include "entities/dimensions/dimension.h"
#include "entities/blocks/insert.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "files/drawing_file.h"
#include "shell/testing/scripted_dialogs.h"
#include "tests/support/command_script.h"
#include "tests/support/pickable_script.h"
#include "tests/support/temp_dir.h"

// The dialogs show the names of a Cyrillic drawing as UTF-8 and hand back
// what the user typed or chose in the drawing's code page: a name left as
// shown keeps its bytes, even a byte the code page does not define, and a
// letter the page lacks is kept as its \U+ escape where the name may hold
// one.

namespace {

using Names = std::vector<std::string>;

// Cyrillic names in code page 1251 and as the dialogs show them.
constexpr const char* kLayerBytes = "\xD1\xEB\xEE\xE9";             // "Слой"
constexpr const char* kWallBytes = "\xD1\xF2\xE5\xED\xE0";          // "Стена"
constexpr const char* kLinetypeBytes = "\xCB\xE8\xED\xE8\xFF";      // "Линия"
constexpr const char* kStrokeBytes = "\xD8\xF2\xF0\xE8\xF5";        // "Штрих"
constexpr const char* kStyleBytes = "\xD1\xF2\xE8\xEB\xFC";         // "Стиль"
constexpr const char* kDimStyleBytes = "\xD0\xE0\xE7\xEC\xE5\xF0";  // "Размер"
constexpr const char* kBlockBytes = "\xC1\xEB\xEE\xEA";             // "Блок"
// 0x98 is no character of the page; the dialogs show U+FFFD for it.
constexpr const char* kUndefinedBytes = "A\x98";
// EF BF BD is the UTF-8 form of U+FFFD, so the one stored byte shows as three.
constexpr const char* kUndefinedShown = "A\xEF\xBF\xBD";

bool Contains(const Names& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Puts the line straight into the block and not through the graph's own AddEntity, so the line's
// handle is asked for explicitly first.
void AddBlockOfALine(FcGraph& graph, const char* name) {
  FcBlock* block = graph.GetBlockList().AddNew();
  block->SetName(name);
  auto* member = new FcLine;
  graph.TakeHandle(*member);
  block->AddEntity(member);
}

// A Cyrillic drawing: layers "Слой" (current, holding a line of linetype
// "Линия", described "Штрих"), "Стена", "A\x98" and "Old"; text style
// "Стиль", dimension style "Размер" and block "Блок", which nothing uses.
class DrawingNamesTest : public CommandScriptTest {
 protected:
  void SetUp() override {
    script_.OnWindowThread([this] {
      FcGraph& graph = script_.Drawing();
      graph.GetSysVars().dwgcodepage = 1251;
      // The linetype is made before the layers because "Слой" stores its handle.
      FcLineType* linetype = graph.GetOrCreateLinetype(kLinetypeBytes);
      linetype->SetDescription(kStrokeBytes);
      for (const char* name : {kWallBytes, kUndefinedBytes, "Old"}) graph.FindOrCreateLayer(name);
      graph.FindOrCreateLayer(kLayerBytes)->SetLinetypeHandle(linetype->GetHandle());
      graph.SetCurrentLayer(kLayerBytes);
      graph.SetCurrentLinetype(kLinetypeBytes);
      // The line is added once "Слой" is current, which is how it comes to lie on that layer
      // without naming it.
      auto* line = new FcLine;
      line->SetEndPoint({10, 10});
      graph.AddEntity(line, false);
      graph.FindOrCreateTextStyle(kStyleBytes);
      graph.NewDimStyle(kDimStyleBytes);
      AddBlockOfALine(graph, kBlockBytes);
      return 0;
    });
  }

  // Returns the names as stored, without conversion to UTF-8, so they compare with the byte
  // constants and not with what a dialog showed.
  Names LayerNames() {
    return script_.OnWindowThread([this] {
      Names names;
      const FcLayerList& layers = script_.Drawing().GetLayerList();
      for (int i = 0; i < layers.GetCount(); ++i) names.push_back(layers.GetAt(i)->GetName());
      return names;
    });
  }

  // Answers for the same dialog class are used in the order they were queued, which the tests with
  // several openings of one dialog depend on.
  ScriptedDialogs dialogs_;
};

TEST_F(DrawingNamesTest, TheLayerDialogShowsTheNamesAndStoresTypedOnesInTheCodePage) {
  // The answer runs later, inside Run, and fills these locals by reference. They are therefore
  // declared before it and read only after Run has returned.
  Names shown;
  std::string label;
  std::string linetype;
  dialogs_.Answer<CLayerSetDlg>([&](CLayerSetDlg& dialog) {
    FcLayer* old = nullptr;
    for (const auto& layer : dialog.Layers()) {
      shown.push_back(dialog.ShownName(*layer));
      if (shown.back() == "Слой") linetype = dialog.LinetypeName(layer->GetLinetypeHandle());
      if (shown.back() == "Old") old = layer.get();
      // Each name left as it was shown, as the list's editor hands it back.
      if (!CLayerSetDlg::IsLayerZero(*layer)) {
        // An empty string means the rename was accepted. For "A\x98" the dialog has to notice that
        // the text is unchanged, since U+FFFD cannot be converted back to 0x98.
        EXPECT_EQ(dialog.Rename(*layer, shown.back()), "") << shown.back();
      }
    }
    // The typed name is UTF-8 and the existing layer is stored as five bytes, so the duplicate is
    // found only if both are compared in the same form.
    EXPECT_EQ(dialog.Rename(*old, "Стена"), CLayerSetDlg::kDuplicateName);
    EXPECT_EQ(dialog.Rename(*old, "Новый é"), "");
    label = dialog.CurrentLabel();
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"layer"}));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  EXPECT_TRUE(Contains(shown, "Слой"));
  EXPECT_TRUE(Contains(shown, "Стена"));
  EXPECT_TRUE(Contains(shown, kUndefinedShown));
  EXPECT_EQ(label, "Current Layer: Слой");
  EXPECT_EQ(linetype, "Линия");
  const Names stored = LayerNames();
  for (const char* kept : {kLayerBytes, kWallBytes, kUndefinedBytes}) EXPECT_TRUE(Contains(stored, kept)) << kept;
  // Each Cyrillic letter takes one byte, and é becomes the seven characters \U+00E9. The byte E9
  // just before the space is "й" in this code page, so é could not be stored as E9 without turning
  // into another letter.
  EXPECT_TRUE(Contains(stored, "\xCD\xEE\xE2\xFB\xE9 \\U+00E9"));
  EXPECT_FALSE(Contains(stored, "Old"));
}

TEST_F(DrawingNamesTest, TheLinetypeDialogShowsNamesAndDescriptionsAndKeepsItsNameRule) {
  Names names;
  Names descriptions;
  Names refusals;
  std::string label;
  dialogs_.Answer<CLineTypeDlg>([&](CLineTypeDlg& dialog) {
    for (int i = 0; i < dialog.m_table.GetCount(); ++i) {
      names.push_back(dialog.m_table.ShownName(i));
      descriptions.push_back(dialog.m_table.ShownDescription(i));
    }
    label = dialog.CurrentLabel();
    // The table is searched by the stored bytes, while Rename takes the typed UTF-8. The row
    // number stays valid for the three renames because none of them adds or removes a row.
    const int row = dialog.m_table.FindByName(kLinetypeBytes);
    // Left as shown, then a letter the page lacks, which no linetype name
    // may hold, then a Cyrillic first letter, which the rule lets pass.
    for (const char* typed : {"Линия", "Lé", "Жx"}) refusals.push_back(dialog.Rename(row, typed));
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"linetype"}));
  EXPECT_TRUE(Contains(names, "Линия"));
  EXPECT_TRUE(Contains(descriptions, "Штрих"));
  EXPECT_EQ(label, "Current Linetype: Линия");
  EXPECT_EQ(refusals, (Names{"", "Invalid linetype name!", ""}));
  // The renamed linetype is the current one, so the current linetype name has to follow it. "Ж" is
  // C6 in the code page, and the refused name in between leaves no trace.
  const std::string current = script_.OnWindowThread([this] { return script_.Drawing().GetSysVars().celtype.str(); });
  EXPECT_EQ(current, "\xC6x");
}

TEST_F(DrawingNamesTest, TheTextStyleDialogShowsAndRenamesInTheCodePage) {
  Names shown;
  dialogs_.Answer<CTextStyleDlg>([&](CTextStyleDlg& dialog) {
    int cyrillic = -1;
    for (int i = 0; i < static_cast<int>(dialog.Styles().size()); ++i) {
      shown.push_back(dialog.ShownName(*dialog.Styles()[static_cast<std::size_t>(i)]));
      if (shown.back() == "Стиль") cyrillic = i;
    }
    dialog.ShowStyleAt(cyrillic);
    // The style's own name is no duplicate when it is renamed, but the same name is refused for a
    // new style. Both answers depend on matching the UTF-8 text with the stored bytes.
    EXPECT_EQ(dialog.Rename("Стиль"), "");
    EXPECT_EQ(dialog.NewStyle("Стиль"), "There is the same style!\nPlease input other style name!");
    EXPECT_EQ(dialog.Rename("Стиль é"), "");
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"style"}));
  EXPECT_TRUE(Contains(shown, "Стиль"));
  // The style shown when the dialog closes with OK is expected to be the current one, so the new
  // name is read from there.
  const std::string current =
      script_.OnWindowThread([this] { return script_.Drawing().GetCurrentTextStyle()->GetName(); });
  EXPECT_EQ(current, std::string(kStyleBytes) + " \\U+00E9");
}

TEST_F(DrawingNamesTest, ThePropertyDialogShowsTheCurrentNamesAndMakesTheChosenOnesCurrent) {
  std::string layer;
  std::string linetype;
  dialogs_.Answer<CEntPropDlg>([&](CEntPropDlg& dialog) {
    layer = dialog.m_strLayer;
    linetype = dialog.m_strLinetype;
    // Only the layer is changed. The linetype goes back as it was shown and must still arrive as
    // the same bytes, which the comparison below checks along with the layer.
    dialog.m_strLayer = "Стена";
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"ddemodes"}));
  EXPECT_EQ(layer, "Слой");
  EXPECT_EQ(linetype, "Линия");
  const Names current = script_.OnWindowThread([this] {
    const FcGraph& graph = script_.Drawing();
    return Names{graph.GetCurrentLayer()->GetName(), graph.GetSysVars().celtype.str()};
  });
  EXPECT_EQ(current, (Names{kWallBytes, kLinetypeBytes}));
}

TEST_F(DrawingNamesTest, TheMultilineTextDialogShowsAndTakesTheStyleAndLayerByTheirShownNames) {
  // SetUp leaves this style unused, so it is made current here for the dialog to open with it.
  script_.OnWindowThread([this] { return script_.Drawing().SetCurrentTextStyle(kStyleBytes) != nullptr; });
  Names shown;
  dialogs_.Answer<CMTextDlg>([&](CMTextDlg& dialog) {
    shown = {dialog.m_strStyle, dialog.m_strLayer};
    dialog.m_strLayer = "Стена";
    // The text itself is converted like the names: these five letters are expected as five bytes
    // in the entity's contents.
    dialog.m_strText = "Текст";
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"mtext", "100,200", "300,100"}));
  EXPECT_EQ(shown, (Names{"Стиль", "Слой"}));
  const std::vector<const FcMText*> texts = EntitiesOf<FcMText>();
  ASSERT_EQ(texts.size(), 1u);
  const Names kept = script_.OnWindowThread([&] {
    auto* text = const_cast<FcMText*>(texts[0]);
    return Names{text->GetStyle()->GetName(), text->GetLayer()->GetName(), text->GetContents()};
  });
  EXPECT_EQ(kept, (Names{kStyleBytes, kWallBytes, "\xD2\xE5\xEA\xF1\xF2"}));
}

// The selection condition keeps names as the drawing does, which entities'
// layers are compared with.
TEST_F(DrawingNamesTest, TheSelectionConditionOffersShownNamesAndKeepsTheDrawingsOnes) {
  // No command runs here. Both dialogs are used as plain objects on the window thread: the first
  // fills the filter from a chosen row, the second shows that filter again, so one name passes
  // through the conversion in both directions.
  const Names rows = script_.OnWindowThread([this] {
    FcEntSelectFilter filter;
    CAddConditionDlg add;
    add.m_nKind = 1;
    add.m_pFilter = &filter;
    add.m_pGraph = &script_.Drawing();
    const Names offered = add.AvailableValues();
    const auto layer = std::find(offered.begin(), offered.end(), "Слой");
    EXPECT_NE(layer, offered.end());
    // OnOK takes row numbers and not names, so the position of the shown name in the offered list
    // becomes the choice.
    EXPECT_TRUE(add.OnOK({static_cast<int>(layer - offered.begin())}));
    // The filter holds the bytes. A UTF-8 name here would match no entity's layer, although the
    // dialog would look right.
    EXPECT_EQ(filter.GetLayers(), Names{kLayerBytes});
    CSelectConditionDlg condition;
    condition.m_pGraph = &script_.Drawing();
    condition.m_filter.CopyFrom(filter);
    condition.m_nTab = CSelectConditionDlg::kLayers;
    return condition.TabRows();
  });
  EXPECT_EQ(rows, Names{"Слой"});
}

TEST_F(DrawingNamesTest, BlocksAreNamedAndFoundInTheCodePage) {
  // The block dialog opens twice: the first answer closes it to pick objects, "all" and the empty
  // line answer that selection, and the second answer meets the dialog when it comes back.
  dialogs_.Answer<CBlkDefDlg>([](CBlkDefDlg&) { return CBlkDefDlg::kSelectObjects; });
  dialogs_.Answer<CBlkDefDlg>([](CBlkDefDlg& dialog) {
    std::string message;
    dialog.m_strName = "Блок";
    // "Блок" already exists from SetUp, and OnOK can refuse it only after turning the typed name
    // into the stored bytes.
    EXPECT_FALSE(dialog.OnOK(message));
    dialog.m_strName = "Блок é";
    dialog.m_nMode = CBlkDefDlg::kRemain;
    return dialog.OnOK(message) ? CModalDialog::kOk : CModalDialog::kCancel;
  });
  ASSERT_TRUE(script_.Run({"block", "all", ""}));
  const std::string escaped = std::string(kBlockBytes) + " \\U+00E9";
  EXPECT_TRUE(script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().FindByName(escaped) != nullptr; }));

  Names offered;
  dialogs_.Answer<CInsertBlkDlg>([&](CInsertBlkDlg& dialog) {
    offered = OfferedBlockNames(*dialog.m_pGraph);
    dialog.ChooseListedName("Блок");
    // With placing on screen switched off, the command needs no point, so "insert" runs without
    // further input.
    dialog.m_bOnScreen = 0;
    std::string message;
    // The redefine question is left empty because a listed block is inserted as it is; only the
    // file insertion in the next test supplies one.
    return dialog.OnOK({}, message) ? CModalDialog::kOk : CModalDialog::kCancel;
  });
  ASSERT_TRUE(script_.Run({"insert"}));
  EXPECT_EQ(dialogs_.Unexpected(), 0);
  // The escape shows as the letter it stands for.
  EXPECT_EQ(offered, (Names{"Блок", "Блок é"}));
  const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(script_.OnWindowThread([&] { return inserts[0]->GetBlockName(); }), kBlockBytes);
}

// A drawing file's name, UTF-8 on the disk, names its block in the code
// page, so that inserting the file again finds the block to redefine.
TEST_F(DrawingNamesTest, ADrawingFileInsertedAsABlockIsNamedInTheCodePage) {
  const TempDir folder;
  const std::string path = folder.path() + "Двери.dxf";
  FcGraph doors;
  doors.AddEntity(new FcLine, false);
  ASSERT_EQ(SaveDrawing(doors, path, FcFileKind::kAsciiDxf, false, false, nullptr), FcSaveResult::kDone);
  int questions = 0;
  // An answer serves one opening of the dialog, so each call queues a fresh one before it runs the
  // command. Both calls share the question counter, which is why it is declared outside.
  const auto insertFile = [&] {
    dialogs_.Answer<CInsertBlkDlg>([&](CInsertBlkDlg& dialog) {
      dialog.ChooseFile(path);
      dialog.m_bOnScreen = 0;
      std::string message;
      const auto redefine = [&] {
        ++questions;
        return CInsertBlkDlg::Redefine::kYes;
      };
      return dialog.OnOK(redefine, message) ? CModalDialog::kOk : CModalDialog::kCancel;
    });
    return script_.Run({"insert"});
  };
  // The first insertion creates the block and asks nothing. The second must find it by its
  // converted name and ask once; a block named with the UTF-8 bytes would fail the search for the
  // name below.
  ASSERT_TRUE(insertFile());
  EXPECT_EQ(questions, 0);
  // This is "Двери" in the code page, one byte for each letter, with the folder and the extension
  // gone.
  const std::string name = "\xC4\xE2\xE5\xF0\xE8";
  EXPECT_TRUE(script_.OnWindowThread([&] { return script_.Drawing().GetBlockList().FindByName(name) != nullptr; }));
  ASSERT_TRUE(insertFile());
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

TEST_F(DrawingNamesTest, TheDimensionStyleManagerShowsAndSetsStylesByTheirShownNames) {
  Names shown;
  dialogs_.Answer<CDimStyleMngDlg>([&](CDimStyleMngDlg& dialog) {
    shown = dialog.m_names;
    dialog.Select("Размер");
    // The sample flag is taken as the sign that Select found a style under the shown name.
    EXPECT_TRUE(dialog.m_bSample);
    return CDimStyleMngDlg::kSetCurrent;
  });
  // Set Current brings the manager up again, so a second answer is needed to close it. It also
  // reads the label, which ends up as the last entry of shown.
  dialogs_.Answer<CDimStyleMngDlg>([&](CDimStyleMngDlg& dialog) {
    shown.push_back(dialog.m_strCurrent);
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"DimStyle"}));
  EXPECT_TRUE(Contains(shown, "Размер"));
  EXPECT_EQ(shown.back(), "Current Dimension Style : Размер");
  EXPECT_EQ(script_.OnWindowThread([this] { return script_.Drawing().GetCurrentDimStyle()->GetName(); }),
            kDimStyleBytes);
}

TEST_F(DrawingNamesTest, PurgeListsTheShownNamesAndPurgesTheChosenOnes) {
  Names layers;
  dialogs_.Answer<CPurgeDlg>([&](CPurgeDlg& dialog) {
    // The candidates are the names the page offers, and m_names are the ones chosen for purging.
    // Replacing m_names with one entry on each of two pages limits the choice to the layer and the
    // block checked below.
    layers = dialog.m_pages[CPurgeDlg::kLayers].m_candidates;
    dialog.m_pages[CPurgeDlg::kLayers].m_names = {"Стена"};
    dialog.m_pages[CPurgeDlg::kBlocks].m_names = {"Блок"};
    return CModalDialog::kOk;
  });
  ASSERT_TRUE(script_.Run({"purge"}));
  EXPECT_TRUE(Contains(layers, "Стена"));
  // What went is told on the command line, which reads UTF-8.
  EXPECT_TRUE(Contains(Printed(), "Purge layer: Стена"));
  EXPECT_TRUE(Contains(Printed(), "Purge block: Блок"));
  const Names stored = LayerNames();
  EXPECT_FALSE(Contains(stored, kWallBytes));
  EXPECT_TRUE(
      script_.OnWindowThread([this] { return script_.Drawing().GetBlockList().FindByName(kBlockBytes) == nullptr; }));
}

// A name holding a byte the code page does not define shows with U+FFFD,
// which does not turn back into the byte: the property dialogs' choices of
// such a layer, linetype and dimension style are found by the name shown.
TEST_F(DrawingNamesTest, ThePropertyDialogsTakeANameWithAnUndefinedByteAsShown) {
  constexpr const char* kDashBytes = "Dash\x98";
  constexpr const char* kDashShown = "Dash\xEF\xBF\xBD";
  constexpr const char* kDimBytes = "Dim\x98";
  constexpr const char* kDimShown = "Dim\xEF\xBF\xBD";
  const short othersStart = script_.OnWindowThread([&] {
    FcGraph& graph = script_.Drawing();
    graph.GetOrCreateLinetype(kDashBytes);
    graph.NewDimStyle(kDimBytes);
    // The colour marks this layer, so the result shows whether the lookup by the shown name
    // reached it.
    graph.GetLayerList().FindByName(kUndefinedBytes)->SetColor(5);
    return OthersStartColor(graph, kUndefinedShown);
  });
  // "Others..." starts from the colour of the layer the dialog shows.
  EXPECT_EQ(othersStart, 5);
  // Takes the base class that the entity and dimension property dialogs share, so both can be
  // given the same layer and linetype.
  const auto choose = [&](CPropertyChoiceDlg& dialog) {
    dialog.m_strLayer = kUndefinedShown;
    dialog.m_strLinetype = kDashShown;
  };
  // One answer is for "ddemodes", which sets the current layer and linetype, and the other for
  // "Change", which edits the selected entities.
  for (int i = 0; i < 2; ++i) {
    dialogs_.Answer<CEntPropDlg>([&](CEntPropDlg& dialog) {
      choose(dialog);
      return CModalDialog::kOk;
    });
  }
  ASSERT_TRUE(script_.Run({"ddemodes"}));
  ASSERT_TRUE(script_.Run({"Change", "all", ""}));
  const FcLine* line = EntitiesOf<FcLine>().front();
  const Names current = script_.OnWindowThread([&] {
    const FcGraph& graph = script_.Drawing();
    // A null linetype is reported as "ByLayer", so a choice that got lost fails the comparison in
    // place of dereferencing null. The first two names are the drawing's current ones, the last
    // two the line's own.
    return Names{graph.GetCurrentLayer()->GetName(), graph.GetSysVars().celtype.str(), line->GetLayer()->GetName(),
                 line->GetLinetype() != nullptr ? line->GetLinetype()->GetName() : "ByLayer"};
  });
  EXPECT_EQ(current, (Names{kUndefinedBytes, kDashBytes, kUndefinedBytes, kDashBytes}));

  ASSERT_TRUE(script_.Run({"DimHorizon", "0,200", "50,200", "25,220", ""}));
  dialogs_.Answer<CDimPropDlg>([&](CDimPropDlg& dialog) {
    choose(dialog);
    dialog.m_strDimStyle = kDimShown;
    return CModalDialog::kOk;
  });
  // The edit is called directly and opens its dialog from inside this call, so the answer above
  // has to be queued already.
  const std::string style = script_.OnWindowThread([this] {
    auto* dimension = const_cast<FcDimension*>(EntitiesOf<FcDimension>().front());
    EditDimensionProperties(script_.Drawing(), *dimension);
    return dimension->GetDimStyle()->GetName();
  });
  EXPECT_EQ(style, kDimBytes);
  EXPECT_EQ(dialogs_.Unexpected(), 0);
}

// The command dialogs that take a text style, layer, block or dimension
// style chosen from their lists find one whose name holds a byte the code
// page does not define by the name shown, in place of choosing nothing or
// another record.
TEST_F(DrawingNamesTest, TheCommandDialogsTakeANameWithAnUndefinedByteAsShown) {
  constexpr const char* kOddStyleBytes = "S\x98";
  constexpr const char* kOddStyleShown = "S\xEF\xBF\xBD";
  constexpr const char* kOddBlockBytes = "B\x98";
  constexpr const char* kOddBlockShown = "B\xEF\xBF\xBD";
  constexpr const char* kOddDimBytes = "Dim\x98";
  constexpr const char* kOddDimShown = "Dim\xEF\xBF\xBD";
  // DDEdit picks its text.
  ShowPickableWindow(script_);
  script_.OnWindowThread([&] {
    FcGraph& graph = script_.Drawing();
    graph.FindOrCreateTextStyle(kOddStyleBytes);
    // The scale of 7 marks this style, so that a style copied from it can be told from one copied
    // from another base.
    graph.NewDimStyle(kOddDimBytes)->dimscale = 7.0;
    AddBlockOfALine(graph, kOddBlockBytes);
    // This linetype and the text style after it are used by nothing, which leaves them free for
    // the purge row.
    graph.GetOrCreateLinetype("L\x98");
    graph.FindOrCreateTextStyle("T\x98");
    return 0;
  });
  TempDir folder;
  const std::string blockFile = folder.path() + "odd.dxf";
  // Joins style and layer into one string so a row can check both at once, and gives an empty
  // string when there is no multiline text. The flag picks the last text or the first.
  const auto mtextStyle = [this](bool last) {
    return script_.OnWindowThread([&] {
      const std::vector<const FcMText*> texts = EntitiesOf<FcMText>();
      if (texts.empty()) return std::string();
      auto* text = const_cast<FcMText*>(last ? texts.back() : texts.front());
      return text->GetStyle()->GetName() + "|" + text->GetLayer()->GetName();
    });
  };
  // A missing style gives an empty string, which differs from the expected values of the rows that
  // use it.
  const auto dimStyle = [this](const char* name, const std::function<std::string(const FcDimStyle&)>& read) {
    return script_.OnWindowThread([&] {
      const FcDimStyle* style = script_.Drawing().GetDimStyleList().Find(name);
      return style != nullptr ? read(*style) : std::string();
    });
  };
  const auto manage = [this](const char* selected, int code) {
    // The name and the code are captured by value because the answer runs after manage has
    // returned; references to its parameters would dangle by then.
    dialogs_.Answer<CDimStyleMngDlg>([selected, code](CDimStyleMngDlg& dialog) {
      dialog.Select(selected);
      EXPECT_TRUE(dialog.m_bSample) << selected;
      return code;
    });
  };
  const auto closeManager = [this] {
    dialogs_.Answer<CDimStyleMngDlg>([](CDimStyleMngDlg&) { return CModalDialog::kOk; });
  };
  const auto chooseInText = [&](CMTextDlg& dialog) {
    dialog.m_strStyle = kOddStyleShown;
    dialog.m_strLayer = kUndefinedShown;
    return CModalDialog::kOk;
  };
  // Written by the last row's answer and read by its read function, so it has to outlive both.
  std::string textStyleDialogShows;
  // A row queues its dialog answers, runs its commands in order and then reads one string from the
  // result to compare with expected.
  struct Case {
    const char* what;
    std::function<void()> answer;
    std::vector<std::vector<std::string>> commands;
    std::function<std::string()> read;
    std::string expected;
  };
  // The rows run in order on one drawing and see what earlier rows left. The first leaves a
  // multiline text, so the second looks at the last text and not the first.
  const std::vector<Case> cases = {
      {"DDEdit of a text",
       [&] {
         dialogs_.Answer<CMTextDlg>([](CMTextDlg& dialog) {
           dialog.m_strText = "first";
           return CModalDialog::kOk;
         });
         // This second answer is for "ddedit". The text starts at 100,200 with a height of 10, so
         // its first line covers about y 190 to 200 and the pick at 101,195 falls on it.
         dialogs_.Answer<CMTextDlg>(chooseInText);
       },
       {{"mtext", "100,200", "h", "10", "300,100"}, {"ddedit", "101,195"}},
       [&] { return mtextStyle(false); },
       std::string(kOddStyleBytes) + "|" + kUndefinedBytes},
      {"MText",
       [&] {
         dialogs_.Answer<CMTextDlg>([&](CMTextDlg& dialog) {
           dialog.m_strText = "second";
           return chooseInText(dialog);
         });
       },
       {{"mtext", "100,600", "h", "10", "300,500"}},
       [&] { return mtextStyle(true); },
       std::string(kOddStyleBytes) + "|" + kUndefinedBytes},
      {"AttDef",
       [&] {
         dialogs_.Answer<CAttDefDlg>([&](CAttDefDlg& dialog) {
           // Initialising comes before the edits, so the values it fills in cannot replace the tag
           // and style set afterwards.
           dialog.OnInitDialog();
           dialog.m_strTag = "ROOM";
           dialog.m_strStyle = kOddStyleShown;
           return CModalDialog::kOk;
         });
       },
       {{"attdef"}},
       [&] {
         return script_.OnWindowThread([&] {
           const std::vector<const FcAttributeDef*> definitions = EntitiesOf<FcAttributeDef>();
           return definitions.empty() ? std::string()
                                      : const_cast<FcAttributeDef*>(definitions.back())->GetStyle()->GetName();
         });
       },
       kOddStyleBytes},
      {"Insert",
       [&] {
         dialogs_.Answer<CInsertBlkDlg>([&](CInsertBlkDlg& dialog) {
           dialog.ChooseListedName(kOddBlockShown);
           dialog.m_bOnScreen = 0;
           // The answer closes the dialog without calling its OnOK, so the command has to work
           // from the chosen name alone.
           return CModalDialog::kOk;
         });
       },
       {{"insert"}},
       [&] {
         return script_.OnWindowThread([&] {
           const std::vector<const FcInsert*> inserts = EntitiesOf<FcInsert>();
           return inserts.empty() ? std::string() : inserts.back()->GetBlockRecord()->GetName();
         });
       },
       kOddBlockBytes},
      {"WBlock",
       [&] {
         // Two dialogs follow each other here: the block choice, whose OnOK supplies the closing
         // code, and then the save dialog that names the DXF file.
         dialogs_.Answer<CSelectBlkDlg>([&](CSelectBlkDlg& dialog) { return dialog.OnOK(kOddBlockShown); });
         dialogs_.Answer<CSaveDWGDlg>([&](CSaveDWGDlg& dialog) {
           dialog.m_nFilterIndex = CSaveDWGDlg::kDxfType;
           dialog.m_strPathName = blockFile;
           return CModalDialog::kOk;
         });
       },
       {{"wblock"}},
       [&] {
         // Reads the written file back into a separate drawing. The block's line must be the first
         // entity in model space, so "LINE" shows that the chosen block was written; a file that
         // fails to open or has no entities gives an empty string.
         FcGraph written;
         if (OpenDrawing(written, blockFile, false, nullptr) != FcOpenResult::kDone) return std::string();
         const FcBlock* modelSpace = written.GetBlockList().FindByName("*Model_Space");
         for (const FcEntity* entity : modelSpace->GetEntities()) return entity->GetRecordName();
         return std::string();
       },
       "LINE"},
      {"Purge",
       [&] {
         dialogs_.Answer<CPurgeDlg>([](CPurgeDlg& dialog) {
           dialog.m_pages[CPurgeDlg::kLinetypes].m_names = {"L\xEF\xBF\xBD"};
           dialog.m_pages[CPurgeDlg::kTextStyles].m_names = {"T\xEF\xBF\xBD"};
           return CModalDialog::kOk;
         });
       },
       {{"purge"}},
       [&] {
         return script_.OnWindowThread([&] {
           const FcGraph& graph = script_.Drawing();
           // Names the records that survived the purge, so the expected result is empty and a
           // failure tells which kind was not found.
           return std::string(graph.GetLinetypeList().FindByName("L\x98") != nullptr ? "linetype " : "") +
                  (graph.GetTextStyleList().Find("T\x98") != nullptr ? "text style" : "");
         });
       },
       ""},
      {"the dimension style manager's Set Current",
       [&] {
         manage(kOddDimShown, CDimStyleMngDlg::kSetCurrent);
         closeManager();
       },
       {{"DimStyle"}},
       [&] { return script_.OnWindowThread([&] { return script_.Drawing().GetCurrentDimStyle()->GetName(); }); },
       kOddDimBytes},
      {"the dimension style manager's New from a base",
       [&] {
         // The manager has "Размер" selected while the new-style dialog names the other style as
         // base. The scale of 7 in "Copy" therefore proves that the typed base was used and not
         // the selection.
         manage("Размер", CDimStyleMngDlg::kNew);
         dialogs_.Answer<CNewDimStyleDlg>([&](CNewDimStyleDlg& dialog) {
           dialog.m_strBaseName = kOddDimShown;
           dialog.m_strNewName = "Copy";
           return CModalDialog::kOk;
         });
         // Accepting the new name leads on to the style sheet, which is closed unchanged before
         // the manager returns.
         dialogs_.Answer<CDimStyleDlg>([](CDimStyleDlg&) { return CModalDialog::kOk; });
         closeManager();
       },
       {{"DimStyle"}},
       [&] { return dimStyle("Copy", [](const FcDimStyle& style) { return std::to_string(style.dimscale); }); },
       std::to_string(7.0)},
      {"the dimension style sheet's text style",
       [&] {
         manage(kOddDimShown, CDimStyleMngDlg::kModify);
         dialogs_.Answer<CDimStyleDlg>([&](CDimStyleDlg& dialog) {
           dialog.m_text.m_strTextStyle = kOddStyleShown;
           // As the text page does on a choice.
           dialog.m_text.ApplyToStyle(dialog.m_vars);
           return CModalDialog::kOk;
         });
         closeManager();
       },
       {{"DimStyle"}},
       [&] {
         return dimStyle(kOddDimBytes, [](const FcDimStyle& style) { return std::string(style.dimtxsty.str()); });
       },
       kOddStyleBytes},
      {"the dimension style sheet's Text Styles...",
       [&] {
         // The text style button leaves the sheet with its own code, the text style dialog opens,
         // and the sheet then comes back. Five answers are queued in that order: manager, sheet,
         // text styles, sheet, manager.
         manage("Размер", CDimStyleMngDlg::kModify);
         dialogs_.Answer<CDimStyleDlg>([&](CDimStyleDlg& dialog) {
           dialog.m_text.m_strTextStyle = kOddStyleShown;
           return CDimStyleDlg::kTextStyles;
         });
         dialogs_.Answer<CTextStyleDlg>([&](CTextStyleDlg& dialog) {
           // Records which style the text style dialog opens on. Another name here would mean that
           // the sheet's choice was not found by its shown form.
           textStyleDialogShows = dialog.ShownName(*dialog.ShownStyle());
           return CModalDialog::kCancel;
         });
         dialogs_.Answer<CDimStyleDlg>([](CDimStyleDlg&) { return CModalDialog::kCancel; });
         closeManager();
       },
       {{"DimStyle"}},
       [&] { return textStyleDialogShows; },
       kOddStyleShown},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    row.answer();
    // The first string is the command and the rest are its input. A command that fails ends the
    // whole test, since later rows depend on the drawing it leaves.
    for (const std::vector<std::string>& command : row.commands)
      ASSERT_TRUE(RunScript(script_, command.front(), {command.begin() + 1, command.end()}));
    EXPECT_EQ(row.read(), row.expected);
    // Checked in each row, so a dialog that opened without an answer is reported under the row
    // that caused it.
    EXPECT_EQ(dialogs_.Unexpected(), 0);
  }
}

}  // namespace
