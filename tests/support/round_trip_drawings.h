#pragma once

#include <string>
#include <vector>

#include "tests/support/corpus_manifest.h"
#include "tests/support/library_reading.h"

// The drawings every save is tried on: the corpus's target drawings, DWG
// then DXF, and the library's drawings shaped as other writers shape them.
// Empty without a corpus.
inline std::vector<std::string> RoundTripDrawings() {
  const std::string directory = CorpusDirectory();
  std::vector<std::string> paths;
  for (const char* folder : {"dwg/", "dxf/"}) {
    for (const CorpusFile& file : CorpusFiles(directory, folder)) {
      if (file.role == "target") paths.push_back(directory + "/" + file.name);
    }
  }
  if (paths.empty()) return paths;
  for (const std::string& peer : PeerDrawings()) paths.push_back(peer);
  return paths;
}
