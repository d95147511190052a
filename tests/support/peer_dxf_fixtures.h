#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/source_paths.h"

// Small DXF files written the way other programs write them, each showing
// one way those programs differ from what the reader expected. They live
// beside the tests that read them.

inline std::string PeerDxfFixtureDirectory() { return KovraSourceDir() + "/tests/files/fixtures/"; }

// The fixture file names, in order.
inline std::vector<std::string> PeerDxfFixtures() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(PeerDxfFixtureDirectory())) {
    if (entry.path().extension() == ".dxf") names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}
