#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "database/graph.h"
#include "entities/hatch/hatch.h"
#include "tests/support/primitive_sink.h"

// Pattern lines cut from a 1000 by 1000 square. The time per segment made
// stays flat when no step grows faster than the segments: across the
// number of lines (one segment each), and across the number of dashes cut
// on a fixed number of lines.

namespace {

void AddSquare(FcHatchEdgeList& loops) {
  auto square = std::make_unique<FcPLineEdge>();
  square->AddVertex({0, 0}, 0);
  square->AddVertex({1000, 0}, 0);
  square->AddVertex({1000, 1000}, 0);
  square->AddVertex({0, 1000}, 0);
  square->SetClosed(true);
  loops.Append(std::move(square));
}

void Generate(benchmark::State& state, const FcHPPattern& pattern, std::int64_t work, FcHatchEdgeList& loops) {
  std::vector<HatchSegment> segments;
  for (auto _ : state) {
    segments.clear();
    pattern.GenerateSegments(loops, segments);
    benchmark::DoNotOptimize(segments.data());
  }
  state.counters["segments"] = static_cast<double>(segments.size());
  state.SetItemsProcessed(state.iterations() * work);
}

void Generate(benchmark::State& state, const FcHPPattern& pattern, std::int64_t work) {
  FcHatchEdgeList loops;
  AddSquare(loops);
  Generate(state, pattern, work, loops);
}

// Continuous lines at a spacing of 1000 / n, one segment each: spacing 1
// (1000 lines) down to 0.01 (100,000 lines, the most segments a hatch
// keeps); 100,010 lines pass the limit and are refused, with no segments,
// after the same work.
void HatchSquareLines(benchmark::State& state) {
  FcHPPattern pattern;
  pattern.SetType(kPatternUserDefined);
  pattern.SetScale(1000.0 / static_cast<double>(state.range(0)));
  pattern.AddUserLine();
  Generate(state, pattern, state.range(0));
}

BENCHMARK(HatchSquareLines)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(100010)
    ->Unit(benchmark::kMillisecond);

// 100 lines, each cut into about n / 100 dashes: 1000 to 90,000 segments.
void HatchSquareDashes(benchmark::State& state) {
  const double period = 1000.0 * 100.0 / static_cast<double>(state.range(0));
  FcHPLine family;
  family.offset = {0, 10};
  family.dashCount = 2;
  family.dashes = {period / 2, -period / 2};
  FcHPPattern pattern;
  pattern.AddLine(family);
  Generate(state, pattern, state.range(0));
}

// 1000 continuous lines across one loop of n edges, a regular polygon:
// each line crosses two edges, and the time per edge stays flat when a
// line tests only the edges in its path. Testing every edge on every line
// took 41 ms, 515 ms and 4.65 s for 10^4, 10^5 and 10^6 edges; the sweep
// takes 0.85 ms, 8.3 ms and 130 ms (the last one cache-bound).
void HatchManyEdgeLoop(benchmark::State& state) {
  const auto edges = static_cast<int>(state.range(0));
  FcHatchEdgeList loops;
  auto polygon = std::make_unique<FcPLineEdge>();
  for (int i = 0; i < edges; ++i) {
    const double angle = kTwoPi * i / edges;
    polygon->AddVertex({500.0 + 500.0 * std::cos(angle), 500.0 + 500.0 * std::sin(angle)}, 0);
  }
  polygon->SetClosed(true);
  loops.Append(std::move(polygon));
  FcHPPattern pattern;
  pattern.SetType(kPatternUserDefined);
  pattern.SetScale(1.0);
  pattern.AddUserLine();
  Generate(state, pattern, edges, loops);
}

BENCHMARK(HatchManyEdgeLoop)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

BENCHMARK(HatchSquareDashes)->Arg(1000)->Arg(3000)->Arg(10000)->Arg(30000)->Arg(90000)->Unit(benchmark::kMillisecond);

// Counts the lines a hatch draws, keeping none, and notes the most
// segment cache the hatch held meanwhile.
class LineCountSink final : public PrimitiveSink {
 public:
  LineCountSink(FcGraph& graph, const FcHatch& hatch) : PrimitiveSink(&graph), hatch_(hatch) {}
  void AddLine(const FcPoint2d&, const FcPoint2d&, int, FcHandle) override {
    ++drawn;
    mostHeld = std::max(mostHeld, hatch_.GetSegments().capacity() * sizeof(HatchSegment));
  }

  std::int64_t drawn = 0;
  std::size_t mostHeld = 0;

 private:
  const FcHatch& hatch_;
};

// A hatch of n continuous lines drawn from its loops each time: for a
// print (1), which hands each line on as it is cut, and on screen (0),
// which cuts them all into its cache first. held_MB is the most cache the
// hatch held while its lines were drawn. At 100,000 lines the bound on the
// segments passes the limit, and a print first counts them in a sweep of
// its own.
void HatchDrawnLines(benchmark::State& state) {
  FcGraph graph;
  FcHatch hatch;
  AddSquare(hatch.GetLoops());
  hatch.GetPattern().SetType(kPatternUserDefined);
  hatch.GetPattern().SetScale(1000.0 / static_cast<double>(state.range(0)));
  hatch.GetPattern().AddUserLine();
  LineCountSink sink(graph, hatch);
  sink.output = state.range(1) != 0;
  for (auto _ : state) {
    hatch.FreeDisplayCache();
    hatch.Draw(&sink);
  }
  state.counters["held_MB"] = static_cast<double>(sink.mostHeld) / 1e6;
  state.SetItemsProcessed(sink.drawn);
}

BENCHMARK(HatchDrawnLines)->ArgsProduct({{10000, 100000}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace
