#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/resbuf.h"
#include "database/block.h"
#include "database/dim_style.h"
#include "database/entity.h"
#include "database/entity_sets.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/layout.h"
#include "database/linetype.h"
#include "database/text_style.h"
#include "entities/dimensions/leader.h"
#include "files/drawing_file.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/temp_dir.h"

// A DXF file that opens must save as DWG and open again: otherwise the
// drawing the user saved is lost on the next open. These files lack
// records the reader has to make, or order them as other writers do.

namespace {

std::string Header(const std::string& variables) {
  return LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}}) + variables);
}

std::string Line(const std::string& handle, const std::string& layer, const std::string& linetype = "ByLayer") {
  return LfGroups({{0, "LINE"}, {5, handle}, {8, layer}, {6, linetype}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "4"},
                   {21, "3"}, {31, "0"}});
}

std::string EntitiesAndEof(const std::string& records) {
  return LfSection("ENTITIES", records) + kLfEof;
}

std::string LinetypeRecord(const std::string& handle, const std::string& name) {
  return LfGroups({{0, "LTYPE"}, {5, handle}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLinetypeTableRecord"},
                   {2, name}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"}});
}

std::string LinetypeTable(const std::string& records) {
  return LfGroups({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {5, "5"}, {100, "AcDbSymbolTable"},
                   {70, "3"}}) +
         records + LfGroups({{0, "ENDTAB"}, {0, "ENDSEC"}});
}


std::string Table(const std::string& name, const std::string& records, const std::string& handle = "1") {
  return LfGroups({{0, "TABLE"}, {2, name}, {5, handle}, {100, "AcDbSymbolTable"}, {70, "0"}}) + records +
         LfGroups({{0, "ENDTAB"}});
}

// A block record tied to its layout; files before release 2000 leave the
// tie out (an empty layout).
std::string BlockRecord(const std::string& handle, const std::string& name, const std::string& layout) {
  const std::string record = LfGroups(
      {{0, "BLOCK_RECORD"}, {5, handle}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"}, {2, name}});
  return layout.empty() ? record : record + LfGroups({{340, layout}});
}

std::string Block(const std::string& record, const std::string& begin, const std::string& end,
                  const std::string& name) {
  return LfGroups({{0, "BLOCK"}, {5, begin}, {330, record}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                   {2, name}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {3, name}, {1, ""}, {0, "ENDBLK"},
                   {5, end}, {330, record}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
}

std::string Layout(const std::string& handle, const std::string& name, const std::string& record) {
  return LfGroups({{0, "LAYOUT"}, {5, handle}, {330, "1A"}, {100, "AcDbPlotSettings"}, {100, "AcDbLayout"},
                   {1, name}, {330, record}});
}

// Model space, the first paper space and an empty second one, each with
// its layout; the block records name their layouts when `tied`, and the
// second layout names `secondSpace` as its block record.
std::string SpacesAndLayouts(const std::string& classes, bool withBlocks, bool tied = true,
                             const std::string& secondSpace = "D2") {
  const std::string records = BlockRecord("1F", "*Model_Space", tied ? "22" : "") +
                              BlockRecord("1B", "*Paper_Space", tied ? "1E" : "") +
                              BlockRecord("D2", "*Paper_Space0", tied ? "D3" : "");
  const std::string blocks = Block("1F", "20", "21", "*Model_Space") + Block("1B", "1C", "1D", "*Paper_Space") +
                             Block("D2", "D4", "D5", "*Paper_Space0");
  const std::string layouts = LfGroups({{0, "DICTIONARY"},
                                        {5, "C"},
                                        {100, "AcDbDictionary"},
                                        {3, "ACAD_LAYOUT"},
                                        {350, "1A"},
                                        {0, "DICTIONARY"},
                                        {5, "1A"},
                                        {330, "C"},
                                        {100, "AcDbDictionary"},
                                        {3, "Layout1"},
                                        {350, "1E"},
                                        {3, "Layout2"},
                                        {350, "D3"},
                                        {3, "Model"},
                                        {350, "22"}}) +
                              Layout("1E", "Layout1", "1B") + Layout("D3", "Layout2", secondSpace) +
                              Layout("22", "Model", "1F");
  return Header(LfGroups({{9, "$HANDSEED"}, {5, "100"}})) + classes +
         LfSection("TABLES", Table("BLOCK_RECORD", records)) + (withBlocks ? LfSection("BLOCKS", blocks) : "") +
         LfSection("ENTITIES", Line("2A", "0")) + LfSection("OBJECTS", layouts) + kLfEof;
}

// A class section that lists none of the classes the tests' objects need.
std::string PlaceholderClassOnly() {
  return LfSection("CLASSES", LfGroups({{0, "CLASS"}, {1, "ACDBPLACEHOLDER"}, {2, "AcDbPlaceHolder"},
                                      {3, "ObjectDBX Classes"}, {90, "0"}, {280, "0"}, {281, "0"}}));
}

std::string StyleRecord(const std::string& handle, const std::string& name) {
  return LfGroups({{0, "STYLE"}, {5, handle}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbTextStyleTableRecord"},
                   {2, name}, {70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"}, {42, "0.2"}, {3, "txt"}});
}

// Opens the text, saves it as DWG and opens that into `again`.
void OpenAndSaveAsDwg(const std::string& text, FcGraph& graph, FcGraph& again) {
  std::uint8_t skipped = 0;
  ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &skipped),
            FcOpenResult::kDone);
  const TempDir dir;
  const std::string path = dir.path() + "saved.dwg";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  ASSERT_EQ(OpenDrawing(again, path, false, &skipped), FcOpenResult::kDone);
}

// A layer that only an entity names is made while the file is read; the
// Continuous linetype it takes was made then too, and is numbered again at
// the end of the read. The layer must not keep the old number.
TEST(DxfSavedAsDwgTest, LayerMadeForAnEntityKeepsContinuous) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no tables", Header("") + EntitiesAndEof(Line("2A", "Walls"))},
      {"Continuous current",
       Header(LfGroups({{9, "$CELTYPE"}, {6, "Continuous"}})) + EntitiesAndEof(Line("2A", "Walls"))},
      {"table without Continuous",
       Header("") + LinetypeTable(LinetypeRecord("14", "ByLayer") + LinetypeRecord("15", "ByBlock")) +
           EntitiesAndEof(Line("2A", "Walls"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    FcGraph again;
    OpenAndSaveAsDwg(c.text, graph, again);
    const FcLayer* walls = again.GetLayerList().FindByName("Walls");
    ASSERT_NE(walls, nullptr);
    const FcLineType* linetype = walls->GetLinetype();
    EXPECT_TRUE(linetype == nullptr || linetype->GetName() == "Continuous");
  }
}

// Without a handle seed in the header, records made before the entities
// are read (layers, the dimension style, the application name) would take
// handles the entities then bring; the DWG file would hold two objects
// under one handle.
TEST(DxfSavedAsDwgTest, RecordsMadeWhileReadingTakeHandlesNoFileRecordUses) {
  constexpr int kLines = 0x30;
  std::string lines;
  for (int handle = 1; handle <= kLines; ++handle) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%X", handle);
    lines += Line(hex, "Walls");
  }
  FcGraph graph;
  FcGraph again;
  OpenAndSaveAsDwg(Header("") + EntitiesAndEof(lines), graph, again);
  EXPECT_EQ(again.GetBlockList().FindByName("*Model_Space")->GetEntities().GetCount(), kLines);
  EXPECT_NE(again.GetLayerList().FindByName("Walls"), nullptr);
  EXPECT_EQ(again.GetDimStyleList().GetCount(), 1);
}

// Other writers put ByBlock first, or leave a record out for the reader
// to make at the end of the table. The DWG control object names ByLayer
// and ByBlock apart from the other records, whatever their place.
TEST(DxfSavedAsDwgTest, ByLayerAndByBlockKeepTheirNamesWhereverTheTableHoldsThem) {
  const struct {
    const char* name;
    std::string table;
  } cases[] = {
      {"ByBlock first",
       LinetypeRecord("14", "ByBlock") + LinetypeRecord("15", "ByLayer") + LinetypeRecord("16", "Continuous")},
      {"ByBlock missing", LinetypeRecord("14", "Dots") + LinetypeRecord("15", "ByLayer") +
                              LinetypeRecord("16", "Continuous")},
      {"Continuous first",
       LinetypeRecord("14", "Continuous") + LinetypeRecord("15", "ByLayer") + LinetypeRecord("16", "ByBlock")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    FcGraph again;
    OpenAndSaveAsDwg(Header(LfGroups({{9, "$CELTYPE"}, {6, "ByBlock"}})) + LinetypeTable(c.table) +
                         EntitiesAndEof(Line("2A", "0", "ByBlock")),
                     graph, again);
    EXPECT_EQ(again.GetSysVars().celtype, "ByBlock");
    for (const char* name : {"ByLayer", "ByBlock", "Continuous"}) {
      const FcLineType* before = graph.GetLinetypeList().FindByName(name);
      const FcLineType* after = again.GetLinetypeList().FindByName(name);
      ASSERT_NE(after, nullptr) << name;
      EXPECT_EQ(after->GetHandle(), before->GetHandle()) << name;
    }
    EXPECT_EQ(again.GetLinetypeList().GetCount(), graph.GetLinetypeList().GetCount());
  }
}

// An empty second paper space lives only by its layout. Files whose class
// section lacks the layout class, whose block records have no BLOCK
// records or do not name their layouts (as before release 2000), or whose
// layout names a record that is not there while the space names the
// layout, must keep the layout and so the block through a DWG save.
TEST(DxfSavedAsDwgTest, EmptyExtraPaperSpaceKeepsItsLayout) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"block records without BLOCK records", SpacesAndLayouts("", false)},
      {"classes without LAYOUT", SpacesAndLayouts(PlaceholderClassOnly(), true)},
      {"block records that do not name their layouts", SpacesAndLayouts("", true, false)},
      {"layout naming a record that is not there", SpacesAndLayouts("", true, true, "D9")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    FcGraph again;
    OpenAndSaveAsDwg(c.text, graph, again);
    ASSERT_NE(graph.GetBlockList().FindByName("*Paper_Space0"), nullptr);
    const FcBlock* extra = again.GetBlockList().FindByName("*Paper_Space0");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(again.GetBlockList().GetBlockCount(), graph.GetBlockList().GetBlockCount());
    const auto* layouts = dynamic_cast<const FcDictionary*>(again.GetNamedObjects().GetAt("ACAD_LAYOUT"));
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(layouts->GetEntryCount(), 3);
    const auto* layout = dynamic_cast<const FcLayout*>(layouts->FindByHandle(extra->GetLayoutHandle()));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->layoutName.str(), "Layout2");
    EXPECT_EQ(layout->blockRecord, extra->GetHandle());
  }
}

// A layout whose space neither is in the file nor names it shows nothing;
// kept, it would be written naming a record no reader finds.
TEST(DxfSavedAsDwgTest, LayoutOfASpaceNotInTheFileIsLeftOut) {
  FcGraph graph;
  FcGraph again;
  OpenAndSaveAsDwg(SpacesAndLayouts("", true, false, "D9"), graph, again);
  for (const FcGraph* drawing : {&graph, &again}) {
    const auto* layouts = dynamic_cast<const FcDictionary*>(drawing->GetNamedObjects().GetAt("ACAD_LAYOUT"));
    ASSERT_NE(layouts, nullptr);
    ASSERT_EQ(layouts->GetEntryCount(), 2);
    for (int i = 0; i < layouts->GetEntryCount(); ++i) {
      const auto* layout = dynamic_cast<const FcLayout*>(layouts->GetEntry(i).object);
      ASSERT_NE(layout, nullptr);
      EXPECT_NE(layout->layoutName.str(), "Layout2");
      EXPECT_NE(drawing->GetBlockList().FindByHandle(layout->blockRecord), nullptr);
    }
  }
}

// A page set-up is an object of a class a new drawing does not list; a
// file that does not list it either must keep its page set-ups.
TEST(DxfSavedAsDwgTest, PageSetupOfAnUnlistedClassSurvives) {
  const std::string objects = LfSection(
      "OBJECTS", LfGroups({{0, "DICTIONARY"}, {5, "C"}, {100, "AcDbDictionary"}, {3, "ACAD_PLOTSETTINGS"}, {350, "1F0"},
                           {0, "DICTIONARY"}, {5, "1F0"}, {330, "C"}, {100, "AcDbDictionary"}, {3, "A3 sheet"},
                           {350, "E1"}, {0, "PLOTSETTINGS"}, {5, "E1"}, {330, "1F0"}, {100, "AcDbPlotSettings"},
                           {1, "A3 sheet"}, {4, "ISO A3"}}));
  for (const std::string& classes : {std::string(), PlaceholderClassOnly()}) {
    SCOPED_TRACE(classes.empty() ? "no class section" : "placeholder class only");
    FcGraph graph;
    FcGraph again;
    OpenAndSaveAsDwg(Header("") + classes + LfSection("ENTITIES", Line("2A", "0")) + objects + kLfEof,
                     graph, again);
    const auto* setups = dynamic_cast<const FcDictionary*>(again.GetNamedObjects().GetAt("ACAD_PLOTSETTINGS"));
    ASSERT_NE(setups, nullptr);
    const auto* setup = dynamic_cast<const FcPlotSettings*>(setups->GetAt("A3 sheet"));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->paperSizeName.str(), "ISO A3");
  }
}

// An image is an entity of a class a file need not list; a file whose
// class section leaves it out must save as DWG that opens with the image
// and everything beside it.
TEST(DxfSavedAsDwgTest, ImageOfAnUnlistedClassSurvives) {
  const std::string image = LfGroups({{0, "IMAGE"},
                                      {5, "2B"},
                                      {100, "AcDbEntity"},
                                      {8, "0"},
                                      {100, "AcDbRasterImage"},
                                      {90, "0"},
                                      {10, "1"},
                                      {20, "2"},
                                      {30, "0"},
                                      {11, "0.1"},
                                      {21, "0"},
                                      {31, "0"},
                                      {12, "0"},
                                      {22, "0.1"},
                                      {32, "0"},
                                      {13, "64"},
                                      {23, "32"},
                                      {340, "E1"},
                                      {70, "7"}});
  const std::string objects = LfSection("OBJECTS", LfGroups({{0, "DICTIONARY"},
                                                           {5, "C"},
                                                           {100, "AcDbDictionary"},
                                                           {3, "ACAD_IMAGE_DICT"},
                                                           {350, "1F0"},
                                                           {0, "DICTIONARY"},
                                                           {5, "1F0"},
                                                           {330, "C"},
                                                           {100, "AcDbDictionary"},
                                                           {3, "pic"},
                                                           {350, "E1"},
                                                           {0, "IMAGEDEF"},
                                                           {5, "E1"},
                                                           {330, "1F0"},
                                                           {100, "AcDbRasterImageDef"},
                                                           {90, "0"},
                                                           {1, "pic.png"},
                                                           {10, "64"},
                                                           {20, "32"},
                                                           {11, "0.1"},
                                                           {21, "0.1"},
                                                           {280, "1"}}));
  for (const std::string& classes : {std::string(), PlaceholderClassOnly()}) {
    SCOPED_TRACE(classes.empty() ? "no class section" : "placeholder class only");
    FcGraph graph;
    FcGraph again;
    OpenAndSaveAsDwg(
        Header("") + classes + LfSection("ENTITIES", Line("2A", "0") + image) + objects + kLfEof, graph,
        again);
    std::vector<std::string> kinds;
    for (const FcEntity* entity : again.GetBlockList().GetAt(0)->GetEntities()) {
      kinds.push_back(entity->GetRecordName());
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"LINE", "IMAGE"}));
  }
}

// The style "standard" is one record whatever the case of its name; a
// table without it gains it when the file is opened, not on a later save.
TEST(DxfSavedAsDwgTest, TextStylesAreTheSameAfterSavingAsDwg) {
  const struct {
    const char* name;
    std::string styles;
  } cases[] = {
      {"no standard", StyleRecord("11", "Notes")},
      {"Standard", StyleRecord("11", "Standard") + StyleRecord("12", "Notes")},
      {"STANDARD", StyleRecord("11", "Notes") + StyleRecord("12", "STANDARD")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    FcGraph again;
    OpenAndSaveAsDwg(Header(LfGroups({{9, "$TEXTSTYLE"}, {7, "STANDARD"}})) +
                         LfSection("TABLES", Table("STYLE", c.styles)) + EntitiesAndEof(Line("2A", "0")),
                     graph, again);
    const FcTextStyleList& styles = again.GetTextStyleList();
    EXPECT_EQ(styles.GetCount(), graph.GetTextStyleList().GetCount());
    int standards = 0;
    for (int i = 0; i < styles.GetCount(); ++i) standards += EqualsNoCase(styles.GetAt(i)->GetName(), "standard");
    EXPECT_EQ(standards, 1);
    ASSERT_NE(again.GetCurrentTextStyle(), nullptr);
    EXPECT_TRUE(EqualsNoCase(again.GetCurrentTextStyle()->GetName(), "standard"));
  }
}

// A DWG file may hold two block records of one name; the DXF form cannot,
// so a drawing opened from such a file must still save as DXF in a form
// that opens again, with every block.
TEST(DxfSavedAsDwgTest, TwoPaperSpacesOfOneNameSaveAsDxfThatOpens) {
  FcGraph graph;
  FcGraph twoOfOneName;
  std::uint8_t skipped = 0;
  const std::string text = SpacesAndLayouts("", true);
  ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &skipped), FcOpenResult::kDone);
  graph.GetBlockList().FindByName("*Paper_Space0")->SetName("*Paper_Space");
  const TempDir dir;
  ASSERT_EQ(SaveDrawing(graph, dir.path() + "two.dwg", FcFileKind::kDwg, false, false), FcSaveResult::kDone);
  ASSERT_EQ(OpenDrawing(twoOfOneName, dir.path() + "two.dwg", false, &skipped), FcOpenResult::kDone);
  const FcBlockList& blocks = twoOfOneName.GetBlockList();
  ASSERT_EQ(blocks.GetBlockCount(), 3);
  EXPECT_EQ(blocks.GetAt(1)->GetName(), "*Paper_Space");
  EXPECT_EQ(blocks.GetAt(2)->GetName(), "*Paper_Space0");
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(kind == FcFileKind::kAsciiDxf ? "ASCII" : "binary");
    const std::string path = dir.path() + (kind == FcFileKind::kAsciiDxf ? "ascii.dxf" : "binary.dxf");
    ASSERT_EQ(SaveDrawing(twoOfOneName, path, kind, false, false), FcSaveResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, path, false, &skipped), FcOpenResult::kDone);
    EXPECT_EQ(again.GetBlockList().GetBlockCount(), 3);
    EXPECT_NE(again.GetBlockList().FindByName("*Paper_Space0"), nullptr);
  }
}

std::string LayerRecord(const std::string& handle, const std::string& name, const std::string& color) {
  return LfGroups({{0, "LAYER"}, {5, handle}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
                   {2, name}, {70, "0"}, {62, color}, {6, "Continuous"}});
}

// The names of a table's records, sorted: DWG puts ByLayer and ByBlock
// first.
template <typename Table>
std::vector<std::string> NamesOf(const Table& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.GetCount(); ++i) names.emplace_back(table.GetAt(i)->GetName());
  std::sort(names.begin(), names.end());
  return names;
}

// Two records of one name (case aside), as files from other programs hold
// them: the second takes a name of its own on opening, so that the DWG
// form, which keeps one record a name, loses neither, and entities that
// name the first still find it.
TEST(DxfSavedAsDwgTest, RecordsOfARepeatedNameAreKeptUnderNamesOfTheirOwn) {
  const std::string linetypes =
      LinetypeRecord("14", "PHANTOM") + LinetypeRecord("1F7", "Phantom") + LinetypeRecord("1F8", "PHANTOM0");
  const std::string layers = LayerRecord("40", "Walls", "1") + LayerRecord("41", "WALLS", "5");
  const std::string styles = StyleRecord("50", "Notes") + StyleRecord("51", "notes");
  const std::string text =
      Header(LfGroups({{9, "$HANDSEED"}, {5, "300"}})) +
      LfSection("TABLES", Table("LTYPE", linetypes, "5") + Table("LAYER", layers, "2") + Table("STYLE", styles, "3")) +
      EntitiesAndEof(Line("2A", "Walls", "phantom"));
  FcGraph graph;
  std::uint8_t skipped = 0;
  ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &skipped), FcOpenResult::kDone);
  EXPECT_EQ(graph.GetLinetypeList().FindByName("Phantom1")->GetHandle(), 0x1F7u);
  EXPECT_EQ(graph.GetLayerList().FindByName("WALLS0")->GetHandle(), 0x41u);
  EXPECT_EQ(graph.GetTextStyleList().Find("notes0")->GetHandle(), 0x51u);
  // One renamed record of each table, and layer 0, the Standard style and
  // the three linetypes every drawing holds, which the tables lack.
  EXPECT_EQ(graph.GetRepairedValues(), (FcSkippedRecords{{"LAYER", 2}, {"LTYPE", 4}, {"STYLE", 2}}));
  const TempDir dir;
  for (const auto& [kind, name] : {std::pair{FcFileKind::kDwg, "r.dwg"}, std::pair{FcFileKind::kAsciiDxf, "r.dxf"},
                                   std::pair{FcFileKind::kBinaryDxf, "b.dxf"}}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(SaveDrawing(graph, dir.path() + name, kind, false, false), FcSaveResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, dir.path() + name, false, &skipped), FcOpenResult::kDone);
    EXPECT_EQ(NamesOf(again.GetLayerList()), NamesOf(graph.GetLayerList()));
    EXPECT_EQ(NamesOf(again.GetLinetypeList()), NamesOf(graph.GetLinetypeList()));
    EXPECT_EQ(NamesOf(again.GetTextStyleList()), NamesOf(graph.GetTextStyleList()));
    EXPECT_TRUE(again.GetRepairedValues().empty());
    const FcLayer* walls = again.GetLayerList().FindByName("Walls");
    ASSERT_NE(walls, nullptr);
    EXPECT_EQ(walls->GetColor(), 1);
  }
}

