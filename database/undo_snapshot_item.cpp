#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "database/graph.h"
#include "database/retired_records.h"
#include "database/undo_items.h"
#include "database/undo_snapshot_files.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"
#include "platform/temp_files.h"

namespace {

// Bounds the search for a free fallback name in the program directory.
constexpr int kMaxFallbackNames = 10000;

// What a snapshot must not change: saving renames a drawing and marks it
// saved, opening gives it the file's name. Nor does it change what the
// opened file held that the drawing could not keep, which the snapshot
// does not hold: a drawing that forgot it would purge, on its next save,
// the anonymous blocks those records may use. Nor the extents the file
// gave, which a save writes where the view has drawn nothing: the
// snapshot's are those of the view when it was taken.
struct DrawingIdentity {
  explicit DrawingIdentity(const FcGraph& graph)
      : name(graph.GetSysVars().dwgname.str()),
        prefix(graph.GetSysVars().dwgprefix.str()),
        titled(graph.GetSysVars().dwgtitled),
        modified(graph.GetSysVars().Modified != 0 ? 1 : 0),
        extmin(graph.GetSysVars().extmin),
        extmax(graph.GetSysVars().extmax),
        skipped(graph.GetSkippedRecords()),
        repaired(graph.GetRepairedValues()) {}

  void Restore(FcGraph& graph) const {
    FcSystemVar& vars = graph.GetSysVars();
    vars.SetDwgName(name);
    vars.SetDwgPrefix(prefix);
    vars.dwgtitled = titled;
    vars.Modified = modified;
    vars.extmin = extmin;
    vars.extmax = extmax;
    graph.SetSkippedRecords(skipped);
    graph.SetRepairedValues(repaired);
  }

  std::string name;
  std::string prefix;
  short titled;
  short modified;
  FcPoint2d extmin;
  FcPoint2d extmax;
  FcSkippedRecords skipped;
  FcSkippedRecords repaired;
};

// "temp<N>.sv$" in the program directory: the first name that can be
// created new. A name taken by a file or a directory is passed over.
std::string CreateFallbackFile() {
  const std::string& directory = GetProgramSettings().program_directory;
  for (int n = 0; n < kMaxFallbackNames; ++n) {
    const std::string path = directory + "temp" + std::to_string(n) + ".sv$";
    if (std::FILE* file = std::fopen(path.c_str(), "wx")) {
      std::fclose(file);
      return path;
    }
    if (errno != EEXIST) return {};
  }
  return {};
}

// Moves the fresh file over the item's file; a copy where the two cannot
// be renamed into each other.
bool ReplaceFile(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::rename(from, to, error);
  if (!error) return true;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  RemoveTempFile(from);
  return !error;
}

// The copies the other undo items keep point into the tables and blocks
// the file replaces, and any of those items may run after this one: the
// replaced records are retired, not deleted.
bool OpenRetiring(FcGraph& graph, const std::string& path) {
  const FcRetireReplacedContents retiring(graph);
  return OpenGraphSnapshot(graph, path);
}

}  // namespace

std::string CreateUndoSnapshotFile() {
  std::string path = CreateTempFile("kovra_undo");
  if (!path.empty()) return path;
  return CreateFallbackFile();
}

FcCombGraphUndoItem::FcCombGraphUndoItem() : fileName_(CreateUndoSnapshotFile()) {}

FcCombGraphUndoItem::~FcCombGraphUndoItem() {
  if (!fileName_.empty()) RemoveTempFile(fileName_);
}

bool FcCombGraphUndoItem::Backup(FcGraph& graph) {
  const DrawingIdentity identity(graph);
  PrintMessage("Backup current graph for undo");
  const bool saved = !fileName_.empty() && SaveGraphSnapshot(graph, fileName_);
  identity.Restore(graph);
  return saved;
}

// The drawing's present state goes to a fresh file before the item's file
// is opened, so a failure at any step leaves both the drawing and the
// item's file as they were.
bool FcCombGraphUndoItem::Undo(FcGraph& graph) {
  if (fileName_.empty()) return false;
  const DrawingIdentity identity(graph);
  const std::string fresh = CreateUndoSnapshotFile();
  if (fresh.empty()) return false;
  bool done = SaveGraphSnapshot(graph, fresh);
  if (done && !OpenRetiring(graph, fileName_)) {
    OpenRetiring(graph, fresh);
    done = false;
  }
  if (done) {
    done = ReplaceFile(fresh, fileName_);
  } else {
    RemoveTempFile(fresh);
  }
  identity.Restore(graph);
  return done;
}
