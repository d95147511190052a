#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "database/dash_applier.h"
#include "database/linetype.h"
#include "entities/hatch/hatch.h"
#include "entities/hatch/hatch_loops.h"
#include "entities/hatch/hatch_pattern.h"
#include "filers/filer.h"
#include "fuzz/fuzz_setup.h"

namespace {

// More definitions than any seed has: enough to reach every code path.
constexpr int kMostDefinitions = 64;

// The readers take a path, as the program gives them the user's files.
std::string WriteInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/kovra_support_fuzz_" + std::to_string(getpid()) + ".txt";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return {};
  const bool written = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && written ? path : std::string();
}

std::unique_ptr<FcPLineEdge> Square(double side) {
  auto loop = std::make_unique<FcPLineEdge>();
  for (const FcPoint2d& corner : {FcPoint2d{0, 0}, FcPoint2d{side, 0}, FcPoint2d{side, side}, FcPoint2d{0, side}}) {
    loop->AddVertex(corner, 0);
  }
  loop->SetClosed(true);
  return loop;
}

// Dashes every linetype of the file along a line and a closed square.
void DashEveryLinetype(const std::string& path) {
  FcLinetypeList table;
  table.LoadFromFile(path);
  const FcPoint2d line[] = {{0, 0}, {100, 0}};
  const FcPoint2d square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  DashPoints dashes;
  for (int i = 0; i < table.GetCount() && i < kMostDefinitions; ++i) {
    const FcLineType* linetype = table.GetAt(i);
    if (linetype == nullptr) continue;
    ApplyLinetypeToPoints(line, 2, false, 100.0, 1.0, DashPatternOf(*linetype), dashes);
    ApplyLinetypeToPoints(square, 5, true, 40.0, 0.5, DashPatternOf(*linetype), dashes);
  }
}

// Reads every pattern the file names, as the hatch dialog lists them, and
// cuts its lines in a square.
void HatchEveryPattern(const std::string& path) {
  std::vector<std::string> names;
  {
    FcFiler filer;
    if (!filer.Open(path, kFcOpenRead, FcFileKind::kAsciiDxf)) return;
    std::string text;
    while (filer.ReadLine(text) && static_cast<int>(names.size()) < kMostDefinitions) {
      const std::size_t start = text.find_first_not_of(" \t\r\n\f\v");
      if (start == std::string::npos || text[start] != '*') continue;
      std::string name = text.substr(start + 1, text.find(',', start) - start - 1);
      if (!name.empty()) names.push_back(std::move(name));
    }
  }
  for (const std::string& name : names) {
    for (double scale : {1.0, 0.01}) {
      FcFiler filer;
      if (!filer.Open(path, kFcOpenRead, FcFileKind::kAsciiDxf)) return;
      FcHPPattern pattern;
      pattern.SetScale(scale);
      pattern.SetAngle(0.5);
      if (!pattern.LoadFromFile(filer, name)) continue;
      FcHatchEdgeList loops;
      loops.Append(Square(100.0));
      std::vector<HatchSegment> segments;
      pattern.GenerateSegments(loops, segments);
    }
  }
}

}  // namespace

// Reads the bytes as a linetype file and as a hatch pattern file, as a
// user may give the program either, and uses what they define.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInput(data, size);
  if (path.empty()) return 0;
  DashEveryLinetype(path);
  HatchEveryPattern(path);
  return 0;
}
