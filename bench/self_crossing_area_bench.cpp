#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "core/bulged_areas.h"
#include "core/polyline_vertex.h"
#include "tests/support/zigzag_outline.h"

// The area of an open zigzag whose closing chord crosses every tooth, of
// 4,000, 16,000 and 64,000 crossings: the outline adds the triangles the
// chord cuts off. Cut at its first crossing and searched again piece by
// piece, every edge rebuilt and sorted at every cut, it took 0.78 s and
// 16.6 s for 4,000 and 16,000 crossings (64,000 would take minutes); cut
// at all its crossings found in one sweep, 0.06 s, 0.09 s and 0.17 s.

namespace {

void ZigzagArea(benchmark::State& state) {
  const int crossings = static_cast<int>(state.range(0));
  const std::vector<PolylineVertex> zigzag = ZigzagOutline(crossings + 3);
  const double expected = 1.5 + 0.5 * crossings;
  for (auto _ : state) {
    const std::size_t checksBefore = BulgedCrossingChecksOnThisThread();
    const auto start = std::chrono::steady_clock::now();
    const double area = PolylineArea(zigzag);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::size_t checks = BulgedCrossingChecksOnThisThread() - checksBefore;
    std::printf("zigzag of %6d crossings: area %.1f (expected %.1f) in %9.4f s, %zu pairs tried\n", crossings, area,
                expected, seconds, checks);
    std::fflush(stdout);
    state.SetIterationTime(seconds);
    state.counters["pairs_tried"] = static_cast<double>(checks);
  }
}

BENCHMARK(ZigzagArea)->Arg(4000)->Arg(16000)->Arg(64000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
