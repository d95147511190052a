/*
 * Keeps two function pointers and forwards snapshot saves and opens to them; without a pointer the
 * call returns false.
 */
#include "database/undo_snapshot_files.h"

#include <atomic>

namespace {

std::atomic<bool (*)(FcGraph&, const std::string&)> saveFile{nullptr};
std::atomic<bool (*)(FcGraph&, const std::string&)> openFile{nullptr};
thread_local bool saving = false;

}  // namespace

void SetUndoSnapshotFiles(const FcUndoSnapshotFiles& files) {
  saveFile = files.save;
  openFile = files.open;
}

bool SaveGraphSnapshot(FcGraph& graph, const std::string& path) {
  const auto save = saveFile.load();
  if (save == nullptr) return false;
  // Raised only around the writer's call and held per thread, so SavingGraphSnapshot stays false
  // on other threads.
  saving = true;
  const bool saved = save(graph, path);
  saving = false;
  return saved;
}

bool SavingGraphSnapshot() { return saving; }

bool OpenGraphSnapshot(FcGraph& graph, const std::string& path) {
  const auto open = openFile.load();
  return open != nullptr && open(graph, path);
}
