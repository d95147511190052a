#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/matrix2d.h"
#include "core/resbuf.h"
#include "database/block.h"
#include "database/block_markers.h"
#include "database/entity_sets.h"
#include "database/extended_data.h"
#include "database/graph.h"
#include "entities/curves/arc.h"
#include "entities/curves/circle.h"
#include "entities/shapes/corner_entity.h"
#include "entities/curves/ellipse.h"
#include "entities/shapes/line.h"
#include "entities/text/mtext.h"
#include "entities/polylines/polyline.h"
#include "entities/curves/spline.h"
#include "entities/text/text.h"
#include "filers/dxf_group_codes.h"
#include "database/text_style.h"
#include "database/ucs.h"
#include "database/view.h"
#include "files/drawing_file.h"
#include "platform/recording_frame_link.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/drawing_file_support.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/layer_listing.h"
#include "tests/support/library_reading.h"
#include "tests/support/run_command.h"
#include "tests/support/skipped_records_text.h"
#include "tests/support/temp_dir.h"

// Files that other programs write: drawings made by an independent DXF
// library at test time, and small hand-written files of the kind simple
// programs produce.

namespace {

struct Opened {
  FcOpenResult result = FcOpenResult::kUnknownKind;
  std::string entities;
  std::string skipped;
};

Opened OpenFile(FcGraph& graph, const std::string& path) {
  std::uint8_t anySkipped = 0;
  FcSkippedRecords skipped;
  Opened opened;
  opened.result = OpenDrawing(graph, path, false, &anySkipped, &skipped);
  opened.entities = EntitiesByKind(graph);
  opened.skipped = SkippedText(skipped);
  return opened;
}

// One of the library's drawings; nothing is opened when the library is
// missing.
Opened OpenLibraryDrawing(FcGraph& graph, const std::string& name) {
  if (LibraryDrawings().empty()) return {};
  return OpenFile(graph, LibraryDrawings() + name);
}

// Every kind the program has, in model space and in no block; the block
// "FLAG" holds a line and a circle. Release 12 has no rays, construction
// lines, light polylines or images.
constexpr const char* kModernEntities =
    "3DFACE:1 ARC:1 CIRCLE:2 IMAGE:1 INSERT:1 LINE:2 LWPOLYLINE:1 POINT:1 RAY:1 SOLID:1 TEXT:1 TRACE:1 XLINE:1 ";
constexpr const char* kModernSkipped = "MATERIAL:3 MLEADERSTYLE:1 XRECORD:2 ";
// The standard set-up adds arrow blocks (a solid and two light polylines)
// and visual styles.
constexpr const char* kSetUpEntities =
    "3DFACE:1 ARC:1 CIRCLE:2 IMAGE:1 INSERT:1 LINE:2 LWPOLYLINE:3 POINT:1 RAY:1 SOLID:2 TEXT:1 TRACE:1 XLINE:1 ";
constexpr const char* kSetUpSkipped = "MATERIAL:3 MLEADERSTYLE:1 VISUALSTYLE:25 XRECORD:2 ";

TEST(DxfOtherWritersTest, LibraryDrawingsOpenAndSaveBackClean) {
  const std::string& folder = LibraryDrawings();
  if (folder.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  struct Case {
    const char* file;
    FcOpenResult result;
    const char* entities;
    const char* skipped;
  } cases[] = {
      {"r2000.dxf", FcOpenResult::kDone, kModernEntities, kModernSkipped},
      {"r2000_bin.dxf", FcOpenResult::kDone, kModernEntities, kModernSkipped},
      {"r2000_setup.dxf", FcOpenResult::kDone, kSetUpEntities, kSetUpSkipped},
      {"r2000_setup_bin.dxf", FcOpenResult::kDone, kSetUpEntities, kSetUpSkipped},
      // Entities alone, without handles or subclass markers.
      {"simple.dxf", FcOpenResult::kDone, "3DFACE:1 ARC:1 CIRCLE:1 LINE:1 POINT:1 SOLID:1 TEXT:1 ", "-"},
      // Release 12 is refused, whether its header says so or its binary
      // form gives group codes one byte.
      {"r12.dxf", FcOpenResult::kOtherRelease, "-", "-"},
      {"r12_bin.dxf", FcOpenResult::kOtherRelease, "-", "-"},
      {"simple_bin.dxf", FcOpenResult::kOtherRelease, "-", "-"},
  };
  TempDir saved;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    FcGraph graph;
    const Opened opened = OpenFile(graph, folder + c.file);
    EXPECT_EQ(opened.result, c.result);
    EXPECT_EQ(opened.entities, c.entities);
    EXPECT_EQ(opened.skipped, c.skipped);
    if (opened.result != FcOpenResult::kDone) continue;
    const std::string path = saved.path() + c.file;
    ASSERT_EQ(WriteDxf(graph, path, true), FcSaveResult::kDone);
    EXPECT_EQ(AuditErrors(path), "");
    FcGraph again;
    EXPECT_EQ(OpenFile(again, path).entities, c.entities);
  }
}

// A dimension whose geometry block the file lacks (none named, or one that
// is not there) gets its block built on opening: written without one, an
// independent reader's audit would delete it.
TEST(DxfOtherWritersTest, DimensionsWithoutTheirBlockSaveWithOne) {
  FcGraph graph;
  const Opened opened = OpenLibraryDrawing(graph, "dimensions_without_blocks.dxf");
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  ASSERT_EQ(opened.result, FcOpenResult::kDone);
  EXPECT_NE(opened.entities.find("DIMENSION:2 "), std::string::npos) << opened.entities;
  TempDir saved;
  const std::string path = saved.path() + "saved.dxf";
  ASSERT_EQ(WriteDxf(graph, path, true), FcSaveResult::kDone);
  const CommandResult listed = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' dimensions '" + path + "'");
  EXPECT_EQ(listed.status, 0) << listed.output;
  // Per dimension: kind, the four definition points, the measurement and
  // the entity count of its block (-1 for none); the angular one also gives
  // its arc's point.
  std::istringstream rows(listed.output);
  std::vector<std::pair<std::string, int>> kindAndBlockSize;
  for (std::string row; std::getline(rows, row);) {
    std::istringstream fields(row);
    std::vector<std::string> values{std::istream_iterator<std::string>(fields), {}};
    ASSERT_GE(values.size(), 7u) << row;
    kindAndBlockSize.emplace_back(values[0], std::stoi(values[6]));
  }
  ASSERT_EQ(kindAndBlockSize.size(), 2u) << listed.output;
  EXPECT_EQ(kindAndBlockSize[0].first, "0");
  EXPECT_EQ(kindAndBlockSize[1].first, "2");
  for (const auto& [kind, blockSize] : kindAndBlockSize) EXPECT_GT(blockSize, 0) << kind;
}

// Records the program passes over hold groups of every value type; the
// binary reader must size each by its code to find the next record.
TEST(DxfOtherWritersTest, BinaryDrawingsReadAsTheirAsciiForm) {
  const std::string& folder = LibraryDrawings();
  if (folder.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  for (const std::string name : {"r2000", "r2000_setup"}) {
    SCOPED_TRACE(name);
    FcGraph ascii;
    FcGraph binary;
    const Opened fromAscii = OpenFile(ascii, folder + name + ".dxf");
    const Opened fromBinary = OpenFile(binary, folder + name + "_bin.dxf");
    ASSERT_EQ(fromAscii.result, FcOpenResult::kDone);
    ASSERT_EQ(fromBinary.result, FcOpenResult::kDone);
    EXPECT_EQ(fromBinary.skipped, fromAscii.skipped);
    EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(binary), AsciiDxfWithoutSeed(ascii)), "");
  }
}

std::string Entities(const std::string& records) { return LfSection("ENTITIES", records); }

// Saves the drawing as ASCII DXF at the path, which the library's audit
// must pass where the library is installed, and opens the file into again.
void SaveAndReopen(FcGraph& graph, const std::string& path, FcGraph& again) {
  graph.SetFileKind(FcFileKind::kAsciiDxf);
  ASSERT_EQ(WriteDxf(graph, path, true), FcSaveResult::kDone);
  if (!LibraryDrawings().empty()) {
    EXPECT_EQ(AuditErrors(path), "");
  }
  ASSERT_EQ(OpenFile(again, path).result, FcOpenResult::kDone);
}

const std::string kCircle = LfGroups({{0, "CIRCLE"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "0"}, {40, "3"}});
const std::string kFace = LfGroups({{0, "3DFACE"}, {8, "Faces"}, {62, "3"}, {10, "0"}, {20, "0"}, {30, "0"},
                                    {11, "2"}, {21, "0"}, {31, "0"}, {12, "2"}, {22, "1"}, {32, "0"}, {13, "0"},
                                    {23, "1"}, {33, "0"}});
