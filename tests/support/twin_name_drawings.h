#pragma once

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

// An APPID record and a line whose extended data names the application.
inline std::string AppRecord(const std::string& handle, const std::string& name) {
  return LfGroups({{0, "APPID"},
                   {5, handle},
                   {100, "AcDbSymbolTableRecord"},
                   {100, "AcDbRegAppTableRecord"},
                   {2, name},
                   {70, "0"}});
}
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

// Two blocks of the names, with their records, one holding a line and the
// other a circle, and a reference to each.
inline std::string BlocksNamed(const std::string& first, const std::string& second) {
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
         LfSection("ENTITIES", Reference("50", first, 0.0) + Reference("51", second, 10.0)) + kLfEof;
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
