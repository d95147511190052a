#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "database/class_list.h"
#include "database/graph.h"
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

// The fixtures' file names.
inline constexpr const char* kHatchPatternLinesFile = "hatch_pattern_lines.dxf";
inline constexpr const char* kLinetypeLengthFile = "linetype_length.dxf";
inline constexpr const char* kTurnedTextsFile = "turned_texts.dxf";
inline constexpr const char* kEllipseRatioFile = "ellipse_ratio.dxf";
inline constexpr const char* kTurnedUcsFile = "turned_ucs.dxf";
inline constexpr const char* kSkippedDimensionBlockFile = "skipped_dimension_block.dxf";
inline constexpr const char* kClassesTwiceFile = "classes_twice.dwg";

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
          WriteClassesTwice(folder)};
}