const std::string kLine = LfGroups({{0, "LINE"}, {5, "2A"}, {8, "Survey"}, {6, "CONTINUOUS"}, {10, "1"}, {20, "2"},
                                    {30, "0"}, {11, "3"}, {21, "4"}, {31, "0"}});
// Tables as release 13 writes them, which a simple program may put after
// its entities.
const std::string kTables = LfGroups(
    {{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LTYPE"}, {5, "5"}, {100, "AcDbSymbolTable"}, {70, "1"},
     {0, "LTYPE"}, {5, "14"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLinetypeTableRecord"}, {2, "CONTINUOUS"},
     {70, "0"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"},
     {5, "2"}, {100, "AcDbSymbolTable"}, {70, "1"}, {0, "LAYER"}, {5, "40"}, {100, "AcDbSymbolTableRecord"},
     {100, "AcDbLayerTableRecord"}, {2, "Survey"}, {70, "0"}, {62, "5"}, {6, "CONTINUOUS"}, {0, "ENDTAB"},
     {0, "ENDSEC"}});

// A multiline text as simple programs write it: no handle, no owner.
const std::string kMText = LfGroups({{0, "MTEXT"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {40, "2.5"},
                                     {41, "40"}, {71, "1"}, {1, "Note"}});

std::string PointText(const FcPoint2d& point) {
  return std::to_string(static_cast<int>(point.x)) + "," + std::to_string(static_cast<int>(point.y));
}

// Each model-space entity: kind, layer with the layer's colour, own
// colour, and where it lies.
std::string EntityText(const FcGraph& graph) {
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  if (modelSpace == nullptr) return "no model space";
  std::string text;
  for (const FcEntity* entity : modelSpace->GetEntities()) {
    const FcLayer* layer = entity->GetLayer();
    text += entity->GetRecordName() + " on " + entity->GetLayerName().str() + "(" +
            (layer != nullptr ? std::to_string(layer->GetColor()) : "none") + ") colour " +
            std::to_string(entity->GetColor());
    if (const auto* line = dynamic_cast<const FcLine*>(entity)) {
      text += " " + PointText(line->GetStartPoint()) + " " + PointText(line->GetEndPoint());
    }
    if (const auto* face = dynamic_cast<const FcCornerEntity*>(entity)) {
      for (const FcPoint2d& corner : face->GetCorners()) text += " " + PointText(corner);
    }
    text += entity->GetHandle() != 0 ? "; " : " without handle; ";
  }
  return text;
}

// A small file's text with the model-space entities (EntityText) and the
// records passed over (SkippedText) that opening it gives.
struct FileTextCase {
  const char* name;
  std::string text;
  const char* entities;
  const char* skipped;
};

TEST(DxfOtherWritersTest, RecordsWithoutHeaderOrSubclassMarkersOpen) {
  const FileTextCase cases[] = {
      {"a lone circle", Entities(kCircle) + kLfEof, "CIRCLE on 0(7) colour 256; ", "-"},
      {"a lone face", Entities(kFace) + kLfEof, "3DFACE on Faces(7) colour 3 0,0 2,0 2,1 0,1; ", "-"},
      {"a line", Entities(kLine) + kLfEof, "LINE on Survey(7) colour 256 1,2 3,4; ", "-"},
      {"tables first", kTables + Entities(kCircle + kFace + kLine) + kLfEof,
       "CIRCLE on 0(7) colour 256; 3DFACE on Faces(7) colour 3 0,0 2,0 2,1 0,1; LINE on Survey(5) colour 256 1,2 3,4; ",
       "-"},
      {"tables after the entities", Entities(kLine + kFace) + kTables + kLfEof,
       "LINE on Survey(5) colour 256 1,2 3,4; 3DFACE on Faces(7) colour 3 0,0 2,0 2,1 0,1; ", "-"},
      {"a multiline text", Entities(kMText) + kLfEof, "MTEXT on 0(7) colour 256; ", "-"},
  };
  TempDir saved;
  for (const FileTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    FcSkippedRecords skipped;
    std::uint8_t anySkipped = 0;
    const FcOpenResult opened =
        OpenDrawingFromMemory(graph, std::vector<char>(c.text.begin(), c.text.end()), &anySkipped, &skipped);
    EXPECT_EQ(opened, FcOpenResult::kDone);
    if (opened != FcOpenResult::kDone) continue;
    EXPECT_EQ(EntityText(graph), c.entities);
    EXPECT_EQ(SkippedText(skipped), c.skipped);
    const std::string path = saved.path() + "saved.dxf";
    // Every record goes back with the owner it was adopted into, and the
    // block reference still finds its block.
    FcGraph again;
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(graph, path, again));
    EXPECT_EQ(EntityText(again), c.entities);
    const CommandResult owners = RunCommand(
        "/usr/bin/python3 -c \"import sys, ezdxf; doc = ezdxf.readfile(sys.argv[1]); "
        "print(*sorted(e.dxftype() for e in doc.entitydb.values() if getattr(e, 'is_graphic_entity', False) and "
        "doc.entitydb.get(e.dxf.get('owner', '0')) is None))\" '" + path + "'");
    EXPECT_EQ(owners.output, "\n");
    for (const FcEntity* entity : again.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
      if (entity->GetRecordName() == "INSERT") {
        EXPECT_NE(entity->GetReferencedBlock(), nullptr);
      }
    }
  }
}

// Opens the text as a drawing file and keeps the lines the open wrote to
// the command history.
FcOpenResult OpenTextTellingHistory(FcGraph& graph, const std::string& text, std::vector<std::string>& lines) {
  RecordingFrameLink link;
  SetFrameLink(&link);
  std::uint8_t anySkipped = 0;
  const FcOpenResult result = OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &anySkipped);
  SetFrameLink(nullptr);
  lines = link.HistoryLines();
  return result;
}

// The history line an open writes for the values it repaired: how many
// ("Repaired 3 values"), the ways a value is repaired, and the kinds with
// their counts ("CIRCLE 1, LINE 2").
std::string RepairedLine(const std::string& repaired, const std::string& kinds) {
  return repaired +
         " that could not be kept as read: left at their defaults, cut to their first part, renamed or dropped "
         "where a name or reference was repeated, left out where a record had no name or where it or a block of "
         "its extended data did not read whole, or made where the file lacked a record every drawing holds or one "
         "its entities name (" +
         kinds + ").";
}

// The blocks, block markers and entities that have no handle.
int WithoutHandle(const FcGraph& graph) {
  int missing = 0;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    const FcBlock* block = blocks.GetAt(i);
    for (const FcObject* object : {static_cast<const FcObject*>(block), static_cast<const FcObject*>(block->GetBegin()),
                                   static_cast<const FcObject*>(block->GetEnd())}) {
      if (object == nullptr || object->GetHandle() == 0) ++missing;
    }
    for (const FcEntity* entity : block->GetEntities()) {
      if (entity->GetHandle() == 0) ++missing;
    }
  }
  return missing;
}

// Files as programs wrote them before records had handles, owners or a
// block record table: polylines with their vertices, blocks and their
// references. They open with handles and block records given on reading,
// save as DXF that an independent reader audits clean and as DWG that
// opens to the same drawing. A header that names a release before 13
// still refuses the file with its message.
TEST(DxfOtherWritersTest, RecordsInTheOlderLayoutOpenWithHandlesAndBlockRecords) {
  const std::string polyline =
      LfGroups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "1"}, {0, "VERTEX"},
                {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {0, "VERTEX"}, {8, "0"}, {10, "4"}, {20, "0"}, {30, "0"},
                {0, "VERTEX"}, {8, "0"}, {10, "4"}, {20, "3"}, {30, "0"}, {0, "SEQEND"}, {8, "0"}});
  const std::string flagBlock =
      LfGroups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "FLAG"}, {70, "0"}, {10, "0"}, {20, "0"},
                {30, "0"}, {3, "FLAG"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "0"}, {21, "2"},
                {31, "0"}}) +
      kCircle + LfGroups({{0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}});
  const std::string insert = LfGroups({{0, "INSERT"}, {8, "0"}, {2, "FLAG"}, {10, "5"}, {20, "5"}, {30, "0"}});
  // A dimension names its block before the block has a record, so it binds by name alone.
  const std::string dimensionBlock =
      LfGroups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"},
                {30, "0"}, {3, "*D1"}, {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "4"}, {21, "0"},
                {31, "0"}, {0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}});
  const std::string dimension =
      LfGroups({{0, "DIMENSION"}, {8, "0"}, {2, "*D1"}, {10, "4"}, {20, "1"}, {30, "0"}, {11, "2"}, {21, "1"},
                {31, "0"}, {70, "0"}, {13, "0"}, {23, "0"}, {33, "0"}, {14, "4"}, {24, "0"}, {34, "0"}});
  // Handles, but neither owners nor subclass markers.
  const std::string handledLine = LfGroups({{0, "LINE"}, {5, "3C"}, {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"},
                                            {11, "2"}, {21, "2"}, {31, "0"}});
  const std::string release12 =
      LfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"}, {0, "ENDSEC"}});
  struct Case {
    const char* name;
    std::string text;
    FcOpenResult result;
    const char* entities;
  } cases[] = {
      // A plain polyline is kept as a light one.
      {"a polyline with its vertices", Entities(polyline) + kLfEof, FcOpenResult::kDone, "*Model_Space:LWPOLYLINE\n"},
      {"a block and its reference", flagBlock + Entities(insert) + kLfEof, FcOpenResult::kDone,
       "*Model_Space:INSERT FLAG:LINE,CIRCLE\n"},
      {"everything together", flagBlock + Entities(handledLine + polyline + insert + kCircle) + kLfEof,
       FcOpenResult::kDone, "*Model_Space:LINE,LWPOLYLINE,INSERT,CIRCLE FLAG:LINE,CIRCLE\n"},
      {"a dimension and its block", dimensionBlock + Entities(dimension) + kLfEof, FcOpenResult::kDone,
       "*Model_Space:DIMENSION\n"},
      {"a release 12 header", release12 + flagBlock + Entities(polyline + insert) + kLfEof,
       FcOpenResult::kOtherRelease, ""},
  };
  TempDir saved;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    std::uint8_t anySkipped = 0;
    ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(c.text.begin(), c.text.end()), &anySkipped), c.result);
    if (c.result != FcOpenResult::kDone) continue;
    EXPECT_EQ(DrawingEntities(graph), c.entities);
    EXPECT_EQ(WithoutHandle(graph), 0);
    EXPECT_EQ(SkippedText(graph.GetSkippedRecords()), "-");
    // Layers are turned off and on, and purged, by the handles they list:
    // those given on reading, not the 0 the entities came with.
    for (int i = 0; i < graph.GetLayerList().GetCount(); ++i) {
      const auto [listed, on] = LayerListedAndOn(graph, *graph.GetLayerList().GetAt(i));
      EXPECT_EQ(listed, on) << graph.GetLayerList().GetAt(i)->GetName();
    }

    const std::string dxfPath = saved.path() + "saved.dxf";
    ASSERT_EQ(SaveDrawing(graph, dxfPath, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    FcGraph fromDxf;
    ASSERT_EQ(OpenFile(fromDxf, dxfPath).result, FcOpenResult::kDone);
    EXPECT_EQ(DrawingEntities(fromDxf), c.entities);
    if (!LibraryDrawings().empty()) {
      EXPECT_EQ(AuditErrors(dxfPath), "");
      EXPECT_EQ(LibraryEntities(dxfPath), c.entities);
    }

    const std::string dwgPath = saved.path() + "saved.dwg";
    ASSERT_EQ(SaveDrawing(graph, dwgPath, FcFileKind::kDwg, false, false), FcSaveResult::kDone);
    FcGraph fromDwg;
    ASSERT_EQ(OpenFile(fromDwg, dwgPath).result, FcOpenResult::kDone);
    EXPECT_EQ(DrawingEntities(fromDwg), c.entities);
    EXPECT_EQ(FirstDifference(AsciiDxfWithoutSeed(fromDwg), AsciiDxfWithoutSeed(fromDxf)), "");
  }
}

