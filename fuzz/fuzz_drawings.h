#pragma once

// Steps the fuzz targets that open drawings share.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "database/graph.h"
#include "files/drawing_file.h"
#include "files/drawing_services.h"
#include "tests/support/whole_file.h"

// Opens the input as a drawing file of whatever kind it holds.
inline bool OpenInput(FcGraph& graph, const std::uint8_t* data, std::size_t size) {
  InstallDrawingServices();
  std::uint8_t skipped = 0;
  return OpenDrawingFromMemory(graph, std::vector<char>(data, data + size), &skipped) == FcOpenResult::kDone;
}

// A file of this process in memory, so that parallel runs keep apart.
inline std::string ScratchFile(const char* extension) {
  return "/dev/shm/kovra_fuzz_" + std::to_string(getpid()) + extension;
}

// Saves the drawing as the kind into saved, the file's bytes; false when
// the save refused the drawing with a message.
inline bool SaveBytes(FcGraph& graph, FcFileKind kind, const char* extension, std::vector<char>& saved) {
  const std::string path = ScratchFile(extension);
  const bool done = SaveDrawing(graph, path, kind, false, false) == FcSaveResult::kDone;
  if (done) saved = ReadFileBytes(path);
  std::remove(path.c_str());
  return done;
}

// Saves the drawing as the kind and opens the file again into again; false
// when the save refused the drawing with a message (a text too long for
// its field). A save that reports success and writes a file the program
// then refuses loses the user's drawing: it ends the run. The file's bytes
// go to saved when it is given.
inline bool SaveAndReopen(FcGraph& graph, FcFileKind kind, const char* extension, FcGraph& again,
                          std::vector<char>* saved = nullptr) {
  const std::string path = ScratchFile(extension);
  if (SaveDrawing(graph, path, kind, false, false) != FcSaveResult::kDone) return false;
  if (saved != nullptr) *saved = ReadFileBytes(path);
  std::uint8_t skipped = 0;
  const FcOpenResult reopened = OpenDrawing(again, path, false, &skipped);
  std::remove(path.c_str());
  if (reopened == FcOpenResult::kDone) return true;
  std::fprintf(stderr, "saved %s does not open again: %d\n", extension, static_cast<int>(reopened));
  std::abort();
}
