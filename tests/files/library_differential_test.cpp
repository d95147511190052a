#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "database/graph.h"
#include "database/object_factory.h"
#include "filers/skipped_records.h"
#include "files/drawing_file.h"
#include "files/object_registrations.h"
#include "tests/support/corpus_manifest.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_dir.h"

// Every entity the drawing opens, and opens again from each form it is
// saved in, reads to the independent DXF library as the library reads the
// file it came from: layer, colour, lineweight, linetype, linetype scale,
// points in the world and extended data; so do the table records the file
// gives and its objects that hold extended data, though a save may add
// records and objects of its own. Each block's entities are drawn in the
// order the library draws the file's. Names compare without case, as the
// format compares them. The library reads every file in one process.
//
// A DWG spline holds fit points or control points, not both: there the
// spline is compared by the curve it draws, each of many points along it
// within a billionth of the drawing's size of the ASCII save's.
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

// Files of the project's corpus the library cannot read, with what stops
// it; the drawing's side is not compared. A file listed here that the
// library reads fails the test, so the list stays true; in any other
// folder a file the library cannot read is told and not compared.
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

// What the script prints of every file in the mode, by path: the lines
// that follow each "== path"; with pairs of files whose curves it
// compares, under "curves " and the second file of each pair.
std::map<std::string, std::vector<std::string>> ScriptLinesOf(const char* mode, const std::vector<std::string>& paths,
                                                              const std::vector<std::string>& curvePairs = {}) {
  std::string command = "/usr/bin/python3 '" + EntityLayoutsScript() + "' " + mode;
  for (const std::string& path : paths) command += " '" + path + "'";
  if (!curvePairs.empty()) command += " --curves";
  for (const std::string& path : curvePairs) command += " '" + path + "'";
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

// The pseudo-blocks the script files table records and objects under, and
// each block's entity lines again in the order the library draws them.
constexpr const char* kTableLines = "TABLE";
constexpr const char* kObjectLines = "OBJECTS";
constexpr std::string_view kDrawnLines = "DRAWN\t";

// The entities and objects of a kind the program has no class for are
// passed over by design, and counted among what was skipped.
bool ProgramHasKind(const std::string& block, const std::string& kind) {
  if (block == kTableLines) return true;
  // Dimensions of every kind are made from one class, as the reader makes
  // them.
  const std::unique_ptr<FcObject> object(CreateObjectByName(kind == "DIMENSION" ? "FcDimRotate" : kind));
  return object != nullptr && (object->AsEntity() != nullptr) == (block != kObjectLines);
}

// The line without its points: a DWG spline is compared by its curve.
std::string WithoutSplinePoints(const std::string& line) {
  if (EntityLineKind(line) != "SPLINE") return line;
  const std::size_t points = line.find(" points=");
  return line.substr(0, points) + line.substr(line.find(' ', points + 1));
}

// A reading by block, each block's lines sorted: a save may put a block's
// entities in another order, and the blocks in another.
using BlockReadings = std::map<std::string, std::vector<std::string>>;

BlockReadings ByBlock(const std::vector<std::string>& lines, bool knownKindsOnly, bool curvesApart = false) {
  BlockReadings blocks;
  for (const std::string& line : lines) {
    if (line.starts_with(kDrawnLines)) continue;
    const std::string block = line.substr(0, line.find('\t'));
    if (knownKindsOnly && !ProgramHasKind(block, EntityLineKind(line))) continue;
    blocks[block].push_back(curvesApart ? WithoutSplinePoints(line) : line);
  }
  for (auto& [name, entities] : blocks) std::sort(entities.begin(), entities.end());
  return blocks;
}

// The record of a block of arrowheads (its name begins with '_') that the
// drawing's save lacks: the library makes those its dimension styles name
// when it reads a file, and the drawing makes those its dimensions draw
// with.
bool ArrowheadRecordOnlyInLibrary(const std::string& line, const std::vector<std::string>& ours) {
  const std::string prefix = "TABLE\tBLOCK_RECORD name=_";
  if (!line.starts_with(prefix)) return false;
  const std::string named = line.substr(0, line.find(' ', prefix.size()) + 1);
  return std::none_of(ours.begin(), ours.end(), [&named](const std::string& own) { return own.starts_with(named); });
}

// The first entity of each block that only one reading holds, so that a
// failure names the entity instead of printing whole drawings. A block of
// arrowheads that only one side holds is passed over, as its record. A
// save may add table records and objects of its own (a new drawing's
// defaults): of those only what the library holds must be there. A record
// of a kind the drawing has that it told the user it passed over when it
// opened the file (a hatch with a spline edge, an image it could not
// attach) is missing from its saves by design: as many of each kind as it
// told may be held by the library's reading alone.
std::string ReadingDifferences(const BlockReadings& library, const BlockReadings& ours, FcSkippedRecords told) {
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
    std::erase_if(onlyLibrary, [&actual](const std::string& line) { return ArrowheadRecordOnlyInLibrary(line, actual); });
    if (name == kTableLines || name == kObjectLines) {
      onlyOurs.clear();
    } else {
      std::erase_if(onlyLibrary, [&told](const std::string& line) {
        const auto passedOver = told.find(EntityLineKind(line));
        return passedOver != told.end() && passedOver->second-- > 0;
      });
    }
    if (onlyLibrary.empty() && onlyOurs.empty()) continue;
    differences += "block " + name + ": " + std::to_string(expected.size()) + " and " +
                   std::to_string(actual.size()) + " entities\n  library: " +
                   (onlyLibrary.empty() ? "(none)" : onlyLibrary.front()) +
                   "\n  ours:    " + (onlyOurs.empty() ? "(none)" : onlyOurs.front()) + "\n";
  }
  return differences;
}