// Extended data on records without subclass markers: such a record is
// read again by its group codes alone once no marker is found, and the
// data must come from that reading only, or every save writes it twice.
// The block's own BLOCK record keeps its data as well.
TEST(DxfOtherWritersTest, ExtendedDataOfRecordsWithoutMarkersIsReadOnce) {
  const std::string note = LfGroups({{1001, "KOVRA_NOTE"}, {1000, "survey"}, {1040, "2.5"}, {1070, "7"}});
  const std::string at = LfGroups({{10, "1"}, {20, "2"}, {30, "0"}});
  const std::string block = LfGroups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "FLAG"}, {70, "0"}}) +
                            at + note + LfGroups({{0, "LINE"}, {8, "0"}, {11, "0"}, {21, "2"}, {31, "0"}}) + at + note +
                            LfGroups({{0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}});
  const std::string heads[] = {
      LfGroups({{0, "LINE"}, {8, "0"}, {11, "3"}, {21, "4"}, {31, "0"}}),
      LfGroups({{0, "CIRCLE"}, {8, "0"}, {40, "3"}}),
      LfGroups({{0, "ARC"}, {8, "0"}, {40, "3"}, {50, "0"}, {51, "90"}}),
      LfGroups({{0, "POINT"}, {8, "0"}}),
      LfGroups({{0, "TEXT"}, {8, "0"}, {40, "1"}, {1, "Note"}}),
      LfGroups({{0, "INSERT"}, {8, "0"}, {2, "FLAG"}}),
      LfGroups({{0, "SOLID"}, {8, "0"}, {11, "2"}, {21, "0"}, {31, "0"}, {12, "0"}, {22, "1"}, {32, "0"}}),
      LfGroups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "0"}}),
  };
  std::string records;
  for (const std::string& head : heads) records += head + at + note;
  const std::string vertex = LfGroups({{0, "VERTEX"}, {8, "0"}});
  records += vertex + at + vertex + LfGroups({{10, "4"}, {20, "0"}, {30, "0"}, {0, "SEQEND"}, {8, "0"}});
  const std::string text = block + Entities(records) + kLfEof;
  FcGraph graph;
  std::uint8_t anySkipped = 0;
  ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &anySkipped),
            FcOpenResult::kDone);
  const auto xdataCounts = [](const FcBlock* block) {
    std::string counts;
    for (const FcEntity* entity : block->GetEntities()) {
      counts += entity->GetRecordName() + ":" + std::to_string(entity->GetXdata().GetCount()) + " ";
    }
    return counts;
  };
  EXPECT_EQ(xdataCounts(graph.GetBlockList().FindByName("*Model_Space")),
            "LINE:1 CIRCLE:1 ARC:1 POINT:1 TEXT:1 INSERT:1 SOLID:1 LWPOLYLINE:1 ");
  const FcBlock* flag = graph.GetBlockList().FindByName("FLAG");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(xdataCounts(flag), "LINE:1 ");
  EXPECT_EQ(flag->GetBegin()->GetXdata().GetCount(), 1);

  if (LibraryDrawings().empty()) return;
  TempDir saved;
  const std::string path = saved.path() + "saved.dxf";
  ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
  EXPECT_EQ(AuditErrors(path), "");
  std::string expected;
  for (const char* kind :
       {"BLOCK", "LINE", "LINE", "CIRCLE", "ARC", "POINT", "TEXT", "INSERT", "SOLID", "LWPOLYLINE"}) {
    expected += std::string(kind) + ": 1001=KOVRA_NOTE 1000=survey 1040=2.5 1070=7\n";
  }
  EXPECT_EQ(RunCommand("/usr/bin/python3 '" + LibraryScript() + "' xdata '" + path + "'").output, expected);
}

