#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "database/graph.h"
#include "files/dwg_file.h"
#include "filers/file_object.h"
#include "filers/filer_dwg.h"

// A DWG file's bytes as a file in memory holds them.
using DwgBytes = std::vector<char>;

// The drawing saved as a DWG file in memory, with the preview picture if one is given.
inline DwgBytes SaveDwgToMemory(FcGraph& graph, const std::vector<std::uint8_t>* preview = nullptr) {
  FcFilerDwg filer;
  filer.AttachFile(std::make_unique<FcFile>(), FcFileKind::kDwg);
  filer.SetGraph(&graph);
  WriteDwgFile(filer, graph, preview);
  return filer.DetachFile()->TakeBytes();
}
