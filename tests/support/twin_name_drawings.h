#pragma once

#include <algorithm>
#include <string>

#include "database/app_id.h"
#include "database/block.h"
#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/dxf_groups.h"
#include "tests/support/temp_dir.h"

// Drawings whose tables hold two records of one name to a look-up: names
// that differ only in case, or long names alike in every byte a name field
// keeps. Each line or reference of model space names one of the two.

namespace twin_names {

// Two names of 526 bytes, alike in the 511 a name field keeps.
inline std::string LongName(const std::string& tail) { return std::string(511, 'N') + tail; }
inline const std::string kFirstLong = LongName("-FIRST-OF-TWO-");
inline const std::string kSecondLong = LongName("-SECOND-OF-TWO");

// A long name of these drawings shown as its run of N and what follows.
inline std::string ShownName(const std::string& name) {
  const std::size_t run = std::min(name.find_first_not_of('N'), name.size());
  return run < 100 ? name : "<" + std::to_string(run) + " N>" + name.substr(run);
}

// A line whose extended data names the application.
inline std::string LineWithXdata(const std::string& handle, const std::string& application, double y) {
  return LfGroups({{0, "LINE"}, {5, handle}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}, {10, "0.0"},
                   {20, std::to_string(y)}, {30, "0.0"}, {11, "10.0"}, {21, std::to_string(y)}, {31, "0.0"},
                   {1001, application}, {1000, "held by " + application.substr(0, 5)}});
}

// The application table of the two names and a line naming each.
inline std::string ApplicationsNamed(const std::string& first, const std::string& second) {
  return LfSection("TABLES", LfGroups({{0, "TABLE"}, {2, "APPID"}, {5, "9"}, {100, "AcDbSymbolTable"}, {70, "3"}}) +
                                 AppRecord("12", "ACAD") + AppRecord("13", first) + AppRecord("14", second) +
                                 LfGroups({{0, "ENDTAB"}})) +
         LfSection("ENTITIES", LineWithXdata("2F", first, 0.0) + LineWithXdata("30", second, 5.0)) + kLfEof;
}