// Extended data with an item of every kind comes back whole from each
// file form. A binary chunk once ended its block in DXF, leaving the
// bracket before it open and the items after it lost, and took its whole
// block with it in DWG.
TEST(DxfOtherWritersTest, ExtendedDataOfEveryKindComesBackFromEveryFileForm) {
  FcGraph graph;
  const Opened opened = OpenLibraryDrawing(graph, "extended_data.dxf");
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  ASSERT_EQ(opened.result, FcOpenResult::kDone);
  const auto xdata = [](const std::string& path) {
    return RunCommand("/usr/bin/python3 '" + LibraryScript() + "' xdata '" + path + "'").output;
  };
  const std::string expected =
      "LINE: 1001=KOVRA_XDATA 1000=xtext 1002={ 1003=0 1004=ABCD 1005=1 1002=} 1010=1.0 1020=2.0 1030=3.0 1040=1.25 "
      "1070=17 1071=70000\n";
  TempDir saved;
  for (const auto& [kind, name] :
       {std::pair{FcFileKind::kAsciiDxf, "saved.dxf"}, std::pair{FcFileKind::kBinaryDxf, "binary.dxf"},
        std::pair{FcFileKind::kDwg, "saved.dwg"}}) {
    SCOPED_TRACE(name);
    const std::string path = saved.path() + name;
    ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
    if (kind != FcFileKind::kDwg) {
      EXPECT_EQ(xdata(path), expected);
    }
    FcGraph again;
    ASSERT_EQ(OpenFile(again, path).result, FcOpenResult::kDone);
    ASSERT_EQ(SaveDrawing(again, path + ".dxf", FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    EXPECT_EQ(xdata(path + ".dxf"), expected);
  }
}

// What the drawing cannot keep from a file is counted by kind, as records
// of unknown kinds are: the user is told, nothing goes without a word.
TEST(DxfOtherWritersTest, EntitiesTheDrawingCannotKeepAreCounted) {
  const std::string paperLine = LfGroups({{0, "LINE"}, {8, "0"}, {67, "1"}, {10, "0"}, {20, "0"}, {30, "0"},
                                          {11, "5"}, {21, "5"}, {31, "0"}});
  // An image whose definition handle names nothing in the file.
  const std::string orphanImage =
      LfGroups({{0, "IMAGE"}, {5, "30"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbRasterImage"}, {10, "0"}, {20, "0"},
                {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}, {12, "0"}, {22, "1"}, {32, "0"}, {13, "10"}, {23, "10"},
                {340, "7FF"}});
  const auto reference = [](const char* block) {
    return LfGroups({{0, "INSERT"}, {8, "0"}, {2, block}, {10, "4"}, {20, "5"}, {30, "0"}});
  };
  // A block that stands for another drawing, which this one does not hold.
  const std::string externalBlock = LfGroups({{0, "SECTION"},
                                              {2, "BLOCKS"},
                                              {0, "BLOCK"},
                                              {8, "0"},
                                              {2, "SITE"},
                                              {70, "4"},
                                              {10, "0"},
                                              {20, "0"},
                                              {30, "0"},
                                              {3, "SITE"},
                                              {1, "site.dwg"},
                                              {0, "ENDBLK"},
                                              {8, "0"},
                                              {0, "ENDSEC"}});
  // Paper space's own block, as some writers fill it instead of flagging
  // the entities in ENTITIES: a save would have dropped them unsaid.
  const std::string paperSpaceBlock = LfSection(
      "BLOCKS", LfGroups({{0, "BLOCK"}, {8, "0"}, {2, "*Paper_Space"}, {70, "0"}, {10, "0"}, {20, "0"}, {30, "0"},
                          {0, "LINE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {11, "5"}, {21, "5"}, {31, "0"},
                          {0, "ENDBLK"}, {8, "0"}}));
  const FileTextCase cases[] = {
      {"a line of paper space", Entities(kCircle + paperLine) + kLfEof, "CIRCLE on 0(7) colour 256; ",
       "LINE IN PAPER SPACE:1 "},
      {"a line in paper space's block", paperSpaceBlock + Entities(kCircle) + kLfEof, "CIRCLE on 0(7) colour 256; ",
       "LINE IN PAPER SPACE:1 "},
      {"a reference to a block the file lacks", Entities(kCircle + reference("MISSING")) + kLfEof,
       "CIRCLE on 0(7) colour 256; ", "INSERT:1 "},
      {"a reference to another drawing", externalBlock + Entities(reference("SITE") + kCircle) + kLfEof,
       "CIRCLE on 0(7) colour 256; ", "INSERT:1 "},
      {"an image without its definition", Entities(kCircle + orphanImage) + kLfEof, "CIRCLE on 0(7) colour 256; ",
       "IMAGE:1 "},
      // A negative radius makes no curve.
      {"a circle of negative radius",
       Entities(kCircle + LfGroups({{0, "CIRCLE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "-2"}})) + kLfEof,
       "CIRCLE on 0(7) colour 256; ", "CIRCLE:1 "},
      {"an arc of negative radius",
       Entities(LfGroups({{0, "ARC"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "-1"}, {50, "0"}, {51, "90"}}) +
                kCircle) +
           kLfEof,
       "CIRCLE on 0(7) colour 256; ", "ARC:1 "},
  };
  for (const FileTextCase& c : cases) {
    SCOPED_TRACE(c.name);
    FcGraph graph;
    FcSkippedRecords skipped;
    std::uint8_t anySkipped = 0;
    ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(c.text.begin(), c.text.end()), &anySkipped, &skipped),
              FcOpenResult::kDone);
    EXPECT_EQ(EntityText(graph), c.entities);
    EXPECT_EQ(SkippedText(skipped), c.skipped);
    EXPECT_EQ(SkippedText(graph.GetSkippedRecords()), c.skipped);
    EXPECT_EQ(anySkipped, 1);
  }
}

// One value that is no number costs the record that value, not the user
// the drawing: the record keeps its default there, and the history tells
// how many values were repaired. A file whose structure is broken is still
// refused.
TEST(DxfOtherWritersTest, UnreadableValuesAreRepairedNotFatal) {
  const std::string header = LfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$LTSCALE"},
                                       {40, "2x"}, {9, "$TEXTSIZE"}, {40, "3.5"}, {0, "ENDSEC"}});
  const std::string records =
      LfGroups({{0, "LINE"}, {8, "0"}, {62, "12abc"}, {10, "1"}, {20, "2"}, {30, "0"}, {11, "3"}, {21, "4"},
                {31, "0"}, {0, "CIRCLE"}, {8, "0"}, {10, "1q"}, {20, "2"}, {30, "0"}, {40, "3"}, {0, "LINE"},
                {8, "0"}, {10, "5"}, {20, "6"}, {30, "0"}, {11, "7"}, {21, "8"}, {31, "0"}});
  const std::string text = header + Entities(records) + kLfEof;
  FcGraph graph;
  std::vector<std::string> lines;
  ASSERT_EQ(OpenTextTellingHistory(graph, text, lines), FcOpenResult::kDone);
  EXPECT_EQ(EntityText(graph), "LINE on 0(7) colour 256 1,2 3,4; CIRCLE on 0(7) colour 256; "
                               "LINE on 0(7) colour 256 5,6 7,8; ");
  EXPECT_EQ(graph.GetSysVars().ltscale, 1.0);
  EXPECT_EQ(graph.GetSysVars().textsize, 3.5);
  EXPECT_EQ(graph.GetRepairedValues(), (FcSkippedRecords{{"CIRCLE", 1}, {"HEADER", 1}, {"LINE", 1}}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), RepairedLine("Repaired 3 values", "CIRCLE 1, HEADER 1, LINE 1")),
            1);

  const std::string broken = header + Entities(LfGroups({{0, "LINE"}, {8, "0"}}) + "6x2\n7\n") + kLfEof;
  FcGraph refused;
  std::uint8_t anySkipped = 0;
  EXPECT_EQ(OpenDrawingFromMemory(refused, std::vector<char>(broken.begin(), broken.end()), &anySkipped),
            FcOpenResult::kReadError);
}

// A value no record could keep (a real that is no finite number) refuses
// the record that would keep it; in a record or part of the file that the
// reader passes over it refuses nothing, and the records around it stay.
TEST(DxfOtherWritersTest, NumbersNoRecordCouldKeepWherePassedOverRefuseNothing) {
  const GroupList noNumber = {{40, "1e999"}};
  const auto table = [](const char* name, const GroupList& records) {
    GroupList groups = {{0, "TABLE"}, {2, name}, {70, "1"}};
    groups.insert(groups.end(), records.begin(), records.end());
    groups.push_back({0, "ENDTAB"});
    return LfSection("TABLES", LfGroups(groups));
  };
  const auto with = [](GroupList groups, const GroupList& more) {
    groups.insert(groups.end(), more.begin(), more.end());
    return groups;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* skipped;
    const char* repaired;
  };
  const Case cases[] = {
      {"a record of another table",
       table("LAYER", with({{0, "LAYER"}, {2, "Walls"}, {70, "0"}, {62, "1"}, {6, "CONTINUOUS"}, {0, "STYLE"},
                            {2, "Notes"}}, noNumber)),
       "-", "STYLE:1 "},
      {"a second view of the viewport table",
       table("VPORT", with({{0, "VPORT"}, {2, "*ACTIVE"}, {70, "0"}, {0, "VPORT"}, {2, "*ACTIVE"}, {70, "0"}},
                           noNumber)),
       "-", "-"},
      {"a table no reader knows", table("WIDGETS", with({{0, "WIDGET"}, {2, "One"}}, noNumber)), "-", "-"},
      {"a section no reader knows", LfSection("THUMBNAILIMAGE", LfGroups(with({{90, "0"}}, noNumber))), "-", "-"},
      {"a record between sections", LfGroups(with({{0, "POINT"}, {8, "0"}}, noNumber)), "POINT:1 ", "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.text + Entities(kCircle) + kLfEof;
    FcGraph graph;
    FcSkippedRecords skipped;
    std::uint8_t anySkipped = 0;
    ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(text.begin(), text.end()), &anySkipped, &skipped),
              FcOpenResult::kDone);
    EXPECT_EQ(EntityText(graph), "CIRCLE on 0(7) colour 256; ");
    EXPECT_EQ(SkippedText(skipped), c.skipped);
    EXPECT_EQ(SkippedText(graph.GetRepairedValues()), c.repaired);
  }
}

// An integer of group 1070 that is no number or needs more than 16 bits is
// passed over and counted as repaired like any other unreadable value; the
// items around it stay.
TEST(DxfOtherWritersTest, UnreadableShortIntegersOfExtendedDataAreRepairedAndTold) {
  struct Case {
    const char* value;
    std::vector<int> kept;  // the codes the line's data keeps
    int repaired;
  };
  const Case cases[] = {
      {"7x", {1000, 1040}, 1},
      {"32768", {1000, 1040}, 1},
      {"-32769", {1000, 1040}, 1},
      {"-32768", {1000, 1070, 1040}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string line = LfGroups({{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}});
    const std::string note = LfGroups({{1001, "KOVRA_NOTE"}, {1000, "survey"}, {1070, c.value}, {1040, "2.5"}});
    const std::string text = Entities(line + note) + kLfEof;
    FcGraph graph;
    std::vector<std::string> lines;
    ASSERT_EQ(OpenTextTellingHistory(graph, text, lines), FcOpenResult::kDone);
    const FcEntitySets& entities = graph.GetBlockList().FindByName("*Model_Space")->GetEntities();
    ASSERT_EQ(entities.GetCount(), 1);
    const FcExtendDataList& xdata = std::as_const(*entities.GetAt(0)).GetXdata();
    ASSERT_EQ(xdata.GetCount(), 1);
    std::vector<int> kept;
    for (const FcResBuf* item = xdata.GetAt(0)->head; item != nullptr; item = item->next) kept.push_back(item->type);
    EXPECT_EQ(kept, c.kept);
    if (c.repaired == 0) {
      EXPECT_TRUE(graph.GetRepairedValues().empty());
      EXPECT_EQ(xdata.GetAt(0)->head->next->intValue, -32768);
      continue;
    }
    EXPECT_EQ(graph.GetRepairedValues(), (FcSkippedRecords{{"LINE", 1}}));
    const auto told = [](const std::string& line) {
      return line.starts_with("Repaired 1 value ") && line.ends_with("(LINE 1).");
    };
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), told), 1);
  }
}

