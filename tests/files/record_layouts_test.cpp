#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/drawn_order.h"
#include "tests/support/run_command.h"
#include "tests/support/skipped_records_text.h"
#include "tests/support/temp_dir.h"

// Every layout of the same records reads as the same drawing: a file whose
// groups stand where other writers put them (before, between or after the
// subclass markers, each point's coordinates in another order, the tables
// in another order, blanks around numbers, names at the edge of a name
// field) opens and saves as DXF exactly as the file laid out as the
// drawing writes it, and so does each layout's binary form; and each
// draws model space in the order the independent library draws the file
// laid out as the drawing writes it. The generator lays out each ASCII DXF
// file of the corpus and drawings made of every kind and of a draw order
// given by other handles than the entities' own.

namespace {

struct LayoutFile {
  std::string path;
  std::string canonical;
  std::string layout;
  // A name field keeps less of a long name than the file spells: the saves
  // are compared with each name read as the place its save first spells it.
  bool namesCut = false;
};

std::vector<std::string> AsciiCorpusDrawings() {
  const std::string corpus = CorpusDirectory();
  std::vector<std::string> paths;
  for (const CorpusFile& file : CorpusFiles(corpus, "dxf/")) {
    if (file.role != "target") continue;
    const std::string path = corpus + "/" + file.name;
    if (DetectDrawingFileKind(path) == FcFileKind::kAsciiDxf) paths.push_back(path);
  }
  return paths;
}

// The layouts the generator wrote, once for the whole test program.
const std::vector<LayoutFile>& GeneratedLayouts() {
  static const TempDir folder;
  static const std::vector<LayoutFile> layouts = [] {
    std::string command = "/usr/bin/python3 '" + KovraSourceDir() + "/tests/files/record_layouts.py' write '" +
                          folder.path() + "'";
    for (const std::string& path : AsciiCorpusDrawings()) command += " '" + path + "'";
    const CommandResult written = RunCommand(command);
    std::vector<LayoutFile> files;
    // Without python3 there is nothing to compare, and each test says so.
    constexpr int kCommandNotFound = 127;
    if (written.status == kCommandNotFound) return files;
    EXPECT_EQ(written.status, 0) << written.output.substr(0, 2000);
    std::istringstream lines(written.output);
    for (std::string line; std::getline(lines, line);) {
      // A layout the generator could not write in a form says why, as the
      // generator gives it (an integer a file wrote as a real has no binary
      // form).
      if (line.starts_with("# ")) std::cout << "record layouts: " << line.substr(2) << '\n';
      std::vector<std::string> fields;
      std::istringstream row(line);
      for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
      if (fields.size() == 4) files.push_back({fields[0], fields[1], fields[2], fields[3] == "names"});
    }
    return files;
  }();
  return layouts;
}

using SavedRecord = std::vector<std::pair<std::string, std::string>>;

// The records of a DXF file the drawing wrote, each from its group 0.
std::vector<SavedRecord> SavedRecordsOf(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  std::vector<SavedRecord> records;
  for (std::string code, value; std::getline(stream, code) && std::getline(stream, value);) {
    if (value.ends_with('\r')) value.pop_back();
    code.erase(0, code.find_first_not_of(' '));
    if (code.ends_with('\r')) code.pop_back();
    if (code == "0" || records.empty()) records.emplace_back();
    records.back().emplace_back(code, value);
  }
  return records;
}

// Each value of a group that names a record, as the place where the file
// first spells it.
void NameByFirstPlace(std::vector<SavedRecord>& records) {
  static const std::set<std::string> kNameCodes = {"2", "3", "6", "7", "8", "1001"};
  std::map<std::string, std::string> places;
  for (SavedRecord& record : records) {
    for (auto& [code, value] : record) {
      if (!kNameCodes.contains(code)) continue;
      value = places.try_emplace(value, "<name " + std::to_string(places.size()) + ">").first->second;
    }
  }
}

std::string SavedRecordText(const SavedRecord& record) {
  std::string text;
  for (const auto& [code, value] : record) text += code + "=" + value.substr(0, 80) + " ";
  return text.substr(0, 600);
}

// The first records that differ, or empty.
std::string SavedRecordDifferences(const std::vector<SavedRecord>& expected, const std::vector<SavedRecord>& actual) {
  std::size_t first = 0;
  while (first < expected.size() && first < actual.size() && expected[first] == actual[first]) ++first;
  if (first == expected.size() && first == actual.size()) return {};
  return std::to_string(expected.size()) + " and " + std::to_string(actual.size()) + " records; record " +
         std::to_string(first) + "\n  canonical: " + (first < expected.size() ? SavedRecordText(expected[first]) : "(none)") +
         "\n  layout:    " + (first < actual.size() ? SavedRecordText(actual[first]) : "(none)");
}

// The drawing's DXF save of the file, or why it did not open or save, and
// the order it draws model space in.
struct SavedDrawing {
  std::vector<SavedRecord> records;
  std::string failure;
  std::string skipped;
  std::vector<FcHandle> drawn;
  int modelSpaceKept = 0;
};

SavedDrawing OpenAndSaveAsDxf(const std::string& path, const std::string& saved) {
  FcGraph graph;
  SavedDrawing result;
  FcSkippedRecords skipped;
  if (OpenDrawing(graph, path, false, nullptr, &skipped, &result.failure) != FcOpenResult::kDone) return result;
  result.skipped = SkippedText(skipped);
  if (SaveDrawing(graph, saved, FcFileKind::kAsciiDxf, false, false, &result.failure) != FcSaveResult::kDone) {
    return result;
  }
  result.records = SavedRecordsOf(saved);
  // After the save, whose extents a regeneration would change.
  result.drawn = DrawnHandles(graph);
  result.modelSpaceKept = graph.GetCurrentEntitySet() != nullptr ? graph.GetCurrentEntitySet()->GetCount() : 0;
  return result;
}

// The handles of model space's entities in the order the library draws
// each file laid out as the drawing writes it; none for a file it cannot
// read. Read once for the whole test program.
const std::map<std::string, std::vector<FcHandle>>& LibraryDrawOrders() {
  static const std::map<std::string, std::vector<FcHandle>> orders = [] {
    std::map<std::string, std::vector<FcHandle>> read;
    std::set<std::string> canonical;
    for (const LayoutFile& file : GeneratedLayouts()) canonical.insert(file.canonical);
    if (canonical.empty()) return read;
    std::string command = "/usr/bin/python3 '" + KovraSourceDir() + "/tests/files/entity_layouts.py' drawn";
    for (const std::string& path : canonical) command += " '" + path + "'";
    const CommandResult drawn = RunCommand(command);
    EXPECT_EQ(drawn.status, 0) << drawn.output.substr(0, 2000);
    std::istringstream lines(drawn.output);
    std::string path;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("== ")) {
        path = line.substr(3);
        read[path];
      } else if (line.starts_with("!! ")) {
        read.erase(path);
      } else if (read.contains(path)) {
        read[path].push_back(std::stoull(line, nullptr, 16));
      }
    }
    return read;
  }();
  return orders;
}