// Each block's entity lines in the order the library draws them.
BlockReadings DrawOrders(const std::vector<std::string>& lines, bool curvesApart) {
  BlockReadings blocks;
  for (const std::string& line : lines) {
    if (!line.starts_with(kDrawnLines)) continue;
    const std::string entity = line.substr(kDrawnLines.size());
    blocks[entity.substr(0, entity.find('\t'))].push_back(curvesApart ? WithoutSplinePoints(entity) : entity);
  }
  return blocks;
}

// The lines of the order that the other order holds too, as many times as
// both hold each: an entity only one side holds is the entity comparison's
// to report.
std::vector<std::string> SharedInOrder(const std::vector<std::string>& order, const std::vector<std::string>& other) {
  std::map<std::string, int> left;
  for (const std::string& line : other) ++left[line];
  std::vector<std::string> shared;
  for (const std::string& line : order) {
    const auto found = left.find(line);
    if (found == left.end() || found->second == 0) continue;
    --found->second;
    shared.push_back(line);
  }
  return shared;
}

// The first place, in each block, at which the entities both readings hold
// are drawn in another order.
std::string DrawOrderDifferences(const BlockReadings& library, const BlockReadings& ours) {
  std::string differences;
  for (const auto& [name, order] : library) {
    const auto own = ours.find(name);
    if (own == ours.end()) continue;
    const std::vector<std::string> expected = SharedInOrder(order, own->second);
    const std::vector<std::string> actual = SharedInOrder(own->second, order);
    const auto [at, ownAt] = std::mismatch(expected.begin(), expected.end(), actual.begin());
    if (at == expected.end()) continue;
    differences += "block " + name + " draws entity " + std::to_string(at - expected.begin()) +
                   " otherwise\n  library: " + *at + "\n  ours:    " + *ownAt + "\n";
  }
  return differences;
}

// A save of a drawing as the library reads it.
struct DifferentialSave {
  std::string path;
  bool dwg = false;
};