// A linetype the file's table lacks costs the user nothing of the drawing:
// the layer naming it draws continuous, and the entity keeps the name with
// a record made from Continuous. The history counts the repairs.
TEST(DxfOtherWritersTest, LinetypesTheTableLacksAreRepairedNotFatal) {
  const std::string tables = LfGroups({{0, "SECTION"},
                                       {2, "TABLES"},
                                       {0, "TABLE"},
                                       {2, "LTYPE"},
                                       {5, "5"},
                                       {100, "AcDbSymbolTable"},
                                       {70, "1"},
                                       {0, "LTYPE"},
                                       {5, "14"},
                                       {100, "AcDbSymbolTableRecord"},
                                       {100, "AcDbLinetypeTableRecord"},
                                       {2, "CONTINUOUS"},
                                       {70, "0"},
                                       {3, "Solid line"},
                                       {72, "65"},
                                       {73, "0"},
                                       {40, "0"},
                                       {0, "ENDTAB"},
                                       {0, "TABLE"},
                                       {2, "LAYER"},
                                       {5, "2"},
                                       {100, "AcDbSymbolTable"},
                                       {70, "2"},
                                       {0, "LAYER"},
                                       {5, "40"},
                                       {100, "AcDbSymbolTableRecord"},
                                       {100, "AcDbLayerTableRecord"},
                                       {2, "Walls"},
                                       {70, "0"},
                                       {62, "5"},
                                       {6, "DASHED"},
                                       {0, "LAYER"},
                                       {5, "41"},
                                       {100, "AcDbSymbolTableRecord"},
                                       {100, "AcDbLayerTableRecord"},
                                       {2, "Doors"},
                                       {70, "0"},
                                       {62, "3"},
                                       {6, "ByBlock"},
                                       {0, "ENDTAB"},
                                       {0, "ENDSEC"}});
  const std::string records = LfGroups({{0, "LINE"},
                                        {8, "Walls"},
                                        {6, "HIDDEN"},
                                        {10, "1"},
                                        {20, "2"},
                                        {30, "0"},
                                        {11, "3"},
                                        {21, "4"},
                                        {31, "0"},
                                        {0, "LINE"},
                                        {8, "Doors"},
                                        {6, "ByBlock"},
                                        {10, "5"},
                                        {20, "6"},
                                        {30, "0"},
                                        {11, "7"},
                                        {21, "8"},
                                        {31, "0"}});
  FcGraph graph;
  std::vector<std::string> lines;
  ASSERT_EQ(OpenTextTellingHistory(graph, tables + Entities(records) + kLfEof, lines), FcOpenResult::kDone);
  const std::string entities = "LINE on Walls(5) colour 256 1,2 3,4; LINE on Doors(3) colour 256 5,6 7,8; ";
  EXPECT_EQ(EntityText(graph), entities);
  // The tables lack layer 0 and the ByLayer and ByBlock linetypes too.
  EXPECT_EQ(graph.GetRepairedValues(), (FcSkippedRecords{{"LAYER", 3}, {"LTYPE", 3}}));
  const FcEntitySets& modelSpace = graph.GetBlockList().FindByName("*Model_Space")->GetEntities();
  ASSERT_NE(modelSpace.GetAt(0)->GetLinetype(), nullptr);
  EXPECT_EQ(modelSpace.GetAt(0)->GetLinetype()->GetName(), "HIDDEN");
  EXPECT_NE(modelSpace.GetAt(0)->GetLinetypeHandle(), 0u);
  ASSERT_NE(modelSpace.GetAt(1)->GetLinetype(), nullptr);
  EXPECT_EQ(modelSpace.GetAt(1)->GetLinetype()->GetKind(), FcLineType::kKindByBlock);
  for (const char* name : {"Walls", "Doors"}) {
    EXPECT_EQ(graph.GetLayerList().FindByName(name)->GetLinetypeHandle(), 0u) << name;
  }

  TempDir saved;
  FcGraph again;
  ASSERT_NO_FATAL_FAILURE(SaveAndReopen(graph, saved.path() + "saved.dxf", again));
  EXPECT_EQ(EntityText(again), entities);
  EXPECT_TRUE(again.GetRepairedValues().empty());
  const FcLineType* kept = again.GetBlockList().FindByName("*Model_Space")->GetEntities().GetAt(0)->GetLinetype();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetName(), "HIDDEN");
}

// The file without the first record of the type whose group of the code
// holds the value, from its group 0 to the next.
std::string WithoutRecord(const std::string& text, const std::string& type, int code, const std::string& value) {
  std::vector<std::string> lines;
  std::istringstream rows(text);
  for (std::string row; std::getline(rows, row);) lines.push_back(row.substr(0, row.find('\r')));
  const auto codeAt = [&lines](std::size_t i) { return std::stoi(lines[i]); };
  std::size_t start = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    if (codeAt(i) == 0) start = i;
    if (lines[start + 1] != type || codeAt(i) != code || lines[i + 1] != value) continue;
    std::size_t end = i + 2;
    while (end + 1 < lines.size() && codeAt(end) != 0) end += 2;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(start), lines.begin() + static_cast<std::ptrdiff_t>(end));
    break;
  }
  std::string joined;
  for (const std::string& line : lines) joined += line + "\r\n";
  return joined;
}