// The save of each canonical file, made once for the whole test program.
const SavedDrawing& CanonicalSave(const std::string& canonical) {
  static const TempDir folder;
  static std::map<std::string, SavedDrawing> saves;
  auto found = saves.find(canonical);
  if (found != saves.end()) return found->second;
  const std::string saved = folder.path() + std::to_string(saves.size()) + ".canonical.dxf";
  return saves.emplace(canonical, OpenAndSaveAsDxf(canonical, saved)).first->second;
}

// Opens and saves each layout whose name starts with one of the prefixes
// and compares the save with its canonical file's.
void ExpectLayoutsReadAlike(std::initializer_list<std::string_view> prefixes) {
  RegisterObjectFactories();
  TempDir folder;
  int compared = 0;
  for (const LayoutFile& file : GeneratedLayouts()) {
    if (std::none_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return file.layout.starts_with(p); })) {
      continue;
    }
    SCOPED_TRACE(file.path);
    const SavedDrawing& canonical = CanonicalSave(file.canonical);
    // A canonical file the drawing cannot read is the corpus tests' concern.
    if (canonical.records.empty()) continue;
    SavedDrawing layout = OpenAndSaveAsDxf(file.path, folder.path() + std::to_string(compared) + ".layout.dxf");
    ++compared;
    if (layout.records.empty()) {
      ADD_FAILURE() << file.layout << " cannot be read: " << layout.failure;
      continue;
    }
    std::vector<SavedRecord> expected = canonical.records;
    if (file.namesCut) {
      NameByFirstPlace(expected);
      NameByFirstPlace(layout.records);
    }
    EXPECT_EQ(layout.skipped, canonical.skipped) << file.layout << ": records passed over";
    EXPECT_EQ(SavedRecordDifferences(expected, layout.records), "") << file.layout;
    const auto library = LibraryDrawOrders().find(file.canonical);
    if (library == LibraryDrawOrders().end()) continue;
    // The orders are compared over the entities both draw, which holds
    // where the drawing drew nothing of what it kept.
    EXPECT_FALSE(layout.drawn.empty() && layout.modelSpaceKept > 0 && !library->second.empty())
        << file.layout << ": model space kept " << layout.modelSpaceKept << " entities and drew none";
    EXPECT_EQ(SharedInOrder(layout.drawn, library->second), SharedInOrder(library->second, layout.drawn))
        << file.layout << ": draw order";
  }
  if (compared == 0) GTEST_SKIP() << "no layouts written: python3 is not installed";
}

TEST(RecordLayoutsTest, OwnGroupsBeforeOrBetweenARecordsMarkersReadAlike) {
  ExpectLayoutsReadAlike({"own_groups_before_markers", "own_groups_between_markers"});
}

TEST(RecordLayoutsTest, CommonGroupsAroundAnEntitysMarkersReadAlike) {
  ExpectLayoutsReadAlike({"common_groups_around_markers"});
}

TEST(RecordLayoutsTest, ATextsInsertionAfterItsLastMarkerReadsAlike) {
  ExpectLayoutsReadAlike({"insertion_after_last_marker"});
}

TEST(RecordLayoutsTest, CoordinatesInAnyOrderReadAlike) {
  ExpectLayoutsReadAlike({"points_reversed", "elevation_after_extrusion", "points_shuffled"});
}

TEST(RecordLayoutsTest, AZApartFromItsXAndYReadsAlike) {
  ExpectLayoutsReadAlike({"z_codes_after_points", "z_after_the_next_group"});
}

TEST(RecordLayoutsTest, TablesInAnyOrderOrSplitReadAlike) {
  ExpectLayoutsReadAlike({"tables_reversed", "applications_split", "tables_split"});
}

TEST(RecordLayoutsTest, BlanksAroundNumbersReadAlike) { ExpectLayoutsReadAlike({"blanks_around_numbers"}); }

TEST(RecordLayoutsTest, NamesAtTheEdgeOfTheirFieldBindAsSpelled) {
  ExpectLayoutsReadAlike({"field_edge", "cut_and_numbered", "twins_in_case"});
}

}  // namespace
