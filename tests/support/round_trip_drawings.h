#pragma once

#include <string>
#include <vector>

#include "tests/support/corpus_manifest.h"
#include "tests/support/library_reading.h"
#include "tests/support/peer_dxf_fixtures.h"

// The drawings every save is tried on: the corpus's target drawings, DWG
// then DXF, the library's drawings shaped as other writers shape them, and
// the small files written as other programs write them. Empty without a
// corpus.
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
  for (const std::string& name : PeerDxfFixtures()) paths.push_back(PeerDxfFixtureDirectory() + name);
  return paths;
}