// A file whose tables or dictionaries lack a record every drawing holds
// opens with the record made again, and the history counts it; saved, it
// opens with nothing to repair.
TEST(DxfOtherWritersTest, RecordsEveryDrawingHoldsAreMadeAgainAndTold) {
  FcGraph base;
  auto* line = new FcLine;
  line->SetEndPoint({1.0, 1.0});
  base.AddEntity(line, false);
  const std::string text = AsciiDxfOf(base);
  char groups[32];
  std::snprintf(groups, sizeof groups, "%llX",
                static_cast<unsigned long long>(base.GetNamedObjects().GetAt("ACAD_GROUP")->GetHandle()));
  struct Case {
    const char* what;
    std::string text;
    std::string kind;
  };
  const Case cases[] = {
      {"layer 0", WithoutRecord(text, "LAYER", 2, "0"), "LAYER"},
      {"text style Standard", WithoutRecord(text, "STYLE", 2, "standard"), "STYLE"},
      {"linetype Continuous", WithoutRecord(text, "LTYPE", 2, "Continuous"), "LTYPE"},
      {"group dictionary", WithoutRecord(text, "DICTIONARY", 5, groups), "DICTIONARY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LT(c.text.size(), text.size());
    FcGraph graph;
    std::vector<std::string> lines;
    ASSERT_EQ(OpenTextTellingHistory(graph, c.text, lines), FcOpenResult::kDone);
    EXPECT_EQ(graph.GetRepairedValues(), (FcSkippedRecords{{c.kind, 1}}));
    EXPECT_EQ(std::count(lines.begin(), lines.end(), RepairedLine("Repaired 1 value", c.kind + " 1")), 1);
    EXPECT_NE(graph.GetLayerList().FindByName("0"), nullptr);
    EXPECT_NE(graph.GetTextStyleList().Find("standard"), nullptr);
    EXPECT_NE(graph.GetLinetypeList().FindByName("Continuous"), nullptr);
    EXPECT_NE(graph.GetNamedObjects().GetAt("ACAD_GROUP"), nullptr);
    EXPECT_EQ(EntityText(graph), EntityText(base));

    TempDir saved;
    FcGraph again;
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen(graph, saved.path() + "saved.dxf", again));
    EXPECT_TRUE(again.GetRepairedValues().empty());
  }
}

// A converter may give table records with an empty name, which nothing
// can name: each is left out, and the history counts it among the repairs,
// whatever its table; one without its name group is refused, and the
// history tells it passed over. The named records beside them stay.
TEST(DxfOtherWritersTest, RecordsWithoutANameAreLeftOutAndTold) {
  FcGraph base;
  base.AddAppId("GONE");
  base.FindOrCreateTextStyle("GONE");
  base.FindOrCreateTextStyle("UNNAMED");
  base.FindOrCreateTextStyle("ISOCPEUR");
  base.GetOrCreateLinetype("GONE")->SetPattern("A,.5,-.25");
  base.FindOrCreateLayer("GONE");
  base.NewDimStyle("GONE");
  base.TakeHandle(*base.GetViewList().AddNamed("GONE"));
  if (FcUCS* ucs = base.SaveNamedUcs("GONE")) base.TakeHandle(*ucs);
  std::string text = AsciiDxfOf(base);
  const std::string named = "\r\n 2\r\nGONE\r\n";
  int nameless = 0;
  for (std::size_t at = text.find(named); at != std::string::npos; at = text.find(named, at)) {
    text.replace(at, named.size(), "\r\n 2\r\n\r\n");
    ++nameless;
  }
  ASSERT_EQ(nameless, 7);
  const std::string unnamed = "\r\n 2\r\nUNNAMED";
  ASSERT_NE(text.find(unnamed), std::string::npos);
  text.erase(text.find(unnamed), unnamed.size());
  FcGraph graph;
  std::vector<std::string> lines;
  ASSERT_EQ(OpenTextTellingHistory(graph, text, lines), FcOpenResult::kDone);
  const FcSkippedRecords repaired = {{"APPID", 1}, {"DIMSTYLE", 1}, {"LAYER", 1}, {"LTYPE", 1},
                                     {"STYLE", 1}, {"UCS", 1},      {"VIEW", 1}};
  EXPECT_EQ(graph.GetRepairedValues(), repaired);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Repaired 7 values ") &&
           line.ends_with("(APPID 1, DIMSTYLE 1, LAYER 1, LTYPE 1, STYLE 1, UCS 1, VIEW 1).");
  }));
  EXPECT_EQ(graph.GetSkippedRecords(), (FcSkippedRecords{{"STYLE", 1}}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Passed over 1 table record the file did not give whole (STYLE 1)."),
            1);
  EXPECT_NE(graph.GetTextStyleList().Find("ISOCPEUR"), nullptr);
  EXPECT_EQ(graph.GetTextStyleList().GetCount(), 2);
}

// Names and texts of megabytes open as their first part: the text of a
// single-line text up to what it holds, a layer name up to what a name
// holds, each piece of a multiline text up to what a string group holds;
// the history tells how many were cut.
TEST(DxfOtherWritersTest, OverlongNamesAndTextsKeepTheirFirstPart) {
  const std::string huge(3 << 20, 'x');
  const std::string records =
      LfGroups({{0, "TEXT"}, {8, "L" + huge}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "1"}, {1, huge}, {0, "MTEXT"},
                {8, "0"}, {10, "1"}, {20, "1"}, {30, "0"}, {40, "2.5"}, {41, "40"}, {71, "1"}, {3, huge}, {1, "end"}});
  const std::string text = Entities(records) + kLfEof;
  FcGraph graph;
  std::vector<std::string> lines;
  ASSERT_EQ(OpenTextTellingHistory(graph, text, lines), FcOpenResult::kDone);
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  ASSERT_NE(modelSpace, nullptr);
  ASSERT_EQ(modelSpace->GetEntities().GetCount(), 2);
  const auto* single = dynamic_cast<const FcText*>(modelSpace->GetEntities().GetAt(0));
  const auto* multi = dynamic_cast<const FcMText*>(modelSpace->GetEntities().GetAt(1));
  ASSERT_NE(single, nullptr);
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(single->GetText(), huge.substr(0, kDxfMaxPrimaryTextBytes));
  EXPECT_EQ(single->GetLayerName().str(), "L" + huge.substr(0, kDxfMaxNameBytes - 1));
  EXPECT_EQ(multi->GetContents(), huge.substr(0, kDxfMaxStringBytes) + "end");
  EXPECT_EQ(graph.GetRepairedValues(), (FcSkippedRecords{{"MTEXT", 1}, {"TEXT", 2}}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), RepairedLine("Repaired 3 values", "MTEXT 1, TEXT 2")), 1);
}

}  // namespace

namespace {

std::string CurveText(const FcGraph& graph) {
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  if (modelSpace == nullptr) return "no model space";
  std::string text;
  for (const FcEntity* entity : modelSpace->GetEntities()) {
    if (const auto* arc = dynamic_cast<const FcArc*>(entity)) {
      text += "ARC " + LibraryPoint(arc->GetCenter()) + " r " + LibraryNumber(arc->GetRadius()) + " from " +
              LibraryPoint(arc->GetStartPoint()) + " to " + LibraryPoint(arc->GetEndPoint()) + "\n";
    } else if (const auto* circle = dynamic_cast<const FcCircle*>(entity)) {
      text += "CIRCLE " + LibraryPoint(circle->GetCenter()) + " r " + LibraryNumber(circle->GetRadius()) + "\n";
    } else if (const auto* ellipse = dynamic_cast<const FcEllipse*>(entity)) {
      double start = 0.0;
      double end = 0.0;
      ellipse->GetParams(start, end);
      text += "ELLIPSE " + LibraryPoint(ellipse->GetCenter()) + " axis " + LibraryPoint(ellipse->GetMajorAxis()) +
              " ratio " + LibraryNumber(ellipse->GetRadiusRatio()) + " from " + LibraryNumber(start) + " to " +
              LibraryNumber(end) + "\n";
    } else if (const auto* read = dynamic_cast<const FcSPline*>(entity)) {
      // A fit-point spline is written with the control data derived from
      // its fit points.
      FcSPline spline(*read);
      if (spline.GetFitPoints().size() > 1) spline.ComputeControlPoints();
      text += "SPLINE degree " + std::to_string(spline.GetDegree()) + " control";
      for (const FcPoint2d& p : spline.GetControlPoints()) text += " " + LibraryPoint(p);
      const std::vector<double>& weights = spline.GetWeights();
      if ((spline.GetFlags() & kSplineRational) != 0 ||
          std::any_of(weights.begin(), weights.end(), [](double w) { return w != 1.0; })) {
        text += " weights";
        for (double w : weights) text += " " + LibraryNumber(w);
      }
      text += " knots";
      for (double k : spline.GetKnots()) text += " " + LibraryNumber(k);
      if (!spline.GetFitPoints().empty()) {
        text += " fit";
        for (const FcPoint2d& p : spline.GetFitPoints()) text += " " + LibraryPoint(p);
      }
      text += "\n";
    }
  }
  return text;
}

// Circles and arcs drawn seen from below come in as the same world curves,
// and the library reads what is saved as those curves again.
TEST(DxfOtherWritersTest, ReversedCurvesKeepTheirWorldPlace) {
  FcGraph graph;
  const Opened opened = OpenLibraryDrawing(graph, "reversed.dxf");
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  ASSERT_EQ(opened.result, FcOpenResult::kDone);
  EXPECT_EQ(opened.skipped, "MATERIAL:3 MLEADERSTYLE:1 ");
  const std::string expected = "CIRCLE -2,1 r 3\nARC -2,1 r 3 from -2,4 to -5,1\n";
  EXPECT_EQ(CurveText(graph), expected);
  TempDir saved;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    const std::string path = saved.path() + "curves.dxf";
    graph.SetFileKind(kind);
    ASSERT_EQ(WriteDxf(graph, path, true), FcSaveResult::kDone);
    const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' curves '" + path + "'");
    EXPECT_EQ(read.status, 0);
    EXPECT_EQ(read.output, expected);
  }
}

