#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "database/graph.h"
#include "filers/file_object.h"
#include "filers/filer.h"
#include "tests/support/dxf_groups.h"

// Points a filer at an empty memory file of the kind, for the drawing.
template <typename Filer>
void StartMemory(Filer& filer, FcFileKind kind, FcGraph* graph) {
  filer.AttachFile(std::make_unique<FcFile>(), kind);
  filer.SetGraph(graph);
}

// Points a filer at the bytes, for the drawing, with its texts in the
// drawing's code page as a whole file's reader tells it once the header
// is read.
template <typename Filer>
void StartReading(Filer& filer, const std::string& bytes, FcFileKind kind, FcGraph* graph) {
  filer.AttachFile(std::make_unique<FcFile>(std::vector<char>(bytes.begin(), bytes.end())), kind);
  filer.SetGraph(graph);
  if (graph == nullptr) return;
  const int codePage = graph->GetSysVars().dwgcodepage;
  filer.TranscodeTexts(codePage, codePage);
}

inline std::string Contents(const FcFiler& filer) {
  const FcFile* file = filer.GetFile();
  return std::string(file->Data(), static_cast<std::size_t>(file->GetLength()));
}