// A block record table that lists paper space alone, its model space block
// left to the blocks section: the drawing opens with model space first, as
// every save writes it, so a save opens again with its blocks in order.
TEST(DxfSavedAsDwgTest, TableListingPaperSpaceAloneOpensWithModelSpaceFirst) {
  const std::string text = Header(LfGroups({{9, "$HANDSEED"}, {5, "100"}})) +
                           LfSection("TABLES", Table("BLOCK_RECORD", BlockRecord("1B", "*Paper_Space", "0"))) +
                           LfSection("BLOCKS", Block("1F", "20", "21", "*Model_Space") +
                                                 Block("1B", "1C", "1D", "*Paper_Space")) +
                           EntitiesAndEof(Line("2A", "0"));
  FcGraph graph;
  std::uint8_t skipped = 0;
  ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &skipped), FcOpenResult::kDone);
  ASSERT_GE(graph.GetBlockList().GetBlockCount(), 2);
  EXPECT_TRUE(EqualsNoCase(graph.GetBlockList().GetAt(0)->GetName(), "*Model_Space"));
  EXPECT_TRUE(EqualsNoCase(graph.GetBlockList().GetAt(1)->GetName(), "*Paper_Space"));
  const TempDir dir;
  for (const auto& [kind, name] : {std::pair{FcFileKind::kDwg, "s.dwg"}, std::pair{FcFileKind::kAsciiDxf, "s.dxf"}}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(SaveDrawing(graph, dir.path() + name, kind, false, false), FcSaveResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, dir.path() + name, false, &skipped), FcOpenResult::kDone);
    ASSERT_EQ(again.GetBlockList().GetBlockCount(), graph.GetBlockList().GetBlockCount());
    for (int i = 0; i < graph.GetBlockList().GetBlockCount(); ++i) {
      EXPECT_EQ(again.GetBlockList().GetAt(i)->GetName(), graph.GetBlockList().GetAt(i)->GetName());
    }
  }
}

