#pragma once

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "tests/support/source_paths.h"

// The shared corpus of files that no one here wrote, as the manifest lists
// them.

// KOVRA_CORPUS overrides the corpus folder the build names.
inline std::string CorpusDirectory() {
  const char* overridden = std::getenv("KOVRA_CORPUS");
  return overridden != nullptr && *overridden != '\0' ? overridden : KovraCorpusDir();
}

struct CorpusFile {
  std::string name;  // relative to the corpus folder, e.g. "dwg/x.dwg"
  std::string release;
  std::string role;  // "target", "wrong-release", "target-malformed"
  // What the independent reader found, e.g. "ARC:1,LINE:2" ("ps:" marks
  // paper space in DXF files).
  std::string types;
};

// Whether the file is a DWG drawing, by its name's extension.
inline bool IsDwgName(const std::string& name) {
  return name.size() > 4 && (name.ends_with(".dwg") || name.ends_with(".DWG"));
}

inline std::vector<std::string> SplitFields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream row(line);
  for (std::string field; std::getline(row, field, separator);) fields.push_back(field);
  return fields;
}

inline std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The kinds an independent reader found, as the reproducers' table gives
// them ("...: 131 entities, ...; ARC, DIMENSION (18), ...; ..."), in the
// manifest's form: "ARC,DIMENSION:18", a kind without a count where the
// reader told none.
inline std::string ReproducerKinds(const std::string& found) {
  const std::vector<std::string> parts = SplitFields(found, ';');
  if (parts.size() < 2) return {};
  std::string types;
  for (const std::string& item : SplitFields(parts[1], ',')) {
    std::string kind = Trimmed(item);
    const std::size_t open = kind.find(" (");
    if (open != std::string::npos) kind = kind.substr(0, open) + ":" + kind.substr(open + 2, kind.find(')') - open - 2);
    types += (types.empty() ? "" : ",") + kind;
  }
  return types;
}

// The drawings that showed a fault once mended, beside the corpus: their
// folder has a table in its README in place of a manifest (file, bytes,
// release, source, licence, what an independent reader found). Each is a
// file of a release the program reads, named relative to the corpus
// folder; those whose kind (DWG or DXF) the folder name says.
inline std::vector<CorpusFile> ReproducerFiles(const std::string& directory, const std::string& folder) {
  std::vector<CorpusFile> files;
  std::ifstream table(directory + "/../reproducers/README.md");
  for (std::string line; std::getline(table, line);) {
    if (!line.starts_with("| ")) continue;
    std::vector<std::string> fields = SplitFields(line.substr(2), '|');
    if (fields.size() < 6) continue;
    const std::string name = Trimmed(fields[0]);
    const bool dwg = IsDwgName(name);
    if (!dwg && !name.ends_with(".dxf")) continue;
    if (dwg != (folder == "dwg/")) continue;
    files.push_back({"../reproducers/" + name, Trimmed(fields[2]), "target", ReproducerKinds(fields[5])});
  }
  return files;
}

// The manifest's rows whose file lies in the folder ("dwg/" or "dxf/"),
// then the reproducers of the folder's kind.
inline std::vector<CorpusFile> CorpusFiles(const std::string& directory, const std::string& folder) {
  std::vector<CorpusFile> files;
  std::ifstream manifest(directory + "/MANIFEST.tsv");
  std::string line;
  std::getline(manifest, line);
  while (std::getline(manifest, line)) {
    const std::vector<std::string> fields = SplitFields(line, '\t');
    if (fields.size() > 4 && fields[0].rfind(folder, 0) == 0) {
      files.push_back({fields[0], fields[2], fields[4], fields.size() > 9 ? fields[9] : std::string()});
    }
  }
  if (files.empty()) return files;
  const std::vector<CorpusFile> reproducers = ReproducerFiles(directory, folder);
  files.insert(files.end(), reproducers.begin(), reproducers.end());
  return files;
}

// Entities of every block by record name, "-" for none.
inline std::string EntitiesByKind(const FcGraph& graph) {
  std::map<std::string, int> counts;
  const FcBlockList& blocks = graph.GetBlockList();
  for (int i = 0; i < blocks.GetBlockCount(); ++i) {
    for (const FcEntity* entity : blocks.GetAt(i)->GetEntities()) ++counts[entity->GetRecordName()];
  }
  std::string text;
  for (const auto& [kind, count] : counts) text += kind + ":" + std::to_string(count) + " ";
  return text.empty() ? "-" : text;
}

// The names of each table's records and of the blocks, each table's in
// order of name: a save must keep every record, under its name. The
// program finds records by name without regard to ASCII case, and a save
// may write a reserved name (ByLayer) in capitals, so case is folded.
inline std::string TableRecordNames(const FcGraph& graph) {
  std::string text;
  const auto add = [&text](const char* table, std::vector<std::string> names) {
    for (std::string& name : names) {
      for (char& c : name) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    std::sort(names.begin(), names.end());
    text += table;
    for (const std::string& name : names) text += " " + name;
    text += "\n";
  };
  const auto namesOf = [](const auto& table) {
    std::vector<std::string> names;
    for (int i = 0; i < table.GetCount(); ++i) names.push_back(table.GetAt(i)->GetName());
    return names;
  };
  add("LAYER", namesOf(graph.GetLayerList()));
  add("LTYPE", namesOf(graph.GetLinetypeList()));
  add("STYLE", namesOf(graph.GetTextStyleList()));
  add("DIMSTYLE", namesOf(graph.GetDimStyleList()));
  add("UCS", namesOf(graph.GetUcsList()));
  add("VIEW", namesOf(graph.GetViewList()));
  add("APPID", namesOf(graph.GetAppIdList()));
  std::vector<std::string> blocks;
  for (int i = 0; i < graph.GetBlockList().GetBlockCount(); ++i) blocks.push_back(graph.GetBlockList().GetAt(i)->GetName());
  add("BLOCK_RECORD", blocks);
  return text;
}

enum class CorpusTwinsOpen { kOpened, kNoCorpus, kDwgRefused };

// Opens a corpus drawing's DXF and DWG twins, named without extension, each
// into its own drawing. A DXF twin that does not open means no corpus here.
inline CorpusTwinsOpen OpenCorpusTwins(const std::string& name, FcGraph& fromDxf, FcGraph& fromDwg) {
  const std::string directory = CorpusDirectory();
  if (OpenDrawing(fromDxf, directory + "/dxf/" + name + ".dxf", false, nullptr) != FcOpenResult::kDone) {
    return CorpusTwinsOpen::kNoCorpus;
  }
  return OpenDrawing(fromDwg, directory + "/dwg/" + name + ".dwg", false, nullptr) == FcOpenResult::kDone
             ? CorpusTwinsOpen::kOpened
             : CorpusTwinsOpen::kDwgRefused;
}

// Opens each named drawing's twins in turn and hands them to check; a DWG
// twin that does not open fails. False when the corpus is not here, for the
// caller to skip.
inline bool CheckCorpusTwins(std::initializer_list<const char*> names,
                             const std::function<void(const FcGraph& fromDxf, const FcGraph& fromDwg)>& check) {
  for (const char* name : names) {
    SCOPED_TRACE(name);
    FcGraph fromDxf;
    FcGraph fromDwg;
    const CorpusTwinsOpen opened = OpenCorpusTwins(name, fromDxf, fromDwg);
    if (opened == CorpusTwinsOpen::kNoCorpus) return false;
    EXPECT_EQ(opened, CorpusTwinsOpen::kOpened);
    if (opened == CorpusTwinsOpen::kOpened) check(fromDxf, fromDwg);
  }
  return true;
}
