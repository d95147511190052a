/*
 * Builds small DXF texts in memory, opens them and checks what the drawing then holds. For
 * entities, a record goes through OpenedRecordsText, which wraps it in a file, opens that into a
 * fresh graph and flattens the result to one line of text. Three helpers return a rearranged copy
 * of a record, and a test passes when the copy and the original give the same line. That
 * comparison rests on the first test, which checks the originals themselves. Layer records are
 * tested apart, on a table built by hand, since the flattened line tells of entities alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/point2d.h"
#include "database/block.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype_name.h"
#include "files/drawing_file.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/skipped_records_text.h"

// Records whose groups other writers lay out their own way: the common
// groups before the first subclass marker, numbers padded with blanks,
// the coordinates of a point out of their x, y, z order. Each reads as the
// same record laid out as the drawing writes it.

namespace {

// Prints up to six significant digits without trailing zeros, so 1.0 gives "1" and -2.057 stays
// "-2.057". Values that differ only past the sixth digit compare as equal in these tests.
std::string ShortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Each model-space entity: kind, layer, colour, lineweight, linetype,
// linetype scale and grip points; then what was skipped and repaired.
std::string OpenedRecordsText(const GroupList& records) {
  // The linetype table is there for the records that name DASHED in group 6. Its numbers agree
  // with each other: two elements (73), 0.5 and -0.25, whose lengths add up to the 0.75 of group
  // 40. The layers the records name have no table here.
  const std::string file =
      LfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}}) +
      LfSection("TABLES", LfGroups({{0, "TABLE"}, {2, "LTYPE"}, {5, "5"}, {100, "AcDbSymbolTable"}, {70, "1"},
                                    {0, "LTYPE"}, {5, "14"}, {100, "AcDbSymbolTableRecord"},
                                    {100, "AcDbLinetypeTableRecord"}, {2, "DASHED"}, {70, "0"}, {3, "Dashed"},
                                    {72, "65"}, {73, "2"}, {40, "0.75"}, {49, "0.5"}, {49, "-0.25"},
                                    {0, "ENDTAB"}})) +
      LfSection("ENTITIES", LfGroups(records)) + kLfEof;
  FcGraph graph;
  std::uint8_t anySkipped = 0;
  FcSkippedRecords skipped;
  if (OpenDrawingFromMemory(graph, std::vector<char>(file.begin(), file.end()), &anySkipped, &skipped) !=
      FcOpenResult::kDone) {
    // Two failed opens would give equal texts, so a comparison of two results proves something
    // only while the written record is known to open; RecordsAsTheDrawingWritesThemRead checks
    // that for each of them.
    return "not opened";
  }
  std::string text;
  for (FcEntity* entity : graph.GetBlockList().FindByName("*Model_Space")->GetEntities()) {
    const FcLayer* layer = entity->GetLayer();
    text += entity->GetRecordName() + " " + (layer != nullptr ? layer->GetName() : std::string("?")) + " " +
            std::to_string(entity->GetColor()) + " " + std::to_string(entity->GetLineweight()) + " " +
            LinetypeNameOf(entity->GetLinetype()) + " " + ShortNumber(entity->GetLinetypeScale());
    FcPoint2dArray grips;
    entity->GetGripPoints(grips);
    // The grip points stand for the geometry: a coordinate read into the wrong place changes them,
    // as does a lost vertex.
    for (int i = 0; i < grips.count; ++i) text += " " + ShortNumber(grips[i].x) + "," + ShortNumber(grips[i].y);
    text += "; ";
  }
  // The counts come last, so a test can check them with ends_with whatever the entity before them
  // is.
  return text + "skipped " + SkippedText(skipped) + " repaired " + SkippedText(graph.GetRepairedValues());
}

// Layer (8), linetype (6), linetype scale (48), colour (62) and lineweight (370). The choice goes
// by code alone, so a record that also used one of these codes in its own data would have that
// group moved too.
bool IsMovedCommonCode(int code) {
  return code == 6 || code == 8 || code == 48 || code == 62 || code == 370;
}

// Covers x (10 and up), y (20 and up) and z (30 and up) of a record's points. The extrusion
// direction 210, 220, 230 lies outside, so it stays in place and ends a run.
bool IsReorderedCoordinateCode(int code) { return code >= 10 && code <= 37; }

// The record with its common groups moved between its handle and its
// first subclass marker, as dxflib and some converters write them.
GroupList CommonGroupsMovedFirst(const GroupList& record) {
  // Takes for granted that the record opens with its kind and its handle. A record without a
  // handle, such as kBareWrittenLine, would have its layer group both kept here and copied again
  // below.
  GroupList moved(record.begin(), record.begin() + 2);
  std::copy_if(record.begin(), record.end(), std::back_inserter(moved),
               [](const auto& group) { return IsMovedCommonCode(group.first); });
  // Starts past the two groups already copied. kWrittenLine comes out as 0, 5, 8, 62, 370, then
  // both 100 markers, then its coordinates.
  std::copy_if(record.begin() + 2, record.end(), std::back_inserter(moved),
               [](const auto& group) { return !IsMovedCommonCode(group.first); });
  return moved;
}

// Every run of coordinates sorted by the order: all x before all y
// (10, 11, 20, 21), or backwards (21, 20, 11, 10).
GroupList CoordinatesSortedByCode(const GroupList& record, bool backwards) {
  GroupList out = record;
  auto run = out.begin();
  while (run != out.end()) {
    // With no coordinate left, run and end both become out.end(), the sort gets an empty range and
    // the loop ends.
    run = std::find_if(run, out.end(), [](const auto& group) { return IsReorderedCoordinateCode(group.first); });
    // A group of another kind ends the run, so coordinates never cross it: the hatch's base point
    // stays apart from its boundary vertices, and the text's 11 stays behind its 40 and 72.
    const auto end = std::find_if(run, out.end(), [](const auto& group) { return !IsReorderedCoordinateCode(group.first); });
    // The sort must be stable, because points are paired by their order within a code. The
    // polyline's 10, 20, 10, 20, 10, 20 becomes x 1, 5, 5 and then y 2, 2, 6; were equal codes to
    // change places, a vertex would get another one's y.
    std::stable_sort(run, end, [backwards](const auto& a, const auto& b) {
      return backwards ? a.first > b.first : a.first < b.first;
    });
    run = end;
  }
  return out;
}

// Every number padded with blanks on both sides, the code as well.
GroupList NumbersPaddedWithBlanks(const GroupList& record) {
  GroupList out;
  for (const auto& [code, value] : record) {
    // The codes listed hold names, texts, handles and markers, where blanks could be part of the
    // value. The list fits the records below; one with a further text code needs that code added
    // here.
    const bool number = code != 0 && code != 1 && code != 2 && code != 5 && code != 6 && code != 8 && code != 100;
    out.push_back({code, number ? "  \t" + value + " \t " : value});
  }
  return out;
}

// Records of several kinds as the drawing writes them: the common groups
// after the entity marker, coordinates in order.
const GroupList kWrittenHatch = {
    {0, "HATCH"},   {5, "A0"},  {100, "AcDbEntity"}, {8, "hatch"}, {62, "1"},  {370, "50"}, {6, "DASHED"},
    {100, "AcDbHatch"}, {10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"}, {230, "1"}, {2, "SOLID"},
    {70, "1"},      {71, "0"},  {91, "1"},  {92, "2"},  {72, "0"},  {73, "1"},  {93, "4"},  {10, "0"},
    {20, "0"},      {10, "4"},  {20, "0"},  {10, "4"},  {20, "3"},  {10, "0"},  {20, "3"},  {97, "0"},
    {75, "0"},      {76, "1"},  {98, "0"}};
const GroupList kWrittenLightPolyline = {{0, "LWPOLYLINE"}, {5, "A1"}, {100, "AcDbEntity"}, {8, "boxes"}, {62, "3"},
                                  {370, "25"}, {48, "2.5"}, {100, "AcDbPolyline"}, {90, "3"}, {70, "0"},
                                  {10, "1"}, {20, "2"}, {10, "5"}, {20, "2"}, {10, "5"}, {20, "6"}};
// Eight knots (72) for four control points (73) of degree 3 (71): 4 + 3 + 1 = 8.
const GroupList kWrittenSpline = {
    {0, "SPLINE"}, {5, "A2"}, {100, "AcDbEntity"}, {8, "curves"}, {62, "5"}, {6, "DASHED"}, {100, "AcDbSpline"},
    {210, "0"},    {220, "0"}, {230, "1"}, {70, "8"}, {71, "3"}, {72, "8"}, {73, "4"}, {74, "0"}, {40, "0"},
    {40, "0"},     {40, "0"}, {40, "0"}, {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"},
    {30, "0"},     {10, "1"}, {20, "2"}, {30, "0"}, {10, "3"}, {20, "2"}, {30, "0"}, {10, "4"}, {20, "0"},
    {30, "0"}};
const GroupList kWrittenLine = {{0, "LINE"}, {5, "A3"}, {100, "AcDbEntity"}, {8, "cut"}, {62, "4"}, {370, "35"},
                         {100, "AcDbLine"}, {10, "-7.114"}, {20, "1.5"}, {30, "0"}, {11, "3"}, {21, "4"},
                         {31, "0"}};
// As simple programs write a line: no handle, no markers.
const GroupList kBareWrittenLine = {{0, "LINE"}, {8, "cut"}, {10, "-7.114"}, {20, "1.5"}, {11, "3"}, {21, "4"}};
const GroupList kWrittenCircle = {{0, "CIRCLE"}, {5, "A4"}, {100, "AcDbEntity"}, {8, "holes"}, {62, "6"},
                           {100, "AcDbCircle"}, {10, "2"}, {20, "3"}, {30, "0"}, {40, "1.5"}};
// All twelve coordinates form one run, so sorting them mixes the four corners: 10, 11, 12, 13,
// then 20 to 23, then 30 to 33.
const GroupList kWrittenSolid = {{0, "SOLID"}, {5, "A5"}, {100, "AcDbEntity"}, {8, "fill"}, {100, "AcDbTrace"},
                          {10, "0"}, {20, "0"}, {30, "0"}, {11, "2"}, {21, "0"}, {31, "0"}, {12, "0"},
                          {22, "1"}, {32, "0"}, {13, "2"}, {23, "1"}, {33, "0"}};
const GroupList kWrittenEllipse = {{0, "ELLIPSE"}, {5, "A6"}, {100, "AcDbEntity"}, {8, "curves"}, {48, "0.5"},
                            {100, "AcDbEllipse"}, {10, "20"}, {20, "1"}, {30, "0"}, {11, "4"}, {21, "0"},
                            {31, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307179586"}};
const GroupList kWrittenText = {{0, "TEXT"}, {5, "A7"}, {100, "AcDbEntity"}, {8, "notes"}, {62, "2"}, {100, "AcDbText"},
                         {10, "1"}, {20, "8"}, {30, "0"}, {40, "2"}, {1, "Note"}, {72, "1"}, {11, "3"},
                         {21, "8"}, {31, "0"}, {100, "AcDbText"}};

// kBareWrittenLine is left out because CommonGroupsMovedFirst needs a handle; the tests that can
// take it check it by itself.
const GroupList* const kWrittenRecords[] = {&kWrittenHatch, &kWrittenLightPolyline, &kWrittenSpline, &kWrittenLine, &kWrittenCircle, &kWrittenSolid, &kWrittenEllipse, &kWrittenText};

// The small file's linetype table lacks the three linetypes every drawing
// holds, which are made again; nothing else is repaired.
const std::string kTableRepairs = "skipped - repaired LTYPE:3 ";

TEST(OtherWriterGroupsTest, RecordsAsTheDrawingWritesThemRead) {
  // The middle grip is the midpoint: (-7.114 + 3) / 2 = -2.057 and (1.5 + 4) / 2 = 2.75.
  EXPECT_EQ(OpenedRecordsText(kWrittenLine), "LINE cut 4 35 ByLayer 1 -7.114,1.5 -2.057,2.75 3,4; " + kTableRepairs);
  // Without groups 62 and 370 the line reads as colour 256 and lineweight -1, the values that mean
  // by layer.
  EXPECT_EQ(OpenedRecordsText(kBareWrittenLine),
            "LINE cut 256 -1 ByLayer 1 -7.114,1.5 -2.057,2.75 3,4; " + kTableRepairs);
  for (const GroupList* record : kWrittenRecords) {
    const std::string read = OpenedRecordsText(*record);
    // A colour, lineweight or scale read as zero would stand alone between blanks. Grip points
    // cannot match, as each holds a comma.
    EXPECT_EQ(read.find(" 0 "), std::string::npos) << read;
    // Also fails for "not opened", and for any record that is skipped or repaired.
    EXPECT_TRUE(read.ends_with(kTableRepairs)) << read;
  }
}

TEST(OtherWriterGroupsTest, CommonGroupsBeforeTheFirstMarkerAreTheRecords) {
  for (const GroupList* record : kWrittenRecords) {
    SCOPED_TRACE(record->front().second);
    EXPECT_EQ(OpenedRecordsText(CommonGroupsMovedFirst(*record)), OpenedRecordsText(*record));
  }
}

TEST(OtherWriterGroupsTest, NumbersPaddedWithBlanksRead) {
  for (const GroupList* record : kWrittenRecords) {
    SCOPED_TRACE(record->front().second);
    EXPECT_EQ(OpenedRecordsText(NumbersPaddedWithBlanks(*record)), OpenedRecordsText(*record));
  }
  EXPECT_EQ(OpenedRecordsText(NumbersPaddedWithBlanks(kBareWrittenLine)), OpenedRecordsText(kBareWrittenLine));
}

TEST(OtherWriterGroupsTest, CoordinatesInAnyOrderRead) {
  for (const bool backwards : {false, true}) {
    for (const GroupList* record : kWrittenRecords) {
      SCOPED_TRACE(record->front().second + (backwards ? " backwards" : " by axis"));
      EXPECT_EQ(OpenedRecordsText(CoordinatesSortedByCode(*record, backwards)), OpenedRecordsText(*record));
    }
    EXPECT_EQ(OpenedRecordsText(CoordinatesSortedByCode(kBareWrittenLine, backwards)), OpenedRecordsText(kBareWrittenLine));
  }
}

// A layer whose name, colour and lineweight some writer gives before its
// markers, and one as the drawing writes it: "colour lineweight" of each.
TEST(OtherWriterGroupsTest, TableRecordGroupsBeforeTheMarkersAreTheRecords) {
  const GroupList markers = {{100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"}};
  // Walls gives its name, flags, colour and lineweight right after its handle; its markers are
  // appended only after them.
  GroupList records = {{0, "TABLE"}, {2, "LAYER"}, {5, "2"}, {100, "AcDbSymbolTable"}, {70, "2"},
                       {0, "LAYER"}, {5, "40"}, {2, "Walls"}, {70, "0"}, {62, "3"}, {370, "25"}};
  records.insert(records.end(), markers.begin(), markers.end());
  records.insert(records.end(), {{0, "LAYER"}, {5, "41"}});
  records.insert(records.end(), markers.begin(), markers.end());
  // Doors has the same groups after its markers, so a reader that handled just one of the two
  // layouts would fail on the other layer.
  records.insert(records.end(), {{2, "Doors"}, {70, "0"}, {62, "5"}, {370, "35"}, {0, "ENDTAB"}});
  const std::string file = LfGroups({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}}) +
                           LfSection("TABLES", LfGroups(records)) + kLfEof;
  FcGraph graph;
  std::uint8_t anySkipped = 0;
  ASSERT_EQ(OpenDrawingFromMemory(graph, std::vector<char>(file.begin(), file.end()), &anySkipped),
            FcOpenResult::kDone);
  for (const auto& [name, expected] : {std::pair{"Walls", "3 25"}, std::pair{"Doors", "5 35"}}) {
    const FcLayer* layer = graph.GetLayerList().FindByName(name);
    // Stops the test here, since the next line reads through the pointer.
    ASSERT_NE(layer, nullptr) << name;
    EXPECT_EQ(std::to_string(layer->GetColor()) + " " + std::to_string(layer->GetLineweight()), expected) << name;
  }
}

}  // namespace
