#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "database/graph.h"
#include "database/object_factory.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Every entity the drawing opens, and opens again from each form it is
// saved in, reads to the independent DXF library as the library reads the
// file it came from: layer, colour, lineweight, linetype, linetype scale,
// points and extended data. The library reads every file in one process.
//
// Two names alike in all a name field keeps, or alike but for case, are
// saved cut or numbered where the library keeps both as spelled; so the
// script shows each such name by its table and its place among the
// table's long names or its twins, in the file and in every save alike.
// Comparing the spelling would fail on a choice the drawing makes on
// purpose; comparing places still fails when two such names fall together
// or trade places, as a block then holds the other's entities, an insert
// names the other block, an entity lands on the other layer or data comes
// under the other application. Likewise a fitted polyline is compared by
// its frame: the drawing fits the frame again by its own settings.

namespace {

std::string EntityLayoutsScript() { return KovraSourceDir() + "/tests/files/entity_layouts.py"; }

// Corpus files the library cannot read, with what stops it; the drawing's
// side is not compared. A file listed here that the library reads fails
// the test, so the list stays true.
const std::map<std::string, std::string> kLibraryCannotRead = {
    {"dxf/ezdxf__r2000_blocks_with_no_names.dxf", "blocks without a name: \"name has to be a string\""},
    {"dxf/ezdxf__r2000_blocks_with_no_name_and_no_block_record.dxf",
     "a block without a name or a block record: \"name has to be a string\""},
};

// One drawing to open, and the file whose entities the library reads as
// the drawing's.
struct LibraryComparison {
  std::string name;
  std::string source;
  std::string reference;
};

struct DifferentialForm {
  const char* suffix;
  FcFileKind kind;
};

constexpr DifferentialForm kDifferentialForms[] = {
    {".ascii.dxf", FcFileKind::kAsciiDxf},
    {".binary.dxf", FcFileKind::kBinaryDxf},
    {".dwg", FcFileKind::kDwg},
};

// What the library reads of every file, by path: one entity a line, or a
// single line "!! reason".
std::map<std::string, std::vector<std::string>> LibraryReadingsOf(const std::vector<std::string>& paths) {
  std::string command = "/usr/bin/python3 '" + EntityLayoutsScript() + "' read";
  for (const std::string& path : paths) command += " '" + path + "'";
  const CommandResult read = RunCommand(command);
  EXPECT_EQ(read.status, 0) << read.output.substr(0, 2000);
  std::map<std::string, std::vector<std::string>> readings;
  std::vector<std::string>* current = nullptr;
  std::istringstream lines(read.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("== ")) {
      current = &readings[line.substr(3)];
      current->clear();
    } else if (current != nullptr) {
      current->push_back(line);
    }
  }
  return readings;
}

// The record name of an entity line, the word after the block's name and
// its tab.
std::string EntityLineKind(const std::string& line) {
  const std::size_t start = line.find('\t') + 1;
  return line.substr(start, line.find(' ', start) - start);
}

// The entities of a kind the program has no class for are passed over by
// design, and counted among what was skipped.
bool ProgramHasEntityKind(const std::string& kind) {
  // Dimensions of every kind are made from one class, as the reader makes
  // them.
  const std::unique_ptr<FcObject> object(CreateObjectByName(kind == "DIMENSION" ? "FcDimRotate" : kind));
  return object != nullptr && object->AsEntity() != nullptr;
}

// A reading by block, each block's lines sorted: a save may put a block's
// entities in another order, and the blocks in another.
using BlockReadings = std::map<std::string, std::vector<std::string>>;

BlockReadings ByBlock(const std::vector<std::string>& lines, bool knownKindsOnly) {
  BlockReadings blocks;
  for (const std::string& line : lines) {
    const std::string kind = EntityLineKind(line);
    if (knownKindsOnly && !ProgramHasEntityKind(kind)) continue;
    blocks[line.substr(0, line.find('\t'))].push_back(line);
  }
  for (auto& [name, entities] : blocks) std::sort(entities.begin(), entities.end());
  return blocks;
}

