// Opens the input as a drawing file of whatever kind it holds; a drawing
// that opens is saved as DWG and as ASCII and binary DXF and each file is
// opened again, the DWG one saved as DXF and opened once more, which must
// succeed and give the same table records, blocks and entities of each
// kind; each file saved twice more as its kind must write the same bytes
// the third time as the second.
// This target also covers writing what the readers accept, so the open
// targets only read.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "database/graph.h"
#include "fuzz/fuzz_drawings.h"
#include "fuzz/fuzz_setup.h"
#include "fuzz/roundtrip_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FcGraph graph;
  if (!OpenInput(graph, data, size)) return 0;
  const std::string difference = RoundTripDifference(graph);
  if (difference.empty()) return 0;
  std::fputs(difference.c_str(), stderr);
  std::abort();
}
