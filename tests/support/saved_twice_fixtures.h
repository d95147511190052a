#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "database/class_list.h"
#include "database/dictionary.h"
#include "database/graph.h"
#include "database/linetype.h"
#include "database/mline_style.h"
#include "files/drawing_file.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/temp_dir.h"

// Small drawings as other programs write them, each holding a value that
// a save once wrote otherwise than the save after it: a real the reader
// turns, normalises or sums, or a list the reader keeps one of a name of.

namespace saved_twice {

// A square boundary and two pattern lines as a writer that turns a
// pattern in radians gives them: one at the angle of a slope of 2 in 31,
// whose degrees the plain conversion moves in the last digit, and one
// whose offset along the line is a rounding step below zero.
inline const std::string kHatchPatternLines = LfSection(
    "ENTITIES",
    LfGroups({{0, "HATCH"},    {5, "2F"}, {100, "AcDbEntity"},  {8, "0"},     {100, "AcDbHatch"},
              {10, "0.0"},     {20, "0.0"},          {30, "0.0"},  {210, "0.0"},
              {220, "0.0"},    {230, "1.0"},         {2, "SLOPE"}, {70, "0"},
              {71, "0"},       {91, "1"},            {92, "3"},    {72, "0"},
              {73, "1"},       {93, "4"},            {10, "0.0"},  {20, "0.0"},
              {10, "10.0"},    {20, "0.0"},          {10, "10.0"}, {20, "10.0"},
              {10, "0.0"},     {20, "10.0"},         {97, "0"},    {75, "1"},
              {76, "2"},       {52, "0.0"},          {41, "1.0"},  {77, "0"},
              {78, "2"},       {53, "3.6913859864512757"},         {43, "0.0"},
              {44, "0.0"},     {45, "0.0"},          {46, "3.175"}, {79, "0"},
              {53, "90.0"},    {43, "0.0"},          {44, "0.0"},  {45, "-6.123233995736766e-17"},
              {46, "1.0"},     {79, "2"},            {49, "2.0"},  {49, "-1.0"},
              {98, "0"}})) + kLfEof;

// A dashed linetype whose pattern length the writer gives as 19.05, while
// its dashes, 12.7 and 6.35, add up to a last digit less.
inline const std::string kLinetypeLength = LfSection("TABLES", LfGroups({{0, "TABLE"},
                                                                         {2, "LTYPE"},
                                                                         {5, "5"},
                                                                         {100, "AcDbSymbolTable"},
                                                                         {70, "2"},
                                                                         {0, "LTYPE"},
                                                                         {5, "14"},
                                                                         {100, "AcDbSymbolTableRecord"},
                                                                         {100, "AcDbLinetypeTableRecord"},
                                                                         {2, "CONTINUOUS"},
                                                                         {70, "0"},
                                                                         {3, "Solid line"},
                                                                         {72, "65"},
                                                                         {73, "0"},
                                                                         {40, "0.0"},
                                                                         {0, "LTYPE"},
                                                                         {5, "15"},
                                                                         {100, "AcDbSymbolTableRecord"},
                                                                         {100, "AcDbLinetypeTableRecord"},
                                                                         {2, "DASHED"},
                                                                         {70, "0"},
                                                                         {3, "Dashed __ __ __"},
                                                                         {72, "65"},
                                                                         {73, "2"},
                                                                         {40, "19.05"},
                                                                         {49, "12.7"},
                                                                         {74, "0"},
                                                                         {49, "-6.35"},
                                                                         {74, "0"},
                                                                         {0, "ENDTAB"}})) +
                                           LfSection("ENTITIES", LfGroups({{0, "LINE"},
                                                                           {5, "2F"},
                                                                           {100, "AcDbEntity"},
                                                                           {8, "0"},
                                                                           {6, "DASHED"},
                                                                           {100, "AcDbLine"},
                                                                           {10, "0.0"},
                                                                           {20, "0.0"},
                                                                           {30, "0.0"},
                                                                           {11, "100.0"},
                                                                           {21, "0.0"},
                                                                           {31, "0.0"}})) +
                                           kLfEof;

// A block holding a multiline text turned by the angle of a slope of 2 in
// 31, as a writer gives the text of a dimension along that slope, and a
// multiline text whose direction is not of unit length. (A dimension's own
// block, opened from DWG, takes a handle that the next opening does not,
// which is another matter.)
inline const std::string kTurnedTexts =
    LfSection("BLOCKS",
              LfGroups({{0, "BLOCK"},   {5, "30"}, {100, "AcDbEntity"}, {8, "0"},    {100, "AcDbBlockBegin"},
                        {2, "NOTE"},    {70, "0"},           {10, "0.0"}, {20, "0.0"},
                        {30, "0.0"},    {3, "NOTE"},         {1, ""},     {0, "LINE"},
                        {5, "31"}, {100, "AcDbEntity"}, {8, "0"},       {100, "AcDbLine"}, {10, "-0.3219113899898252"},
                        {20, "4.989626544842291"}, {30, "0.0"}, {11, "30.678088610010175"},
                        {21, "6.989626544842291"}, {31, "0.0"}, {0, "MTEXT"}, {5, "32"}, {100, "AcDbEntity"},
                        {8, "0"},       {100, "AcDbMText"},  {10, "15.178088610010175"},
                        {20, "5.989626544842291"}, {30, "0.0"}, {40, "1.0"}, {71, "8"},
                        {1, "31.06"},   {50, "3.6913859864512757"}, {0, "ENDBLK"}, {5, "33"}, {100, "AcDbEntity"},
                        {8, "0"},       {100, "AcDbBlockEnd"}})) +
    LfSection("ENTITIES",
              LfGroups({{0, "INSERT"}, {5, "34"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockReference"},
                        {2, "NOTE"},   {10, "0.0"}, {20, "0.0"}, {30, "0.0"},  {0, "MTEXT"}, {5, "35"},
                        {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbMText"}, {10, "5.0"}, {20, "5.0"},
                        {30, "0.0"},      {40, "2.5"},  {71, "1"},   {1, "Note"},
                        {11, "1.0"},      {21, "1.0"},  {31, "0.0"}})) +
    kLfEof;

// An ellipse whose axis ratio is above 1, its minor axis the longer one,
// over part of a turn.
inline const std::string kEllipseRatio =
    LfSection("ENTITIES", LfGroups({{0, "ELLIPSE"}, {5, "2F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbEllipse"},
                                    {10, "1.0"}, {20, "2.0"}, {30, "0.0"}, {11, "3.0"}, {21, "1.0"}, {31, "0.0"},
                                    {40, "2.5"}, {41, "0.4"}, {42, "0.5"}})) +
    kLfEof;

// A UCS moved far from the origin and turned by 33.3 degrees, as ezdxf
// writes one set from an angle: in the header, in the active viewport and
// as a named record, each axis the cosine and sine as the writer worked
// them out.
inline const std::string kTurnedUcs =
    LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$UCSORG"}, {10, "100000.1"},
                                  {20, "200000.3"}, {30, "0.0"}, {9, "$UCSXDIR"}, {10, "0.8358073613682703"},
                                  {20, "0.5490228179981317"}, {30, "0.0"}, {9, "$UCSYDIR"},
                                  {10, "-0.5490228179981317"}, {20, "0.8358073613682703"}, {30, "0.0"}})) +
    LfSection("TABLES",
              LfGroups({{0, "TABLE"},  {2, "VPORT"},  {5, "8"},  {100, "AcDbSymbolTable"}, {70, "1"},
                        {0, "VPORT"},  {5, "29"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbViewportTableRecord"},
                        {2, "*ACTIVE"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {11, "1.0"}, {21, "1.0"},
                        {12, "100000.1"}, {22, "200000.3"}, {40, "100.0"}, {41, "1.5"},
                        {110, "100000.1"}, {120, "200000.3"}, {130, "0.0"},
                        {111, "0.8358073613682703"}, {121, "0.5490228179981317"}, {131, "0.0"},
                        {112, "-0.5490228179981317"}, {122, "0.8358073613682703"}, {132, "0.0"},
                        {0, "ENDTAB"},
                        {0, "TABLE"},  {2, "UCS"},  {5, "7"},  {100, "AcDbSymbolTable"}, {70, "1"},
                        {0, "UCS"},  {5, "2A"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbUCSTableRecord"},
                        {2, "TURNED"}, {70, "0"}, {10, "100000.1"}, {20, "200000.3"}, {30, "0.0"},
                        {11, "0.8358073613682703"}, {21, "0.5490228179981317"}, {31, "0.0"},
                        {12, "-0.5490228179981317"}, {22, "0.8358073613682703"}, {32, "0.0"},
                        {0, "ENDTAB"}})) +
    LfSection("ENTITIES", LfGroups({{0, "LINE"}, {5, "2F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"},
                                    {10, "100000.1"}, {20, "200000.3"}, {30, "0.0"}, {11, "100100.1"},
                                    {21, "200000.3"}, {31, "0.0"}})) +
    kLfEof;

// An arc-length dimension, a kind the reader passes over, left as a later
// release's writer leaves it: the entity naming its block, and the block
// of its lines, which nothing else draws.
inline const std::string kSkippedDimensionBlock =
    LfSection("BLOCKS",
              LfGroups({{0, "BLOCK"}, {5, "30"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                        {2, "*D1"}, {70, "1"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "*D1"}, {1, ""},
                        {0, "LINE"}, {5, "31"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}, {10, "0.0"},
                        {20, "0.0"}, {30, "0.0"}, {11, "10.0"}, {21, "0.0"}, {31, "0.0"}, {0, "ENDBLK"},
                        {5, "32"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}})) +
    LfSection("ENTITIES",
              LfGroups({{0, "ARC_DIMENSION"}, {5, "33"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbDimension"},
                        {2, "*D1"}, {10, "10.0"}, {20, "0.0"}, {30, "0.0"}, {70, "5"}, {0, "LINE"}, {5, "34"},
                        {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}, {10, "0.0"}, {20, "5.0"}, {30, "0.0"},
                        {11, "10.0"}, {21, "5.0"}, {31, "0.0"}})) +
    kLfEof;

// Records that the file names in another case than the record's own, as
// writers that compare names without case write them: the header's
// current layer, linetype, text style and dimension style, the dimension
// style's text style given by name as libdxfrw gives it, the layer's
// linetype, and the layer, linetype, text style, dimension style and
// block of entities.
inline const std::string kNamesInOtherCase =
    LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$CLAYER"}, {8, "WALLS"}, {9, "$CELTYPE"},
                                  {6, "dashed"}, {9, "$TEXTSTYLE"}, {7, "QUOTE"}, {9, "$DIMSTYLE"}, {2, "iso"},
                                  {9, "$DIMTXSTY"}, {7, "QUOTE"}})) +
    LfSection(
        "TABLES",
        LfGroups({{0, "TABLE"}, {2, "LTYPE"}, {5, "5"}, {100, "AcDbSymbolTable"}, {70, "4"},
                  {0, "LTYPE"}, {5, "14"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLinetypeTableRecord"},
                  {2, "ByBlock"}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"},
                  {0, "LTYPE"}, {5, "15"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLinetypeTableRecord"},
                  {2, "ByLayer"}, {70, "0"}, {3, ""}, {72, "65"}, {73, "0"}, {40, "0.0"},
                  {0, "LTYPE"}, {5, "16"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLinetypeTableRecord"},
                  {2, "Continuous"}, {70, "0"}, {3, "Solid line"}, {72, "65"}, {73, "0"}, {40, "0.0"},
                  {0, "LTYPE"}, {5, "17"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLinetypeTableRecord"},
                  {2, "DASHED"}, {70, "0"}, {3, "Dashed __ __"}, {72, "65"}, {73, "2"}, {40, "19.05"},
                  {49, "12.7"}, {74, "0"}, {49, "-6.35"}, {74, "0"}, {0, "ENDTAB"},
                  {0, "TABLE"}, {2, "LAYER"}, {5, "2"}, {100, "AcDbSymbolTable"}, {70, "2"},
                  {0, "LAYER"}, {5, "10"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
                  {2, "0"}, {70, "0"}, {62, "7"}, {6, "continuous"},
                  {0, "LAYER"}, {5, "11"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbLayerTableRecord"},
                  {2, "Walls"}, {70, "0"}, {62, "3"}, {6, "dashed"}, {0, "ENDTAB"},
                  {0, "TABLE"}, {2, "STYLE"}, {5, "3"}, {100, "AcDbSymbolTable"}, {70, "2"},
                  {0, "STYLE"}, {5, "30"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbTextStyleTableRecord"},
                  {2, "Standard"}, {70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"}, {42, "2.5"},
                  {3, "txt"}, {4, ""},
                  {0, "STYLE"}, {5, "31"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbTextStyleTableRecord"},
                  {2, "quote"}, {70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"}, {71, "0"}, {42, "2.5"},
                  {3, "txt"}, {4, ""}, {0, "ENDTAB"},
                  {0, "TABLE"}, {2, "DIMSTYLE"}, {5, "A"}, {100, "AcDbSymbolTable"}, {70, "1"},
                  {100, "AcDbDimStyleTable"}, {71, "1"},
                  {0, "DIMSTYLE"}, {105, "EE"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbDimStyleTableRecord"},
                  {2, "Iso"}, {70, "0"}, {41, "2.5"}, {140, "2.5"}, {340, "QUOTE"}, {0, "ENDTAB"},
                  {0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {100, "AcDbSymbolTable"}, {70, "3"},
                  {0, "BLOCK_RECORD"}, {5, "1F"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
                  {2, "*Model_Space"},
                  {0, "BLOCK_RECORD"}, {5, "1B"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
                  {2, "*Paper_Space"},
                  {0, "BLOCK_RECORD"}, {5, "40"}, {100, "AcDbSymbolTableRecord"}, {100, "AcDbBlockTableRecord"},
                  {2, "Door"}, {0, "ENDTAB"}})) +
    LfSection("BLOCKS",
              LfGroups({{0, "BLOCK"}, {5, "20"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                        {2, "*Model_Space"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "*Model_Space"},
                        {1, ""}, {0, "ENDBLK"}, {5, "21"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                        {100, "AcDbBlockEnd"},
                        {0, "BLOCK"}, {5, "1C"}, {330, "1B"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                        {2, "*Paper_Space"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "*Paper_Space"},
                        {1, ""}, {0, "ENDBLK"}, {5, "1D"}, {330, "1B"}, {100, "AcDbEntity"}, {8, "0"},
                        {100, "AcDbBlockEnd"},
                        {0, "BLOCK"}, {5, "41"}, {330, "40"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                        {2, "Door"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, "Door"}, {1, ""},
                        {0, "LINE"}, {5, "42"}, {330, "40"}, {100, "AcDbEntity"}, {8, "WALLS"}, {100, "AcDbLine"},
                        {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "1.0"}, {21, "2.0"}, {31, "0.0"},
                        {0, "ATTDEF"}, {5, "44"}, {330, "40"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"},
                        {10, "0.0"}, {20, "3.0"}, {30, "0.0"}, {40, "2.5"}, {1, "D1"}, {7, "QUOTE"},
                        {100, "AcDbAttributeDefinition"}, {3, "Number"}, {2, "NUMBER"}, {70, "0"},
                        {0, "ENDBLK"}, {5, "43"}, {330, "40"}, {100, "AcDbEntity"}, {8, "0"},
                        {100, "AcDbBlockEnd"}})) +
    LfSection("ENTITIES",
              LfGroups({{0, "LINE"}, {5, "50"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "walls"}, {6, "Dashed"},
                        {100, "AcDbLine"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "10.0"}, {21, "0.0"},
                        {31, "0.0"},
                        {0, "TEXT"}, {5, "51"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "WALLS"}, {100, "AcDbText"},
                        {10, "0.0"}, {20, "5.0"}, {30, "0.0"}, {40, "2.5"}, {1, "Note"}, {7, "Quote"},
                        {100, "AcDbText"},
                        {0, "INSERT"}, {5, "52"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"},
                        {100, "AcDbBlockReference"}, {2, "DOOR"}, {10, "5.0"}, {20, "5.0"}, {30, "0.0"},
                        {0, "MTEXT"}, {5, "53"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbMText"},
                        {10, "0.0"}, {20, "9.0"}, {30, "0.0"}, {40, "2.5"}, {71, "1"}, {1, "Remark"}, {7, "QUOTE"},
                        {0, "LEADER"}, {5, "54"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLeader"},
                        {3, "ISO"}, {71, "1"}, {72, "0"}, {73, "3"}, {74, "0"}, {75, "0"}, {40, "0.0"},
                        {41, "0.0"}, {76, "2"}, {10, "0.0"}, {20, "30.0"}, {30, "0.0"}, {10, "10.0"},
                        {20, "35.0"}, {30, "0.0"},
                        {0, "TOLERANCE"}, {5, "55"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbFcf"},
                        {3, "ISO"}, {10, "20.0"}, {20, "20.0"}, {30, "0.0"}, {1, "{\\Fgdt;j}%%v0.1"}, {11, "1.0"},
                        {21, "0.0"}, {31, "0.0"}})) +
    kLfEof;
// The spellings of that file that no record has.
inline const std::vector<std::string> kSpellingsInOtherCase = {"WALLS", "walls", "dashed", "Dashed",    "QUOTE",
                                                               "Quote", "iso",   "ISO",    "DOOR",   "continuous"};

// The fixtures' file names.
inline constexpr const char* kHatchPatternLinesFile = "hatch_pattern_lines.dxf";
inline constexpr const char* kLinetypeLengthFile = "linetype_length.dxf";
inline constexpr const char* kTurnedTextsFile = "turned_texts.dxf";
inline constexpr const char* kEllipseRatioFile = "ellipse_ratio.dxf";
inline constexpr const char* kTurnedUcsFile = "turned_ucs.dxf";
inline constexpr const char* kSkippedDimensionBlockFile = "skipped_dimension_block.dxf";
inline constexpr const char* kClassesTwiceFile = "classes_twice.dwg";
inline constexpr const char* kNamesInOtherCaseFile = "names_in_other_case.dxf";
inline constexpr const char* kMlineByLayerRecordFile = "mline_by_layer_record.dwg";

// A DWG file that lists a class twice under one name, each with a number
// of its own, as the drawing's DWG writer writes what it is given; empty
// when it cannot be made.
inline std::string WriteClassesTwice(const TempDir& folder) {
  const std::string source = folder.Write("classes_source.dxf", kEllipseRatio);
  FcGraph graph;
  if (OpenDrawing(graph, source, false, nullptr) != FcOpenResult::kDone) return {};
  FcClassList& classes = graph.GetClassList();
  const int first = classes.IndexOf("DICTIONARYVAR");
  if (first < 0) return {};
  const FcClassRec held = *classes.GetAt(first);
  classes.Add(held.recordName, held.className, held.applicationName, held.proxyFlags, held.wasAProxy,
              held.isAnEntity);
  const std::string path = folder.path() + kClassesTwiceFile;
  return SaveDrawing(graph, path, FcFileKind::kDwg, false, false) == FcSaveResult::kDone ? path : std::string();
}

// A DWG file of the names in another case whose multiline style gives an
// element the linetype ByLayer by that record's place in the table, as
// other writers give it, where this program writes the place that stands
// for the layer's; empty when it cannot be made.
inline std::string WriteMlineByLayerRecord(const TempDir& folder) {
  const std::string source = folder.Write("mline_source.dxf", kNamesInOtherCase);
  FcGraph graph;
  if (OpenDrawing(graph, source, false, nullptr) != FcOpenResult::kDone) return {};
  auto* styles = dynamic_cast<FcDictionary*>(graph.GetNamedObjects().GetAt("ACAD_MLINESTYLE"));
  const FcLinetypeList& linetypes = graph.GetLinetypeList();
  int byLayer = 0;
  while (byLayer < linetypes.GetCount() && linetypes.GetAt(byLayer)->GetKind() != FcLineType::kKindByLayer) ++byLayer;
  if (styles == nullptr || byLayer == linetypes.GetCount()) return {};
  auto* style = new FcMLineStyle;
  style->name = "Walls";
  style->AddElement(FcMLineStyle::kByLayerColour, static_cast<std::int16_t>(byLayer), 0.5);
  style->AddElement(1, static_cast<std::int16_t>(byLayer), -0.5);
  graph.TakeHandle(*style);
  styles->SetAt("Walls", style);
  const std::string path = folder.path() + kMlineByLayerRecordFile;
  return SaveDrawing(graph, path, FcFileKind::kDwg, false, false) == FcSaveResult::kDone ? path : std::string();
}

}  // namespace saved_twice

// Writes every fixture into the folder; their paths, in a fixed order.
inline std::vector<std::string> WriteSavedTwiceFixtures(const TempDir& folder) {
  using namespace saved_twice;
  return {folder.Write(kHatchPatternLinesFile, kHatchPatternLines),
          folder.Write(kLinetypeLengthFile, kLinetypeLength),
          folder.Write(kTurnedTextsFile, kTurnedTexts),
          folder.Write(kEllipseRatioFile, kEllipseRatio),
          folder.Write(kTurnedUcsFile, kTurnedUcs),
          folder.Write(kSkippedDimensionBlockFile, kSkippedDimensionBlock),
          WriteClassesTwice(folder),
          folder.Write(kNamesInOtherCaseFile, kNamesInOtherCase),
          WriteMlineByLayerRecord(folder)};
}