void AddArcsAndCircles(FcGraph& graph) {
  struct Arc {
    FcPoint2d centre;
    double radius;
    double start;
    double end;
  } arcs[] = {{{1, 2}, 3, 350, 10}, {{-4, 0.5}, 0.25, 45, 45}, {{0, 0}, 2, 90, 270}};
  for (const Arc& a : arcs) {
    auto* arc = new FcArc;
    arc->SetCenter(a.centre);
    arc->SetRadius(a.radius);
    arc->SetStartAngle(a.start * kPi / 180);
    arc->SetEndAngle(a.end * kPi / 180);
    graph.AddEntity(arc, false);
  }
  auto* circle = new FcCircle;
  circle->SetCenter({7.5, -1});
  circle->SetRadius(1.125);
  graph.AddEntity(circle, false);
}

TEST(DxfOtherWritersTest, SavedArcsReadTheSameInTheLibrary) {
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  FcGraph graph;
  AddArcsAndCircles(graph);
  TempDir saved;
  const std::string path = saved.path() + "arcs.dxf";
  graph.SetFileKind(FcFileKind::kAsciiDxf);
  ASSERT_EQ(WriteDxf(graph, path, true), FcSaveResult::kDone);
  const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' curves '" + path + "'");
  EXPECT_EQ(read.status, 0) << read.output;
  EXPECT_EQ(read.output, CurveText(graph));
}

// Full and partial arcs and circles, full and partial rotated ellipses, a
// rational spline and a fit-point spline with end tangents.
void AddCurves(FcGraph& graph) {
  AddArcsAndCircles(graph);
  const struct {
    FcPoint2d centre;
    FcPoint2d axis;
    double ratio;
    double start;
    double end;
  } ellipses[] = {{{1, 2}, {3, 4}, 0.25, 0, 360}, {{-4, 0.5}, {-1, 2}, 0.625, 300, 100}, {{0, 0}, {0, -2}, 1, 45, 90}};
  for (const auto& e : ellipses) {
    auto* ellipse = new FcEllipse;
    ellipse->SetCenter(e.centre);
    ellipse->SetMajorAxis(e.axis);
    ellipse->SetRadiusRatio(e.ratio);
    ellipse->SetStartAngle(ellipse->GetRotation() + e.start * kPi / 180);
    ellipse->SetEndAngle(ellipse->GetRotation() + e.end * kPi / 180);
    graph.AddEntity(ellipse, false);
  }
  auto* rational = new FcSPline;
  for (const FcPoint2d& p : {FcPoint2d{0, 0}, FcPoint2d{1.5, 2}, FcPoint2d{3, 2.25}, FcPoint2d{4, 0}, FcPoint2d{6, -1}}) {
    rational->AppendControlPoint(p);
  }
  rational->MakeUniformKnots();
  rational->SetWeight(2.5, 1);
  rational->SetWeight(0.5, 3);
  graph.AddEntity(rational, false);
  auto* fitted = new FcSPline;
  for (const FcPoint2d& p : {FcPoint2d{0, 0}, FcPoint2d{2, 3}, FcPoint2d{5, 1}, FcPoint2d{8, 4}}) fitted->AppendFitPoint(p);
  fitted->SetStartTangent({0, 1});
  fitted->SetEndTangent({1, -1});
  graph.AddEntity(fitted, false);
}

// The library audits the saved curves clean and reads the same centres,
// radii, end points, axes, ratios, parameters, control points, weights,
// knots and fit points.
TEST(DxfOtherWritersTest, SavedCurvesOfEveryKindReadTheSameInTheLibrary) {
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  FcGraph graph;
  AddCurves(graph);
  TempDir saved;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(kind == FcFileKind::kAsciiDxf ? "ASCII" : "binary");
    const std::string path = saved.path() + "curves.dxf";
    graph.SetFileKind(kind);
    ASSERT_EQ(WriteDxf(graph, path, true), FcSaveResult::kDone);
    const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' curves '" + path + "'");
    EXPECT_EQ(read.status, 0) << read.output;
    EXPECT_EQ(read.output, CurveText(graph));
  }
}

// A rational spline keeps its weights in every form it is saved in, all 1
// or not, and reads to the library as the file it came from: saved with its
// rational flag and without weights, it read as a spline of another kind,
// which the library draws otherwise.
TEST(DxfOtherWritersTest, RationalSplinesKeepTheirWeightsInEverySave) {
  FcGraph graph;
  const Opened opened = OpenLibraryDrawing(graph, "rational_splines.dxf");
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  ASSERT_EQ(opened.result, FcOpenResult::kDone);
  const auto curves = [](const std::string& path) {
    const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' curves '" + path + "'");
    EXPECT_EQ(read.status, 0) << read.output;
    return read.output;
  };
  const std::string given = curves(LibraryDrawings() + "rational_splines.dxf");
  ASSERT_NE(given.find("weights 1 1 1 1 1 "), std::string::npos) << given;
  TempDir saved;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf, FcFileKind::kDwg}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::string path = saved.path() + (kind == FcFileKind::kDwg ? "rational.dwg" : "rational.dxf");
    ASSERT_EQ(SaveDrawing(graph, path, kind, false, false), FcSaveResult::kDone);
    if (kind == FcFileKind::kDwg) {
      FcGraph reopened;
      ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone);
      path += ".dxf";
      ASSERT_EQ(SaveDrawing(reopened, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
    }
    EXPECT_EQ(curves(path), given);
  }
}

TEST(DxfOtherWritersTest, EveryCurveKindComesBackFromEveryFileForm) {
  FcGraph graph;
  AddCurves(graph);
  const std::string written = CurveText(graph);
  ASSERT_EQ(std::count(written.begin(), written.end(), '\n'), 9);
  TempDir saved;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf, FcFileKind::kDwg}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string path = saved.path() + (kind == FcFileKind::kDwg ? "curves.dwg" : "curves.dxf");
    ASSERT_EQ(SaveDrawing(graph, path, kind, true, false), FcSaveResult::kDone);
    FcGraph again;
    ASSERT_EQ(OpenDrawing(again, path, false, nullptr), FcOpenResult::kDone);
    EXPECT_EQ(CurveText(again), written);
  }
}

}  // namespace

