#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "imaging/dib.h"

class FcGraph;

// What the image definitions of one read found on the disk: the folders to
// search, where each path was found and the picture each found file gave.
// A drawing may hold thousands of definitions naming one file; they look
// for it and read it once.
class FcImageReadMemo {
 public:
  FcImageReadMemo(const FcGraph* graph, std::string firstFolder);

  // Looks from the folder into the drawing: what was found from another
  // folder or for another drawing is looked for again, while the pictures
  // read from the files found stay.
  void LookFrom(const FcGraph* graph, const std::string& firstFolder);

  // The folders searched for an image file, worked out on first use: the
  // first folder, the drawing's own, the search path, the program folder.
  const std::string& SearchList();
  // Where the path (as a definition last found it) was found, if it was
  // looked for before; an empty string when it was not found.
  const std::string* FoundPath(const std::string& key) const;
  void KeepFoundPath(const std::string& key, const std::string& found) { found_[key] = found; }
  // The picture, already converted, read from the found file; null when
  // it was not read before.
  std::shared_ptr<CDib> PictureOf(const std::string& path) const;
  void KeepPicture(const std::string& path, std::shared_ptr<CDib> picture) { pictures_[path] = std::move(picture); }

 private:
  const FcGraph* graph_;
  std::string firstFolder_;
  // Made on first use; an empty list is a list made.
  std::optional<std::string> searchList_;
  std::map<std::string, std::string> found_;
  std::map<std::string, std::shared_ptr<CDib>> pictures_;
};

// While it lives, the image definitions read on this thread share one
// memo: a drawing file's read holds one, both of its passes when it is read
// twice. A scope within another leaves the outer one's memo in place.
class FcImageReadScope {
 public:
  FcImageReadScope();
  ~FcImageReadScope();

 private:
  // Only the outermost scope makes one. As a unique pointer it also keeps
  // the scope from being copied or moved: two scopes would each end the
  // thread's memo.
  std::unique_ptr<FcImageReadMemo> memo_;
};

// The memo of the scope around this thread's read, null outside one.
FcImageReadMemo* ImageReadMemoOnThisThread();

// The picture files the definitions read on this thread since it started,
// for tests that bound the reads of an open.
std::size_t PictureFilesReadOnThisThread();