// The release 2000 leader record has a field each for the annotation type
// (group 73), the colour (77) and the hook line flag (75): none of them may
// stand in for another, whatever combination the file holds.
TEST(DxfSavedAsDwgTest, LeaderKeepsItsAnnotationTypeColourAndHookLine) {
  const struct {
    const char* creation;
    const char* hookLine;
    const char* colour;
  } cases[] = {{"2", "1", "3"}, {"3", "1", "256"}, {"0", "0", "0"}, {"1", "0", "7"}};
  std::string records;
  int handle = 0x40;
  for (const auto& c : cases) {
    records += LfGroups({{0, "LEADER"},       {5, std::to_string(handle++)},
                         {100, "AcDbEntity"}, {8, "0"},
                         {100, "AcDbLeader"}, {3, "Standard"},
                         {71, "1"},           {72, "1"},
                         {73, c.creation},    {74, "0"},
                         {75, c.hookLine},    {40, "0"},
                         {41, "0"},           {77, c.colour},
                         {76, "3"},           {10, "0"},
                         {20, "0"},           {30, "0"},
                         {10, "4"},           {20, "3"},
                         {30, "0"},           {10, "8"},
                         {20, "3"},           {30, "0"}});
  }
  FcGraph graph;
  FcGraph again;
  OpenAndSaveAsDwg(Header(LfGroups({{9, "$HANDSEED"}, {5, "100"}})) + EntitiesAndEof(records), graph, again);
  std::vector<const FcLeader*> leaders;
  for (const FcEntity* entity : again.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    if (const auto* leader = dynamic_cast<const FcLeader*>(entity)) leaders.push_back(leader);
  }
  ASSERT_EQ(leaders.size(), std::size(cases));
  for (std::size_t i = 0; i < leaders.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(leaders[i]->GetCreationFlag(), std::stoi(cases[i].creation));
    EXPECT_EQ(leaders[i]->GetHookLine(), std::stoi(cases[i].hookLine));
    EXPECT_EQ(leaders[i]->GetColorField(), std::stoi(cases[i].colour));
    EXPECT_EQ(leaders[i]->GetVertexCount(), 3);
  }
}