namespace {

std::string TextsText(const FcGraph& graph) {
  const FcBlock* modelSpace = graph.GetBlockList().FindByName("*Model_Space");
  if (modelSpace == nullptr) return "no model space";
  std::string text;
  for (const FcEntity* entity : modelSpace->GetEntities()) {
    if (const auto* line = dynamic_cast<const FcText*>(entity)) {
      text += "TEXT " + LibraryPoint(line->GetInsertionPoint()) + " align " +
              (line->IsLeftBaseline() ? std::string("-") : LibraryPoint(line->GetAlignmentPoint())) +
              " justify " + std::to_string(line->GetHorizontalJustification()) + "/" +
              std::to_string(line->GetVerticalJustification()) + " height " + LibraryNumber(line->GetHeight()) +
              " width " + LibraryNumber(line->GetWidthFactor()) + " style " + line->GetStyleName() + " text " +
              line->GetText() + "\n";
    } else if (const auto* block = dynamic_cast<const FcMText*>(entity)) {
      text += "MTEXT " + LibraryPoint(block->GetInsertionPoint()) + " attach " +
              std::to_string(block->GetAttachment()) + " height " + LibraryNumber(block->GetHeight()) + " width " +
              LibraryNumber(block->GetReferenceWidth()) + " direction " + LibraryPoint(block->GetXDirection()) +
              " text " + block->GetContents() + "\n";
    }
  }
  return text;
}

// Texts of every placement and a multiline text longer than one group:
// the library reads back the same insertion, alignment, height, width
// factor and contents from both forms, and its audit finds nothing.
TEST(DxfOtherWritersTest, SavedTextsReadTheSameInTheLibrary) {
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  FcGraph graph;
  FcTextStyle* notes = graph.FindOrCreateTextStyle("Notes");
  graph.TakeHandle(*notes);
  struct TextCase {
    const char* contents;
    FcPoint2d insertion;
    FcPoint2d alignment;
    std::int16_t horizontal;
    std::int16_t vertical;
    double height;
    double widthFactor;
    FcTextStyle* style;
  };
  const TextCase textCases[] = {
      {"left %%d", {1, 2}, {0, 0}, kTextLeft, kTextBaseline, 2.5, 1.0, nullptr},
      {"top center", {3, 4}, {3, 4}, kTextCenter, kTextTop, 1.25, 0.75, notes},
      {"fit", {0, -5}, {10, -5}, kTextFit, kTextBaseline, 1.0, 1.5, nullptr},
      {"aligned", {0, -8}, {0, -2}, kTextAligned, kTextBaseline, 0.5, 1.0, nullptr},
  };
  for (const TextCase& c : textCases) {
    auto* text = new FcText;
    text->SetText(c.contents);
    text->SetInsertionPoint(c.insertion);
    text->SetAlignmentPoint(c.alignment);
    text->SetHorizontalJustification(c.horizontal);
    text->SetVerticalJustification(c.vertical);
    text->SetHeight(c.height);
    text->SetWidthFactor(c.widthFactor);
    text->SetStyle(c.style != nullptr ? c.style : graph.GetCurrentTextStyle());
    graph.AddEntity(text, false);
  }
  const std::string longContents = std::string(250, 'x') + "y\\Pmore";
  auto* mtext = new FcMText;
  mtext->SetContents(longContents);
  mtext->SetInsertionPoint({5, 5});
  mtext->SetAttachment(kMTextMiddleCenter);
  mtext->SetHeight(3.0);
  mtext->SetReferenceWidth(40.0);
  mtext->SetXDirection({0, 1});
  mtext->SetStyle(notes);
  graph.AddEntity(mtext, false);
  // Every format code other programs write, kept byte for byte.
  auto* coded = new FcMText;
  coded->SetContents(
      "{\\A1;\\H2.5;a\\H1.5x;\\W0.8;\\Q-15;\\T1.2;\\C3;\\c16711680;\\L\\l\\O\\o\\K\\k\\Fsimplex;"
      "\\fArial|b1|i0|c0|p34;\\S1/2;\\S1^ 2;\\S1#2;\\U+00B0\\M+18140\\pi-2,l3,t4;\\pqc;\\X\\~\\\\\\{\\}b}\\Pc\\Nd");
  coded->SetInsertionPoint({-5, 5});
  graph.AddEntity(coded, false);
  TempDir saved;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kBinaryDxf}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string path = saved.path() + "texts.dxf";
    graph.SetFileKind(kind);
    ASSERT_EQ(WriteDxf(graph, path, true), FcSaveResult::kDone);
    const CommandResult read = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' texts '" + path + "'");
    EXPECT_EQ(read.status, 0) << read.output;
    // Saving lays the texts out: justified ones take their lower-left
    // corner as insertion point, aligned and fit ones their size.
    EXPECT_EQ(read.output, TextsText(graph));
    EXPECT_NE(read.output.find("MTEXT 5,5 attach 5 height 3 width 40 direction 0,1 text " + longContents),
              std::string::npos);
  }
}

// Points rounded and sorted, so that the order of the glyphs and the last
// bits of their placement do not count.
std::vector<FcPoint2d> RoundedAndSorted(std::vector<FcPoint2d> points) {
  for (FcPoint2d& p : points) p = {std::round(p.x * 1e6) / 1e6 + 0.0, std::round(p.y * 1e6) / 1e6 + 0.0};
  std::ranges::sort(points, [](const FcPoint2d& a, const FcPoint2d& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  return points;
}

// The glyph points of each text, attribute definition and attribute of
// model space, in order; with x negated when asked.
std::vector<std::vector<FcPoint2d>> TextGlyphPoints(FcGraph& graph, bool mirrored = false) {
  std::vector<std::vector<FcPoint2d>> all;
  for (FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    auto* text = dynamic_cast<FcText*>(entity);
    if (text == nullptr) continue;
    FcMatrix2d placement;
    std::vector<FcPoint2d> points;
    for (PointChain& chain : text->Layout(placement, &graph)) {
      chain.Transform(placement);
      for (const FcPoint2d& p : chain.Points()) points.push_back({mirrored ? -p.x : p.x, p.y});
    }
    all.push_back(RoundedAndSorted(std::move(points)));
  }
  return all;
}

// The glyph points of each multiline text of model space, in order;
// mirrored across the text's base line through its insertion point when
// asked.
std::vector<std::vector<FcPoint2d>> MTextGlyphPoints(FcGraph& graph, bool mirrored = false) {
  std::vector<std::vector<FcPoint2d>> all;
  for (FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    auto* text = dynamic_cast<FcMText*>(entity);
    if (text == nullptr) continue;
    const FcPoint2d at = text->GetInsertionPoint();
    const FcPoint2d u = text->GetXDirection();
    FcEntitySets pieces{16};
    text->Explode(pieces);
    std::vector<FcPoint2d> points;
    for (int i = 0; i < pieces.GetCount(); ++i) {
      const auto* polyline = dynamic_cast<const FcPolyline*>(pieces.GetAt(i));
      for (int k = 0; polyline != nullptr && k < polyline->GetVertexCount(); ++k) {
        FcPoint2d p{polyline->GetVertex(k)->x, polyline->GetVertex(k)->y};
        if (mirrored) {
          const FcPoint2d d{p.x - at.x, p.y - at.y};
          const double along = d.x * u.x + d.y * u.y;
          p = {at.x + 2.0 * along * u.x - d.x, at.y + 2.0 * along * u.y - d.y};
        }
        points.push_back(p);
      }
    }
    pieces.RemoveAll(true);
    all.push_back(RoundedAndSorted(std::move(points)));
  }
  return all;
}

// Texts, attribute definitions, attributes and multiline texts that
// another program wrote seen from below, with the extrusion (0, 0, -1), as
// mirrored ones come. With every justification, rotation and flag a text
// draws, glyph for glyph, as the same text seen from above mirrored across
// the Y axis; with every attachment and direction a multiline text draws
// mirrored across its base line through its insertion point. Saved, the
// library shows each where it showed the original, and the program opens
// each again in the same place.
TEST(DxfOtherWritersTest, TextsSeenFromBelowReadMirroredIntoPlace) {
  FcGraph above;
  const Opened openedAbove = OpenLibraryDrawing(above, "texts_above.dxf");
  if (LibraryDrawings().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  ASSERT_EQ(openedAbove.result, FcOpenResult::kDone);
  FcGraph below;
  ASSERT_EQ(OpenLibraryDrawing(below, "texts_below.dxf").result, FcOpenResult::kDone);
  const std::vector<std::vector<FcPoint2d>> texts = TextGlyphPoints(below);
  const std::vector<std::vector<FcPoint2d>> multiline = MTextGlyphPoints(below);
  ASSERT_EQ(texts.size(), 131u);
  ASSERT_EQ(multiline.size(), 27u);
  for (const auto& [read, expected, kind] : {std::tuple{&texts, TextGlyphPoints(above, true), "text"},
                                             std::tuple{&multiline, MTextGlyphPoints(above, true), "multiline text"}}) {
    ASSERT_EQ(expected.size(), read->size());
    for (std::size_t i = 0; i < read->size(); ++i) {
      ASSERT_FALSE((*read)[i].empty()) << kind << " " << i;
      EXPECT_EQ((*read)[i], expected[i]) << kind << " " << i;
    }
  }

  const CommandResult original =
      RunCommand("/usr/bin/python3 '" + LibraryScript() + "' text_places '" + LibraryDrawings() + "texts_below.dxf'");
  TempDir saved;
  for (const FcFileKind kind : {FcFileKind::kAsciiDxf, FcFileKind::kDwg}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const std::string path = saved.path() + (kind == FcFileKind::kDwg ? "texts.dwg" : "texts.dxf");
    ASSERT_EQ(SaveDrawing(below, path, kind, false, false), FcSaveResult::kDone);
    if (kind == FcFileKind::kAsciiDxf) {
      const CommandResult written = RunCommand("/usr/bin/python3 '" + LibraryScript() + "' text_places '" + path + "'");
      EXPECT_EQ(written.status, 0) << written.output;
      EXPECT_EQ(written.output, original.output);
    }
    FcGraph reopened;
    ASSERT_EQ(OpenFile(reopened, path).result, FcOpenResult::kDone);
    EXPECT_EQ(TextGlyphPoints(reopened), texts);
    EXPECT_EQ(MTextGlyphPoints(reopened), multiline);
  }
}

}  // namespace