inline std::string BlockRecord(const std::string& handle, const std::string& name) {
  return LfGroups({{0, "BLOCK_RECORD"},
                   {5, handle},
                   {100, "AcDbSymbolTableRecord"},
                   {100, "AcDbBlockTableRecord"},
                   {2, name}});
}
inline std::string BlockHolding(const std::string& handle, const std::string& record, const std::string& name,
                                const std::string& entity) {
  return LfGroups({{0, "BLOCK"}, {5, handle}, {330, record}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"},
                   {2, name}, {70, "0"}, {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {3, name}, {1, ""}}) +
         entity + LfGroups({{0, "ENDBLK"}, {330, record}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockEnd"}});
}
inline std::string Reference(const std::string& handle, const std::string& name, double x) {
  return LfGroups({{0, "INSERT"}, {5, handle}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockReference"},
                   {2, name}, {10, std::to_string(x)}, {20, "0.0"}, {30, "0.0"}});
}

// An aligned dimension drawn by the block of the name.
inline std::string DimensionOf(const std::string& handle, const std::string& block) {
  return LfGroups({{0, "DIMENSION"}, {5, handle}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbDimension"},
                   {2, block}, {10, "0.0"}, {20, "5.0"}, {30, "0.0"}, {11, "5.0"}, {21, "5.0"}, {31, "0.0"},
                   {70, "33"}, {3, "ISO-25"}, {100, "AcDbAlignedDimension"}, {13, "0.0"}, {23, "0.0"},
                   {33, "0.0"}, {14, "10.0"}, {24, "0.0"}, {34, "0.0"}});
}

// Two blocks of the names, with their records, one holding a line and the
// other a circle, and a reference to each; then the other entities given.
inline std::string BlocksNamed(const std::string& first, const std::string& second,
                               const std::string& others = "") {
  const std::string line = LfGroups({{0, "LINE"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLine"}, {10, "0.0"},
                                     {20, "0.0"}, {30, "0.0"}, {11, "1.0"}, {21, "1.0"}, {31, "0.0"}});
  const std::string circle = LfGroups({{0, "CIRCLE"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbCircle"},
                                       {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {40, "1.0"}});
  return LfSection("TABLES",
                   LfGroups({{0, "TABLE"}, {2, "BLOCK_RECORD"}, {5, "1"}, {100, "AcDbSymbolTable"}, {70, "4"}}) +
                       BlockRecord("1F", "*Model_Space") + BlockRecord("1B", "*Paper_Space") +
                       BlockRecord("40", first) + BlockRecord("41", second) + LfGroups({{0, "ENDTAB"}})) +
         LfSection("BLOCKS", BlockHolding("20", "1F", "*Model_Space", "") +
                                 BlockHolding("1C", "1B", "*Paper_Space", "") +
                                 BlockHolding("42", "40", first, line) +
                                 BlockHolding("44", "41", second, circle)) +
         LfSection("ENTITIES", Reference("50", first, 0.0) + Reference("51", second, 10.0) + others) + kLfEof;
}

// A DWG file whose application table holds the two names, as a writer
// that keeps whatever names it is given writes it, each named by a line's
// extended data; empty when it cannot be made.
inline std::string WriteDwgOfApplications(const TempDir& folder, const std::string& first,
                                          const std::string& second) {
  const std::string source = folder.Write("applications_source.dxf", ApplicationsNamed("FIRST", "SECOND"));
  FcGraph graph;
  if (OpenDrawing(graph, source, false, nullptr) != FcOpenResult::kDone) return {};
  FcAppID* firstApplication = graph.GetAppIdList().FindByName("FIRST");
  FcAppID* secondApplication = graph.GetAppIdList().FindByName("SECOND");
  if (firstApplication == nullptr || secondApplication == nullptr) return {};
  firstApplication->SetName(first);
  secondApplication->SetName(second);
  const std::string path = folder.path() + "applications_" + std::to_string(first.size()) + ".dwg";
  return SaveDrawing(graph, path, FcFileKind::kDwg, false, false) == FcSaveResult::kDone ? path : std::string();
}

inline std::string DimStyleRecord(const std::string& handle, const std::string& name) {
  return LfGroups({{0, "DIMSTYLE"},
                   {105, handle},
                   {100, "AcDbSymbolTableRecord"},
                   {100, "AcDbDimStyleTableRecord"},
                   {2, name},
                   {70, "0"},
                   {41, "2.5"}});
}
inline std::string LeaderOfStyle(const std::string& handle, const std::string& style, double y) {
  return LfGroups({{0, "LEADER"}, {5, handle}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbLeader"}, {3, style},
                   {71, "1"}, {72, "0"}, {73, "3"}, {74, "0"}, {75, "0"}, {40, "0.0"}, {41, "0.0"}, {76, "2"},
                   {10, "0.0"}, {20, std::to_string(y)}, {30, "0.0"}, {10, "10.0"}, {20, std::to_string(y + 5)},
                   {30, "0.0"}});
}

// Two dimension styles of the names and a leader of each, which names its
// style in a group that keeps longer texts than a name field.
inline std::string DimStylesNamed(const std::string& first, const std::string& second) {
  return LfSection("TABLES", LfGroups({{0, "TABLE"}, {2, "DIMSTYLE"}, {5, "A"}, {100, "AcDbSymbolTable"}, {70, "2"},
                                       {100, "AcDbDimStyleTable"}, {71, "2"}}) +
                                 DimStyleRecord("2A", first) + DimStyleRecord("2B", second) +
                                 LfGroups({{0, "ENDTAB"}})) +
         LfSection("ENTITIES", LeaderOfStyle("60", first, 0.0) + LeaderOfStyle("61", second, 20.0)) + kLfEof;
}

// A table of the kind holding the records, as writers since release 13
// write one.
inline std::string TableOf(const std::string& kind, const std::string& handle, const std::string& records) {
  return LfGroups({{0, "TABLE"}, {2, kind}, {5, handle}, {100, "AcDbSymbolTable"}, {70, "2"}}) + records +
         LfGroups({{0, "ENDTAB"}});
}

// The extended data of each application, a text naming it.
inline GroupList XdataOfBoth(const std::string& first, const std::string& second) {
  return {{1001, first}, {1000, "held by " + first.substr(0, 5)}, {1001, second},
          {1000, "held by " + second.substr(0, 5)}};
}

inline std::string RecordWith(const std::string& kind, const std::string& handle, const std::string& subclass,
                              GroupList groups, const GroupList& xdata) {
  GroupList all = {{0, kind}, {5, handle}, {100, "AcDbSymbolTableRecord"}, {100, subclass}};
  all.insert(all.end(), groups.begin(), groups.end());
  all.insert(all.end(), xdata.begin(), xdata.end());
  return LfGroups(all);
}

// A linetype, a layer and a text style, each holding extended data of both
// applications, in the tables that come before the application table in
// the order writers give them; then the application table, and a line
// holding the same.
inline std::string RecordsNamingApplications(const std::string& first, const std::string& second) {
  const GroupList xdata = XdataOfBoth(first, second);
  const std::string linetype =
      RecordWith("LTYPE", "30", "AcDbLinetypeTableRecord",
                 {{2, "DASHED"}, {70, "0"}, {3, "Dashed __ __"}, {72, "65"}, {73, "2"}, {40, "0.75"}, {49, "0.5"},
                  {74, "0"}, {49, "-0.25"}, {74, "0"}},
                 xdata);
  const std::string layer =
      RecordWith("LAYER", "31", "AcDbLayerTableRecord", {{2, "Walls"}, {70, "0"}, {62, "1"}, {6, "DASHED"}}, xdata);
  const std::string style = RecordWith("STYLE", "32", "AcDbTextStyleTableRecord",
                                       {{2, "Notes"}, {70, "0"}, {40, "0.0"}, {41, "1.0"}, {50, "0.0"},
                                        {71, "0"}, {42, "2.5"}, {3, "txt"}, {4, ""}},
                                       xdata);
  GroupList line = {{0, "LINE"}, {5, "2F"}, {100, "AcDbEntity"}, {8, "Walls"}, {100, "AcDbLine"},
                    {10, "0.0"}, {20, "0.0"}, {30, "0.0"}, {11, "10.0"}, {21, "0.0"}, {31, "0.0"}};
  line.insert(line.end(), xdata.begin(), xdata.end());
  return LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}})) +
         LfSection("TABLES", TableOf("LTYPE", "5", linetype) + TableOf("LAYER", "2", layer) +
                                 TableOf("STYLE", "3", style) +
                                 TableOf("APPID", "9", AppRecord("12", "ACAD") + AppRecord("13", first) +
                                                           AppRecord("14", second))) +
         LfSection("ENTITIES", LfGroups(line)) + kLfEof;
}

// Two records of each of the layer, linetype and text style tables, of the
// names, told apart by a value (the layer's colour, the linetype's
// description, the style's height); a line on each layer of each
// linetype, and a text of each style. The header makes the second layer
// current.
inline std::string RecordsOfNames(const std::string& first, const std::string& second) {
  const auto linetype = [](const std::string& handle, const std::string& name, const std::string& description) {
    return RecordWith("LTYPE", handle, "AcDbLinetypeTableRecord",
                      {{2, name}, {70, "0"}, {3, description}, {72, "65"}, {73, "0"}, {40, "0.0"}}, {});
  };
  const auto layer = [](const std::string& handle, const std::string& name, const std::string& colour) {
    return RecordWith("LAYER", handle, "AcDbLayerTableRecord",
                      {{2, name}, {70, "0"}, {62, colour}, {6, "Continuous"}}, {});
  };
  const auto style = [](const std::string& handle, const std::string& name, const std::string& height) {
    return RecordWith("STYLE", handle, "AcDbTextStyleTableRecord",
                      {{2, name}, {70, "0"}, {40, height}, {41, "1.0"}, {50, "0.0"}, {71, "0"}, {42, height},
                       {3, "txt"}, {4, ""}},
                      {});
  };
  const auto line = [](const std::string& handle, const std::string& layerName, const std::string& linetypeName,
                       double y) {
    return LfGroups({{0, "LINE"}, {5, handle}, {100, "AcDbEntity"}, {8, layerName}, {6, linetypeName},
                     {100, "AcDbLine"}, {10, "0.0"}, {20, std::to_string(y)}, {30, "0.0"}, {11, "10.0"},
                     {21, std::to_string(y)}, {31, "0.0"}});
  };
  const auto text = [](const std::string& handle, const std::string& styleName, double y) {
    return LfGroups({{0, "TEXT"}, {5, handle}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbText"}, {10, "0.0"},
                     {20, std::to_string(y)}, {30, "0.0"}, {40, "1.0"}, {1, "text"}, {7, styleName},
                     {100, "AcDbText"}});
  };
  return LfSection("HEADER", LfGroups({{9, "$ACADVER"}, {1, "AC1015"}, {9, "$CLAYER"}, {8, second}})) +
         LfSection("TABLES",
                   TableOf("LTYPE", "5",
                           linetype("14", "Continuous", "Solid line") + linetype("30", first, "first linetype") +
                               linetype("31", second, "second linetype")) +
                       TableOf("LAYER", "2",
                               layer("10", "0", "7") + layer("32", first, "1") + layer("33", second, "2")) +
                       TableOf("STYLE", "3", style("34", first, "2.5") + style("35", second, "3.5"))) +
         LfSection("ENTITIES", line("40", first, first, 0.0) + line("41", second, second, 5.0) +
                                   text("42", first, 10.0) + text("43", second, 15.0)) +
         kLfEof;
}

// A DWG file whose blocks are "Door" and "DOOR", as a writer that tells
// names apart by case writes it; empty when it cannot be made.
inline std::string WriteDwgOfBlocksInTwoCases(const TempDir& folder) {
  const std::string source = folder.Write("blocks_source.dxf", BlocksNamed("Door", "Gate"));
  FcGraph graph;
  if (OpenDrawing(graph, source, false, nullptr) != FcOpenResult::kDone) return {};
  FcBlock* gate = graph.GetBlockList().FindByName("Gate");
  if (gate == nullptr) return {};
  gate->SetName("DOOR");
  const std::string path = folder.path() + "blocks_in_two_cases.dwg";
  return SaveDrawing(graph, path, FcFileKind::kDwg, false, false) == FcSaveResult::kDone ? path : std::string();
}

}  // namespace twin_names