// The DWG form of extended data names a layer by its handle. A layer's own
// extended data is read before the layer is in the drawing; an entity's,
// after it. Either way the name comes back.
TEST(DxfSavedAsDwgTest, ExtendedDataKeepsTheLayersItNames) {
  const std::string xdata = LfGroups({{1001, "KOVRA"}, {1003, "Walls"}, {1003, "0"}});
  const std::string layers = Table("LTYPE", LinetypeRecord("14", "Continuous"), "5") +
                             Table("LAYER", LayerRecord("30", "Walls", "3") + xdata, "2");
  const std::string text = Header(LfGroups({{9, "$HANDSEED"}, {5, "100"}})) + LfSection("TABLES", layers) +
                           EntitiesAndEof(Line("2A", "Walls") + xdata);
  FcGraph graph;
  FcGraph again;
  OpenAndSaveAsDwg(text, graph, again);
  const TempDir dir;
  ASSERT_EQ(SaveDrawing(again, dir.path() + "b.dxf", FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  FcGraph third;
  std::uint8_t skipped = 0;
  ASSERT_EQ(OpenDrawing(third, dir.path() + "b.dxf", false, &skipped), FcOpenResult::kDone);
  const FcLayer* walls = third.GetLayerList().FindByName("Walls");
  ASSERT_NE(walls, nullptr);
  const FcEntity* line = third.GetBlockList().FindByName("*Model_Space")->GetEntities().FindByHandle(0x2A);
  ASSERT_NE(line, nullptr);
  for (const auto& [owner, object] : {std::pair{"layer", static_cast<const FcObject*>(walls)},
                                      std::pair{"line", static_cast<const FcObject*>(line)}}) {
    SCOPED_TRACE(owner);
    const FcExtendData* block = object->GetXdata().FindByAppName("KOVRA");
    ASSERT_NE(block, nullptr);
    std::vector<std::string> names;
    for (const FcResBuf* item = block->head; item != nullptr; item = item->next) {
      names.push_back(item->text != nullptr ? item->text : "");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Walls", "0"}));
  }
}

// A DWG file keeps MEASUREMENT outside its header variables; both settings
// come back.
TEST(DxfSavedAsDwgTest, MeasurementComesBack) {
  for (const short measurement : {0, 1}) {
    SCOPED_TRACE(measurement);
    FcGraph graph;
    FcGraph again;
    OpenAndSaveAsDwg(
        Header(LfGroups({{9, "$MEASUREMENT"}, {70, std::to_string(measurement)}})) + EntitiesAndEof(Line("2A", "0")),
        graph, again);
    EXPECT_EQ(graph.GetSysVars().measurement, measurement);
    EXPECT_EQ(again.GetSysVars().measurement, measurement);
  }
}

}  // namespace