// Opens each drawing, saves it in every form, opens the DWG save again and
// writes it as DXF for the library, then compares every reading with the
// reference's, and the curves of the DWG form's splines with the ASCII
// form's, the library reading each file once for both. Unless
// listedOnly, the list of files the library cannot read is not consulted
// and a file the library cannot read is told and not compared, as one of
// a release the drawing refuses always is.
void ExpectEveryFormReadsAsTheLibrary(const std::vector<LibraryComparison>& comparisons, bool listedOnly = true) {
  RegisterObjectFactories();
  TempDir folder;
  std::vector<std::string> paths;
  std::vector<std::string> curvePairs;
  std::map<std::string, std::vector<DifferentialSave>> savedOf;
  std::map<std::string, FcSkippedRecords> toldPassedOver;
  std::vector<std::string> notCompared;
  for (std::size_t i = 0; i < comparisons.size(); ++i) {
    const LibraryComparison& comparison = comparisons[i];
    if (std::find(paths.begin(), paths.end(), comparison.reference) == paths.end()) {
      paths.push_back(comparison.reference);
    }
    if (listedOnly && kLibraryCannotRead.contains(comparison.name)) continue;
    FcGraph graph;
    std::string failure;
    const FcOpenResult opened =
        OpenDrawing(graph, comparison.source, false, nullptr, &toldPassedOver[comparison.name], &failure);
    // A folder of any files may hold releases the drawing refuses by
    // design, with its message: those are not compared.
    if (opened == FcOpenResult::kOtherRelease) {
      notCompared.push_back(comparison.name + ": " + failure);
      continue;
    }
    if (opened != FcOpenResult::kDone) {
      ADD_FAILURE() << comparison.name << " does not open: " << failure;
      continue;
    }
    const std::string stem = folder.path() + std::to_string(i);
    for (const DifferentialForm& form : kDifferentialForms) {
      std::string path = stem + form.suffix;
      ASSERT_EQ(SaveDrawing(graph, path, form.kind, false, false), FcSaveResult::kDone) << comparison.name;
      const bool dwg = form.kind == FcFileKind::kDwg;
      if (dwg) {
        FcGraph reopened;
        ASSERT_EQ(OpenDrawing(reopened, path, false, nullptr), FcOpenResult::kDone) << comparison.name;
        path += ".dxf";
        ASSERT_EQ(SaveDrawing(reopened, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone);
        curvePairs.push_back(savedOf[comparison.name].front().path);
        curvePairs.push_back(path);
      }
      savedOf[comparison.name].push_back({path, dwg});
      paths.push_back(path);
    }
  }
  for (const std::string& file : notCompared) std::cout << "not compared, " << file << "\n";
  const auto readings = ScriptLinesOf("read", paths, curvePairs);
  for (std::size_t i = 1; i < curvePairs.size(); i += 2) {
    const auto apart = readings.find("curves " + curvePairs[i]);
    if (apart == readings.end()) {
      ADD_FAILURE() << "the curves of " << curvePairs[i] << " were not compared";
      continue;
    }
    EXPECT_EQ(apart->second, std::vector<std::string>()) << "saved as " << curvePairs[i];
  }
  for (const LibraryComparison& comparison : comparisons) {
    SCOPED_TRACE(comparison.name);
    const auto reference = readings.find(comparison.reference);
    ASSERT_NE(reference, readings.end());
    const bool unreadable = !reference->second.empty() && reference->second.front().starts_with("!!");
    if (listedOnly && kLibraryCannotRead.contains(comparison.name)) {
      EXPECT_TRUE(unreadable) << "the library now reads it; take it off the list";
      continue;
    }
    if (!savedOf.contains(comparison.name)) continue;
    if (unreadable && !listedOnly) {
      std::cout << "not compared, " << comparison.name << ": the library cannot read it: " << reference->second.front()
                << "\n";
      continue;
    }
    ASSERT_FALSE(unreadable) << "the library cannot read it: " << reference->second.front();
    for (const DifferentialSave& saved : savedOf[comparison.name]) {
      const BlockReadings expected = ByBlock(reference->second, true, saved.dwg);
      const std::vector<std::string>& read = readings.at(saved.path);
      EXPECT_EQ(ReadingDifferences(expected, ByBlock(read, false, saved.dwg), toldPassedOver[comparison.name]), "")
          << "saved as " << saved.path;
      EXPECT_EQ(DrawOrderDifferences(DrawOrders(reference->second, saved.dwg), DrawOrders(read, saved.dwg)), "")
          << "saved as " << saved.path;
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
  // A folder of any files has no reading of the library's own writing to
  // compare with: there the library's reading of a layout it misreads
  // must be refused, not taken as what the file holds.
  std::vector<std::string> paths;
  for (const LibraryComparison& comparison : comparisons) {
    if (comparison.source != comparison.reference) paths.insert(paths.end(), {comparison.source, comparison.reference});
  }
  const auto readings = ScriptLinesOf("read", paths);
  for (const LibraryComparison& comparison : comparisons) {
    if (comparison.source == comparison.reference) continue;
    const std::vector<std::string>& layout = readings.at(comparison.source);
    if (!layout.empty() && layout.front().starts_with("!!")) continue;
    EXPECT_EQ(ByBlock(layout, false), ByBlock(readings.at(comparison.reference), false)) << comparison.name;
  }
}

// Whether the folder is the project's own corpus, whose files the list of
// those the library cannot read names.
bool IsOwnCorpus(const std::string& corpus) {
  std::error_code error;
  return corpus == KovraCorpusDir() || std::filesystem::equivalent(corpus, KovraCorpusDir(), error);
}

// The drawings of the corpus's folder ("dxf/" or "dwg/") its manifest lists
// as ones the drawing opens; in a folder without a manifest (KOVRA_CORPUS
// may name any), every file under it with the folder's extension.
std::vector<LibraryComparison> CorpusComparisons(const std::string& corpus, const std::string& folder) {
  std::vector<LibraryComparison> comparisons;
  if (!std::filesystem::exists(corpus + "/MANIFEST.tsv")) {
    const std::string wanted = "." + folder.substr(0, folder.size() - 1);
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus, error)) {
      std::string extension = entry.path().extension().string();
      for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (!entry.is_regular_file() || extension != wanted) continue;
      comparisons.push_back({std::filesystem::relative(entry.path(), corpus).string(), entry.path().string(),
                             entry.path().string()});
    }
    std::sort(comparisons.begin(), comparisons.end(),
              [](const LibraryComparison& a, const LibraryComparison& b) { return a.name < b.name; });
    return comparisons;
  }
  const bool own = IsOwnCorpus(corpus);
  for (const CorpusFile& file : CorpusFiles(corpus, folder)) {
    // Files of other releases and damaged files are refused when opened;
    // the corpus tests hold them to their messages.
    if (file.role != "target" && !(own && kLibraryCannotRead.contains(file.name))) continue;
    const std::string path = corpus + "/" + file.name;
    comparisons.push_back({file.name, path, path});
  }
  return comparisons;
}

// A folder of any files need hold no drawing of a kind; the project's
// corpus holds some of each, which a lost corpus must not pass unseen.
bool NothingToCompare(const std::string& corpus, const std::vector<LibraryComparison>& comparisons) {
  if (!comparisons.empty()) return false;
  EXPECT_FALSE(IsOwnCorpus(corpus)) << "no drawing of the corpus in " << corpus;
  std::cout << "not compared: no drawing of the kind in " << corpus << "\n";
  return true;
}

void ExpectCorpusDxfReadsAsTheLibrary(const std::string& corpus) {
  const std::vector<LibraryComparison> comparisons = CorpusComparisons(corpus, "dxf/");
  if (NothingToCompare(corpus, comparisons)) return;
  ExpectEveryFormReadsAsTheLibrary(comparisons, IsOwnCorpus(corpus));
}

// The library reads no DWG file: each DWG drawing of the corpus is held to
// it through the drawing's ASCII DXF save, whose reading each of its other
// forms (binary DXF, and DWG opened again) must keep.
void ExpectCorpusDwgReadsAsTheLibrary(const std::string& corpus) {
  RegisterObjectFactories();
  TempDir folder;
  std::vector<LibraryComparison> comparisons;
  for (const LibraryComparison& drawing : CorpusComparisons(corpus, "dwg/")) {
    FcGraph graph;
    std::string failure;
    const FcOpenResult opened = OpenDrawing(graph, drawing.source, false, nullptr, nullptr, &failure);
    if (opened == FcOpenResult::kOtherRelease) {
      std::cout << "not compared, " << drawing.name << ": " << failure << "\n";
      continue;
    }
    if (opened != FcOpenResult::kDone) {
      ADD_FAILURE() << drawing.name << " does not open: " << failure;
      continue;
    }
    const std::string path = folder.path() + std::to_string(comparisons.size()) + ".dxf";
    ASSERT_EQ(SaveDrawing(graph, path, FcFileKind::kAsciiDxf, false, false), FcSaveResult::kDone) << drawing.name;
    comparisons.push_back({drawing.name, path, path});
  }
  if (NothingToCompare(corpus, comparisons)) return;
  ExpectEveryFormReadsAsTheLibrary(comparisons);
}

TEST(LibraryDifferentialTest, EveryCorpusDrawingReadsAsTheLibraryReadsIt) {
  if (RunCommand("/usr/bin/python3 -c 'import ezdxf'").status != 0) GTEST_SKIP() << "python3 with ezdxf is not installed";
  ExpectCorpusDxfReadsAsTheLibrary(CorpusDirectory());
}

TEST(LibraryDifferentialTest, EveryCorpusDwgDrawingReadsAsTheLibraryReadsItsDxfSave) {
  if (RunCommand("/usr/bin/python3 -c 'import ezdxf'").status != 0) GTEST_SKIP() << "python3 with ezdxf is not installed";
  ExpectCorpusDwgReadsAsTheLibrary(CorpusDirectory());
}

// A folder the test never saw, as KOVRA_CORPUS may name: its manifest lists
// a drawing the library reads and one in a layout it misreads, which it
// cannot read, and no DWG drawing. Nothing differs, so both tests pass;
// the one the library cannot read is told and not compared.
TEST(LibraryDifferentialTest, AFolderItNeverSawFailsOnlyWhereSomethingDiffers) {
  TempDir folder;
  const std::string drawings = folder.path() + "dxf";
  std::filesystem::create_directory(drawings);
  const CommandResult written = RunCommand("/usr/bin/python3 '" + EntityLayoutsScript() + "' write '" + drawings + "'");
  if (written.status != 0) GTEST_SKIP() << "python3 with ezdxf is not installed";
  const std::string readable = "dxf/as_written.dxf";
  const std::string unreadable = "dxf/common_after.dxf";
  std::ofstream manifest(folder.path() + "MANIFEST.tsv");
  manifest << "file\tbytes\trelease\tkind\trole\n";
  for (const std::string& name : {readable, unreadable}) manifest << name << "\t0\tAC1015 (2000)\tdxf\ttarget\n";
  manifest.close();
  testing::internal::CaptureStdout();
  ExpectCorpusDxfReadsAsTheLibrary(folder.path());
  ExpectCorpusDwgReadsAsTheLibrary(folder.path());
  const std::string told = testing::internal::GetCapturedStdout();
  EXPECT_NE(told.find("not compared, " + unreadable + ": the library cannot read it"), std::string::npos) << told;
  EXPECT_NE(told.find("not compared: no drawing of the kind"), std::string::npos) << told;
}

}  // namespace