// The first entity of each block that only one reading holds, so that a
// failure names the entity instead of printing whole drawings. A block of
// arrowheads (its name begins with '_') that only one side holds is passed
// over: the library makes those its dimension styles name when it reads a
// file, and the drawing makes those its dimensions draw with.
std::string ReadingDifferences(const BlockReadings& library, const BlockReadings& ours) {
  std::set<std::string> names;
  for (const auto& [name, lines] : library) names.insert(name);
  for (const auto& [name, lines] : ours) names.insert(name);
  std::string differences;
  for (const std::string& name : names) {
    const auto inLibrary = library.find(name);
    const auto inOurs = ours.find(name);
    if ((inLibrary == library.end() || inOurs == ours.end()) && name.starts_with('_')) continue;
    const std::vector<std::string> none;
    const std::vector<std::string>& expected = inLibrary != library.end() ? inLibrary->second : none;
    const std::vector<std::string>& actual = inOurs != ours.end() ? inOurs->second : none;
    std::vector<std::string> onlyLibrary;
    std::vector<std::string> onlyOurs;
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                        std::back_inserter(onlyLibrary));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::back_inserter(onlyOurs));
    if (onlyLibrary.empty() && onlyOurs.empty()) continue;
    differences += "block " + name + ": " + std::to_string(expected.size()) + " and " +
                   std::to_string(actual.size()) + " entities\n  library: " +
                   (onlyLibrary.empty() ? "(none)" : onlyLibrary.front()) +
                   "\n  ours:    " + (onlyOurs.empty() ? "(none)" : onlyOurs.front()) + "\n";
  }
  return differences;
}

// Opens each drawing, saves it in every form, opens the DWG save again and
// writes it as DXF for the library, then compares every reading with the
// reference's.
void ExpectEveryFormReadsAsTheLibrary(const std::vector<LibraryComparison>& comparisons) {
  RegisterObjectFactories();
  TempDir folder;
  std::vector<std::string> paths;
  std::map<std::string, std::vector<std::string>> savedOf;
  for (std::size_t i = 0; i < comparisons.size(); ++i) {
    const LibraryComparison& comparison = comparisons[i];
    if (std::find(paths.begin(), paths.end(), comparison.reference) == paths.end()) {
      paths.push_back(comparison.reference);
    }
    if (kLibraryCannotRead.contains(comparison.name)) continue;
    FcGraph graph;
    std::string failure;
    if (OpenDrawing(graph, comparison.source, false, nullptr, nullptr, &failure) != FcOpenResult::kDone) {
      ADD_FAILURE() << comparison.name << " does not open: " << failure;
      continue;
    }
    const std::string stem = folder.path() + std::to_string(i);
    for (const DifferentialForm& form : kDifferentialForms) {
      std::string path = stem + form.suffix;
      ASSERT_EQ(SaveDrawing(graph, path, form.kind, false, false), FcSaveResult::kDone) << comparison.name;
      if (form.kind == FcFileKind::kDwg) {
        FcGraph reopened;
        ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone) << comparison.name;
        path += ".dxf";
        ASSERT_EQ(SaveDrawing(reopened, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
      }
      savedOf[comparison.name].push_back(path);
      paths.push_back(path);
    }
  }
  const auto readings = LibraryReadingsOf(paths);
  for (const LibraryComparison& comparison : comparisons) {
    SCOPED_TRACE(comparison.name);
    const auto reference = readings.find(comparison.reference);
    ASSERT_NE(reference, readings.end());
    const bool unreadable = !reference->second.empty() && reference->second.front().starts_with("!!");
    const auto listed = kLibraryCannotRead.find(comparison.name);
    if (listed != kLibraryCannotRead.end()) {
      EXPECT_TRUE(unreadable) << "the library now reads it; take it off the list";
      continue;
    }
    ASSERT_FALSE(unreadable) << "the library cannot read it: " << reference->second.front();
    const BlockReadings expected = ByBlock(reference->second, true);
    for (const std::string& saved : savedOf[comparison.name]) {
      EXPECT_EQ(ReadingDifferences(expected, ByBlock(readings.at(saved), false)), "") << "saved as " << saved;
    }
  }
}

TEST(LibraryDifferentialTest, EveryKindInOtherWritersLayoutsReadsAsTheLibraryReadsIt) {
  TempDir folder;
  const CommandResult written = RunCommand("/usr/bin/python3 '" + EntityLayoutsScript() + "' write '" + folder.path() + "'");
  if (written.status != 0) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::vector<LibraryComparison> comparisons;
  std::istringstream lines(written.output);
  for (std::string file, reference; lines >> file >> reference;) {
    comparisons.push_back({file, folder.path() + file, folder.path() + reference});
  }
  ASSERT_FALSE(comparisons.empty());
  ExpectEveryFormReadsAsTheLibrary(comparisons);
}

TEST(LibraryDifferentialTest, EveryCorpusDrawingReadsAsTheLibraryReadsIt) {
  if (RunCommand("/usr/bin/python3 -c 'import ezdxf'").status != 0) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const std::string corpus = CorpusDirectory();
  std::vector<LibraryComparison> comparisons;
  for (const CorpusFile& file : CorpusFiles(corpus, "dxf/")) {
    // Files of other releases and damaged files are refused when opened;
    // the corpus tests hold them to their messages.
    if (file.role != "target" && !kLibraryCannotRead.contains(file.name)) continue;
    const std::string path = corpus + "/" + file.name;
    comparisons.push_back({file.name, path, path});
  }
  ASSERT_FALSE(comparisons.empty());
  ExpectEveryFormReadsAsTheLibrary(comparisons);
}

}  // namespace
