/*
 * Remembers, while images are read, the folder list to search, the paths found and the pictures
 * loaded. An FcImageReadScope makes one memo available to the code on its thread, and LookFrom
 * points it at another graph or folder.
 */
#include "entities/blocks/image_read_memo.h"

#include <algorithm>
#include <utility>

#include "database/graph.h"
#include "platform/program_settings.h"

FcImageReadMemo::FcImageReadMemo(const FcGraph* graph, std::string firstFolder)
    : graph_(graph), firstFolder_(std::move(firstFolder)) {}

// Empty entries are left out, since an empty entry ends the path-list
// search. The drawing's own folder counts once it has a name: while a file
// is read the drawing takes its name only at the end, hence the first
// folder.
const std::string& FcImageReadMemo::SearchList() {
  // Built once and kept; later changes to the settings show only after LookFrom resets it.
  if (searchList_) return *searchList_;
  std::string& list = searchList_.emplace();
  const auto append = [&list](const std::string& entry) {
    if (entry.empty()) return;
    if (!list.empty()) list += ';';
    list += entry;
  };
  append(firstFolder_);
  if (graph_ != nullptr && graph_->GetSysVars().dwgtitled != 0) append(graph_->GetSysVars().dwgprefix.str());
  const ProgramSettings& settings = GetProgramSettings();
  std::string searchPath = ReadProgramSetting(&ProgramSettings::search_path, settings);
  std::replace(searchPath.begin(), searchPath.end(), ',', ';');
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    // Without another separator the entry runs to the end of the text. "a,,b" gives "a", an empty
    // entry that append drops, and "b".
    const std::size_t end = std::min(searchPath.find(';', start), searchPath.size());
    append(searchPath.substr(start, end - start));
    start = end + 1;
  }
  append(settings.program_directory);
  return list;
}

const std::string* FcImageReadMemo::FoundPath(const std::string& key) const {
  const auto it = found_.find(key);
  return it == found_.end() ? nullptr : &it->second;
}

std::shared_ptr<CDib> FcImageReadMemo::PictureOf(const std::string& path) const {
  const auto it = pictures_.find(path);
  return it == pictures_.end() ? nullptr : it->second;
}

namespace {

thread_local FcImageReadMemo* memoOnThisThread = nullptr;

}  // namespace

void FcImageReadMemo::LookFrom(const FcGraph* graph, const std::string& firstFolder) {
  if (graph == graph_ && firstFolder == firstFolder_) return;
  graph_ = graph;
  firstFolder_ = firstFolder;
  searchList_.reset();
  // Found paths depend on the folders searched and must go; pictures are keyed by path and stay.
  found_.clear();
}

FcImageReadScope::FcImageReadScope() {
  // An inner scope leaves memo_ null and shares the outer one's memo.
  if (memoOnThisThread != nullptr) return;
  memo_ = std::make_unique<FcImageReadMemo>(nullptr, std::string());
  memoOnThisThread = memo_.get();
}

FcImageReadScope::~FcImageReadScope() {
  // Only the scope that made the memo clears the pointer, so an inner scope's end leaves it
  // usable.
  if (memo_ != nullptr) memoOnThisThread = nullptr;
}

FcImageReadMemo* ImageReadMemoOnThisThread() { return memoOnThisThread; }
